// The main window with 100,000 names (offscreen): Open of a project against
// LoadProject alone, a move and a Restore, and the directory dialog over a
// directory of 100,000 files.
#include <unistd.h>

#include <QApplication>
#include <QListView>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/project.h"
#include "files/project_file.h"
#include "files/settings_file.h"
#include "platform/fs.h"
#include "ui/main_window.h"
#include "ui/select_dir_dialog.h"
#include "ui_util.h"
#include "util.h"

using namespace zq;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int files = 100000;
  const std::string source = bench::NamesDir(files);
  if (source.empty()) return 0;
  const std::string work = bench::ScratchDir("window");
  SetSettingsFileOverride(work + "/ZIPQLN.INI");
  bench::FixedDialogs dialogs;
  dialogs.Install();

  // The project file: every name of the directory in one of the six lists.
  const std::string file = work + "/big.qln";
  {
    Project p;
    bench::FillProject(p, source, files);
    p.ProjectFile = file;
    SaveProject(p);
  }
  ChangeDir(work);

  ui::MainWindow form;
  form.show();
  QApplication::processEvents();
  auto* unused_list = form.findChild<ui::DragListView*>(QStringLiteral("FileListBox1"));
  auto* program_list = form.findChild<ui::DragListView*>(QStringLiteral("ListBox1"));
  bench::PaintCounter unused_paints(unused_list->viewport());
  bench::PaintCounter p_paints(program_list->viewport());
  dialogs.file = file;

  Project bare;
  bare.ProjectFile = file;
  const auto open = bench::Alternate(
      7,
      [&] {
        form.OpenClicked();
        unused_paints.Wait();
      },
      [&] { LoadProject(bare); });
  bench::Report("Open of " + std::to_string(files) + " names into the window vs LoadProject", open);

  // A move and a Restore with all the directory's names in the unused list.
  dialogs.dir = source;
  form.SelectDirClicked();
  unused_paints.Wait();
  Project& p = form.project();
  std::vector<double> moves, restores;
  for (int i = 0; i < 31; ++i) {
    p.Unused.Select((i * 7919) % p.Unused.Count());
    moves.push_back(bench::Time([&] {
      form.DropOnCategoryList(program_list, unused_list);
      p_paints.Wait();
    }));
  }
  for (int i = 0; i < 15; ++i) {
    for (int k = 0; k < 20; ++k) {
      p.Unused.Select((k * 4099 + i) % p.Unused.Count());
      form.DropOnTrash(unused_list);
    }
    QApplication::processEvents();
    restores.push_back(bench::Time([&] {
      form.RestoreClicked();
      unused_paints.Wait();
    }));
  }
  std::sort(moves.begin(), moves.end());
  std::sort(restores.begin(), restores.end());
  std::printf("move of one name in the window, %d names in the unused list: %.3f ms (goal under 2 ms)\n",
              p.Unused.Count(), moves[moves.size() / 2] * 1e3);
  std::printf("Restore of 20 names in the window, %d names in the unused list: %.3f ms (goal under 2 ms)\n",
              p.Unused.Count(), restores[restores.size() / 2] * 1e3);

  // The directory dialog, from its making until its files have been painted.
  std::vector<double> shown;
  for (int i = 0; i < 5; ++i) {
    shown.push_back(bench::Time([&] {
      auto dialog = std::make_unique<ui::SelectDirDialog>(&form);
      dialog->Start(source);
      bench::PaintCounter files_paints(dialog->FileList->viewport());
      dialog->show();
      files_paints.Wait();
    }));
    QApplication::processEvents();
  }
  std::sort(shown.begin(), shown.end());
  std::printf("Select Dir dialog shown over %d files: %.3f ms (goal under 200 ms)\n", files, shown[2] * 1e3);
  ChangeDir("/");
  return 0;
}
