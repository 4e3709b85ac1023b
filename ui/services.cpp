#include "ui/services.h"

#include <QFile>

#include "platform/error.h"

namespace zq::ui {

Services& services() {
  static Services s;
  return s;
}

void ShowError(const std::string& message) {
  if (services().error_box) services().error_box->Show(ErrorBoxText(message));
}

// QFile's encoding is the locale's (UTF-8 here) with undecodable bytes kept,
// which is the round trip file names need.
QString ToQt(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
std::string FromQt(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace zq::ui
