// The main window: layout, texts, menus, keys, the lists as views, drags and
// drops, the trash picture, the commands and the standard error box. What the
// lists show is in main_window_display_test, the File menu's projects in
// main_window_file_menu_test.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/caption.h"
#include "files/settings_file.h"
#include "main_window_fixture.h"
#include "modal.h"
#include "output/packer.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "test_support.h"
#include "ui/update_report_window.h"
#include "ui/desktop.h"
#include "ui/drag_list_view.h"
#include "ui/help.h"
#include "ui/help_contexts.h"
#include "ui/list_model.h"
#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/services.h"
#include "ui/setup_dialog.h"
#include "ui/trash_image.h"
#include "ui/trash_view.h"

namespace zq::ui {
namespace {

using zq::test::ReadFile;
using zq::test::TempDir;

// Sends one mouse event straight to the target and returns when it has been handled, so press,
// move and release are separate calls. `button` is the one that changed and `buttons` the ones
// down afterwards: a press names the button in both, a move passes NoButton with the held one, a
// release passes NoButton in `buttons`. Callers aim at a list's viewport, and `pos` is in the
// target's own coordinates.
void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, modifiers);
  QApplication::sendEvent(target, &event);
}

// Goes through the view's model rather than the name list behind it, so a list that changed
// without telling its model shows up as a wrong text.
QString Text(DragListView* view, int row) {
  return view->model()->index(row, 0).data().toString();
}

// Collects the rows from top to bottom, so one comparison checks count, order and texts together.
// An empty list gives an empty QStringList.
QStringList Texts(DragListView* view) {
  QStringList out;
  for (int i = 0; i < view->model()->rowCount(); ++i) out << Text(view, i);
  return out;
}

using MainWindowTest = MainWindowFixture;

// ---------------------------------------------------------------- layout

TEST_F(MainWindowTest, StartsAsDesigned) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  EXPECT_EQ(Caption(f), QString(" Quillon"));
  EXPECT_EQ(ctl.status_bar->currentMessage(), QString());
  EXPECT_EQ(ctl.name_box->text(), QString("*.*"));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files:  0"));
  for (DragListView* v : {ctl.unused_list, ctl.program_list, ctl.help_list, ctl.data_list, ctl.source_list})
    EXPECT_EQ(v->model()->rowCount(), 0) << v->objectName().toStdString();
  EXPECT_EQ(f.focusWidget(), ctl.select_dir_button);

  // The design size first and as the least: the client area is 575 x 358
  // below the menu; larger, and maximised, it may be.
  EXPECT_EQ(ctl.client->size(), QSize(575, 358));
  EXPECT_EQ(f.height(), 358 + ctl.menu_bar->height());
  EXPECT_EQ(f.minimumSize(), f.size());
  EXPECT_GT(f.maximumSize().width(), 3840);
  EXPECT_GT(f.maximumSize().height(), 2160);
  EXPECT_TRUE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);

  // Without a settings file: centred on its screen's available area.
  const QRect desk = f.screen()->availableGeometry();
  EXPECT_EQ(f.pos(), QPoint(desk.x() + (desk.width() - f.frameGeometry().width()) / 2,
                            desk.y() + (desk.height() - f.frameGeometry().height()) / 2));

  // Project defaults.
  EXPECT_EQ(f.project().SourcePath, "/");
  EXPECT_EQ(f.project().TitleText, " Quillon");
  EXPECT_EQ(f.project().Appname, "");
  EXPECT_FALSE(f.project().SaveDefaults);
}

TEST_F(MainWindowTest, ControlsStandWhereDesigned) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  struct Item {
    const char* name;
    QRect geometry;
    const char* caption;
  };
  const Item items[] = {
      {"StatusBar1", {0, 338, 575, 20}, nullptr},
      {"GroupBox1", {6, 0, 169, 334}, " Directory "},  // a pixel up for the share bar
      {"FileListBox1", {5, 15, 159, 244}, nullptr},    // a row less for its count
      {"UnusedCount", {5, 259, 159, 13}, nullptr},
      {"ShareBar", {6, 334, 555, 4}, nullptr},
      {"seldirbtn", {8, 281, 60, 20}, "Select Dir"},
      {"updatebtn", {8, 308, 60, 20}, "Update"},
      {"Image1", {113, 281, 26, 36}, nullptr},
      {"GroupBox2", {376, 0, 185, 73}, " \"P\" ZIP File "},
      {"ListBox1", {5, 15, 172, 43}, nullptr},
      {"ProgramCount", {5, 58, 172, 13}, nullptr},
      {"GroupBox3", {376, 76, 185, 99}, " \"H\" ZIP File "},
      {"ListBox2", {5, 15, 171, 69}, nullptr},
      {"HelpCount", {5, 84, 171, 13}, nullptr},
      {"GroupBox4", {376, 175, 185, 125}, " \"D\" ZIP File "},
      {"ListBox3", {5, 15, 169, 95}, nullptr},
      {"DataCount", {5, 110, 169, 13}, nullptr},
      {"GroupBox5", {184, 0, 185, 301}, " \"S\" ZIP File "},
      {"ListBox4", {5, 15, 168, 264}, nullptr},  // a row less for its count
      {"SourceCount", {5, 279, 168, 13}, nullptr},
      {"Edit1", {186, 304, 115, 21}, nullptr},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    QWidget* w = f.findChild<QWidget*>(item.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), item.geometry);
    if (!item.caption) continue;
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
      EXPECT_EQ(g->title(), QString(item.caption));
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      EXPECT_EQ(b->text(), QString(item.caption));
      EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 4) << "caption does not fit";
    }
  }
  EXPECT_EQ(ctl.trash_count->pos(), QPoint(112, 319));
  EXPECT_EQ(ctl.trash_count->parentWidget(), ctl.unused_group);

  // Lists carry their group's caption as accessible name; rows are uniform.
  const std::pair<DragListView*, const char*> names[] = {{ctl.unused_list, "Directory"},
                                                          {ctl.program_list, "\"P\" ZIP File"},
                                                          {ctl.help_list, "\"H\" ZIP File"},
                                                          {ctl.data_list, "\"D\" ZIP File"},
                                                          {ctl.source_list, "\"S\" ZIP File"}};
  for (const auto& [view, name] : names) {
    EXPECT_EQ(view->accessibleName(), QString(name));
    view->nameModel()->list().Assign({"a", "a/much/longer/path/name.txt"});
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    EXPECT_EQ(second.height(), first.height());
    EXPECT_EQ(second.top(), first.bottom() + 1);
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
  }
}

// Tab goes through the controls as they stand on screen, column by column,
// and round again; Shift+Tab goes back.
TEST_F(MainWindowTest, TabRunsThroughTheControlsInTheOrderTheyStandOnScreen) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QWidget* const expected[] = {ctl.unused_list, ctl.select_dir_button, ctl.update_button, ctl.trash, ctl.source_list,
                               ctl.name_box,    ctl.program_list,      ctl.help_list,     ctl.data_list, ctl.unused_list};
  ctl.unused_list->setFocus(Qt::TabFocusReason);
  for (size_t i = 1; i < std::size(expected); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected[i])
        << "position " << i << ": " << QApplication::focusWidget()->objectName().toStdString();
  }
  for (size_t i = std::size(expected) - 1; i-- > 0;) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "back to position " << i;
  }
}

// The trash's menu needs no mouse: the can takes the focus, shows it, and
// Space, Enter or the Menu key open its menu.
TEST_F(MainWindowTest, TheTrashsMenuOpensFromTheKeyboard) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  ctl.update_button->setFocus();
  const QImage unfocused = ctl.trash->grab().toImage();
  QTest::keyClick(ctl.update_button, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), ctl.trash);
  EXPECT_TRUE(ctl.trash->grab().toImage() != unfocused) << "no focus shown";
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Menu}) {
    SCOPED_TRACE(key);
    if (key == Qt::Key_Menu) {
      // What the toolkit sends for the Menu key.
      QContextMenuEvent menu_key(QContextMenuEvent::Keyboard, QPoint(5, 5), ctl.trash->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(ctl.trash, &menu_key);
    } else {
      QTest::keyClick(ctl.trash, key);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return ctl.trash_menu->isVisible(); }));
    ctl.trash_menu->hide();
  }
}

// ---------------------------------------------------------------- menus

