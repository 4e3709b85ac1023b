// Whole trees in the window (offscreen). "fill": a tree's paths appearing in
// the file list control with the window's model and view, until painted,
// against a minimal Qt program (the floor walk of the tree handed to a
// QStringListModel under a QListView, the same paint). "memory FILES:DIRS":
// peak memory of the main window showing that tree with the option on.
// Without arguments: fill 100000:10000.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/file_list.h"
#include "platform/fs.h"
#include "ui_util.h"
#include "util.h"

namespace {

int Fill(int files, int dirs) {
  const std::string dir = zq::bench::TreeDir(files, dirs);
  if (dir.empty()) return 0;
  zq::FileList shown;
  shown.SetSubdirectories(true);
  const zq::bench::FillTimes fill = zq::bench::FillAgainstQListView(shown, dir, files >= 1000000 ? 5 : 9,
                                                                    [&] { return zq::bench::FloorTree(dir); });
  if (shown.Count() != files || fill.plain_rows != files) return 1;
  zq::bench::Report("tree window fill, " + std::to_string(files) + " files in " + std::to_string(dirs) +
                        " directories vs QListView+QStringListModel",
                    fill.times);
  return 0;
}

int Memory(int files, int dirs) {
  const std::string source = zq::bench::TreeDir(files, dirs);
  if (source.empty()) return 0;
  const zq::bench::WindowPeak shown = zq::bench::ShowInWindow(source, "tree-memory", true);
  std::printf("tree window memory, %d files in %d directories: peak RSS %.1f MiB (%.1f MiB before the listing; goal "
              "under 250 MiB)\n",
              shown.names, dirs, shown.peak_mib, shown.before_mib);
  return shown.names == files ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string start = zq::CurrentDir();
  const bool memory = argc > 1 && std::strcmp(argv[1], "memory") == 0;
  int files = memory ? 1000000 : 100000, dirs = memory ? 50000 : 10000;
  if (argc > (memory ? 2 : 1)) std::sscanf(argv[memory ? 2 : 1], "%d:%d", &files, &dirs);
  const int status = memory ? Memory(files, dirs) : Fill(files, dirs);
  (void)::chdir(start.c_str());
  return status;
}
