// A directory of 100,000 files appearing in the file list control (offscreen):
// FileList::ReadList with the window's model and list view attached, until
// the view has painted the new rows, against what a minimal Qt program does:
// list and sort the directory itself (the floor listing), hand the names to a
// QStringListModel under a QListView and wait for the same paint.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "core/file_list.h"
#include "platform/fs.h"
#include "ui_util.h"
#include "util.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string start = zq::CurrentDir();
  const int files = 100000;
  const std::string dir = zq::bench::NamesDir(files);
  if (dir.empty()) return 0;

  zq::FileList shown;
  const zq::bench::FillTimes fill =
      zq::bench::FillAgainstQListView(shown, dir, 9, [&] { return zq::bench::FloorList(dir); });
  if (shown.Count() != files || fill.rows != files || fill.plain_rows != files) {
    std::fprintf(stderr, "listed %d / %d / %d of %d files\n", shown.Count(), fill.rows, fill.plain_rows, files);
    return 1;
  }
  zq::bench::Report("File list control shows " + std::to_string(files) + " files vs QListView+QStringListModel",
                    fill.times);
  (void)::chdir(start.c_str());
  return 0;
}
