// Takes pictures of every window of the program with a small sample project,
// for a developer to look at (scripts/screenshots.sh runs it at several
// scales, light and dark). Not a test: nothing is compared.
//
//   zq_screenshots OUT_DIR light|dark SUFFIX
//
// writes OUT_DIR/<window>-<light|dark>SUFFIX.png for the main window, the
// trash view, the update report window, the Setup dialog, the directory
// dialog and the help viewer.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <string>

#include "dark_palette.h"
#include "commands/list_moves.h"
#include "commands/select_dir.h"
#include "platform/fs.h"
#include "ui/folder_tree_model.h"
#include "files/settings_file.h"
#include "mock/dialogs.h"
#include "test_support.h"
#include "ui/trash_view.h"
#include "ui/update_report_window.h"
#include "ui/main_window.h"
#include "ui/help.h"
#include "ui/help_contexts.h"
#include "ui/rules_window.h"
#include "ui/select_dir_dialog.h"
#include "ui/setup_dialog.h"
#include "ui/help_viewer.h"

namespace {

using namespace zq;
using namespace zq::ui;

// Poses five windows over one sample project and writes each as a PNG. main checks the arguments
// and hands over to Run, which builds the project, then opens, saves and closes the windows in
// turn. Save is the one way to disk: it shows the widget, waits until it is exposed, and returns
// false on a timeout or a failed write, which ends Run with 1. The main window comes first because
// the trash view needs its project, and the trash, report and setup windows take it as parent.
bool Save(QWidget* window, const QString& out, const QString& name) {
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return false;
  // Exposed does not mean settled, so events run for another 50 ms before the grab.
  QTest::qWait(50);
  const QString path = out + QLatin1Char('/') + name + QStringLiteral(".png");
  if (!window->grab().save(path)) return false;
  std::printf("wrote %s\n", qPrintable(path));
  return true;
}

// The entry is selected first because MoveToCategory is given only the list, not a name.
void Move(Project& project, NameList& from, const std::string& name, Category to) {
  from.Select(from.IndexOf(name));
  project.MoveToCategory(from, project.Categories[to]);
}

int Run(const QString& out, bool dark, const QString& suffix) {
  palettes::UseFusion(dark);
  const QString tag = (dark ? QStringLiteral("-dark") : QStringLiteral("-light")) + suffix;

  zq::test::TempDir dir;
  SetSettingsFileOverride(dir / "ZIPQLN.INI");
  SetApplicationHelpFile(DefaultHelpFilePath());
  const std::string src = dir.Mkdir("demo");
  for (const char* f : {"setup.exe", "demo.exe", "demo.hlp", "readme.txt", "sample.dat", "main.pas", "unit1.pas",
                        "unit2.pas", "caf\xe9-menu.txt", "caf\xc3\xa9-menu.txt", "notes \xff\xfe.txt", "old.bak"})
    dir.Write(std::string("demo/") + f);

  {
    // The first start: empty lists that say what to do.
    MainWindow fresh;
    if (!Save(&fresh, out, QStringLiteral("first") + tag)) return 1;
  }

  MainWindow form;
  form.show();  // the first show empties the unused list
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  Project& p = form.project();
  mock::DirectoryDialog chooser;
  chooser.answer = src;
  SelectDirCommand(p, chooser);
  Move(p, p.Unused, "setup.exe", kProgram);
  Move(p, p.Unused, "demo.exe", kProgram);
  Move(p, p.Unused, "demo.hlp", kHelp);
  Move(p, p.Unused, "sample.dat", kData);
  Move(p, p.Unused, "main.pas", kSource);
  Move(p, p.Unused, "unit1.pas", kSource);
  Move(p, p.Unused, "caf\xe9-menu.txt", kSource);
  p.Unused.Select(p.Unused.IndexOf("old.bak"));
  p.MoveToTrash(p.Unused);
  p.UpdateTrashIndicator();
  p.Categories[kSource].Select(p.Categories[kSource].IndexOf("caf\xe9-menu.txt"));
  form.CategoryListClicked(form.findChild<DragListView*>(QStringLiteral("ListBox4")));
  if (!Save(&form, out, QStringLiteral("main") + tag)) return 1;

  TrashViewWindow trash(p, &form);
  if (!Save(&trash, out, QStringLiteral("trash") + tag)) return 1;
  trash.close();

  dir.Write("demo/qlnupdate.txt",
            "Update report\r\n\r\nRemoved:\r\n  gone.txt\r\n\r\nNew, not yet sorted:\r\n  notes \xff\xfe.txt\r\n");
  UpdateReportWindow report(src, &form);
  report.show();
  (void)QTest::qWaitFor([&] { return report.Activated(); }, 2000);
  if (!Save(&report, out, QStringLiteral("report") + tag)) return 1;
  report.close();

  SetupWindow setup(p.TitleText, &form);
  setup.SetBoxText(setup.appname_edit, "demo");
  setup.SetBoxText(setup.zip_program_edit, "/usr/bin/zip");
  setup.SetBoxText(setup.dest_dir_edit, "/srv/dist/");
  setup.subdirectories_box->setChecked(true);
  if (!Save(&setup, out, QStringLiteral("setup") + tag)) return 1;
  setup.close();

  // The rules with their counts, one of them unreadable.
  RulesWindow rules({"U *.bak", "P *.exe", "H *.hlp", "S *.pas", "D [a-"}, [&p] { return p.Unused.ReadListing().names; },
                    &form);
  rules.show();
  (void)QTest::qWaitFor([&] { return rules.ShownCounts()[0] >= 0; }, 2000);
  rules.rules_table->setCurrentItem(rules.rules_table->topLevelItem(4));
  if (!Save(&rules, out, QStringLiteral("rules") + tag)) return 1;
  rules.close();

  // The directory dialog, with a typed path it refused and says why.
  SelectDirDialog select_dir(&form);
  select_dir.Start(src);
  select_dir.DirEdit->setText(ToQt(src + "/missing"));
  select_dir.accept();
  if (!Save(&select_dir, out, QStringLiteral("selectdir") + tag)) return 1;
  select_dir.close();

  HelpViewer help;
  help.ShowContext(DefaultHelpFilePath(), kMainWindowHelp);
  if (!Save(&help, out, QStringLiteral("help") + tag)) return 1;
  help.close();

  // A real tree, maximised: the machine's own headers (only listed, never
  // written), shown as a tree with a few folders open and some classified.
  if (DirectoryExists("/usr/include")) {
    p.SetSubdirectories(true);
    chooser.answer = "/usr/include";
    SelectDirCommand(p, chooser);
    const std::pair<const char*, Category> folders[] = {
        {"X11/", kProgram}, {"GL/", kProgram}, {"c++/", kSource}, {"linux/", kData}, {"unicode/", kHelp}};
    for (const auto& [folder, to] : folders) MoveFolderCommand(p, folder, p.Categories[to]);
    form.SetTreeViewOn(true);
    form.showMaximized();
    auto* unused = form.findChild<DragListView*>(QStringLiteral("FileListBox1"));
    if (auto* tree = qobject_cast<FolderTreeModel*>(unused->model())) {
      for (const char* open : {"python3.11/", "python3.11/cpython/", "openssl/"})
        for (int row = 0; row < tree->rowCount(); ++row)
          if (tree->IsFolder(row) && tree->FolderPath(row) == open) tree->SetOpen(row, true);
      for (int row = 0; row < tree->rowCount(); ++row)
        if (tree->IsFolder(row) && tree->FolderPath(row) == "python3.11/cpython/") unused->SelectRow(row);
    }
    if (!Save(&form, out, QStringLiteral("tree") + tag)) return 1;
  }
  SetSettingsFileOverride("");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Counted after QApplication has removed Qt's own options, such as -platform, from argv.
  if (argc != 4 || (std::string(argv[2]) != "light" && std::string(argv[2]) != "dark")) {
    std::fprintf(stderr, "usage: %s OUT_DIR light|dark SUFFIX\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  // The result is not checked, since a directory that could not be made shows up as a failed Save.
  QDir().mkpath(out);
  return Run(out, std::string(argv[2]) == "dark", QString::fromLocal8Bit(argv[3]));
}
