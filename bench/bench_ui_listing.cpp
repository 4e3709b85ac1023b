// A directory of 100,000 files appearing in the file list control (offscreen):
// FileList::ReadList with the window's model and list view attached, until
// the view has painted the new rows, against what a minimal Qt program does:
// list and sort the directory itself (the floor listing), hand the names to a
// QStringListModel under a QListView and wait for the same paint.
#include <unistd.h>

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <cstdio>
#include <string>

#include "core/file_list.h"
#include "platform/fs.h"
#include "ui/drag_list_view.h"
#include "ui/list_model.h"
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
  zq::ui::NameListModel model(shown, 16);
  zq::ui::DragListView view;
  view.setModel(&model);
  view.setSelectionModel(model.selection());
  view.setGeometry(100, 100, 159, 260);
  zq::bench::PaintCounter counter(view.viewport());
  view.show();
  shown.ApplyPath(dir);
  QApplication::processEvents();

  QStringListModel plain_model;
  QListView plain_view;
  plain_view.setModel(&plain_model);
  plain_view.setUniformItemSizes(true);
  plain_view.setGeometry(300, 100, 159, 260);
  zq::bench::PaintCounter plain_counter(plain_view.viewport());
  plain_view.show();
  QApplication::processEvents();

  const auto times = zq::bench::Alternate(
      9,
      [&] {
        shown.ReadList();
        counter.Wait();
      },
      [&] {
        const std::vector<std::string> names = zq::bench::FloorList(dir);
        QStringList list;
        list.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string& n : names) list.append(QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size())));
        plain_model.setStringList(list);
        plain_counter.Wait();
      });
  if (shown.Count() != files || model.rowCount() != files || plain_model.rowCount() != files) {
    std::fprintf(stderr, "listed %d / %d / %d of %d files\n", shown.Count(), model.rowCount(),
                 plain_model.rowCount(), files);
    return 1;
  }
  zq::bench::Report("File list control shows " + std::to_string(files) + " files vs QListView+QStringListModel",
                    times);
  (void)::chdir(start.c_str());
  return 0;
}
