// Whole trees in the window (offscreen). "fill": a tree's paths appearing in
// the file list control with the window's model and view, until painted,
// against a minimal Qt program (the floor walk of the tree handed to a
// QStringListModel under a QListView, the same paint). "memory FILES:DIRS":
// peak memory of the main window showing that tree with the option on.
// Without arguments: fill 100000:10000.
#include <unistd.h>

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/file_list.h"
#include "files/settings_file.h"
#include "platform/fs.h"
#include "ui/main_window.h"
#include "ui/drag_list_view.h"
#include "ui/list_model.h"
#include "ui_util.h"
#include "util.h"

namespace {

int Fill(int files, int dirs) {
  const std::string dir = zq::bench::TreeDir(files, dirs);
  if (dir.empty()) return 0;
  zq::FileList shown;
  shown.SetSubdirectories(true);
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
      files >= 1000000 ? 5 : 9,
      [&] {
        shown.ReadList();
        counter.Wait();
      },
      [&] {
        const std::vector<std::string> names = zq::bench::FloorTree(dir);
        QStringList list;
        list.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string& n : names) list.append(QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size())));
        plain_model.setStringList(list);
        plain_counter.Wait();
      });
  if (shown.Count() != files || plain_model.rowCount() != files) return 1;
  zq::bench::Report("tree window fill, " + std::to_string(files) + " files in " + std::to_string(dirs) +
                        " directories vs QListView+QStringListModel",
                    times);
  return 0;
}

int Memory(int files, int dirs) {
  const std::string source = zq::bench::TreeDir(files, dirs);
  if (source.empty()) return 0;
  const std::string work = zq::bench::ScratchDir("tree-memory");
  zq::SetSettingsFileOverride(work + "/ZIPQLN.INI");
  zq::ChangeDir(work);
  zq::bench::FixedDialogs dialogs;
  dialogs.Install();
  dialogs.dir = source;
  zq::ui::MainWindow form;
  form.project().SetSubdirectories(true);
  form.show();
  QApplication::processEvents();
  const double before = zq::bench::PeakRssMiB();
  zq::bench::PaintCounter paints(form.unused_list->viewport());
  form.SelectDirClicked();
  paints.Wait();
  form.unused_list->scrollToBottom();
  paints.Wait();
  std::printf("tree window memory, %d files in %d directories: peak RSS %.1f MiB (%.1f MiB before the listing; goal "
              "under 250 MiB)\n",
              form.project().Unused.Count(), dirs, zq::bench::PeakRssMiB(), before);
  zq::ChangeDir("/");
  return form.project().Unused.Count() == files ? 0 : 1;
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