TEST_F(MainWindowTest, MenusCaptionsAndHelpContexts) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  struct Entry {
    QString caption;  // "-": a separator
    int context;
  };
  auto entries = [](QMenu* m) {
    std::vector<Entry> out;
    for (QAction* a : m->actions())
      out.push_back({a->isSeparator() ? QString("-") : a->text(), a->property("helpContext").toInt()});
    return out;
  };
  const QList<QAction*> top = ctl.menu_bar->actions();
  ASSERT_EQ(top.size(), 4);
  const std::pair<QString, int> titles[] = {
      {"&File", kFileMenuHelp}, {"&Setup", kSetupMenuHelp}, {"&Output           ", kOutputMenuHelp}, {"&Help", kTopicListHelp}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(top[i]->text(), titles[i].first);
    EXPECT_EQ(top[i]->property("helpContext").toInt(), titles[i].second);
    EXPECT_TRUE(top[i]->property("helpContext").isValid());
  }
  const int file = kFileMenuHelp, none = kTopicListHelp;
  const std::vector<std::vector<std::pair<QString, int>>> items = {
      {{"&New", file}, {"-", file}, {"&Open", file}, {"&Reopen", file}, {"-", file}, {"&Save", file}, {"Save &As", file},
       {"-", file}, {"E&xit", file}},
      {{"&Setup", kSetupMenuHelp}, {"-", kRulesHelp}, {"&Rules...", kRulesHelp}, {"&Apply Rules", kRulesHelp},
       {"&Keep as Rule", kRulesHelp}},
      {{"&Make batch File", kOutputMenuHelp}, {"Make &shell Script", kShellScriptHelp}, {"&Pack Archives Now", kPackArchivesHelp},
       {"Pack &All, Even Up to Date", kPackArchivesHelp}},
      {{"&Contents", none}, {"&Index", none}, {"-", none}, {"&My Home Page", none}, {"&History", none}, {"-", none},
       {"&About", none}, {"-", none}, {"About &ZIP Quillon", none}, {"About &Qt", none}},
  };
  for (int i = 0; i < 4; ++i) {
    const std::vector<Entry> got = entries(top[i]->menu());
    ASSERT_EQ(got.size(), items[i].size()) << i;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].caption, items[i][k].first);
      EXPECT_EQ(got[k].context, items[i][k].second) << got[k].caption.toStdString();
    }
  }
  QStringList popup;
  for (QAction* a : ctl.trash_menu->actions()) popup << a->text();
  EXPECT_EQ(popup, QStringList({"Restore", "View"}));

  // Nothing is disabled, checkable (but the check box of packing all,
  // unticked) or hidden; the empty Reopen list shows its one entry greyed,
  // and Keep as Rule waits for a move to keep.
  EXPECT_EQ(ctl.reopen_action->menu(), ctl.reopen_menu);
  for (QAction* a : f.findChildren<QAction*>()) {
    EXPECT_EQ(a->isEnabled(), a->text() != "(none)" && a->text() != "&Keep as Rule") << a->objectName().toStdString();
    EXPECT_EQ(a->isCheckable(), a->objectName() == "PackAll") << a->objectName().toStdString();
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(a->isVisible());
  }
  // Handlers are found by name.
  for (const char* name : {"New1", "Open1", "Reopen1", "Save1", "SaveAs1", "Exit1", "Setup2", "MakebatchFile1",
                           "MakeshellScript1", "PackArchivesNow1", "Rules1", "ApplyRules1", "KeepAsRule1",
                           "Contents1", "Index1", "MyHomepage1", "History1", "About1", "AboutZipQuillon1", "AboutQt1",
                           "Restore1", "View1"})
    EXPECT_NE(f.findChild<QAction*>(name), nullptr) << name;
}

TEST_F(MainWindowTest, HelpMenuAndF1) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  ctl.contents_action->trigger();
  ctl.index_action->trigger();
  ctl.history_action->trigger();
  ctl.about_action->trigger();
  const std::vector<std::pair<unsigned, std::string>> expected = {{HELP_FINDER, "0"},
                                                                   {HELP_FORCEFILE, "0"},
                                                                   {HELP_COMMAND, "SEARCH()"},
                                                                   {HELP_CONTEXT, std::to_string(kHistoryHelp)},
                                                                   {HELP_CONTEXT, std::to_string(kAboutHelp)}};
  EXPECT_EQ(help_.Commands(), expected);
  ctl.home_page_action->trigger();
  EXPECT_EQ(urls_.opened, std::vector<std::string>{HomePageUrl()});

  // F1 with any modifiers, whichever control has the focus: the window's topic, once.
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const std::pair<QWidget*, Qt::KeyboardModifiers> presses[] = {
      {ctl.unused_list, Qt::NoModifier}, {ctl.select_dir_button, Qt::ShiftModifier}, {ctl.data_list, Qt::ControlModifier},
      {ctl.name_box, Qt::NoModifier},        {ctl.update_button, Qt::NoModifier}};
  for (const auto& [widget, modifiers] : presses) {
    help_.requests.clear();
    widget->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, Qt::Key_F1, modifiers);
    EXPECT_EQ(help_.Commands(), (std::vector<std::pair<unsigned, std::string>>{{HELP_CONTEXT, std::to_string(kMainWindowHelp)}}))
        << widget->objectName().toStdString();
  }
  help_.requests.clear();
  QTest::keyClick(ctl.name_box, Qt::Key_A);
  EXPECT_TRUE(help_.requests.empty());
}

// ---------------------------------------------------------------- lists

TEST_F(MainWindowTest, ListsAreViewsOfTheProjectLists) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  NameList& d = f.project().Categories[kData];
  d.Add("b.dat");
  d.Add("A.dat");
  EXPECT_EQ(Texts(ctl.data_list), QStringList({"A.dat", "b.dat"}));
  d.Delete(0);
  EXPECT_EQ(Texts(ctl.data_list), QStringList({"b.dat"}));

  // The program's selection shows in the view, and the user's in the list.
  d.Add("c.dat");
  d.Select(1);
  ASSERT_EQ(ctl.data_list->selectionModel()->selectedIndexes().size(), 1);
  EXPECT_EQ(ctl.data_list->selectionModel()->selectedIndexes().first().row(), 1);
  SendMouse(ctl.data_list->viewport(), QEvent::MouseButtonPress, ctl.data_list->visualRect(ctl.data_list->model()->index(0, 0)).center(),
            Qt::LeftButton, Qt::LeftButton);
  SendMouse(ctl.data_list->viewport(), QEvent::MouseButtonRelease, ctl.data_list->visualRect(ctl.data_list->model()->index(0, 0)).center(),
            Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(d.Selected(), 0);
  // A name added before the selected one keeps the same name selected.
  d.Add("a0.dat");
  EXPECT_EQ(d.Selected(), 1);
  EXPECT_EQ(ctl.data_list->selectionModel()->selectedIndexes().first().row(), 1);
  d.Delete(1);
  EXPECT_EQ(d.Selected(), -1);
  EXPECT_TRUE(ctl.data_list->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(MainWindowTest, HundredThousandNamesArriveInOneReset) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  QSignalSpy resets(ctl.unused_list->model(), &QAbstractItemModel::modelReset);
  QSignalSpy inserts(ctl.unused_list->model(), &QAbstractItemModel::rowsInserted);
  std::vector<std::string> names;
  for (int i = 0; i < 100000; ++i) names.push_back("file" + std::to_string(i) + ".txt");
  f.project().Unused.Assign(std::move(names));
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserts.count(), 0);
  EXPECT_EQ(ctl.unused_list->model()->rowCount(), 100000);
  ctl.unused_list->scrollToBottom();
  QApplication::processEvents();
  EXPECT_EQ(ctl.unused_list->indexAt(QPoint(5, ctl.unused_list->viewport()->height() - 3)).row(), 99999);
}

// Names "n0000", "n0001", ... in the file list, which shows 16 rows of 16 pixels
// in a window a row taller than designed (as designed, its line of counts
// takes one).
std::vector<std::string> Numbered(int count) {
  // The number is padded to four digits so that the sorted order is the numeric one, and row i
  // holds the name with number i for counts up to 10000. Without the padding "n10" would sort
  // before "n2".
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "n%04d", i);
    names.push_back(name);
  }
  return names;
}

// Hit-tests a point just inside the upper edge, so the answer is the row really shown there and
// not one worked out from the scroll bar. An empty list gives an invalid index, whose row is -1.
int TopRow(DragListView* view) { return view->indexAt(QPoint(5, 1)).row(); }

TEST_F(MainWindowTest, KeysMoveTheCurrentNameByRowAndPage) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  f.resize(f.width(), f.height() + 16);
  DragListView* view = ctl.unused_list;
  struct Case {
    int names, start;  // start -1: no current name
    Qt::Key key;
    int row, top;  // the current name after the key, and the first row shown
  };
  const Case cases[] = {
      {100, 0, Qt::Key_Down, 1, 0},       {100, 0, Qt::Key_Up, 0, 0},         {100, 99, Qt::Key_Down, 99, 84},
      {100, 0, Qt::Key_PageDown, 15, 0},  {100, 15, Qt::Key_PageDown, 30, 15}, {100, 50, Qt::Key_PageDown, 65, 50},
      {100, 50, Qt::Key_PageUp, 35, 35},  {100, 10, Qt::Key_PageUp, 0, 0},     {100, 95, Qt::Key_PageDown, 99, 84},
      {100, 40, Qt::Key_Home, 0, 0},      {100, 40, Qt::Key_End, 99, 84},      {100, 40, Qt::Key_Left, 40, 25},
      {100, 40, Qt::Key_Right, 40, 25},   {100, -1, Qt::Key_Down, 0, 0},       {100, -1, Qt::Key_End, 0, 0},
      {5, 0, Qt::Key_PageDown, 4, 0},     {5, 4, Qt::Key_PageUp, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.names << " names from " << c.start << ", key " << QTest::toString(c.key));
    f.project().Unused.Assign(Numbered(c.names));
    ASSERT_EQ(view->viewport()->height() / 16, 16);
    view->scrollToTop();
    f.project().Unused.Select(c.start);  // scrolled into view from the top
    QTest::keyClick(view, c.key);
    EXPECT_EQ(view->currentIndex().row(), c.row);
    EXPECT_EQ(f.project().Unused.Selected(), c.row);
    EXPECT_EQ(TopRow(view), c.top);
    EXPECT_EQ(view->visualRect(view->currentIndex()).top(), (c.row - c.top) * 16);
  }
}

