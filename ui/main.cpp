// ZIP Quillon's main routine. It reads no command line and no environment of
// its own: Qt is given the program name only.
#include <QApplication>
#include <clocale>

#include "ui/QLNUnit.h"
#include "ui/help.h"
#include "ui/pictures.h"
#include "ui/qt_dialogs.h"

int main(int, char** argv) {
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication app(qt_argc, qt_argv);
  // Date and time texts come from the C library's locale.
  std::setlocale(LC_ALL, "");
  QApplication::setWindowIcon(zq::ui::ApplicationIcon());
  zq::ui::SetApplicationHelpFile(zq::ui::DefaultHelpFilePath());
  zq::ui::InstallQtServices();

  zq::ui::TForm1 form;
  QApplication::setApplicationName(QString::fromLatin1(zq::ui::kApplicationTitle));
  form.show();
  return app.exec();
}
