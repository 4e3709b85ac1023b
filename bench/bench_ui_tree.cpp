// Whole trees in the window (offscreen). "view FILES:DIRS": the unused list
// shown as a tree, its folders opened and moved. "fill": a tree's paths appearing in
// the file list control with the window's model and view, until painted,
// against a minimal Qt program (the floor walk of the tree handed to a
// QStringListModel under a QListView, the same paint). "memory FILES:DIRS":
// peak memory of the main window showing that tree with the option on.
// Without arguments: fill 100000:10000.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "core/file_list.h"
#include "core/folder_tree.h"
#include "files/settings_file.h"
#include "rules_tree.h"
#include "ui/drag_list_view.h"
#include "ui/folder_tree_model.h"
#include "ui/main_window.h"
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

// The main window's unused list as a tree of `files` paths in `dirs`
// folders (made in memory, as bench_rules makes them): the tree shown, a
// folder opened (the one with the most entries of its own, and each top
// folder in turn), a folder and a file moved, each until painted.
int TreeView(int files, int dirs) {
  const std::string work = zq::bench::ScratchDir("tree-view");
  zq::SetSettingsFileOverride(work + "/ZIPQLN.INI");
  zq::ChangeDir(work);
  zq::bench::FixedDialogs dialogs;
  dialogs.Install();
  zq::ui::MainWindow form;
  form.show();
  QApplication::processEvents();
  zq::Project& p = form.project();
  p.SetSubdirectories(true);
  p.Unused.Assign(zq::bench::MakePaths(files, dirs));
  const int listed = p.Unused.Count();
  auto* unused = form.findChild<zq::ui::DragListView*>(QStringLiteral("FileListBox1"));
  auto* program = form.findChild<zq::ui::DragListView*>(QStringLiteral("ListBox1"));
  zq::bench::PaintCounter paints(unused->viewport());
  zq::bench::PaintCounter program_paints(program->viewport());
  paints.Wait();

  std::vector<double> shown;
  for (int i = 0; i < 7; ++i) {
    form.SetTreeViewOn(false);
    paints.Wait();
    shown.push_back(zq::bench::Time([&] {
      form.SetTreeViewOn(true);
      paints.Wait();
    }));
  }
  auto* tree = qobject_cast<zq::ui::FolderTreeModel*>(unused->model());
  if (!tree) return 1;
  // The folder with the most entries of its own, found by a walk of the folders.
  std::string widest;
  size_t most = 0;
  std::vector<std::string> folders = {""};
  for (size_t k = 0; k < folders.size() && k < 2000; ++k)
    for (const zq::FolderEntry& entry : zq::FolderEntries(p.Unused.Items(), folders[k])) {
      if (!entry.is_folder) continue;
      const std::string path = folders[k] + std::string(entry.name) + "/";
      const size_t own = zq::FolderEntries(p.Unused.Items(), path).size();
      if (own > most) most = own, widest = path;
      folders.push_back(path);
    }
  // Opened with every folder above it: the last step is the one timed.
  const auto open = [&](const std::string& path) {
    double last = 0;
    for (size_t end = path.find('/'); end != std::string::npos; end = path.find('/', end + 1)) {
      const std::string step = path.substr(0, end + 1);
      for (int row = 0; row < tree->rowCount(); ++row)
        if (tree->IsFolder(row) && tree->FolderPath(row) == step && !tree->IsOpen(row)) {
          last = zq::bench::Time([&] {
            tree->SetOpen(row, true);
            unused->scrollTo(tree->index(row), QAbstractItemView::PositionAtTop);
            paints.Wait();
          });
          break;
        }
    }
    return last;
  };
  const auto close_all = [&] {
    for (int row = tree->rowCount(); row-- > 0;)
      if (tree->IsOpen(row)) tree->SetOpen(row, false);
    paints.Wait();
  };
  std::vector<double> wide;
  int wide_rows = 0;
  for (int i = 0; i < 7; ++i) {
    close_all();
    wide.push_back(open(widest));
    wide_rows = tree->rowCount();
  }
  std::vector<double> tops;
  close_all();
  for (int row = 0; row < tree->rowCount(); ++row)
    if (tree->IsFolder(row)) tops.push_back(open(tree->FolderPath(row))), close_all();

  // Moves with the widest folder open: one of its folders, and a file, onto "P".
  close_all();
  open(widest);
  std::vector<double> folder_moves, file_moves;
  for (int i = 0; i < 9; ++i) {
    for (int row = 0; row < tree->rowCount(); ++row) {
      if (!tree->IsFolder(row) || tree->FolderPath(row).size() <= widest.size()) continue;
      unused->SelectRow(row);
      folder_moves.push_back(zq::bench::Time([&] {
        form.DropOnCategoryList(program, unused);
        program_paints.Wait();
      }));
      break;
    }
    for (int row = 0; row < tree->rowCount(); ++row) {
      if (tree->IsFolder(row)) continue;
      unused->SelectRow(row);
      file_moves.push_back(zq::bench::Time([&] {
        form.DropOnCategoryList(program, unused);
        program_paints.Wait();
      }));
      break;
    }
  }
  // And flat again: a name moved with the counts and the bar following it.
  form.SetTreeViewOn(false);
  paints.Wait();
  std::vector<double> flat_moves;
  for (int i = 0; i < 15; ++i) {
    p.Unused.Select((i * 7919) % p.Unused.Count());
    flat_moves.push_back(zq::bench::Time([&] {
      form.DropOnCategoryList(program, unused);
      program_paints.Wait();
    }));
  }
  std::printf("tree view of %d paths in %d folders shown: %.1f ms (goal under 100 ms)\n", listed, dirs,
              zq::bench::MedianOf(shown) * 1e3);
  std::printf("its widest folder (%s, %zu entries of its own, %d rows then) opened: %.1f ms (goal under 100 ms)\n",
              widest.c_str(), most, wide_rows, zq::bench::MedianOf(wide) * 1e3);
  std::printf("each of its %zu top folders opened: median %.1f ms, slowest %.1f ms (goal under 100 ms)\n", tops.size(),
              zq::bench::MedianOf(tops) * 1e3, tops.empty() ? 0.0 : *std::max_element(tops.begin(), tops.end()) * 1e3);
  std::printf("a folder of the tree moved to \"P\": %.2f ms; a file: %.2f ms (goal under 2 ms)\n",
              zq::bench::MedianOf(folder_moves) * 1e3, zq::bench::MedianOf(file_moves) * 1e3);
  std::printf("a name of the flat list of %d moved to \"P\": %.2f ms (goal under 2 ms)\n", p.Unused.Count(),
              zq::bench::MedianOf(flat_moves) * 1e3);
  zq::ChangeDir("/");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string start = zq::CurrentDir();
  const bool memory = argc > 1 && std::strcmp(argv[1], "memory") == 0;
  const bool view = argc > 1 && std::strcmp(argv[1], "view") == 0;
  int files = memory || view ? 1000000 : 100000, dirs = memory || view ? 50000 : 10000;
  if (argc > (memory || view ? 2 : 1)) std::sscanf(argv[memory || view ? 2 : 1], "%d:%d", &files, &dirs);
  const int status = view ? TreeView(files, dirs) : memory ? Memory(files, dirs) : Fill(files, dirs);
  (void)::chdir(start.c_str());
  return status;
}