TEST_F(MainWindowTest, RowsUnderPointsFollowInsertsAndRemovalsWhileScrolled) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  f.resize(f.width(), f.height() + 16);
  DragListView* view = ctl.unused_list;
  NameList& unused = f.project().Unused;
  unused.Assign(Numbered(1000));
  QApplication::processEvents();
  QScrollBar* bar = view->verticalScrollBar();
  EXPECT_EQ(bar->maximum(), 1000 - 16);
  view->scrollTo(view->model()->index(500, 0), QAbstractItemView::PositionAtTop);
  QApplication::processEvents();
  EXPECT_EQ(TopRow(view), 500);
  EXPECT_EQ(view->visualRect(view->model()->index(503, 0)), QRect(0, 48, view->viewport()->width(), 16));
  EXPECT_EQ(view->visualRect(view->model()->index(0, 0)).top(), -500 * 16);

  // A name taken out above: the rows shown stay where they are, each now
  // showing the name that followed.
  unused.Delete(10);
  QApplication::processEvents();
  EXPECT_EQ(TopRow(view), 500);
  EXPECT_EQ(Text(view, 500), QString("n0501"));
  EXPECT_EQ(bar->maximum(), 999 - 16);
  // A name put in below what is shown changes nothing shown.
  unused.Add("z.txt");
  QApplication::processEvents();
  EXPECT_EQ(TopRow(view), 500);
  EXPECT_EQ(view->indexAt(QPoint(5, 16 * 16 - 3)).row(), 515);
  EXPECT_EQ(bar->maximum(), 1000 - 16);

  // At the end of the list, names taken from the end pull the view back so
  // that the last row still ends at the bottom.
  view->scrollToBottom();
  QApplication::processEvents();
  EXPECT_EQ(view->indexAt(QPoint(5, view->viewport()->height() - 3)).row(), 999);
  for (int i = 0; i < 3; ++i) unused.Delete(unused.Count() - 1);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 997 - 16);
  EXPECT_EQ(view->indexAt(QPoint(5, view->viewport()->height() - 3)).row(), 996);
  EXPECT_EQ(view->indexAt(QPoint(5, view->viewport()->height() - 3)).data().toString(), QString("n0997"));

  // Clicks land on the row under the mouse, and nowhere past the names.
  const QPoint third = view->visualRect(view->model()->index(unused.Count() - 14, 0)).center();
  SendMouse(view->viewport(), QEvent::MouseButtonPress, third, Qt::LeftButton, Qt::LeftButton);
  SendMouse(view->viewport(), QEvent::MouseButtonRelease, third, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(unused.Selected(), unused.Count() - 14);
  unused.Assign(Numbered(3));
  QApplication::processEvents();
  EXPECT_EQ(bar->maximum(), 0);
  EXPECT_EQ(TopRow(view), 0);
  EXPECT_EQ(view->indexAt(QPoint(5, 3 * 16 + 1)), QModelIndex());
  EXPECT_EQ(view->indexAt(QPoint(view->viewport()->width(), 5)), QModelIndex());
  EXPECT_EQ(view->indexAt(QPoint(5, -1)), QModelIndex());
}

TEST_F(MainWindowTest, NamesThatAreNotUtf8ComeBackAsTheyWere) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  const std::string odd = "caf\xe9.txt";
  f.project().Categories[kProgram].Add(odd);
  f.project().Categories[kProgram].Select(0);
  f.DropOnCategoryList(ctl.help_list, ctl.program_list);
  ASSERT_EQ(f.project().Categories[kHelp].Count(), 1);
  EXPECT_EQ(f.project().Categories[kHelp].At(0), odd);
}

// A folder that holds its files in subfolders does not look nearly empty
// without a word: the status bar says how many more there are and where to
// list them; listed with them, it names the folder again.
TEST_F(MainWindowTest, SelectDirSaysSoWhenMostFilesLieInSubfolders) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"README", "lib/a.c", "lib/b.c", "lib/deep/c.h"});
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"README"}));
  EXPECT_EQ(ctl.status_bar->currentMessage(), QString("3 more files in subfolders: Setup, Include subdirectories"));
  OnModal<SetupWindow>([](SetupWindow& setup) {
    setup.findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    setup.accept();
  });
  ctl.setup_action->trigger();
  EXPECT_EQ(Texts(ctl.unused_list).size(), 4);
  EXPECT_EQ(ctl.status_bar->currentMessage(), QString::fromStdString("Source dir - " + dir_ / "src"));
}

TEST_F(MainWindowTest, NameBoxFollowsTheFileListAndCategoryClicks) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"b.txt", "a.txt", "c.txt"});
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(ctl.name_box->text(), QString("*.*"));
  EXPECT_EQ(ctl.status_bar->currentMessage(), QString::fromStdString("Source dir - " + dir_ / "src"));

  // A name chosen in the file list shows there, wholly selected.
  const QPoint row1 = ctl.unused_list->visualRect(ctl.unused_list->model()->index(1, 0)).center();
  SendMouse(ctl.unused_list->viewport(), QEvent::MouseButtonPress, row1, Qt::LeftButton, Qt::LeftButton);
  SendMouse(ctl.unused_list->viewport(), QEvent::MouseButtonRelease, row1, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(ctl.name_box->text(), QString("b.txt"));
  EXPECT_EQ(ctl.name_box->selectedText(), QString("b.txt"));
  f.project().Unused.Select(-1);
  EXPECT_EQ(ctl.name_box->text(), QString("*.*"));

  // A category list shows the name the user selects, by mouse or key.
  f.project().Categories[kSource].Add("x.pas");
  f.project().Categories[kSource].Add("y.pas");
  const QPoint first = ctl.source_list->visualRect(ctl.source_list->model()->index(0, 0)).center();
  SendMouse(ctl.source_list->viewport(), QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
  SendMouse(ctl.source_list->viewport(), QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(ctl.name_box->text(), QString("x.pas"));
  ctl.source_list->setFocus();
  QTest::keyClick(ctl.source_list, Qt::Key_Down);
  EXPECT_EQ(ctl.name_box->text(), QString("y.pas"));
  // The program's own selection is no click.
  f.project().Categories[kSource].Select(0);
  EXPECT_EQ(ctl.name_box->text(), QString("y.pas"));
}

// ---------------------------------------------------------------- drags

TEST_F(MainWindowTest, DragBeginsAfterFivePixelsFromAName) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt"});
  f.project().Categories[kHelp].Add("h.hlp");
  // A drag that begins runs a QDrag from its list, which offscreen ends at
  // once; the QDrag stays the list's child until the events run.
  const auto drags = [&] {
    std::vector<std::pair<DragListView*, QDrag*>> found;
    for (DragListView* v : {ctl.unused_list, ctl.program_list, ctl.help_list})
      for (QDrag* drag : v->findChildren<QDrag*>(Qt::FindDirectChildrenOnly)) found.emplace_back(v, drag);
    return found;
  };

  struct Case {
    DragListView* view;
    QPoint press;
    Qt::MouseButton button;
    QPoint move;  // relative to the press
    bool drags;
  };
  const QPoint name = ctl.unused_list->visualRect(ctl.unused_list->model()->index(0, 0)).center();
  const QPoint below(20, ctl.unused_list->viewport()->height() - 5);
  const QPoint empty_p(20, 5);
  const Case cases[] = {
      {ctl.unused_list, name, Qt::LeftButton, {4, 4}, false},
      {ctl.unused_list, name, Qt::LeftButton, {5, 0}, true},
      {ctl.unused_list, name, Qt::LeftButton, {0, -5}, true},
      {ctl.unused_list, name, Qt::RightButton, {9, 9}, false},
      {ctl.unused_list, name, Qt::MiddleButton, {9, 9}, false},
      {ctl.unused_list, below, Qt::LeftButton, {0, -30}, false},  // below the last name
      {ctl.program_list, empty_p, Qt::LeftButton, {6, 0}, true},        // an empty category list
      {ctl.help_list, empty_p, Qt::LeftButton, {0, 4}, false},
      {ctl.help_list, empty_p, Qt::RightButton, {0, 8}, false},
  };
  for (const Case& c : cases) {
    QWidget* vp = c.view->viewport();
    SendMouse(vp, QEvent::MouseButtonPress, c.press, c.button, c.button);
    SendMouse(vp, QEvent::MouseMove, c.press + c.move, Qt::NoButton, c.button);
    SendMouse(vp, QEvent::MouseButtonRelease, c.press + c.move, c.button, Qt::NoButton);
    const auto started = drags();
    EXPECT_EQ(started.size(), c.drags ? 1u : 0u)
        << c.view->objectName().toStdString() << " press " << c.press.x() << "," << c.press.y() << " move " << c.move.x()
        << "," << c.move.y();
    if (c.drags && !started.empty()) {
      EXPECT_EQ(started[0].first, c.view);
      EXPECT_EQ(started[0].second->mimeData()->data(kDragMimeType), ListDragData(c.view->objectName()));
    }
    for (const auto& [view, drag] : started) delete drag;
  }
}

TEST_F(MainWindowTest, OnlyTheCategoryListsAndTheTrashTakeDrops) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  QSet<QWidget*> targets;
  for (QWidget* w : f.findChildren<QWidget*>())
    if (w->acceptDrops()) targets.insert(w);
  const QSet<QWidget*> expected = {ctl.program_list, ctl.help_list, ctl.data_list, ctl.source_list, ctl.program_list->viewport(),
                                   ctl.help_list->viewport(), ctl.data_list->viewport(), ctl.source_list->viewport(), ctl.trash};
  EXPECT_EQ(targets, expected);
  // The window itself takes only files from a file manager (main_window_file_menu_test): a
  // name of its own lists dropped anywhere else is refused.
  EXPECT_TRUE(f.acceptDrops());
  QMimeData data;
  data.setData(kDragMimeType, ListDragData(ctl.unused_list->objectName()));
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &enter);
  EXPECT_FALSE(enter.isAccepted());
}

