// The unused list as a tree of its folders: the toggle on its menu, kept in
// the settings file; folders that open and close by mouse and keys and count
// what lies below them; a folder row moved by a drop, a key or its menu,
// every file below it in one step that Undo takes back; what a screen
// reader hears of it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "test_support.h"
#include "ui/folder_tree_model.h"

namespace zq::ui {
namespace {

using zq::test::ReadFile;

class TreeTest : public MainWindowFixture {
 protected:
  // A tree chosen with Include subdirectories on.
  MainWindow& ShowTree() {
    MainWindow& f = Show();
    f.project().SetSubdirectories(true);
    const std::string src = dir_.Mkdir("src");
    for (const char* name : {"bin/tool", "doc/a.html", "doc/img/x.png", "doc/img/y.png", "doc/z.txt", "main.c",
                             "share/locale/de/app.mo", "share/locale/fr/app.mo"}) {
      const std::string path = std::string("src/") + name;
      dir_.Mkdir(path.substr(0, path.rfind('/')));
      dir_.Write(path, "x");
    }
    dirs_.answer = src;
    MainWindowControls(f).select_dir_button->click();
    return f;
  }
  FolderTreeModel* Tree(const MainWindowControls& ctl) { return qobject_cast<FolderTreeModel*>(ctl.unused_list->model()); }
  // The rows as "  img/ 2" and "    x.png".
  static QStringList Rows(const DragListView* view) {
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      const QModelIndex index = view->model()->index(row, 0);
      QString text = QString(2 * index.data(kDepthRole).toInt(), ' ') + index.data().toString();
      if (index.data(kFolderRole).toBool()) text += "/ " + QString::number(index.data(kCountRole).toInt());
      rows << text;
    }
    return rows;
  }
  static int RowOf(const DragListView* view, const QString& text) { return Rows(view).indexOf(text); }
  static void Click(DragListView* view, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center() + QPoint(40, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, at);
  }
  QAction* TreeToggle(MainWindow& f) {
    // The menu sets its entries as it opens.
    auto* view = MainWindowControls(f).unused_list;
    emit view->customContextMenuRequested(QPoint(5, 5));
    MainWindowControls(f).list_menus[0]->close();
    return Named<QAction>(f, "TreeView1");
  }
};

TEST_F(TreeTest, TheMenusToggleShowsTheFoldersAndTheSettingsFileKeepsIt) {
  MainWindow& f = Show();
  MainWindowControls ctl(f);
  // Flat, and without subdirectories there is no tree to show.
  EXPECT_FALSE(ctl.unused_list->ShownAsTree());
  EXPECT_FALSE(TreeToggle(f)->isEnabled());
  form_.reset();

  MainWindow& g = ShowTree();
  MainWindowControls tree(g);
  EXPECT_EQ(Rows(tree.unused_list).first(), QString("bin/tool"));
  QAction* toggle = TreeToggle(g);
  ASSERT_TRUE(toggle->isEnabled());
  EXPECT_EQ(toggle->text(), QString("Show as Tree"));
  toggle->trigger();
  ASSERT_TRUE(tree.unused_list->ShownAsTree());
  EXPECT_EQ(Rows(tree.unused_list), QStringList({"bin/ 1", "doc/ 4", "main.c", "share/ 2"}));
  EXPECT_EQ(TreeToggle(g)->text(), QString("Show as List"));
  // The model is new: the caption's mark and the name box still follow the list.
  tree.unused_list->setFocus();
  Click(tree.unused_list, 2);
  EXPECT_EQ(tree.name_box->text(), QString("main.c"));
  g.close();
  EXPECT_NE(ReadFile(settings_).find("\r\nTree_View=1\r\n"), std::string::npos);
  form_.reset();

  // The next start shows the tree as soon as a project of paths is there.
  MainWindow& h = ShowTree();
  EXPECT_TRUE(MainWindowControls(h).unused_list->ShownAsTree());
  TreeToggle(h)->trigger();
  EXPECT_FALSE(MainWindowControls(h).unused_list->ShownAsTree());
}

TEST_F(TreeTest, FoldersOpenAndCloseByMouseAndKeysAndCountWhatLiesBelow) {
  MainWindow& f = ShowTree();
  const MainWindowControls ctl(f);
  f.SetTreeViewOn(true);
  DragListView* view = ctl.unused_list;
  view->setFocus();
  QApplication::setActiveWindow(&f);
  Click(view, RowOf(view, "doc/ 4"));
  EXPECT_EQ(ctl.name_box->text(), QString("doc/"));  // a folder's path
  QTest::keyClick(view, Qt::Key_Right);  // opens it
  EXPECT_EQ(Rows(view), QStringList({"bin/ 1", "doc/ 4", "  a.html", "  img/ 2", "  z.txt", "main.c", "share/ 2"}));
  QTest::keyClick(view, Qt::Key_Right);  // into it
  EXPECT_EQ(view->currentIndex().row(), 2);
  EXPECT_EQ(ctl.name_box->text(), QString("doc/a.html"));
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Return);  // Enter opens img/
  EXPECT_EQ(RowOf(view, "    x.png"), 4);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Left);  // up to img/
  EXPECT_EQ(view->currentIndex().row(), 3);
  QTest::keyClick(view, Qt::Key_Left);  // closes it
  EXPECT_EQ(RowOf(view, "    x.png"), -1);
  // A press on the branch mark opens a folder without choosing it.
  const int share = RowOf(view, "share/ 2");
  const QRect mark = FolderRowDelegate::BranchRect(view->visualRect(view->model()->index(share, 0)), 0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, mark.center());
  EXPECT_EQ(Rows(view).mid(share), QStringList({"share/ 2", "  locale/ 2"}));
  EXPECT_EQ(view->currentIndex().row(), 3);
  // A double click on a folder opens it too.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                     view->visualRect(view->model()->index(share + 1, 0)).center() + QPoint(40, 0));
  EXPECT_EQ(Rows(view).mid(share), QStringList({"share/ 2", "  locale/ 2", "    de/ 1", "    fr/ 1"}));

  // A screen reader hears a tree of items that open and close.
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
  EXPECT_EQ(list->role(), QAccessible::Tree);
  QAccessibleInterface* folder = list->child(RowOf(view, "doc/ 4"));
  EXPECT_EQ(folder->role(), QAccessible::TreeItem);
  EXPECT_EQ(folder->text(QAccessible::Name), QString("doc, 4 files unclassified"));
  EXPECT_TRUE(folder->state().expandable);
  EXPECT_TRUE(folder->state().expanded);
  EXPECT_TRUE(list->child(RowOf(view, "  img/ 2"))->state().collapsed);
  EXPECT_FALSE(list->child(RowOf(view, "main.c"))->state().expandable);
}

