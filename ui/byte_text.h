#pragma once
// Byte strings to and from what a window shows: names that are not valid
// UTF-8 survive the round trip through the window unchanged.
#include <QString>
#include <string>

class QLineEdit;

namespace zq::ui {

QString ToQt(const std::string& bytes);
std::string FromQt(const QString& text);

// What a window shows of a name: ToQt's text with each byte that is not part
// of valid UTF-8 written as \xNN, so that two such names never look alike.
// For display only: the text shown is never read back as the name.
QString ShownText(const QString& text);
QString ShownText(const std::string& bytes);

// The bytes behind what an edit box shows: filled with bytes, the box gives
// those same bytes back while it still shows what it was filled with, so
// nothing is lost in the window; text typed since is taken as typed.
class ShownBytes {
 public:
  explicit ShownBytes(QLineEdit* box = nullptr) : box_(box) {}
  // Fills the box with `shown`, the text that stands for `bytes`.
  void Fill(std::string bytes, const QString& shown);
  std::string Text() const;

 private:
  QLineEdit* box_;
  std::string bytes_;
  QString shown_;
};

}  // namespace zq::ui