// A drag from another running copy names its own lists; taking it would move
// this copy's selected entries instead.
TEST_F(MainWindowTest, DragsOfAnotherProcessAreNotAccepted) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt"});
  f.project().Unused.Select(0);
  QMimeData data;
  data.setData(kDragMimeType, QByteArray::number(QCoreApplication::applicationPid() + 1) + ":FileListBox1");
  for (QWidget* target : {static_cast<QWidget*>(ctl.data_list->viewport()), static_cast<QWidget*>(ctl.trash)}) {
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_FALSE(enter.isAccepted()) << target->objectName().toStdString();
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt"}));
  EXPECT_EQ(Texts(ctl.data_list), QStringList());
  EXPECT_EQ(f.project().TrashList.Count(), 0);
}

TEST_F(MainWindowTest, DropOnACategoryListMovesTheBareNameAndEmptiesTheNameBox) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"b.txt", "a.txt"});
  f.project().Unused.Select(1);
  ASSERT_EQ(ctl.name_box->text(), QString("b.txt"));
  Drop(ctl.data_list->viewport(), "FileListBox1");
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt"}));
  EXPECT_EQ(Texts(ctl.data_list), QStringList({"b.txt"}));
  EXPECT_EQ(ctl.name_box->text(), QString());

  // From "P" to "S", and a list dropped on itself keeps its names, bare.
  f.project().Categories[kProgram].Add("sub/z.exe");
  f.project().Categories[kProgram].Add("y.exe");
  f.project().Categories[kProgram].Select(0);
  ctl.name_box->setText("keep");
  f.DropOnCategoryList(ctl.program_list, ctl.program_list);
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"y.exe", "z.exe"}));
  EXPECT_EQ(ctl.name_box->text(), QString());
  f.project().Categories[kProgram].Select(0);
  f.DropOnCategoryList(ctl.source_list, ctl.program_list);
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"z.exe"}));
  EXPECT_EQ(Texts(ctl.source_list), QStringList({"y.exe"}));

  // Nothing selected in the source: nothing changes, nothing shows.
  ctl.name_box->setText("keep");
  Drop(ctl.help_list->viewport(), "ListBox3");
  EXPECT_EQ(Texts(ctl.help_list), QStringList());
  EXPECT_EQ(ctl.name_box->text(), QString("keep"));
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(MainWindowTest, DropOnTheTrash) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt", "c.txt"});
  ctl.name_box->setText("before");
  for (int i = 0; i < 3; ++i) {
    f.project().Unused.Select(f.project().Unused.Count() - 1);
    ctl.name_box->setText("before");
    Drop(ctl.trash, "FileListBox1");
  }
  EXPECT_EQ(f.project().TrashList.Items(), (std::vector<std::string>{"c.txt", "b.txt", "a.txt"}));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 3"));
  EXPECT_EQ(ctl.name_box->text(), QString("before"));
  EXPECT_TRUE(errors_.shown.empty());

  // From a list with nothing selected: the error box, nothing changes.
  Drop(ctl.trash, "ListBox2");
  EXPECT_EQ(errors_.shown, std::vector<std::string>{"List index out of bounds (-1)"});
  EXPECT_EQ(f.project().TrashList.Count(), 3);
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 3"));

  // Restore brings them back; the can is empty again.
  ctl.restore_action->trigger();
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 0"));
}

// Shift and Ctrl with a click or an arrow, and Ctrl+A, choose several names;
// a drop, a key and the menus then move all of them in one step that Undo
// takes back. Ctrl on a selected name keeps the selection for a drag, and the
// release that ends no drag takes that name out.
TEST_F(MainWindowTest, SeveralNamesMoveAtOnceAndComeBackInOneStep) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"});
  DragListView* unused = ctl.unused_list;
  auto click = [](DragListView* view, int row, Qt::KeyboardModifiers mods) {
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    SendMouse(view->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
  };
  auto selected = [](DragListView* view) {
    QStringList names;
    for (const int i : view->SelectedListIndices()) names << QString::fromStdString(view->nameModel()->list().At(i));
    return names;
  };
  click(unused, 0, Qt::NoModifier);
  click(unused, 2, Qt::ShiftModifier);
  click(unused, 4, Qt::ControlModifier);
  EXPECT_EQ(selected(unused), QStringList({"a.txt", "b.txt", "c.txt", "e.txt"}));
  EXPECT_EQ(ctl.name_box->text(), QString("e.txt"));  // the last one clicked
  // Ctrl on a selected name: nothing changes at the press, the release takes it out.
  const QPoint b = unused->visualRect(unused->model()->index(1, 0)).center();
  SendMouse(unused->viewport(), QEvent::MouseButtonPress, b, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(selected(unused), QStringList({"a.txt", "b.txt", "c.txt", "e.txt"}));
  SendMouse(unused->viewport(), QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  EXPECT_EQ(selected(unused), QStringList({"a.txt", "c.txt", "e.txt"}));

  // A drop takes every selected name, one Undo takes them back.
  Drop(ctl.help_list->viewport(), "FileListBox1");
  EXPECT_EQ(Texts(ctl.help_list), QStringList({"a.txt", "c.txt", "e.txt"}));
  EXPECT_EQ(Texts(unused), QStringList({"b.txt", "d.txt", "f.txt"}));
  EXPECT_EQ(ctl.name_box->text(), QString());
  f.UndoClicked();
  EXPECT_EQ(Texts(ctl.help_list), QStringList());
  EXPECT_EQ(Texts(unused), QStringList({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"}));

  // Shift with the arrows, then a key; the name after them is selected next.
  unused->setFocus();
  click(unused, 1, Qt::NoModifier);
  QTest::keyClick(unused, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(unused, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(selected(unused), QStringList({"b.txt", "c.txt", "d.txt"}));
  QTest::keyClick(unused, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(selected(unused), QStringList({"e.txt"}));

  // Ctrl+A in a category list, then Delete: all of it to the trash, in order.
  ctl.program_list->setFocus();
  QTest::keyClick(ctl.program_list, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selected(ctl.program_list), QStringList({"b.txt", "c.txt", "d.txt"}));
  QTest::keyClick(ctl.program_list, Qt::Key_Delete);
  EXPECT_EQ(f.project().TrashList.Items(), (std::vector<std::string>{"b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 3"));
  QTest::keyClick(ctl.program_list, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 0"));

  // "Move to Unused" on a category list's menu: the selected names go back.
  click(ctl.program_list, 0, Qt::NoModifier);
  click(ctl.program_list, 2, Qt::ControlModifier);
  Named<QAction>(f, "ListBox1ToUnused")->trigger();
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"c.txt"}));
  EXPECT_EQ(Texts(unused), QStringList({"a.txt", "b.txt", "d.txt", "e.txt", "f.txt"}));
  f.UndoClicked();
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"b.txt", "c.txt", "d.txt"}));

  // The trash takes a choice from any list; one from a list with none is refused as before.
  click(ctl.program_list, 0, Qt::NoModifier);
  click(ctl.program_list, 1, Qt::ShiftModifier);
  Drop(ctl.trash, "ListBox1");
  EXPECT_EQ(f.project().TrashList.Items(), (std::vector<std::string>{"b.txt", "c.txt"}));
  Drop(ctl.trash, "ListBox2");
  EXPECT_EQ(errors_.shown, std::vector<std::string>{"List index out of bounds (-1)"});
}

// A message that carries a huge name shows its two ends in the box; the whole
// text goes to standard error.
TEST_F(MainWindowTest, HugeMessageIsCutInTheBoxAndWhollyOnStandardError) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  f.project().Appname = std::string(100000, 'n');
  ::testing::internal::CaptureStderr();
  ctl.make_batch_file_action->trigger();
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string full = "Cannot create file " + f.project().Appname + "ZIP.bat.";
  ASSERT_EQ(errors_.shown.size(), 1u);
  EXPECT_EQ(errors_.shown[0], full.substr(0, 200) + "..." + full.substr(full.size() - 200));
  EXPECT_EQ(err, full + "\n");
}

// ---------------------------------------------------------------- trash picture

QImage Mapped(const QImage& picture, const QImage& surface) {
  // What the picture becomes on the surface: each pixel the nearest of its colours.
  QImage out(picture.size(), QImage::Format_RGB32);
  // Goes through the picture pixel by pixel and searches the surface's colour table for the
  // closest entry, which gives the tests an expected image independent of the widget's own
  // drawing.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      // The starting distance is above any real one: two colours differ by at most 3 * 255 * 255 =
      // 195075, so the first table entry is always taken.
      int best = 0, dist = 1 << 30;
      for (int i = 0; i < surface.colorCount(); ++i) {
        const QRgb s = surface.color(i);
        const int d = (qRed(c) - qRed(s)) * (qRed(c) - qRed(s)) + (qGreen(c) - qGreen(s)) * (qGreen(c) - qGreen(s)) +
                      (qBlue(c) - qBlue(s)) * (qBlue(c) - qBlue(s));
        // A strict comparison, so of two equally close colours the one with the lower index wins.
        // The expected picture depends on this choice when a colour lies exactly between two
        // entries.
        if (d < dist) dist = d, best = i;
      }
      out.setPixel(x, y, surface.color(best));
    }
  return out;
}

TEST_F(MainWindowTest, TrashPictureDrawsTheCansOverTheDesignPicture) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  const QImage& surface = ctl.trash->Surface();
  ASSERT_EQ(surface.size(), QSize(32, 32));
  ASSERT_EQ(surface.colorCount(), 16);
  const QImage design = Mapped(DesignPicture(), surface);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(surface.pixel(x, y), design.pixel(x, y)) << x << "," << y;

  f.project().TrashList.Add("x");
  f.project().UpdateTrashIndicator();
  const QImage full = Mapped(TrashPicture(1), surface);
  ASSERT_EQ(full.size(), QSize(25, 32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(surface.pixel(x, y), x < 25 ? full.pixel(x, y) : design.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 1"));

  f.project().TrashList.Clear();
  f.project().UpdateTrashIndicator();
  const QImage empty_can = Mapped(TrashPicture(0), surface);
  EXPECT_EQ(surface.pixel(3, 10), empty_can.pixel(3, 10));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 0"));

  // White shows the background: drawn over red, white pixels stay red.
  QImage canvas(26, 36, QImage::Format_RGB32);
  canvas.fill(Qt::red);
  ctl.trash->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 26; ++x) {
      const bool white = surface.pixel(x, y) == qRgb(255, 255, 255);
      ASSERT_EQ(canvas.pixel(x, y) == qRgb(255, 0, 0), white) << x << "," << y;
    }
}

// ---------------------------------------------------------------- commands

TEST_F(MainWindowTest, FailuresEndInTheErrorBoxAndTheWindowStaysUsable) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  dirs_.answer = dir_ / "gone";
  ctl.select_dir_button->click();
  EXPECT_EQ(errors_.shown, std::vector<std::string>{"File not found."});
  EXPECT_EQ(ctl.status_bar->currentMessage(), QString::fromStdString("Source dir - " + dir_ / "gone"));
  errors_.shown.clear();
  SelectSource({"a.txt"});
  EXPECT_TRUE(errors_.shown.empty());
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt"}));
}

TEST_F(MainWindowTest, SelectDirCancelledChangesNothing) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  f.project().SourcePath.clear();
  ctl.select_dir_button->click();
  ASSERT_EQ(dirs_.offered.size(), 1u);
  EXPECT_EQ(dirs_.offered[0], dir_.path());  // the list's directory
  EXPECT_EQ(f.project().SourcePath, dir_.path());
  EXPECT_EQ(ctl.status_bar->currentMessage(), QString());
}

TEST_F(MainWindowTest, TheProgramsOwnFilesStayOutOfTheListAndOfTheUpdateReport) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  f.project().Appname = "demo";
  SelectSource({"a.txt", "qlnupdate.txt", "demoZIP.bat", "demoZIP.sh", "otherZIP.bat"});
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "otherZIP.bat"}));

  // A project saved into the tree it describes, then updated: nothing of the program's is new.
  files_.answer = dir_ / "src/demo.qln";
  ctl.save_action->trigger();
  OnModal<UpdateReportWindow>([](UpdateReportWindow& window) { window.reject(); });
  ctl.update_button->click();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  const std::string report = zq::test::ReadFile(dir_ / "src/qlnupdate.txt");
  EXPECT_TRUE(report.ends_with("New Files Found:\r\n")) << report;
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "otherZIP.bat"}));
}

