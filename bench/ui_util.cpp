/*
 * Measures the user interface in two ways: the time to refill a list until it is painted, and the
 * memory the main window needs to show a directory. Both run the event loop through PaintCounter,
 * so a step counts as done only once its result has been drawn.
 */
#include "ui_util.h"

#include <QListView>
#include <QStringListModel>

#include "files/settings_file.h"
#include "platform/fs.h"
#include "ui/drag_list_view.h"
#include "ui/folder_tree_model.h"
#include "ui/list_model.h"
#include "ui/main_window.h"
#include "util.h"

namespace zq::bench {

FillTimes FillAgainstQListView(FileList& shown, const std::string& dir, int runs,
                               const std::function<std::vector<std::string>()>& floor) {
  ui::NameListModel model(shown, 16);
  ui::DragListView view;
  view.setModel(&model);
  view.setSelectionModel(model.selection());
  view.setGeometry(100, 100, 159, 260);
  PaintCounter counter(view.viewport());
  view.show();
  // Listed and painted once before timing starts, so the timed runs are rereads.
  shown.ApplyPath(dir);
  QApplication::processEvents();

  QStringListModel plain_model;
  QListView plain_view;
  plain_view.setModel(&plain_model);
  // Spares the plain view from measuring every row; both views also have the same size, so neither
  // has the larger area to paint.
  plain_view.setUniformItemSizes(true);
  plain_view.setGeometry(300, 100, 159, 260);
  PaintCounter plain_counter(plain_view.viewport());
  plain_view.show();
  QApplication::processEvents();

  FillTimes result;
  result.times = Alternate(
      runs,
      [&] {
        shown.ReadList();
        counter.Wait();
      },
      [&] {
        // Listing and conversion to QString are part of the baseline's time.
        const std::vector<std::string> names = floor();
        QStringList list;
        list.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string& n : names) list.append(QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size())));
        plain_model.setStringList(list);
        plain_counter.Wait();
      });
  result.rows = model.rowCount();
  result.plain_rows = plain_model.rowCount();
  return result;
}

WindowPeak ShowInWindow(const std::string& source, const std::string& tag, bool subdirectories) {
  const std::string work = ScratchDir(tag);
  SetSettingsFileOverride(work + "/ZIPQLN.INI");
  ChangeDir(work);
  // Declared outside the window's block, so the dialogs outlive the window that uses them.
  FixedDialogs dialogs;
  dialogs.Install();
  dialogs.dir = source;
  WindowPeak result;
  {
    ui::MainWindow form;
    if (subdirectories) form.project().SetSubdirectories(true);
    form.show();
    QApplication::processEvents();
    // A high-water mark: it already includes the shown window and whatever the process reached
    // earlier.
    result.before_mib = PeakRssMiB();
    auto* unused_list = form.findChild<ui::DragListView*>(QStringLiteral("FileListBox1"));
    PaintCounter paints(unused_list->viewport());
    form.SelectDirClicked();
    paints.Wait();
    unused_list->scrollToBottom();
    paints.Wait();
    if (subdirectories) {
      // The same names as a tree, its first folders open.
      form.SetTreeViewOn(true);
      paints.Wait();
      // rowCount is asked again at each step, since opening a folder can add rows; the walk ends
      // after 20 opened folders.
      if (auto* tree = qobject_cast<ui::FolderTreeModel*>(unused_list->model()))
        for (int row = 0, opened = 0; row < tree->rowCount() && opened < 20; ++row)
          if (tree->IsFolder(row) && !tree->IsOpen(row)) tree->SetOpen(row, true), ++opened;
      unused_list->scrollToBottom();
      paints.Wait();
    }
    result.peak_mib = PeakRssMiB();
    result.names = form.project().Unused.Count();
    ChangeDir("/");
  }
  return result;
}

}  // namespace zq::bench
