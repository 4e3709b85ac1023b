// Peak memory of the program with the main window showing 100,000 names
// (offscreen), read from /proc/self/status.
#include <QApplication>
#include <cstdio>
#include <string>

#include "ui_util.h"
#include "util.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int files = 100000;
  const std::string source = zq::bench::NamesDir(files);
  if (source.empty()) return 0;
  const zq::bench::WindowPeak shown = zq::bench::ShowInWindow(source, "memory", false);
  std::printf("window with %d names: peak RSS %.1f MiB (%.1f MiB before the listing; goal under 50 MiB)\n", shown.names,
              shown.peak_mib, shown.before_mib);
  return 0;
}