TEST_F(MainWindowTest, UpdateWithoutAProjectShowsOnlyTheStopBox) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  ctl.update_button->click();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].first, "Please open or save a project before an update can be done.");
  EXPECT_EQ(boxes_.shown[0].second, "ZIP Quillon");
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(MainWindowTest, SaveShowsTheShortenedPathAndOpenTheName) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt"});
  f.project().Unused.Select(0);
  f.DropOnCategoryList(ctl.program_list, ctl.unused_list);
  f.project().Appname = "Demo";

  const std::string deep = dir_.Mkdir("a-rather-long-directory-name/another-long-directory-name/and-one-more-level");
  const std::string file = deep + "/demo.qln";
  files_.answer = file;
  ctl.save_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  ASSERT_EQ(files_.saved.size(), 1u);
  EXPECT_EQ(mock::FilterText(files_.saved[0]), "ZIP Quillon files (*.qln)|*.qln|All Files|*.*");
  EXPECT_EQ(files_.saved[0].default_ext, "qln");
  EXPECT_EQ(ctl.status_bar->currentMessage(), QString::fromStdString(file));
  const std::string shortened = ShortenPath(file, 250, f.Measure());
  EXPECT_NE(shortened, file);
  EXPECT_LE(f.fontMetrics().horizontalAdvance(QString::fromStdString(shortened)), 250);
  EXPECT_EQ(Caption(f), QString::fromStdString(" Quillon - " + shortened));

  ctl.new_action->trigger();
  EXPECT_EQ(Caption(f), QString(" Quillon - newfile"));
  EXPECT_EQ(ctl.program_list->model()->rowCount(), 0);

  ctl.open_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  EXPECT_EQ(Caption(f), QString(" Quillon - Demo"));
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"a.txt"}));
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"b.txt"}));
  EXPECT_EQ(ctl.status_bar->currentMessage(), QString::fromStdString(file));
}

TEST_F(MainWindowTest, MakeBatchFileWritesIntoTheListedDirectory) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt"});
  f.project().Unused.Select(0);
  f.DropOnCategoryList(ctl.help_list, ctl.unused_list);
  f.project().Appname = "app";
  f.project().ZIPPath = "zip";  // without one the batch file is refused
  ctl.make_batch_file_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  const std::string text = ReadFile(dir_ / "src/appZIP.bat");
  EXPECT_NE(text.find("REM The Help Files\r\nzip apph.zip \"a.txt\"\r\n"), std::string::npos) << text;
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(), "Batch file written: " + dir_ / "src/appZIP.bat");
}

TEST_F(MainWindowTest, ShellScriptAndPackArchivesNowFromTheOutputMenu) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt"});
  f.project().Unused.Select(0);
  f.DropOnCategoryList(ctl.program_list, ctl.unused_list);  // a.txt into "P"
  f.project().Appname = "app";
  f.project().DestPath = "./";

  ctl.make_shell_script_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  const std::string script = ReadFile(dir_ / "src/appZIP.sh");
  EXPECT_NE(script.find("\n# The program Files\n'zip' './appp.zip' 'a.txt'\n"), std::string::npos) << script;
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(), "Shell script written: " + dir_ / "src/appZIP.sh");

  // Packing takes an absolute folder only: a relative one is refused, with where to set it.
  ctl.pack_archives_now_action->trigger();
  ASSERT_EQ(errors_.shown.size(), 1u);
  EXPECT_EQ(errors_.shown[0],
            "Cannot pack into \"./\": the destination must be an absolute folder. Set Destination Dir. in Setup.");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "src/appp.zip"));
  errors_.shown.clear();

  // The progress window runs the packing and closes by itself when it ends;
  // the destination is a folder, with or without its "/".
  f.project().DestPath = dir_ / "out";
  ctl.pack_archives_now_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  const std::uintmax_t size = std::filesystem::file_size(dir_ / "out/appp.zip");
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(),
            "Packed 1 archive, 1 file, " + ByteSizeText(size) + " into " + dir_ / "out");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out/apph.zip"));

  // A classified file that has gone: the error box names it, the status bar
  // the archive, whose old one stays.
  std::filesystem::remove(dir_ / "src/a.txt");
  ctl.pack_archives_now_action->trigger();
  ASSERT_EQ(errors_.shown.size(), 1u);
  EXPECT_EQ(errors_.shown[0], "Cannot read file " + dir_ / "src/a.txt" + ": No such file or directory.");
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(),
            "Packing into " + dir_ / "out" + " failed for appp.zip: the old one was kept");
  EXPECT_EQ(std::filesystem::file_size(dir_ / "out/appp.zip"), size);
}

// ---------------------------------------------------------------- settings and closing

TEST_F(MainWindowTest, StoredPositionWinsOverCentring) {
  dir_.Write("ZIPQLN.INI", "[MainForm]\r\nForm_Top=40\r\nForm_Left=30\r\nSourcePath=/tmp\r\n");
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  EXPECT_EQ(f.pos(), QPoint(30, 40));
  EXPECT_EQ(f.project().SourcePath, "/tmp");
  EXPECT_EQ(f.project().ZIPPath, "ERROR");
  EXPECT_EQ(ctl.unused_list->model()->rowCount(), 0);
}

TEST_F(MainWindowTest, ClosingWritesTheSettings) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  f.move(70, 60);
  ctl.exit_action->trigger();
  EXPECT_FALSE(f.isVisible());
  const std::string text = ReadFile(settings_);
  EXPECT_NE(text.find("Form_Top=60\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Form_Left=70\r\n"), std::string::npos) << text;
  EXPECT_TRUE(errors_.shown.empty());
}