TEST_F(TreeTest, AFolderMovesWithEveryFileBelowItInOneStep) {
  MainWindow& f = ShowTree();
  const MainWindowControls ctl(f);
  f.SetTreeViewOn(true);
  DragListView* view = ctl.unused_list;
  const std::vector<std::string> doc = {"doc/a.html", "doc/img/x.png", "doc/img/y.png", "doc/z.txt"};

  // Dragged onto "H".
  Click(view, RowOf(view, "doc/ 4"));
  Drop(ctl.help_list->viewport(), "FileListBox1");
  EXPECT_EQ(f.project().Categories[kHelp].Items(), doc);
  EXPECT_EQ(Rows(view), QStringList({"bin/ 1", "main.c", "share/ 2"}));
  EXPECT_EQ(Named<QLabel>(f, "HelpCount")->text(), QString("4 files, 4 bytes"));
  EXPECT_EQ(Named<QLabel>(f, "UnusedCount")->text(), QString("4 files unclassified"));
  f.UndoClicked();
  EXPECT_TRUE(f.project().Categories[kHelp].Empty());
  EXPECT_EQ(Rows(view), QStringList({"bin/ 1", "doc/ 4", "main.c", "share/ 2"}));

  // Ctrl+2, then Delete on a folder with a file beside it; the keyboard keeps its row.
  view->setFocus();
  Click(view, RowOf(view, "share/ 2"));
  QTest::keyClick(view, Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(f.project().Categories[kHelp].Items(),
            (std::vector<std::string>{"share/locale/de/app.mo", "share/locale/fr/app.mo"}));
  Click(view, RowOf(view, "bin/ 1"));
  Click(view, RowOf(view, "main.c"), Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Delete);
  EXPECT_EQ(f.project().TrashList.Items(), (std::vector<std::string>{"bin/tool", "main.c"}));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 2"));
  EXPECT_EQ(Rows(view), QStringList({"doc/ 4"}));
  EXPECT_EQ(view->currentIndex().row(), 0);
  f.UndoClicked();
  f.UndoClicked();
  EXPECT_EQ(Rows(view), QStringList({"bin/ 1", "doc/ 4", "main.c", "share/ 2"}));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 0"));

  // "Move Folder to" on a folder row names and takes that folder, an open
  // one's inner folder too; a typed mask shows the folders of what it matches.
  dynamic_cast<FolderTreeModel*>(view->nameModel())->SetOpen(RowOf(view, "doc/ 4"), true);
  const QPoint img = view->visualRect(view->model()->index(RowOf(view, "  img/ 2"), 0)).center();
  emit view->customContextMenuRequested(img);
  ctl.list_menus[0]->close();
  QMenu* folder = Named<QMenu>(f, "MoveFolderMenu");
  EXPECT_EQ(folder->title(), QString("Move \"doc/img\" to"));
  folder->actions()[2]->trigger();  // "D"
  EXPECT_EQ(f.project().Categories[kData].Items(), (std::vector<std::string>{"doc/img/x.png", "doc/img/y.png"}));
  EXPECT_EQ(Rows(view), QStringList({"bin/ 1", "doc/ 2", "  a.html", "  z.txt", "main.c", "share/ 2"}));
  ctl.name_box->selectAll();
  QTest::keyClicks(ctl.name_box, "*.mo");
  EXPECT_EQ(Rows(view), QStringList({"share/ 2"}));
  QTest::keyClick(ctl.name_box, Qt::Key_Escape);
  EXPECT_EQ(Rows(view).size(), 6);
  EXPECT_TRUE(errors_.shown.empty());
}

}  // namespace
}  // namespace zq::ui
