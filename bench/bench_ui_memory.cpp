// Peak memory of the program with the main window showing 100,000 names
// (offscreen), read from /proc/self/status.
#include <QApplication>
#include <cstdio>
#include <string>

#include "files/settings_file.h"
#include "platform/fs.h"
#include "ui/main_window.h"
#include "ui_util.h"
#include "util.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int files = 100000;
  const std::string source = zq::bench::NamesDir(files);
  if (source.empty()) return 0;
  const std::string work = zq::bench::ScratchDir("memory");
  zq::SetSettingsFileOverride(work + "/ZIPQLN.INI");
  zq::ChangeDir(work);
  zq::bench::FixedDialogs dialogs;
  dialogs.Install();
  dialogs.dir = source;

  zq::ui::MainWindow form;
  form.show();
  QApplication::processEvents();
  const double before = zq::bench::PeakRssMiB();
  zq::bench::PaintCounter paints(form.unused_list->viewport());
  form.SelectDirClicked();
  paints.Wait();
  form.unused_list->scrollToBottom();
  paints.Wait();
  std::printf("window with %d names: peak RSS %.1f MiB (%.1f MiB before the listing; goal under 50 MiB)\n",
              form.project().Unused.Count(), zq::bench::PeakRssMiB(), before);
  zq::ChangeDir("/");
  return 0;
}