// A stored position puts the whole frame inside one screen's available
// area: the one under the middle of its title bar, else the one it overlaps
// most, else its own screen's; moved there by as little as will do.
TEST(KeptOnScreen, TheWholeFrameStaysOnOneScreen) {
  const QRect left(0, 0, 1000, 700), right(1000, 100, 800, 600);  // a panel of 40 at the bottom of the left one
  const QList<QRect> areas{left.adjusted(0, 0, 0, -40), right};
  const QSize frame(600, 400);
  const int title = 24;
  struct Case {
    const char* what;
    QPoint corner, expected;
  } cases[] = {
      {"inside", {100, 50}, {100, 50}},
      {"partly off the left", {-8, 50}, {0, 50}},
      {"half off the right of the second screen", {1400, 300}, {1200, 300}},
      {"across the two screens: onto the one under its title bar", {700, 200}, {1000, 200}},
      {"above the top", {100, -30}, {100, 0}},
      {"its bottom under the panel", {100, 300}, {100, 260}},
      {"the title bar's last row under the panel", {100, 660 - title + 1}, {100, 260}},
      {"its middle off the left", {-301, 50}, {0, 50}},
      {"above the second screen, whose area starts lower", {1100, 50}, {1100, 100}},
      {"far off every side", {-5000, 9000}, {0, 260}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeptOnScreen(c.corner, frame, title, areas, areas[0]), c.expected) << c.what;
  // A frame larger than the area keeps its top-left corner on it.
  EXPECT_EQ(KeptOnScreen({-50, -50}, QSize(1200, 900), title, areas, areas[0]), QPoint(0, 0));
  // Stored at scale 1 on a 1920 x 1080 screen, read at scale 2, where the
  // same screen is 960 x 540: wholly on it, not mostly off.
  const QRect scaled(0, 0, 960, 540);
  for (const QPoint stored : {QPoint(400, 300), QPoint(1200, 600)})
    EXPECT_EQ(KeptOnScreen(stored, QSize(575, 380), title, {scaled}, scaled), QPoint(385, 160));
}

TEST_F(MainWindowTest, ClosingStillEndsWhenTheSettingsCannotBeWritten) {
  dir_.Mkdir("ZIPQLN.INI");  // a directory where the file should be
  MainWindow& f = Show();
  // A failure to write is reported but must not refuse the close, since the user could then not
  // leave the program at all.
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(errors_.shown, std::vector<std::string>{"Unable to write to " + settings_ + "."});
}

// The program's own About box and Qt's: each a message box over the window,
// which asks the help system nothing.
TEST_F(MainWindowTest, AboutBoxesTellVersionPurposeLicenceAndHomePage) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  struct Case {
    QAction* action;
    QString title;
    QStringList says;
  };
  const Case cases[] = {
      {ctl.about_program_action, "About ZIP Quillon",
       {"ZIP Quillon " ZQ_VERSION, "packing of a software distribution into ZIP archives", "MIT licence",
        QString::fromStdString(HomePageUrl())}},
      {ctl.about_qt_action, "About Qt", {QString::fromLatin1(QT_VERSION_STR)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    QString title, text;
    OnModal<QMessageBox>([&](QMessageBox& box) {
      title = box.windowTitle();
      text = box.text();
      box.close();
    });
    c.action->trigger();
    EXPECT_EQ(title, c.title);
    for (const QString& part : c.says) EXPECT_TRUE(text.contains(part)) << text.toStdString();
  }
  EXPECT_TRUE(help_.Commands().empty());
  EXPECT_TRUE(urls_.opened.empty());
}

TEST_F(MainWindowTest, TrashViewOpensAndCloses) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  bool shown = false;
  OnModal<TrashViewWindow>([&](TrashViewWindow& view) {
    shown = true;
    view.close();
  });
  ctl.view_action->trigger();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(errors_.shown.empty());
}

// ---------------------------------------------------------------- list menus and keys

// The entries of a menu as "text|shortcut", submenus as "text>" followed by theirs.
QStringList Entries(const QMenu* menu) {
  // Calls itself for a submenu and indents what comes back by two blanks, so the nesting is
  // visible in a flat list. Separators are recognised first because they have no text worth
  // comparing.
  QStringList out;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out << "-";
    } else if (a->menu()) {
      out << a->text() + ">";
      for (const QString& e : Entries(a->menu())) out << "  " + e;
    } else {
      out << a->text() + "|" + a->shortcut().toString();
    }
  }
  return out;
}

// The submenu has to be named, as the same entry text, for instance "Trash", stands in several of
// them. Both texts must match exactly. A wrong text gives null, and most callers trigger the
// result directly.
QAction* Entry(const QMenu* menu, const QString& submenu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->menu() && a->text() == submenu)
      for (QAction* b : a->menu()->actions())
        if (b->text() == text) return b;
  return nullptr;
}

// Reads the selection, not the current index. A view can have a current row that is not selected,
// and these tests must not mistake it for a selection. Gives -1 when nothing is selected.
int SelectedRow(DragListView* view) {
  const QModelIndexList rows = view->selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

TEST_F(MainWindowTest, ListMenusOfferUndoTheKeysAndTheBulkMoves) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  const QStringList file_list = {"Undo|Ctrl+Z",
                                 "-",
                                 "Move to>",
                                 "  \"P\" ZIP File|Ctrl+1",
                                 "  \"H\" ZIP File|Ctrl+2",
                                 "  \"D\" ZIP File|Ctrl+3",
                                 "  \"S\" ZIP File|Ctrl+4",
                                 "  Trash|Del",
                                 "Move All Shown to>",
                                 "  \"P\" ZIP File|",
                                 "  \"H\" ZIP File|",
                                 "  \"D\" ZIP File|",
                                 "  \"S\" ZIP File|",
                                 "  Trash|",
                                 "Move Folder to>",
                                 "  \"P\" ZIP File|",
                                 "  \"H\" ZIP File|",
                                 "  \"D\" ZIP File|",
                                 "  \"S\" ZIP File|",
                                 "  Trash|",
                                 "-",
                                 "&Keep as Rule|",
                                 "-",
                                 "Show as Tree|"};
  EXPECT_EQ(Entries(ctl.list_menus[0]), file_list);
  const QStringList h_list = {"Undo|Ctrl+Z",         "-",
                              "Move to>",            "  \"P\" ZIP File|Ctrl+1",
                              "  \"D\" ZIP File|Ctrl+3", "  \"S\" ZIP File|Ctrl+4",
                              "  Trash|Del",         "Move to Unused|",
                              "Move All Shown to>",  "  \"P\" ZIP File|",
                              "  \"D\" ZIP File|",     "  \"S\" ZIP File|",
                              "  Trash|",            "Move All to>",
                              "  \"P\" ZIP File|",     "  \"D\" ZIP File|",
                              "  \"S\" ZIP File|",     "  Trash|"};
  EXPECT_EQ(Entries(ctl.list_menus[2]), h_list);
  // The old menus are as they were.
  EXPECT_EQ(Entries(ctl.trash_menu), QStringList({"Restore|", "View|"}));
}

// The name box shows an odd byte as \xNN; a name chosen there still moves by its own bytes.
TEST_F(MainWindowTest, MoveAllShownOfAChosenNameThatIsNotUtf8) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "caf\xe9.txt", "caf\\xE9.txt"});
  f.project().Unused.Select(f.project().Unused.IndexOf("caf\xe9.txt"));
  ASSERT_EQ(ctl.name_box->text(), QString("caf\\xE9.txt"));
  Entry(ctl.list_menus[0], "Move All Shown to", "\"D\" ZIP File")->trigger();
  EXPECT_EQ(f.project().Categories[kData].Items(), std::vector<std::string>{"caf\xe9.txt"});

  // Typed, the same text is a mask of its own.
  ctl.name_box->setText("caf\\xE9.tx?");
  Entry(ctl.list_menus[0], "Move All Shown to", "\"P\" ZIP File")->trigger();
  EXPECT_EQ(f.project().Categories[kProgram].Items(), std::vector<std::string>{"caf\\xE9.txt"});
}

// A mask typed into the name box shows, as it is typed, the names Move All
// Shown to takes; Escape there shows every name again.
TEST_F(MainWindowTest, MoveAllShownTakesTheNamesTheNameBoxMaskMatches) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt", "c.hlp", "d.dat", "e.TXT"});
  const QString status = ctl.status_bar->currentMessage();
  ctl.name_box->setFocus();
  ctl.name_box->selectAll();
  QTest::keyClicks(ctl.name_box, "*.t");
  EXPECT_EQ(Texts(ctl.unused_list), QStringList());  // nothing ends so
  QTest::keyClicks(ctl.name_box, "xt");
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "b.txt"}));
  // A right click on a name opens the menu and leaves the name box and the selection alone.
  const QPoint row = ctl.unused_list->visualRect(ctl.unused_list->model()->index(1, 0)).center();
  SendMouse(ctl.unused_list->viewport(), QEvent::MouseButtonPress, row, Qt::RightButton, Qt::RightButton);
  SendMouse(ctl.unused_list->viewport(), QEvent::MouseButtonRelease, row, Qt::RightButton, Qt::NoButton);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, row, ctl.unused_list->viewport()->mapToGlobal(row));
  QApplication::sendEvent(ctl.unused_list->viewport(), &menu);
  EXPECT_TRUE(ctl.list_menus[0]->isVisible());
  ctl.list_menus[0]->hide();
  EXPECT_EQ(ctl.name_box->text(), QString("*.txt"));
  EXPECT_EQ(SelectedRow(ctl.unused_list), -1);
  // A name clicked in the filtered list shows in the box; the list stays filtered.
  const QPoint first = ctl.unused_list->visualRect(ctl.unused_list->model()->index(0, 0)).center();
  SendMouse(ctl.unused_list->viewport(), QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
  SendMouse(ctl.unused_list->viewport(), QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(ctl.name_box->text(), QString("a.txt"));
  EXPECT_EQ(f.project().Unused.At(f.project().Unused.Selected()), "a.txt");
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "b.txt"}));

  // What is shown moves, whatever the box shows now.
  Entry(ctl.list_menus[0], "Move All Shown to", "\"D\" ZIP File")->trigger();
  EXPECT_EQ(Texts(ctl.data_list), QStringList({"a.txt", "b.txt"}));
  EXPECT_EQ(Texts(ctl.unused_list), QStringList());
  EXPECT_EQ(f.project().Unused.Items(), (std::vector<std::string>{"c.hlp", "d.dat", "e.TXT"}));
  EXPECT_EQ(ctl.status_bar->currentMessage(), status);
  ctl.name_box->setFocus();
  QTest::keyClick(ctl.name_box, Qt::Key_Escape);
  EXPECT_EQ(ctl.name_box->text(), QString("*.*"));
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"c.hlp", "d.dat", "e.TXT"}));

  // Without a typed mask the box's text is the mask.
  ctl.name_box->setText("*.hlp;*.TXT");
  Entry(ctl.list_menus[0], "Move All Shown to", "Trash")->trigger();
  EXPECT_EQ(f.project().TrashList.Items(), (std::vector<std::string>{"c.hlp", "e.TXT"}));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 2"));

  // A category list's own menu: the names of that list the mask matches.
  ctl.name_box->selectAll();
  QTest::keyClicks(ctl.name_box, "b*");
  EXPECT_EQ(Texts(ctl.unused_list), QStringList());
  Entry(ctl.list_menus[3], "Move All Shown to", "\"P\" ZIP File")->trigger();
  EXPECT_EQ(Texts(ctl.data_list), QStringList({"a.txt"}));
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"b.txt"}));
  f.UndoClicked();
  QTest::keyClick(ctl.name_box, Qt::Key_Escape);

  // A whole category list, from its own menu.
  Entry(ctl.list_menus[3], "Move All to", "\"S\" ZIP File")->trigger();
  EXPECT_EQ(Texts(ctl.data_list), QStringList());
  EXPECT_EQ(Texts(ctl.source_list), QStringList({"a.txt", "b.txt"}));

  // Undo, the menu's first entry, takes back one move at a time.
  ctl.list_menus[4]->actions().first()->trigger();
  EXPECT_EQ(Texts(ctl.data_list), QStringList({"a.txt", "b.txt"}));
  ctl.list_menus[1]->actions().first()->trigger();
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"c.hlp", "d.dat", "e.TXT"}));
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 0"));

  // A listing ends the typed mask: the list shows all it read.
  ctl.name_box->selectAll();
  QTest::keyClicks(ctl.name_box, "*.dat");
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"d.dat"}));
  ctl.select_dir_button->click();
  EXPECT_EQ(ctl.name_box->text(), QString("*.*"));
  EXPECT_EQ(Texts(ctl.unused_list).size(), f.project().Unused.Count());
  EXPECT_TRUE(errors_.shown.empty());
}

// In a list a typed mask filters, a key goes on with the next name shown.
TEST_F(MainWindowTest, KeysInAFilteredListGoOnWithTheNextNameShown) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.dat", "c.txt", "d.dat", "e.txt"});
  ctl.name_box->setFocus();
  ctl.name_box->selectAll();
  QTest::keyClicks(ctl.name_box, "*.txt");
  ASSERT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "c.txt", "e.txt"}));
  ctl.unused_list->setFocus();
  const QPoint first = ctl.unused_list->visualRect(ctl.unused_list->model()->index(0, 0)).center();
  SendMouse(ctl.unused_list->viewport(), QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
  SendMouse(ctl.unused_list->viewport(), QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton);
  QTest::keyClick(ctl.unused_list, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(ctl.name_box->text(), QString("c.txt"));
  QTest::keyClick(ctl.unused_list, Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"a.txt", "c.txt"}));
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"e.txt"}));
  EXPECT_EQ(f.project().Unused.Items(), (std::vector<std::string>{"b.dat", "d.dat", "e.txt"}));
}

TEST_F(MainWindowTest, KeysMoveTheSelectedNameAndTheNextOneIsSelected) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt", "c.txt", "d.txt"});
  ctl.unused_list->setFocus();
  QTest::keyClick(ctl.unused_list, Qt::Key_Down);  // the first name
  ASSERT_EQ(f.project().Unused.Selected(), 0);

  struct Step {
    DragListView* view;
    int key;
    Qt::KeyboardModifiers modifiers;
    QStringList files, p, h, trash;
    QString name_box;
  } const steps[] = {
      {ctl.unused_list, Qt::Key_1, Qt::ControlModifier, {"b.txt", "c.txt", "d.txt"}, {"a.txt"}, {}, {}, "b.txt"},
      {ctl.unused_list, Qt::Key_Delete, Qt::NoModifier, {"c.txt", "d.txt"}, {"a.txt"}, {}, {"b.txt"}, "c.txt"},
      {ctl.unused_list, Qt::Key_2, Qt::ControlModifier, {"d.txt"}, {"a.txt"}, {"c.txt"}, {"b.txt"}, "d.txt"},
      {ctl.unused_list, Qt::Key_1, Qt::ControlModifier, {}, {"a.txt", "d.txt"}, {"c.txt"}, {"b.txt"}, ""},
      {ctl.unused_list, Qt::Key_Z, Qt::ControlModifier, {"d.txt"}, {"a.txt"}, {"c.txt"}, {"b.txt"}, "d.txt"},
      {ctl.unused_list, Qt::Key_Z, Qt::ControlModifier, {"c.txt", "d.txt"}, {"a.txt"}, {}, {"b.txt"}, "c.txt"},
      // In a category list: the last name moves, the one before it is selected.
      {ctl.program_list, Qt::Key_Down, Qt::NoModifier, {"c.txt", "d.txt"}, {"a.txt"}, {}, {"b.txt"}, "a.txt"},
      {ctl.program_list, Qt::Key_2, Qt::ControlModifier, {"c.txt", "d.txt"}, {}, {"a.txt"}, {"b.txt"}, ""},
      {ctl.program_list, Qt::Key_Z, Qt::ControlModifier, {"c.txt", "d.txt"}, {"a.txt"}, {}, {"b.txt"}, "a.txt"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(QKeySequence(s.key | s.modifiers).toString().toStdString() + " in " + s.view->objectName().toStdString());
    s.view->setFocus();
    QTest::keyClick(s.view, static_cast<Qt::Key>(s.key), s.modifiers);
    EXPECT_EQ(Texts(ctl.unused_list), s.files);
    EXPECT_EQ(Texts(ctl.program_list), s.p);
    EXPECT_EQ(Texts(ctl.help_list), s.h);
    QStringList trash;
    for (const auto& n : f.project().TrashList.Items()) trash << QString::fromStdString(n);
    EXPECT_EQ(trash, s.trash);
    EXPECT_EQ(ctl.name_box->text(), s.name_box);
    const int selected = SelectedRow(s.view);
    EXPECT_EQ(selected < 0 ? QString() : Text(s.view, selected), s.name_box);
  }
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 1"));

  // In the name box Ctrl+Z is the box's own undo; the lists stay.
  ctl.name_box->setFocus();
  ctl.name_box->setText("x");
  QTest::keyClicks(ctl.name_box, "y");
  QTest::keyClick(ctl.name_box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(ctl.name_box->text(), QString("x"));
  EXPECT_EQ(Texts(ctl.program_list), QStringList({"a.txt"}));
  // Keys in a list with nothing selected: nothing moves, nothing shows.
  ctl.data_list->setFocus();
  QTest::keyClick(ctl.data_list, Qt::Key_Delete);
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(MainWindowTest, UndoTakesBackDragsAndRestore) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt"});
  f.project().Unused.Select(0);
  Drop(ctl.help_list->viewport(), "FileListBox1");
  f.project().Unused.Select(0);
  Drop(ctl.trash, "FileListBox1");
  ctl.restore_action->trigger();
  ASSERT_EQ(Texts(ctl.unused_list), QStringList({"b.txt"}));
  f.UndoClicked();  // Restore
  EXPECT_EQ(Texts(ctl.unused_list), QStringList());
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 1"));
  f.UndoClicked();  // the drop on the trash
  f.UndoClicked();  // the drop on "H"
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "b.txt"}));
  EXPECT_EQ(Texts(ctl.help_list), QStringList());
  EXPECT_EQ(ctl.trash_count->text(), QString("Files: 0"));
  // Select Dir lists the directory anew: the earlier moves no longer apply.
  f.project().Unused.Select(0);
  Drop(ctl.help_list->viewport(), "FileListBox1");
  ctl.select_dir_button->click();
  f.UndoClicked();
  EXPECT_EQ(Texts(ctl.help_list), QStringList({"a.txt"}));
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "b.txt"}));
}

// What a screen reader is told: each list's name, its entries, and, after a
// move by key, the entry now selected, which is also the view's current one
// (the item views announce the current entry as the focus to a screen reader).
TEST_F(MainWindowTest, ScreenReadersHearTheListAndItsSelectedEntry) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt", "c.txt"});
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(ctl.unused_list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(QAccessible::Name), QString("Directory"));
  ctl.unused_list->setFocus();
  f.project().Unused.Select(0);
  QSignalSpy current(ctl.unused_list->selectionModel(), &QItemSelectionModel::currentChanged);
  QTest::keyClick(ctl.unused_list, Qt::Key_3, Qt::ControlModifier);
  ASSERT_GE(current.count(), 1);
  EXPECT_EQ(current.last().first().value<QModelIndex>().row(), 0);
  EXPECT_EQ(ctl.unused_list->currentIndex().row(), 0);
  QAccessibleInterface* entry = list->child(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(QAccessible::Name), QString("b.txt"));
  EXPECT_TRUE(entry->state().selected);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(ctl.data_list)->text(QAccessible::Name), QString("\"D\" ZIP File"));
}

TEST_F(MainWindowTest, ScreenReadersHearEachListAsAListOfItsNames) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt", "c.txt"});
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(ctl.unused_list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 3);
  for (int row = 0; row < 3; ++row) {
    QAccessibleInterface* entry = list->child(row);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->role(), QAccessible::ListItem);
    EXPECT_EQ(entry->text(QAccessible::Name), Text(ctl.unused_list, row));
    EXPECT_EQ(entry->parent(), list);
    EXPECT_EQ(list->indexOfChild(entry), row);
    EXPECT_EQ(list->child(row), entry);  // the same entry each time it is asked for
    EXPECT_FALSE(entry->state().selected);
  }
  EXPECT_EQ(list->child(3), nullptr);
  EXPECT_EQ(list->child(-1), nullptr);

  // The selection and the focus are heard on the entry that has them.
  ctl.unused_list->setFocus();
  f.project().Unused.Select(1);
  EXPECT_TRUE(list->child(1)->state().selected);
  EXPECT_FALSE(list->child(0)->state().selected);
  EXPECT_TRUE(list->child(1)->state().focused);
  EXPECT_EQ(list->focusChild(), list->child(1));
  const QRect row2 = ctl.unused_list->visualRect(ctl.unused_list->model()->index(2, 0));
  EXPECT_EQ(list->child(2)->rect(), QRect(ctl.unused_list->viewport()->mapToGlobal(row2.topLeft()), row2.size()));
  const QPoint at = list->child(2)->rect().center();
  EXPECT_EQ(list->childAt(at.x(), at.y()), list->child(2));

  // An entry speaks for its row: after a name leaves, the row shows the next
  // name, and a row past the end is no entry at all.
  QAccessibleInterface* last = list->child(2);
  f.project().Unused.Delete(0);
  EXPECT_EQ(list->childCount(), 2);
  EXPECT_EQ(list->child(0)->text(QAccessible::Name), QString("b.txt"));
  EXPECT_FALSE(last->isValid());
  EXPECT_EQ(list->indexOfChild(last), -1);

  // Every list is a list; an odd name is heard spelled out.
  f.project().Categories[kProgram].Add("bad\xff.exe");
  QAccessibleInterface* p = QAccessible::queryAccessibleInterface(ctl.program_list);
  EXPECT_EQ(p->role(), QAccessible::List);
  ASSERT_EQ(p->childCount(), 1);
  EXPECT_EQ(p->child(0)->text(QAccessible::Name), QString("bad\\xFF.exe"));
}


// A tree classified in the window with the option ticked in Setup, packed,
// and unpacked again: the same tree comes back.
TEST_F(MainWindowTest, TreeClassifiedByFoldersPacksAndUnpacksIntoTheSameTree) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"readme.txt", "bin/tool", "lib/libx.so", "share/doc/app/index.html", "share/doc/app/a b.html",
                ".hidden/x"});
  EXPECT_EQ(f.project().Unused.Items(), std::vector<std::string>{"readme.txt"});
  OnModal<SetupWindow>([](SetupWindow& setup) {
    setup.subdirectories_box->setChecked(true);
    setup.ok_button->click();
  });
  ctl.setup_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  const std::vector<std::string> tree = {"bin/tool", "lib/libx.so", "readme.txt", "share/doc/app/a b.html",
                                         "share/doc/app/index.html"};
  EXPECT_EQ(f.project().Unused.Items(), tree);

  // A long path shows its whole self as the tooltip.
  const QModelIndex doc = ctl.unused_list->model()->index(3, 0);
  EXPECT_EQ(doc.data(Qt::ToolTipRole).toString(), QString("share/doc/app/a b.html"));
  EXPECT_EQ(ctl.unused_list->textElideMode(), Qt::ElideMiddle);

  // "Move Folder to" on the name under the pointer takes its whole folder.
  const QPoint at = ctl.unused_list->visualRect(doc).center();
  emit ctl.unused_list->customContextMenuRequested(at);
  QAction* folder = Entry(ctl.list_menus[0], "Move \"share/doc/app\" to", "\"H\" ZIP File");
  ASSERT_NE(folder, nullptr);
  folder->trigger();
  ctl.list_menus[0]->close();
  EXPECT_EQ(f.project().Categories[kHelp].Items(),
            (std::vector<std::string>{"share/doc/app/a b.html", "share/doc/app/index.html"}));
  ctl.name_box->setText("*/*");
  Entry(ctl.list_menus[0], "Move All Shown to", "\"P\" ZIP File")->trigger();
  EXPECT_EQ(f.project().Categories[kProgram].Items(), (std::vector<std::string>{"bin/tool", "lib/libx.so"}));

  f.project().Appname = "app";
  f.project().DestPath = dir_.path() + "/out/";
  std::filesystem::create_directories(dir_ / "out");
  ctl.pack_archives_now_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  EXPECT_EQ(test::ShellOutput("unzip -Z1 " + dir_ / "out/appp.zip"), "bin/tool\nlib/libx.so\n");
  EXPECT_EQ(test::ShellOutput("unzip -Z1 " + dir_ / "out/apph.zip"), "share/doc/app/a b.html\nshare/doc/app/index.html\n");
  int status = -1;
  test::ShellOutput("cd " + dir_ / "out" + " && mkdir back && cd back && unzip -q ../appp.zip && unzip -q ../apph.zip",
                    &status);
  ASSERT_EQ(status, 0);
  for (const char* path : {"bin/tool", "lib/libx.so", "share/doc/app/a b.html", "share/doc/app/index.html"})
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / (std::string("out/back/") + path))) << path;
}

// ---- rules

TEST_F(MainWindowTest, KeepAsRuleRightAfterAMoveOfManyThenApplyRulesAndUndo) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  QAction* keep = Named<QAction>(f, "KeepAsRule1");
  QAction* apply = Named<QAction>(f, "ApplyRules1");
  EXPECT_EQ(apply->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  SelectSource({"a.txt", "b.txt", "c.hlp", "d.dat"});
  EXPECT_FALSE(keep->isEnabled());
  ctl.name_box->setText("*.txt");
  Entry(ctl.list_menus[0], "Move All Shown to", "\"D\" ZIP File")->trigger();
  EXPECT_TRUE(keep->isEnabled());
  const bool modified = f.isWindowModified();
  keep->trigger();
  EXPECT_FALSE(keep->isEnabled());
  ASSERT_EQ(f.project().Rules().size(), 1u);
  EXPECT_EQ(RuleText(f.project().Rules()[0]), "D *.txt");
  EXPECT_TRUE(f.isWindowModified() || modified);

  // The rule places what comes back to the unused list; Undo takes it all back.
  ctl.list_menus[3]->actions().first()->trigger();  // Undo of the move
  EXPECT_EQ(Texts(ctl.unused_list), QStringList({"a.txt", "b.txt", "c.hlp", "d.dat"}));
  EXPECT_FALSE(keep->isEnabled());
  apply->trigger();
  EXPECT_EQ(Texts(ctl.data_list), QStringList({"a.txt", "b.txt"}));
  ctl.list_menus[0]->actions().first()->trigger();
  EXPECT_EQ(Texts(ctl.data_list), QStringList());
  EXPECT_TRUE(errors_.shown.empty());

  // A mask that no pattern says the same as is refused with a message: over
  // whole paths a "?" may take a "/".
  f.project().SetSubdirectories(true);
  ctl.name_box->setText("*.h?p");
  Entry(ctl.list_menus[0], "Move All Shown to", "\"H\" ZIP File")->trigger();
  ASSERT_TRUE(keep->isEnabled());
  keep->trigger();
  ASSERT_EQ(errors_.shown.size(), 1u);
  EXPECT_EQ(errors_.shown[0], "The mask \"*.h?p\" cannot be kept as a rule: no rule's pattern takes the same files.");
  EXPECT_TRUE(keep->isEnabled());

  // Any other move since leaves nothing to keep, once its lists have told of it.
  ctl.unused_list->setFocus();
  f.project().Unused.Select(0);
  QTest::keyClick(ctl.unused_list, Qt::Key_1, Qt::ControlModifier);
  ASSERT_EQ(Texts(ctl.program_list), QStringList({"a.txt"}));
  QCoreApplication::processEvents();
  EXPECT_FALSE(keep->isEnabled());
}

// A name's tooltip, and the status bar while its list has the focus, say
// which rule matches it now or that it was placed by hand.
TEST_F(MainWindowTest, ANameSaysWhyItIsInItsList) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.dat"});
  f.project().Categories[kHelp].Assign({"x.txt", "y.doc"});
  const QAbstractItemModel* help = ctl.help_list->model();
  EXPECT_FALSE(help->data(help->index(0, 0), Qt::ToolTipRole).isValid());  // without rules, as before
  f.project().SetRules(RuleSet({ParseRule("H *.txt"), ParseRule("D *.dat")}));
  EXPECT_EQ(help->data(help->index(0, 0), Qt::ToolTipRole).toString(), QString("The rule \"H *.txt\" matches it"));
  EXPECT_EQ(help->data(help->index(1, 0), Qt::StatusTipRole).toString(), QString("Placed by hand: no rule matches it"));

  const QString status = ctl.status_bar->currentMessage();
  ctl.unused_list->setFocus();
  QTest::keyClick(ctl.unused_list, Qt::Key_Down);
  QTest::keyClick(ctl.unused_list, Qt::Key_Down);
  EXPECT_EQ(ctl.status_bar->currentMessage(), QString("The rule \"D *.dat\" matches it: Apply Rules places it"));
  ctl.name_box->setFocus();
  EXPECT_EQ(ctl.status_bar->currentMessage(), status);
}

}  // namespace
}  // namespace zq::ui
