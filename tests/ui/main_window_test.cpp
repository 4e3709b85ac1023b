// The main window: layout, texts, menus, keys, the lists as views, drags and
// drops, the trash picture, the commands and the standard error box; what the
// lists show of odd names; projects as a desktop user meets them (Save As,
// Reopen, the modified mark and its question, drops from a file manager).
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
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/caption.h"
#include "dark_palette.h"
#include "files/project_file.h"
#include "files/settings_file.h"
#include "main_window_fixture.h"
#include "modal.h"
#include "output/packer.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "test_support.h"
#include "ui/byte_text.h"
#include "ui/desktop.h"
#include "ui/drag_list_view.h"
#include "ui/group_box.h"
#include "ui/help.h"
#include "ui/help_contexts.h"
#include "ui/help_viewer.h"
#include "ui/list_model.h"
#include "ui/main_window.h"
#include "ui/pictures.h"
#include "ui/services.h"
#include "ui/setup_dialog.h"
#include "ui/trash_image.h"
#include "ui/trash_view.h"
#include "ui/update_report_window.h"

namespace zq::ui {
namespace {

using zq::test::ReadFile;
using zq::test::TempDir;

void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, modifiers);
  QApplication::sendEvent(target, &event);
}

QString Text(DragListView* view, int row) {
  return view->model()->index(row, 0).data().toString();
}

QStringList Texts(DragListView* view) {
  QStringList out;
  for (int i = 0; i < view->model()->rowCount(); ++i) out << Text(view, i);
  return out;
}

using MainWindowTest = MainWindowFixture;

// The caption as the window system shows it: the "[*]" of a modified project worked out.
QString Caption(const QWidget& window) { return window.windowHandle()->title(); }

// ---------------------------------------------------------------- layout

TEST_F(MainWindowTest, StartsAsDesigned) {
  MainWindow& f = Show();
  EXPECT_EQ(Caption(f), QString(" Quillon"));
  EXPECT_EQ(f.status_bar->currentMessage(), QString());
  EXPECT_EQ(f.name_box->text(), QString("*.*"));
  EXPECT_EQ(f.trash_count->text(), QString("Files:  0"));
  for (DragListView* v : {f.unused_list, f.program_list, f.help_list, f.data_list, f.source_list})
    EXPECT_EQ(v->model()->rowCount(), 0) << v->objectName().toStdString();
  EXPECT_EQ(f.focusWidget(), f.select_dir_button);

  // Fixed size, minimise only; the client area is 575 x 358 below the menu.
  EXPECT_EQ(f.minimumSize(), f.maximumSize());
  EXPECT_EQ(f.client->size(), QSize(575, 358));
  EXPECT_EQ(f.height(), 358 + f.menu_bar->height());
  EXPECT_TRUE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);

  // Without a settings file: centred on the desktop.
  const QRect desk = f.screen()->virtualGeometry();
  EXPECT_EQ(f.pos(), QPoint((desk.width() - f.frameGeometry().width()) / 2, (desk.height() - f.frameGeometry().height()) / 2));

  // Project defaults.
  EXPECT_EQ(f.project().SourcePath, "/");
  EXPECT_EQ(f.project().TitleText, " Quillon");
  EXPECT_EQ(f.project().Appname, "");
  EXPECT_FALSE(f.project().SaveDefaults);
}

TEST_F(MainWindowTest, ControlsStandWhereDesigned) {
  MainWindow& f = Show();
  struct Item {
    const char* name;
    QRect geometry;
    const char* caption;
  };
  const Item items[] = {
      {"StatusBar1", {0, 338, 575, 20}, nullptr},
      {"GroupBox1", {6, 0, 169, 335}, " Directory "},
      {"FileListBox1", {5, 15, 159, 260}, nullptr},
      {"seldirbtn", {8, 281, 60, 20}, "Select Dir"},
      {"updatebtn", {8, 308, 60, 20}, "Update"},
      {"Image1", {113, 281, 26, 36}, nullptr},
      {"GroupBox2", {376, 0, 185, 73}, " \"P\" ZIP File "},
      {"ListBox1", {5, 15, 172, 43}, nullptr},
      {"GroupBox3", {376, 76, 185, 99}, " \"H\" ZIP File "},
      {"ListBox2", {5, 15, 171, 69}, nullptr},
      {"GroupBox4", {376, 175, 185, 125}, " \"D\" ZIP File "},
      {"ListBox3", {5, 15, 169, 95}, nullptr},
      {"GroupBox5", {184, 0, 185, 301}, " \"S\" ZIP File "},
      {"ListBox4", {5, 15, 168, 277}, nullptr},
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
  EXPECT_EQ(f.trash_count->pos(), QPoint(112, 319));
  EXPECT_EQ(f.trash_count->parentWidget(), f.unused_group);

  // Lists carry their group's caption as accessible name; rows are uniform.
  const std::pair<DragListView*, const char*> names[] = {{f.unused_list, "Directory"},
                                                          {f.program_list, "\"P\" ZIP File"},
                                                          {f.help_list, "\"H\" ZIP File"},
                                                          {f.data_list, "\"D\" ZIP File"},
                                                          {f.source_list, "\"S\" ZIP File"}};
  for (const auto& [view, name] : names) {
    EXPECT_EQ(view->accessibleName(), QString(name));
    view->nameModel()->list().Assign({"a", "a/much/longer/path/name.txt"});
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    EXPECT_EQ(second.height(), first.height());
    EXPECT_EQ(second.top(), first.bottom() + 1);
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
  }
}

TEST_F(MainWindowTest, TabOrderRunsThroughTheControls) {
  MainWindow& f = Show();
  const QWidget* expected[] = {f.unused_list, f.select_dir_button, f.update_button, f.program_list,
                               f.help_list,     f.data_list,  f.source_list,  f.name_box};
  QWidget* w = f.unused_list;
  for (size_t i = 1; i < std::size(expected); ++i) {
    do {
      w = w->nextInFocusChain();
    } while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || w == f.unused_list->viewport());
    EXPECT_EQ(w, expected[i]) << "position " << i << ": " << w->objectName().toStdString();
  }
}

// ---------------------------------------------------------------- menus

TEST_F(MainWindowTest, MenusCaptionsAndHelpContexts) {
  MainWindow& f = Show();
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
  const QList<QAction*> top = f.menu_bar->actions();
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
      {{"&Setup", kSetupMenuHelp}},
      {{"&Make batch File", kOutputMenuHelp}, {"Make &shell Script", kShellScriptHelp}, {"&Pack Archives Now", kPackArchivesHelp}},
      {{"&Contents", none}, {"&Index", none}, {"-", none}, {"&My Home Page", none}, {"&History", none}, {"-", none},
       {"&About", none}, {"-", none}, {"&About ZIP Quillon", none}, {"About &Qt", none}},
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
  for (QAction* a : f.trash_menu->actions()) popup << a->text();
  EXPECT_EQ(popup, QStringList({"Restore", "View"}));

  // Nothing is disabled, checkable or hidden; the empty Reopen list shows its one entry greyed.
  EXPECT_EQ(f.reopen_action->menu(), f.reopen_menu);
  for (QAction* a : f.findChildren<QAction*>()) {
    EXPECT_EQ(a->isEnabled(), a->text() != "(none)") << a->objectName().toStdString();
    EXPECT_FALSE(a->isCheckable());
    EXPECT_TRUE(a->isVisible());
  }
  // Handlers are found by name.
  for (const char* name : {"New1", "Open1", "Reopen1", "Save1", "SaveAs1", "Exit1", "Setup2", "MakebatchFile1",
                           "MakeshellScript1", "PackArchivesNow1",
                           "Contents1", "Index1", "MyHomepage1", "History1", "About1", "AboutZipQuillon1", "AboutQt1",
                           "Restore1", "View1"})
    EXPECT_NE(f.findChild<QAction*>(name), nullptr) << name;
}

TEST_F(MainWindowTest, HelpMenuAndF1) {
  MainWindow& f = Show();
  f.contents_action->trigger();
  f.index_action->trigger();
  f.history_action->trigger();
  f.about_action->trigger();
  const std::vector<std::pair<unsigned, std::string>> expected = {{HELP_FINDER, "0"},
                                                                   {HELP_FORCEFILE, "0"},
                                                                   {HELP_COMMAND, "SEARCH()"},
                                                                   {HELP_CONTEXT, std::to_string(kHistoryHelp)},
                                                                   {HELP_CONTEXT, std::to_string(kAboutHelp)}};
  EXPECT_EQ(help_.Commands(), expected);
  f.home_page_action->trigger();
  EXPECT_EQ(urls_.opened, std::vector<std::string>{HomePageUrl()});

  // F1 with any modifiers, whichever control has the focus: the window's topic, once.
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const std::pair<QWidget*, Qt::KeyboardModifiers> presses[] = {
      {f.unused_list, Qt::NoModifier}, {f.select_dir_button, Qt::ShiftModifier}, {f.data_list, Qt::ControlModifier},
      {f.name_box, Qt::NoModifier},        {f.update_button, Qt::NoModifier}};
  for (const auto& [widget, modifiers] : presses) {
    help_.requests.clear();
    widget->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, Qt::Key_F1, modifiers);
    EXPECT_EQ(help_.Commands(), (std::vector<std::pair<unsigned, std::string>>{{HELP_CONTEXT, std::to_string(kMainWindowHelp)}}))
        << widget->objectName().toStdString();
  }
  help_.requests.clear();
  QTest::keyClick(f.name_box, Qt::Key_A);
  EXPECT_TRUE(help_.requests.empty());
}

// ---------------------------------------------------------------- lists

TEST_F(MainWindowTest, ListsAreViewsOfTheProjectLists) {
  MainWindow& f = Show();
  NameList& d = f.project().Categories[kData];
  d.Add("b.dat");
  d.Add("A.dat");
  EXPECT_EQ(Texts(f.data_list), QStringList({"A.dat", "b.dat"}));
  d.Delete(0);
  EXPECT_EQ(Texts(f.data_list), QStringList({"b.dat"}));

  // The program's selection shows in the view, and the user's in the list.
  d.Add("c.dat");
  d.Select(1);
  ASSERT_EQ(f.data_list->selectionModel()->selectedIndexes().size(), 1);
  EXPECT_EQ(f.data_list->selectionModel()->selectedIndexes().first().row(), 1);
  SendMouse(f.data_list->viewport(), QEvent::MouseButtonPress, f.data_list->visualRect(f.data_list->model()->index(0, 0)).center(),
            Qt::LeftButton, Qt::LeftButton);
  SendMouse(f.data_list->viewport(), QEvent::MouseButtonRelease, f.data_list->visualRect(f.data_list->model()->index(0, 0)).center(),
            Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(d.Selected(), 0);
  // A name added before the selected one keeps the same name selected.
  d.Add("a0.dat");
  EXPECT_EQ(d.Selected(), 1);
  EXPECT_EQ(f.data_list->selectionModel()->selectedIndexes().first().row(), 1);
  d.Delete(1);
  EXPECT_EQ(d.Selected(), -1);
  EXPECT_TRUE(f.data_list->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(MainWindowTest, HundredThousandNamesArriveInOneReset) {
  MainWindow& f = Show();
  QSignalSpy resets(f.unused_list->model(), &QAbstractItemModel::modelReset);
  QSignalSpy inserts(f.unused_list->model(), &QAbstractItemModel::rowsInserted);
  std::vector<std::string> names;
  for (int i = 0; i < 100000; ++i) names.push_back("file" + std::to_string(i) + ".txt");
  f.project().Unused.Assign(std::move(names));
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserts.count(), 0);
  EXPECT_EQ(f.unused_list->model()->rowCount(), 100000);
  f.unused_list->scrollToBottom();
  QApplication::processEvents();
  EXPECT_EQ(f.unused_list->indexAt(QPoint(5, f.unused_list->viewport()->height() - 3)).row(), 99999);
}

// Names "n0000", "n0001", ... in the file list, which shows 16 rows of 16 pixels.
std::vector<std::string> Numbered(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "n%04d", i);
    names.push_back(name);
  }
  return names;
}

int TopRow(DragListView* view) { return view->indexAt(QPoint(5, 1)).row(); }

TEST_F(MainWindowTest, KeysMoveTheCurrentNameByRowAndPage) {
  MainWindow& f = Show();
  DragListView* view = f.unused_list;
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
  DragListView* view = f.unused_list;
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
  const std::string odd = "caf\xe9.txt";
  f.project().Categories[kProgram].Add(odd);
  f.project().Categories[kProgram].Select(0);
  f.DropOnCategoryList(f.help_list, f.program_list);
  ASSERT_EQ(f.project().Categories[kHelp].Count(), 1);
  EXPECT_EQ(f.project().Categories[kHelp].At(0), odd);
}

TEST_F(MainWindowTest, NameBoxFollowsTheFileListAndCategoryClicks) {
  MainWindow& f = Show();
  SelectSource({"b.txt", "a.txt", "c.txt"});
  EXPECT_EQ(Texts(f.unused_list), QStringList({"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(f.name_box->text(), QString("*.*"));
  EXPECT_EQ(f.status_bar->currentMessage(), QString::fromStdString("Source dir - " + dir_ / "src"));

  // A name chosen in the file list shows there, wholly selected.
  const QPoint row1 = f.unused_list->visualRect(f.unused_list->model()->index(1, 0)).center();
  SendMouse(f.unused_list->viewport(), QEvent::MouseButtonPress, row1, Qt::LeftButton, Qt::LeftButton);
  SendMouse(f.unused_list->viewport(), QEvent::MouseButtonRelease, row1, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.name_box->text(), QString("b.txt"));
  EXPECT_EQ(f.name_box->selectedText(), QString("b.txt"));
  f.project().Unused.Select(-1);
  EXPECT_EQ(f.name_box->text(), QString("*.*"));

  // A category list shows the name the user selects, by mouse or key.
  f.project().Categories[kSource].Add("x.pas");
  f.project().Categories[kSource].Add("y.pas");
  const QPoint first = f.source_list->visualRect(f.source_list->model()->index(0, 0)).center();
  SendMouse(f.source_list->viewport(), QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
  SendMouse(f.source_list->viewport(), QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.name_box->text(), QString("x.pas"));
  f.source_list->setFocus();
  QTest::keyClick(f.source_list, Qt::Key_Down);
  EXPECT_EQ(f.name_box->text(), QString("y.pas"));
  // The program's own selection is no click.
  f.project().Categories[kSource].Select(0);
  EXPECT_EQ(f.name_box->text(), QString("y.pas"));
}

// ---------------------------------------------------------------- drags

TEST_F(MainWindowTest, DragBeginsAfterFivePixelsFromAName) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt"});
  f.project().Categories[kHelp].Add("h.hlp");
  // A drag that begins runs a QDrag from its list, which offscreen ends at
  // once; the QDrag stays the list's child until the events run.
  const auto drags = [&] {
    std::vector<std::pair<DragListView*, QDrag*>> found;
    for (DragListView* v : {f.unused_list, f.program_list, f.help_list})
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
  const QPoint name = f.unused_list->visualRect(f.unused_list->model()->index(0, 0)).center();
  const QPoint below(20, f.unused_list->viewport()->height() - 5);
  const QPoint empty_p(20, 5);
  const Case cases[] = {
      {f.unused_list, name, Qt::LeftButton, {4, 4}, false},
      {f.unused_list, name, Qt::LeftButton, {5, 0}, true},
      {f.unused_list, name, Qt::LeftButton, {0, -5}, true},
      {f.unused_list, name, Qt::RightButton, {9, 9}, false},
      {f.unused_list, name, Qt::MiddleButton, {9, 9}, false},
      {f.unused_list, below, Qt::LeftButton, {0, -30}, false},  // below the last name
      {f.program_list, empty_p, Qt::LeftButton, {6, 0}, true},        // an empty category list
      {f.help_list, empty_p, Qt::LeftButton, {0, 4}, false},
      {f.help_list, empty_p, Qt::RightButton, {0, 8}, false},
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
  QSet<QWidget*> targets;
  for (QWidget* w : f.findChildren<QWidget*>())
    if (w->acceptDrops()) targets.insert(w);
  const QSet<QWidget*> expected = {f.program_list, f.help_list, f.data_list, f.source_list, f.program_list->viewport(),
                                   f.help_list->viewport(), f.data_list->viewport(), f.source_list->viewport(), f.trash};
  EXPECT_EQ(targets, expected);
  // The window itself takes only files from a file manager (file_menu_test): a
  // name of its own lists dropped anywhere else is refused.
  EXPECT_TRUE(f.acceptDrops());
  QMimeData data;
  data.setData(kDragMimeType, ListDragData(f.unused_list->objectName()));
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&f, &enter);
  EXPECT_FALSE(enter.isAccepted());
}

// A drag from another running copy names its own lists; taking it would move
// this copy's selected entries instead.
TEST_F(MainWindowTest, DragsOfAnotherProcessAreNotAccepted) {
  MainWindow& f = Show();
  SelectSource({"a.txt"});
  f.project().Unused.Select(0);
  QMimeData data;
  data.setData(kDragMimeType, QByteArray::number(QCoreApplication::applicationPid() + 1) + ":FileListBox1");
  for (QWidget* target : {static_cast<QWidget*>(f.data_list->viewport()), static_cast<QWidget*>(f.trash)}) {
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_FALSE(enter.isAccepted()) << target->objectName().toStdString();
    QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }
  EXPECT_EQ(Texts(f.unused_list), QStringList({"a.txt"}));
  EXPECT_EQ(Texts(f.data_list), QStringList());
  EXPECT_EQ(f.project().TrashList.Count(), 0);
}

TEST_F(MainWindowTest, DropOnACategoryListMovesTheBareNameAndEmptiesTheNameBox) {
  MainWindow& f = Show();
  SelectSource({"b.txt", "a.txt"});
  f.project().Unused.Select(1);
  ASSERT_EQ(f.name_box->text(), QString("b.txt"));
  Drop(f.data_list->viewport(), "FileListBox1");
  EXPECT_EQ(Texts(f.unused_list), QStringList({"a.txt"}));
  EXPECT_EQ(Texts(f.data_list), QStringList({"b.txt"}));
  EXPECT_EQ(f.name_box->text(), QString());

  // From "P" to "S", and a list dropped on itself keeps its names, bare.
  f.project().Categories[kProgram].Add("sub/z.exe");
  f.project().Categories[kProgram].Add("y.exe");
  f.project().Categories[kProgram].Select(0);
  f.name_box->setText("keep");
  f.DropOnCategoryList(f.program_list, f.program_list);
  EXPECT_EQ(Texts(f.program_list), QStringList({"y.exe", "z.exe"}));
  EXPECT_EQ(f.name_box->text(), QString());
  f.project().Categories[kProgram].Select(0);
  f.DropOnCategoryList(f.source_list, f.program_list);
  EXPECT_EQ(Texts(f.program_list), QStringList({"z.exe"}));
  EXPECT_EQ(Texts(f.source_list), QStringList({"y.exe"}));

  // Nothing selected in the source: nothing changes, nothing shows.
  f.name_box->setText("keep");
  Drop(f.help_list->viewport(), "ListBox3");
  EXPECT_EQ(Texts(f.help_list), QStringList());
  EXPECT_EQ(f.name_box->text(), QString("keep"));
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(MainWindowTest, DropOnTheTrash) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt", "c.txt"});
  f.name_box->setText("before");
  for (int i = 0; i < 3; ++i) {
    f.project().Unused.Select(f.project().Unused.Count() - 1);
    f.name_box->setText("before");
    Drop(f.trash, "FileListBox1");
  }
  EXPECT_EQ(f.project().TrashList.Items(), (std::vector<std::string>{"c.txt", "b.txt", "a.txt"}));
  EXPECT_EQ(f.trash_count->text(), QString("Files: 3"));
  EXPECT_EQ(f.name_box->text(), QString("before"));
  EXPECT_TRUE(errors_.shown.empty());

  // From a list with nothing selected: the error box, nothing changes.
  Drop(f.trash, "ListBox2");
  EXPECT_EQ(errors_.shown, std::vector<std::string>{"List index out of bounds (-1)"});
  EXPECT_EQ(f.project().TrashList.Count(), 3);
  EXPECT_EQ(f.trash_count->text(), QString("Files: 3"));

  // Restore brings them back; the can is empty again.
  f.restore_action->trigger();
  EXPECT_EQ(Texts(f.unused_list), QStringList({"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(f.trash_count->text(), QString("Files: 0"));
}

// A press on a name always selects it, Ctrl or not: a selection taken away
// would leave a drag that carries nothing.
TEST_F(MainWindowTest, CtrlClickOnTheSelectedNameKeepsItSelected) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt"});
  f.project().Categories[kData].Add("d.dat");
  for (DragListView* view : {f.unused_list, f.data_list}) {
    NameList& list = view->nameModel()->list();
    const QPoint name = view->visualRect(view->model()->index(0, 0)).center();
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
                                       Qt::KeyboardModifiers(Qt::ControlModifier)}) {
      SendMouse(view->viewport(), QEvent::MouseButtonPress, name, Qt::LeftButton, Qt::LeftButton, mods);
      SendMouse(view->viewport(), QEvent::MouseButtonRelease, name, Qt::LeftButton, Qt::NoButton, mods);
      EXPECT_EQ(list.Selected(), 0) << view->objectName().toStdString();
      EXPECT_TRUE(view->selectionModel()->isSelected(view->model()->index(0, 0)));
    }
    Drop(f.trash, view->objectName());
  }
  EXPECT_TRUE(errors_.shown.empty());
  EXPECT_EQ(f.project().TrashList.Items(), (std::vector<std::string>{"a.txt", "d.dat"}));
}

// A message that carries a huge name shows its two ends in the box; the whole
// text goes to standard error.
TEST_F(MainWindowTest, HugeMessageIsCutInTheBoxAndWhollyOnStandardError) {
  MainWindow& f = Show();
  f.project().Appname = std::string(100000, 'n');
  ::testing::internal::CaptureStderr();
  f.make_batch_file_action->trigger();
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
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      int best = 0, dist = 1 << 30;
      for (int i = 0; i < surface.colorCount(); ++i) {
        const QRgb s = surface.color(i);
        const int d = (qRed(c) - qRed(s)) * (qRed(c) - qRed(s)) + (qGreen(c) - qGreen(s)) * (qGreen(c) - qGreen(s)) +
                      (qBlue(c) - qBlue(s)) * (qBlue(c) - qBlue(s));
        if (d < dist) dist = d, best = i;
      }
      out.setPixel(x, y, surface.color(best));
    }
  return out;
}

TEST_F(MainWindowTest, TrashPictureDrawsTheCansOverTheDesignPicture) {
  MainWindow& f = Show();
  const QImage& surface = f.trash->Surface();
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
  EXPECT_EQ(f.trash_count->text(), QString("Files: 1"));

  f.project().TrashList.Clear();
  f.project().UpdateTrashIndicator();
  const QImage empty_can = Mapped(TrashPicture(0), surface);
  EXPECT_EQ(surface.pixel(3, 10), empty_can.pixel(3, 10));
  EXPECT_EQ(f.trash_count->text(), QString("Files: 0"));

  // White shows the background: drawn over red, white pixels stay red.
  QImage canvas(26, 36, QImage::Format_RGB32);
  canvas.fill(Qt::red);
  f.trash->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 26; ++x) {
      const bool white = surface.pixel(x, y) == qRgb(255, 255, 255);
      ASSERT_EQ(canvas.pixel(x, y) == qRgb(255, 0, 0), white) << x << "," << y;
    }
}

// ---------------------------------------------------------------- commands

TEST_F(MainWindowTest, FailuresEndInTheErrorBoxAndTheWindowStaysUsable) {
  MainWindow& f = Show();
  dirs_.answer = dir_ / "gone";
  f.select_dir_button->click();
  EXPECT_EQ(errors_.shown, std::vector<std::string>{"File not found."});
  EXPECT_EQ(f.status_bar->currentMessage(), QString::fromStdString("Source dir - " + dir_ / "gone"));
  errors_.shown.clear();
  SelectSource({"a.txt"});
  EXPECT_TRUE(errors_.shown.empty());
  EXPECT_EQ(Texts(f.unused_list), QStringList({"a.txt"}));
}

TEST_F(MainWindowTest, SelectDirCancelledChangesNothing) {
  MainWindow& f = Show();
  f.project().SourcePath.clear();
  f.select_dir_button->click();
  ASSERT_EQ(dirs_.offered.size(), 1u);
  EXPECT_EQ(dirs_.offered[0], dir_.path());  // the list's directory
  EXPECT_EQ(f.project().SourcePath, dir_.path());
  EXPECT_EQ(f.status_bar->currentMessage(), QString());
}

TEST_F(MainWindowTest, UpdateWithoutAProjectShowsOnlyTheStopBox) {
  MainWindow& f = Show();
  f.update_button->click();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].first, "Please open or save a project before an update can be done.");
  EXPECT_EQ(boxes_.shown[0].second, "ZIP Quillon");
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(MainWindowTest, SaveShowsTheShortenedPathAndOpenTheName) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt"});
  f.project().Unused.Select(0);
  f.DropOnCategoryList(f.program_list, f.unused_list);
  f.project().Appname = "Demo";

  const std::string deep = dir_.Mkdir("a-rather-long-directory-name/another-long-directory-name/and-one-more-level");
  const std::string file = deep + "/demo.qln";
  files_.answer = file;
  f.save_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  ASSERT_EQ(files_.saved.size(), 1u);
  EXPECT_EQ(mock::FilterText(files_.saved[0]), "ZIP Quillon files (*.qln)|*.qln|All Files|*.*");
  EXPECT_EQ(files_.saved[0].default_ext, "qln");
  EXPECT_EQ(f.status_bar->currentMessage(), QString::fromStdString(file));
  const std::string shortened = ShortenPath(file, 250, f.Measure());
  EXPECT_NE(shortened, file);
  EXPECT_LE(f.fontMetrics().horizontalAdvance(QString::fromStdString(shortened)), 250);
  EXPECT_EQ(Caption(f), QString::fromStdString(" Quillon - " + shortened));

  f.new_action->trigger();
  EXPECT_EQ(Caption(f), QString(" Quillon - newfile"));
  EXPECT_EQ(f.program_list->model()->rowCount(), 0);

  f.open_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  EXPECT_EQ(Caption(f), QString(" Quillon - Demo"));
  EXPECT_EQ(Texts(f.program_list), QStringList({"a.txt"}));
  EXPECT_EQ(Texts(f.unused_list), QStringList({"b.txt"}));
  EXPECT_EQ(f.status_bar->currentMessage(), QString::fromStdString(file));
}

TEST_F(MainWindowTest, MakeBatchFileWritesIntoTheListedDirectory) {
  MainWindow& f = Show();
  SelectSource({"a.txt"});
  f.project().Unused.Select(0);
  f.DropOnCategoryList(f.help_list, f.unused_list);
  f.project().Appname = "app";
  f.project().ZIPPath = "zip";  // without one the batch file is refused
  f.make_batch_file_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  const std::string text = ReadFile(dir_ / "src/appZIP.bat");
  EXPECT_NE(text.find("REM The Help Files\r\nzip apph.zip \"a.txt\"\r\n"), std::string::npos) << text;
}

TEST_F(MainWindowTest, ShellScriptAndPackArchivesNowFromTheOutputMenu) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt"});
  f.project().Unused.Select(0);
  f.DropOnCategoryList(f.program_list, f.unused_list);  // a.txt into "P"
  f.project().Appname = "app";
  f.project().DestPath = "./";

  f.make_shell_script_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  const std::string script = ReadFile(dir_ / "src/appZIP.sh");
  EXPECT_NE(script.find("\n# The program Files\n'zip' './appp.zip' 'a.txt'\n"), std::string::npos) << script;

  // The progress window runs the packing and closes by itself when it ends.
  f.pack_archives_now_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  const std::uintmax_t size = std::filesystem::file_size(dir_ / "src/appp.zip");
  EXPECT_EQ(f.status_bar->currentMessage().toStdString(), "Packed 1 archive, 1 file, " + ByteSizeText(size));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "src/apph.zip"));

  // A classified file that has gone: the error box names it, the old archive stays.
  std::filesystem::remove(dir_ / "src/a.txt");
  f.pack_archives_now_action->trigger();
  ASSERT_EQ(errors_.shown.size(), 1u);
  EXPECT_EQ(errors_.shown[0], "Cannot read file " + dir_ / "src/a.txt" + ": No such file or directory.");
  EXPECT_EQ(std::filesystem::file_size(dir_ / "src/appp.zip"), size);
}

// ---------------------------------------------------------------- settings and closing

TEST_F(MainWindowTest, StoredPositionWinsOverCentring) {
  dir_.Write("ZIPQLN.INI", "[MainForm]\r\nForm_Top=40\r\nForm_Left=30\r\nSourcePath=/tmp\r\n");
  MainWindow& f = Show();
  EXPECT_EQ(f.pos(), QPoint(30, 40));
  EXPECT_EQ(f.project().SourcePath, "/tmp");
  EXPECT_EQ(f.project().ZIPPath, "ERROR");
  EXPECT_EQ(f.unused_list->model()->rowCount(), 0);
}

TEST_F(MainWindowTest, ClosingWritesTheSettings) {
  MainWindow& f = Show();
  f.move(70, 60);
  f.exit_action->trigger();
  EXPECT_FALSE(f.isVisible());
  const std::string text = ReadFile(settings_);
  EXPECT_NE(text.find("Form_Top=60\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Form_Left=70\r\n"), std::string::npos) << text;
  EXPECT_TRUE(errors_.shown.empty());
}

// A stored position is kept while the title bar's middle stands on some
// screen's available area from its top row to its bottom one; otherwise
// the window is moved onto its own screen's area by as little as will do.
TEST(KeptOnScreen, TheTitleBarStaysWithinReach) {
  const QRect left(0, 0, 1000, 700), right(1000, 100, 800, 600);  // a panel of 40 at the bottom of the left one
  const QList<QRect> areas{left.adjusted(0, 0, 0, -40), right};
  const QSize frame(600, 400);
  const int title = 24;
  struct Case {
    const char* what;
    QPoint corner, expected;
  } cases[] = {
      {"inside", {100, 50}, {100, 50}},
      {"partly off the left: the title bar can still be dragged", {-8, 50}, {-8, 50}},
      {"half off the right of the second screen", {1400, 300}, {1400, 300}},
      {"across the two screens", {700, 200}, {700, 200}},
      {"above the top", {100, -30}, {100, 0}},
      {"the title bar's last row under the panel", {100, 660 - title + 1}, {100, 660 - 400}},
      {"its middle off the left", {-301, 50}, {0, 50}},
      {"above the second screen, whose area starts lower", {1100, 50}, {400, 50}},
      {"far off every side", {-5000, 9000}, {0, 260}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeptOnScreen(c.corner, frame, title, areas, areas[0]), c.expected) << c.what;
  // A frame larger than the area keeps its top-left corner on it.
  EXPECT_EQ(KeptOnScreen({-50, -50}, QSize(1200, 900), title, areas, areas[0]), QPoint(0, 0));
}

TEST_F(MainWindowTest, ClosingStillEndsWhenTheSettingsCannotBeWritten) {
  dir_.Mkdir("ZIPQLN.INI");  // a directory where the file should be
  MainWindow& f = Show();
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(errors_.shown, std::vector<std::string>{"Unable to write to " + settings_ + "."});
}

// The program's own About box and Qt's: each a message box over the window,
// which asks the help system nothing.
TEST_F(MainWindowTest, AboutBoxesTellVersionPurposeLicenceAndHomePage) {
  MainWindow& f = Show();
  struct Case {
    QAction* action;
    QString title;
    QStringList says;
  };
  const Case cases[] = {
      {f.about_program_action, "About ZIP Quillon",
       {"ZIP Quillon " ZQ_VERSION, "packing of a software distribution into ZIP archives", "MIT licence",
        QString::fromStdString(HomePageUrl())}},
      {f.about_qt_action, "About Qt", {QString::fromLatin1(QT_VERSION_STR)}},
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
  bool shown = false;
  OnModal<TrashViewWindow>([&](TrashViewWindow& view) {
    shown = true;
    view.close();
  });
  f.view_action->trigger();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(errors_.shown.empty());
}

// ---------------------------------------------------------------- list menus and keys

// The entries of a menu as "text|shortcut", submenus as "text>" followed by theirs.
QStringList Entries(const QMenu* menu) {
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

QAction* Entry(const QMenu* menu, const QString& submenu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->menu() && a->text() == submenu)
      for (QAction* b : a->menu()->actions())
        if (b->text() == text) return b;
  return nullptr;
}

int SelectedRow(DragListView* view) {
  const QModelIndexList rows = view->selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

TEST_F(MainWindowTest, ListMenusOfferUndoTheKeysAndTheBulkMoves) {
  MainWindow& f = Show();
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
                                 "  Trash|"};
  EXPECT_EQ(Entries(f.list_menus[0]), file_list);
  const QStringList h_list = {"Undo|Ctrl+Z",         "-",
                              "Move to>",            "  \"P\" ZIP File|Ctrl+1",
                              "  \"D\" ZIP File|Ctrl+3", "  \"S\" ZIP File|Ctrl+4",
                              "  Trash|Del",         "Move All to>",
                              "  \"P\" ZIP File|",     "  \"D\" ZIP File|",
                              "  \"S\" ZIP File|",     "  Trash|"};
  EXPECT_EQ(Entries(f.list_menus[2]), h_list);
  // The old menus are as they were.
  EXPECT_EQ(Entries(f.trash_menu), QStringList({"Restore|", "View|"}));
}

// The name box shows an odd byte as \xNN; a name chosen there still moves by its own bytes.
TEST_F(MainWindowTest, MoveAllShownOfAChosenNameThatIsNotUtf8) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "caf\xe9.txt", "caf\\xE9.txt"});
  f.project().Unused.Select(f.project().Unused.IndexOf("caf\xe9.txt"));
  ASSERT_EQ(f.name_box->text(), QString("caf\\xE9.txt"));
  Entry(f.list_menus[0], "Move All Shown to", "\"D\" ZIP File")->trigger();
  EXPECT_EQ(f.project().Categories[kData].Items(), std::vector<std::string>{"caf\xe9.txt"});

  // Typed, the same text is a mask of its own.
  f.name_box->setText("caf\\xE9.tx?");
  Entry(f.list_menus[0], "Move All Shown to", "\"P\" ZIP File")->trigger();
  EXPECT_EQ(f.project().Categories[kProgram].Items(), std::vector<std::string>{"caf\\xE9.txt"});
}

TEST_F(MainWindowTest, MoveAllShownTakesTheNamesTheNameBoxMaskMatches) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt", "c.hlp", "d.dat", "e.TXT"});
  const QString status = f.status_bar->currentMessage();
  f.name_box->setFocus();
  f.name_box->selectAll();
  QTest::keyClicks(f.name_box, "*.txt");
  // A right click on a name opens the menu and leaves the name box and the selection alone.
  const QPoint row = f.unused_list->visualRect(f.unused_list->model()->index(3, 0)).center();
  SendMouse(f.unused_list->viewport(), QEvent::MouseButtonPress, row, Qt::RightButton, Qt::RightButton);
  SendMouse(f.unused_list->viewport(), QEvent::MouseButtonRelease, row, Qt::RightButton, Qt::NoButton);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, row, f.unused_list->viewport()->mapToGlobal(row));
  QApplication::sendEvent(f.unused_list->viewport(), &menu);
  EXPECT_TRUE(f.list_menus[0]->isVisible());
  f.list_menus[0]->hide();
  EXPECT_EQ(f.name_box->text(), QString("*.txt"));
  EXPECT_EQ(SelectedRow(f.unused_list), -1);

  Entry(f.list_menus[0], "Move All Shown to", "\"D\" ZIP File")->trigger();
  EXPECT_EQ(Texts(f.data_list), QStringList({"a.txt", "b.txt"}));
  EXPECT_EQ(Texts(f.unused_list), QStringList({"c.hlp", "d.dat", "e.TXT"}));
  EXPECT_EQ(f.name_box->text(), QString("*.txt"));  // kept for the next move
  EXPECT_EQ(f.status_bar->currentMessage(), status);

  f.name_box->setText("*.hlp;*.TXT");
  Entry(f.list_menus[0], "Move All Shown to", "Trash")->trigger();
  EXPECT_EQ(f.project().TrashList.Items(), (std::vector<std::string>{"c.hlp", "e.TXT"}));
  EXPECT_EQ(f.trash_count->text(), QString("Files: 2"));

  // A whole category list, from its own menu.
  Entry(f.list_menus[3], "Move All to", "\"S\" ZIP File")->trigger();
  EXPECT_EQ(Texts(f.data_list), QStringList());
  EXPECT_EQ(Texts(f.source_list), QStringList({"a.txt", "b.txt"}));

  // Undo, the menu's first entry, takes back one move at a time.
  f.list_menus[4]->actions().first()->trigger();
  EXPECT_EQ(Texts(f.data_list), QStringList({"a.txt", "b.txt"}));
  f.list_menus[1]->actions().first()->trigger();
  EXPECT_EQ(Texts(f.unused_list), QStringList({"c.hlp", "d.dat", "e.TXT"}));
  EXPECT_EQ(f.trash_count->text(), QString("Files: 0"));
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(MainWindowTest, KeysMoveTheSelectedNameAndTheNextOneIsSelected) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt", "c.txt", "d.txt"});
  f.unused_list->setFocus();
  QTest::keyClick(f.unused_list, Qt::Key_Down);  // the first name
  ASSERT_EQ(f.project().Unused.Selected(), 0);

  struct Step {
    DragListView* view;
    int key;
    Qt::KeyboardModifiers modifiers;
    QStringList files, p, h, trash;
    QString name_box;
  } const steps[] = {
      {f.unused_list, Qt::Key_1, Qt::ControlModifier, {"b.txt", "c.txt", "d.txt"}, {"a.txt"}, {}, {}, "b.txt"},
      {f.unused_list, Qt::Key_Delete, Qt::NoModifier, {"c.txt", "d.txt"}, {"a.txt"}, {}, {"b.txt"}, "c.txt"},
      {f.unused_list, Qt::Key_2, Qt::ControlModifier, {"d.txt"}, {"a.txt"}, {"c.txt"}, {"b.txt"}, "d.txt"},
      {f.unused_list, Qt::Key_1, Qt::ControlModifier, {}, {"a.txt", "d.txt"}, {"c.txt"}, {"b.txt"}, ""},
      {f.unused_list, Qt::Key_Z, Qt::ControlModifier, {"d.txt"}, {"a.txt"}, {"c.txt"}, {"b.txt"}, "d.txt"},
      {f.unused_list, Qt::Key_Z, Qt::ControlModifier, {"c.txt", "d.txt"}, {"a.txt"}, {}, {"b.txt"}, "c.txt"},
      // In a category list: the last name moves, the one before it is selected.
      {f.program_list, Qt::Key_Down, Qt::NoModifier, {"c.txt", "d.txt"}, {"a.txt"}, {}, {"b.txt"}, "a.txt"},
      {f.program_list, Qt::Key_2, Qt::ControlModifier, {"c.txt", "d.txt"}, {}, {"a.txt"}, {"b.txt"}, ""},
      {f.program_list, Qt::Key_Z, Qt::ControlModifier, {"c.txt", "d.txt"}, {"a.txt"}, {}, {"b.txt"}, "a.txt"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(QKeySequence(s.key | s.modifiers).toString().toStdString() + " in " + s.view->objectName().toStdString());
    s.view->setFocus();
    QTest::keyClick(s.view, static_cast<Qt::Key>(s.key), s.modifiers);
    EXPECT_EQ(Texts(f.unused_list), s.files);
    EXPECT_EQ(Texts(f.program_list), s.p);
    EXPECT_EQ(Texts(f.help_list), s.h);
    QStringList trash;
    for (const auto& n : f.project().TrashList.Items()) trash << QString::fromStdString(n);
    EXPECT_EQ(trash, s.trash);
    EXPECT_EQ(f.name_box->text(), s.name_box);
    const int selected = SelectedRow(s.view);
    EXPECT_EQ(selected < 0 ? QString() : Text(s.view, selected), s.name_box);
  }
  EXPECT_EQ(f.trash_count->text(), QString("Files: 1"));

  // In the name box Ctrl+Z is the box's own undo; the lists stay.
  f.name_box->setFocus();
  f.name_box->setText("x");
  QTest::keyClicks(f.name_box, "y");
  QTest::keyClick(f.name_box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.name_box->text(), QString("x"));
  EXPECT_EQ(Texts(f.program_list), QStringList({"a.txt"}));
  // Keys in a list with nothing selected: nothing moves, nothing shows.
  f.data_list->setFocus();
  QTest::keyClick(f.data_list, Qt::Key_Delete);
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(MainWindowTest, UndoTakesBackDragsAndRestore) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt"});
  f.project().Unused.Select(0);
  Drop(f.help_list->viewport(), "FileListBox1");
  f.project().Unused.Select(0);
  Drop(f.trash, "FileListBox1");
  f.restore_action->trigger();
  ASSERT_EQ(Texts(f.unused_list), QStringList({"b.txt"}));
  f.UndoClicked();  // Restore
  EXPECT_EQ(Texts(f.unused_list), QStringList());
  EXPECT_EQ(f.trash_count->text(), QString("Files: 1"));
  f.UndoClicked();  // the drop on the trash
  f.UndoClicked();  // the drop on "H"
  EXPECT_EQ(Texts(f.unused_list), QStringList({"a.txt", "b.txt"}));
  EXPECT_EQ(Texts(f.help_list), QStringList());
  EXPECT_EQ(f.trash_count->text(), QString("Files: 0"));
  // Select Dir lists the directory anew: the earlier moves no longer apply.
  f.project().Unused.Select(0);
  Drop(f.help_list->viewport(), "FileListBox1");
  f.select_dir_button->click();
  f.UndoClicked();
  EXPECT_EQ(Texts(f.help_list), QStringList({"a.txt"}));
  EXPECT_EQ(Texts(f.unused_list), QStringList({"a.txt", "b.txt"}));
}

// What a screen reader is told: each list's name, its entries, and, after a
// move by key, the entry now selected, which is also the view's current one
// (the item views announce the current entry as the focus to a screen reader).
TEST_F(MainWindowTest, ScreenReadersHearTheListAndItsSelectedEntry) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt", "c.txt"});
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.unused_list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->text(QAccessible::Name), QString("Directory"));
  f.unused_list->setFocus();
  f.project().Unused.Select(0);
  QSignalSpy current(f.unused_list->selectionModel(), &QItemSelectionModel::currentChanged);
  QTest::keyClick(f.unused_list, Qt::Key_3, Qt::ControlModifier);
  ASSERT_GE(current.count(), 1);
  EXPECT_EQ(current.last().first().value<QModelIndex>().row(), 0);
  EXPECT_EQ(f.unused_list->currentIndex().row(), 0);
  QAccessibleInterface* entry = list->child(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(QAccessible::Name), QString("b.txt"));
  EXPECT_TRUE(entry->state().selected);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(f.data_list)->text(QAccessible::Name), QString("\"D\" ZIP File"));
}

TEST_F(MainWindowTest, ScreenReadersHearEachListAsAListOfItsNames) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt", "c.txt"});
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.unused_list);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 3);
  for (int row = 0; row < 3; ++row) {
    QAccessibleInterface* entry = list->child(row);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->role(), QAccessible::ListItem);
    EXPECT_EQ(entry->text(QAccessible::Name), Text(f.unused_list, row));
    EXPECT_EQ(entry->parent(), list);
    EXPECT_EQ(list->indexOfChild(entry), row);
    EXPECT_EQ(list->child(row), entry);  // the same entry each time it is asked for
    EXPECT_FALSE(entry->state().selected);
  }
  EXPECT_EQ(list->child(3), nullptr);
  EXPECT_EQ(list->child(-1), nullptr);

  // The selection and the focus are heard on the entry that has them.
  f.unused_list->setFocus();
  f.project().Unused.Select(1);
  EXPECT_TRUE(list->child(1)->state().selected);
  EXPECT_FALSE(list->child(0)->state().selected);
  EXPECT_TRUE(list->child(1)->state().focused);
  EXPECT_EQ(list->focusChild(), list->child(1));
  const QRect row2 = f.unused_list->visualRect(f.unused_list->model()->index(2, 0));
  EXPECT_EQ(list->child(2)->rect(), QRect(f.unused_list->viewport()->mapToGlobal(row2.topLeft()), row2.size()));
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
  QAccessibleInterface* p = QAccessible::queryAccessibleInterface(f.program_list);
  EXPECT_EQ(p->role(), QAccessible::List);
  ASSERT_EQ(p->childCount(), 1);
  EXPECT_EQ(p->child(0)->text(QAccessible::Name), QString("bad\\xFF.exe"));
}


// A tree classified in the window with the option ticked in Setup, packed,
// and unpacked again: the same tree comes back.
TEST_F(MainWindowTest, TreeClassifiedByFoldersPacksAndUnpacksIntoTheSameTree) {
  MainWindow& f = Show();
  SelectSource({"readme.txt", "bin/tool", "lib/libx.so", "share/doc/app/index.html", "share/doc/app/a b.html",
                ".hidden/x"});
  EXPECT_EQ(f.project().Unused.Items(), std::vector<std::string>{"readme.txt"});
  OnModal<SetupWindow>([](SetupWindow& setup) {
    setup.subdirectories_box->setChecked(true);
    setup.ok_button->click();
  });
  f.setup_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  const std::vector<std::string> tree = {"bin/tool", "lib/libx.so", "readme.txt", "share/doc/app/a b.html",
                                         "share/doc/app/index.html"};
  EXPECT_EQ(f.project().Unused.Items(), tree);

  // A long path shows its whole self as the tooltip.
  const QModelIndex doc = f.unused_list->model()->index(3, 0);
  EXPECT_EQ(doc.data(Qt::ToolTipRole).toString(), QString("share/doc/app/a b.html"));
  EXPECT_EQ(f.unused_list->textElideMode(), Qt::ElideMiddle);

  // "Move Folder to" on the name under the pointer takes its whole folder.
  const QPoint at = f.unused_list->visualRect(doc).center();
  emit f.unused_list->customContextMenuRequested(at);
  QAction* folder = Entry(f.list_menus[0], "Move Folder to", "\"H\" ZIP File");
  ASSERT_NE(folder, nullptr);
  folder->trigger();
  f.list_menus[0]->close();
  EXPECT_EQ(f.project().Categories[kHelp].Items(),
            (std::vector<std::string>{"share/doc/app/a b.html", "share/doc/app/index.html"}));
  f.name_box->setText("*/*");
  Entry(f.list_menus[0], "Move All Shown to", "\"P\" ZIP File")->trigger();
  EXPECT_EQ(f.project().Categories[kProgram].Items(), (std::vector<std::string>{"bin/tool", "lib/libx.so"}));

  f.project().Appname = "app";
  f.project().DestPath = dir_.path() + "/out/";
  std::filesystem::create_directories(dir_ / "out");
  f.pack_archives_now_action->trigger();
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

// ---------------------------------------------------------------- what the lists and the name box show


class MainWindowDisplayTest : public MainWindowFixture {
 protected:
  // Clicks a name as the user does, which also gives the list the focus.
  static void Click(DragListView* view, int row) {
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  }
};

// ---------------------------------------------------------------- odd names


// A row as the view paints it.
QImage RowPicture(QAbstractItemView* view, int row) {
  return view->viewport()->grab(view->visualRect(view->model()->index(row, 0))).toImage();
}

TEST_F(MainWindowDisplayTest, ListsNameBoxAndTrashViewSpellOutOddBytes) {
  MainWindow& f = Show();
  const std::string odd = "bad\xff\xfe.txt";
  const std::string spelled = "bad\\xFF\\xFE.txt";  // what the user should read

  // Each list paints the odd name exactly as it paints that spelled-out text.
  for (DragListView* view : {f.unused_list, f.program_list, f.source_list}) {
    SCOPED_TRACE(view->objectName().toStdString());
    NameList& list = view->nameModel()->list();
    list.Assign({odd});
    const QImage shown = RowPicture(view, 0);
    list.Assign({spelled});
    EXPECT_TRUE(RowPicture(view, 0) == shown);
    list.Assign({"bad\xfe\xff.txt"});
    EXPECT_FALSE(RowPicture(view, 0) == shown);  // two odd names no longer look alike
    list.Clear();
  }

  // The name box, from a category click and from the file list.
  f.project().Categories[kSource].Add(odd);
  Click(f.source_list, 0);
  EXPECT_EQ(f.name_box->text(), QString::fromStdString(spelled));
  SelectSource({"caf\xe9.txt"});
  f.project().Unused.Select(0);
  EXPECT_EQ(f.name_box->text(), QString("caf\\xE9.txt"));

  // The bytes moved and saved are the original ones.
  Drop(f.data_list->viewport(), "FileListBox1");
  EXPECT_EQ(f.project().Categories[kData].Items(), std::vector<std::string>{"caf\xe9.txt"});
  f.project().Categories[kSource].Select(0);
  Drop(f.trash, "ListBox4");
  EXPECT_EQ(f.project().TrashList.Items(), std::vector<std::string>{odd});
  files_.answer = dir_ / "odd.qln";
  f.save_action->trigger();
  ASSERT_TRUE(errors_.shown.empty());
  const std::string saved = zq::test::ReadFile(dir_ / "odd.qln");
  EXPECT_NE(saved.find("caf\xe9.txt"), std::string::npos);
  EXPECT_NE(saved.find(odd), std::string::npos);

  // The trash view, too.
  TrashViewWindow view(f.project());
  view.show();
  ASSERT_EQ(view.trash_list->count(), 1);
  EXPECT_EQ(FromQt(view.trash_list->item(0)->text()), odd);
  const QImage thrown = RowPicture(view.trash_list, 0);
  view.trash_list->item(0)->setText(QString::fromStdString(spelled));
  EXPECT_TRUE(RowPicture(view.trash_list, 0) == thrown);
}

// ---------------------------------------------------------------- focus outline

// A view outlines its current name when it has the focus: that name must be
// the selected one, or none.
void ExpectNoOutlineOnAnUnselectedName(MainWindow& f, const std::string& when) {
  for (DragListView* view : {f.unused_list, f.program_list, f.help_list, f.data_list, f.source_list}) {
    const QModelIndex current = view->currentIndex();
    EXPECT_TRUE(!current.isValid() || view->selectionModel()->isSelected(current))
        << when << ": " << view->objectName().toStdString() << " outlines row " << current.row();
  }
}

TEST_F(MainWindowDisplayTest, NoFocusOutlineOnAnUnselectedNameAfterADropOrAMove) {
  MainWindow& f = Show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  SelectSource({"a.txt", "b.txt", "c.txt", "d.txt"});
  for (const char* name : {"p1.exe", "p2.exe", "p3.exe"}) f.project().Categories[kProgram].Add(name);

  struct Step {
    const char* what;
    DragListView* from;  // clicked first, so it holds the focus
    int row;
    QWidget* target;
  };
  const Step steps[] = {
      {"file list to D", f.unused_list, 1, f.data_list->viewport()},
      {"file list to its own next name", f.unused_list, 0, f.data_list->viewport()},
      {"P to S", f.program_list, 0, f.source_list->viewport()},
      {"S back to P", f.source_list, 0, f.program_list->viewport()},
      {"D to the trash", f.data_list, 0, f.trash},
      {"P to the trash", f.program_list, 1, f.trash},
  };
  for (const Step& step : steps) {
    Click(step.from, step.row);
    ASSERT_EQ(QApplication::focusWidget(), step.from) << step.what;
    ASSERT_EQ(step.from->nameModel()->list().Selected(), step.row) << step.what;
    Drop(step.target, step.from->objectName());
    EXPECT_EQ(QApplication::focusWidget(), step.from) << step.what;
    ExpectNoOutlineOnAnUnselectedName(f, step.what);
  }
  EXPECT_TRUE(errors_.shown.empty());

  // Restore puts everything back unselected.
  f.restore_action->trigger();
  ExpectNoOutlineOnAnUnselectedName(f, "restore");

  // A drop from a list with nothing selected ends in the error box; the
  // focus that comes back with the window outlines nothing either.
  f.unused_list->setFocus(Qt::MouseFocusReason);
  f.project().Unused.Select(-1);
  Drop(f.trash, "FileListBox1");
  EXPECT_EQ(errors_.shown.size(), 1u);
  for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::OtherFocusReason}) {
    QFocusEvent back(QEvent::FocusIn, reason);
    QApplication::sendEvent(f.unused_list, &back);
    ExpectNoOutlineOnAnUnselectedName(f, "focus back");
  }

  // Tab still lands on a name, so the keyboard can move from there.
  f.select_dir_button->setFocus(Qt::OtherFocusReason);
  f.unused_list->setFocus(Qt::BacktabFocusReason);
  EXPECT_TRUE(f.unused_list->currentIndex().isValid());
}

// ---------------------------------------------------------------- rows as drawn

// A row as it stands in `shown`, the window's own picture on the screen.
QImage RowOnScreen(const QImage& shown, QWidget* window, QAbstractItemView* view, int row) {
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  const QPoint at = view->viewport()->mapTo(window, rect.topLeft());
  const qreal ratio = window->devicePixelRatioF();
  return shown.copy(QRectF(QPointF(at) * ratio, QSizeF(rect.size()) * ratio).toRect());
}

// The lists keep the pictures of the rows they drew; whatever changes, a row
// must look exactly as a QListView over the same names draws it afresh.
TEST_F(MainWindowDisplayTest, RowsLookAsAListViewDrawsThem) {
  MainWindow& f = Show();
  const std::vector<std::string> names = {"a.txt", "b\xff.txt", "c.txt", "d.txt", "e.txt"};
  NameList& ours = f.project().Unused;
  ours.Assign(names);
  NameList theirs;
  theirs.Assign(names);
  // A QListView as the lists were before, in the "S" frame in place of its list.
  f.source_list->hide();
  QListView plain(f.source_group);
  plain.setGeometry(QRect(f.source_list->pos(), f.unused_list->size()));
  plain.setUniformItemSizes(true);
  plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* model = new NameListModel(theirs, 16, &plain);
  plain.setModel(model);
  plain.setSelectionModel(model->selection());
  ShowNamesReadably(&plain);
  plain.show();
  f.name_box->setFocus();

  const auto same = [&](const char* when) {
    ASSERT_EQ(ours.Count(), theirs.Count());
    QTest::qWait(20);  // the repaints asked for
    const QImage shown = f.screen()->grabWindow(f.winId()).toImage();
    for (int row = 0; row < ours.Count(); ++row)
      EXPECT_TRUE(RowOnScreen(shown, &f, f.unused_list, row) == RowOnScreen(shown, &f, &plain, row))
          << when << ", row " << row;
  };
  same("at first");
  ours.Select(1);
  theirs.Select(1);
  same("one selected");
  ours.Delete(0);
  theirs.Delete(0);
  same("each name a row up");
  ours.Add("0.txt");
  theirs.Add("0.txt");
  same("each name a row down");
  f.unused_list->setEnabled(false);
  plain.setEnabled(false);
  same("disabled");
  f.unused_list->setEnabled(true);
  plain.setEnabled(true);
  const QPalette light = QApplication::palette();
  QApplication::setPalette(palettes::DarkPalette());
  same("dark");
  QApplication::setPalette(light);
  same("light again");
}

// ---------------------------------------------------------------- frames and pictures

TEST_F(MainWindowDisplayTest, EachListLiesInsideItsFrameUnderTheCaption) {
  MainWindow& f = Show();
  for (DragListView* view : {f.unused_list, f.program_list, f.help_list, f.data_list, f.source_list}) {
    SCOPED_TRACE(view->objectName().toStdString());
    auto* group = qobject_cast<CaptionGroupBox*>(view->parentWidget());
    ASSERT_NE(group, nullptr);
    const QRect frame = group->FrameRect();
    const QRect inside = frame.adjusted(CaptionGroupBox::kFrameWidth, CaptionGroupBox::kFrameWidth,
                                        -CaptionGroupBox::kFrameWidth, -CaptionGroupBox::kFrameWidth);
    EXPECT_TRUE(inside.contains(view->geometry())) << "list stands on the frame";
    const QRect caption = group->CaptionRect();
    EXPECT_LE(qAbs(caption.center().y() - frame.top()), 1) << "the top line runs through the caption";
    EXPECT_GE(caption.width(), group->fontMetrics().horizontalAdvance(group->title())) << "caption cut";
    EXPECT_LE(caption.bottom(), view->geometry().top());
    // The line is really drawn there: left of the caption, not behind it.
    QImage picture(group->size(), QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    group->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_NE(picture.pixel(2, frame.top()), picture.pixel(2, frame.top() - 2));
    const int blank = caption.left() + 1;  // the caption's leading blank
    EXPECT_EQ(picture.pixel(blank, frame.top()), picture.pixel(blank, frame.top() - 2));
  }
}

TEST_F(MainWindowDisplayTest, PicturesScaleByWholePixelsAndTheCanShowsOnDark) {
  MainWindow& f = Show();
  f.project().TrashList.Add("x");
  f.project().UpdateTrashIndicator();
  const QImage& surface = f.trash->Surface();
  const QRgb ground = qRgb(1, 2, 3);
  // Twice as many pixels: every surface pixel is a flat 2 x 2 block.
  QImage twice(52, 72, QImage::Format_RGB32);
  twice.setDevicePixelRatio(2);
  twice.fill(ground);
  f.trash->render(&twice, QPoint(), QRegion(), QWidget::DrawChildren);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 26; ++x) {
      const QRgb expected = surface.pixel(x, y) == qRgb(255, 255, 255) ? ground : surface.pixel(x, y);
      for (int d = 0; d < 4; ++d)
        ASSERT_EQ(twice.pixel(2 * x + d % 2, 2 * y + d / 2), expected) << x << "," << y;
    }
  // One and a half: no colour that is neither the ground nor one of the surface's.
  QImage half(39, 54, QImage::Format_RGB32);
  half.setDevicePixelRatio(1.5);
  half.fill(ground);
  f.trash->render(&half, QPoint(), QRegion(), QWidget::DrawChildren);
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x) {
      const QRgb c = half.pixel(x, y);
      ASSERT_TRUE(c == ground || surface.colorTable().contains(c)) << x << "," << y;
    }

  // On a dark window the black ink takes the text's light colour.
  QPalette dark = f.trash->palette();
  dark.setColor(QPalette::Window, QColor(40, 40, 40));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  f.trash->setPalette(dark);
  QImage on_dark(26, 36, QImage::Format_RGB32);
  on_dark.fill(QColor(40, 40, 40));
  f.trash->render(&on_dark, QPoint(), QRegion(), QWidget::DrawChildren);
  int ink = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 26; ++x)
      if (surface.pixel(x, y) == qRgb(0, 0, 0)) {
        ++ink;
        ASSERT_EQ(on_dark.pixel(x, y), qRgb(230, 230, 230)) << x << "," << y;
      }
  EXPECT_GT(ink, 50);

  // The icons come in whole-pixel multiples for denser screens.
  for (const QIcon& icon : {ApplicationIcon(), SetupIcon()}) {
    const QImage one = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage two = icon.pixmap(QSize(32, 32), 2.0).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(two.size(), QSize(64, 64));
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(two.pixel(x, y), one.pixel(x / 2, y / 2)) << x << "," << y;
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
  }
}

// ---------------------------------------------------------------- the File menu, drops from a file manager, where dialogs open



QStringList ReopenEntries(MainWindow& f) {
  f.FillReopenMenu();  // as the submenu opens
  QStringList out;
  for (QAction* a : f.reopen_menu->actions()) out << a->text() + (a->isEnabled() ? "" : " (disabled)");
  return out;
}

QAction* ReopenEntry(MainWindow& f, int index) {
  f.FillReopenMenu();
  return f.reopen_menu->actions().value(index);
}

// A drag from a file manager onto `target`: the drop follows when the
// window takes the drag. True when it did.
bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at(target->width() / 2, target->height() / 2);
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QCoreApplication::processEvents();  // the drop's work runs after the drag has ended
  return true;
}

class FileMenuTest : public MainWindowFixture {
 protected:
  // "a.txt" from the unused list into "P".
  void Classify() {
    form_->project().Unused.Select(0);
    form_->DropOnCategoryList(form_->program_list, form_->unused_list);
  }
  void SaveTo(const std::string& file) {
    files_.answer = file;
    form_->save_action->trigger();
    ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  }
  std::vector<std::string> ProgramList() const { return form_->project().Categories[kProgram].Items(); }
};

// ---------------------------------------------------------------- Save As and the keys

TEST_F(FileMenuTest, SaveAsOffersTheProjectFileAndSavesACopy) {
  MainWindow& f = Show();
  SelectSource({"a.txt", "b.txt"});
  Classify();
  const std::string first = dir_ / "first.qln";
  SaveTo(first);

  Classify();
  const std::string copy = dir_ / "copy.qln";
  files_.answer = copy;
  f.save_as_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  ASSERT_EQ(files_.saved.size(), 2u);
  EXPECT_EQ(files_.saved[1].initial_dir, dir_.path() + "/");
  EXPECT_EQ(files_.saved[1].file_name, "first.qln");
  EXPECT_EQ(f.project().ProjectFile, copy);
  EXPECT_EQ(f.status_bar->currentMessage().toStdString(), copy);
  EXPECT_EQ(Caption(f).toStdString(), " Quillon - " + ShortenPath(copy, kCaptionPathWidth, f.Measure()));
  EXPECT_NE(ReadFile(copy).find("[Program Files]\r\nFile#0=a.txt\r\nFile#1=b.txt\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(first).find("File#1=b.txt"), std::string::npos);
}

TEST_F(FileMenuTest, TheFileMenuKeysAreShownAndWork) {
  MainWindow& f = Show();
  const std::pair<QAction*, const char*> shown[] = {
      {f.new_action, "Ctrl+N"}, {f.open_action, "Ctrl+O"}, {f.save_action, "Ctrl+S"}, {f.save_as_action, "Ctrl+Shift+S"}, {f.exit_action, "Ctrl+Q"}};
  for (const auto& [action, keys] : shown) EXPECT_EQ(action->shortcut().toString(), QString(keys)) << keys;

  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  files_.answer.reset();  // every dialog cancelled
  QTest::keySequence(&f, QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(files_.opened.size(), 1u);
  QTest::keySequence(&f, QKeySequence(QStringLiteral("Ctrl+S")));
  QTest::keySequence(&f, QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  EXPECT_EQ(files_.saved.size(), 2u);
  QTest::keySequence(&f, QKeySequence(QStringLiteral("Ctrl+N")));
  EXPECT_EQ(Caption(f), QString(" Quillon - newfile"));
  QTest::keySequence(&f, QKeySequence(QStringLiteral("Ctrl+Q")));
  EXPECT_FALSE(f.isVisible());
}

// ---------------------------------------------------------------- Reopen

TEST_F(FileMenuTest, ReopenOffersTheLastEightProjectsNewestFirst) {
  MainWindow& f = Show();
  EXPECT_EQ(ReopenEntries(f), QStringList({"(none) (disabled)"}));
  SelectSource({"a.txt", "b.txt"});
  std::vector<std::string> saved;
  for (int i = 1; i <= 9; ++i) {
    saved.push_back(dir_ / ("p" + std::to_string(i) + ".qln"));
    SaveTo(saved.back());
  }
  // A long path is shortened as the caption shortens it, an "&" stays text.
  const std::string deep = dir_.Mkdir("a rather long directory name/and another long one/R&D projects") + "/deep.qln";
  SaveTo(deep);
  QStringList expected = {"&1 " + QString::fromStdString(ShortenPath(deep, kCaptionPathWidth, f.Measure()))
                                      .replace("&", "&&")};
  for (int i = 9; i >= 3; --i) expected << QString("&%1 ").arg(11 - i) + QString::fromStdString(saved[i - 1]);
  EXPECT_EQ(ReopenEntries(f), expected);
  EXPECT_TRUE(expected[0].startsWith("&1 /.../"));
  EXPECT_EQ(ReopenEntry(f, 0)->statusTip().toStdString(), deep);

  // Highlighted, an entry shows its full path in the status bar, and the
  // status bar's own text comes back after.
  ReopenEntry(f, 0)->showStatusText(f.menu_bar);
  EXPECT_EQ(f.status_bar->currentMessage().toStdString(), deep);
  QStatusTipEvent none{QString()};
  QApplication::sendEvent(f.menu_bar, &none);
  EXPECT_EQ(f.status_bar->currentMessage().toStdString(), f.project().StatusText().English());

  // Chosen: opened as Open would, and first on the list.
  ReopenEntry(f, 3)->trigger();  // p7
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  EXPECT_EQ(f.project().ProjectFile, saved[6]);
  EXPECT_EQ(f.status_bar->currentMessage().toStdString(), saved[6]);
  EXPECT_EQ(ReopenEntries(f).value(0), "&1 " + QString::fromStdString(saved[6]));

  // A project that is gone: a box says so, and it leaves the list.
  std::remove(saved[7].c_str());  // p8, now fourth
  ReopenEntry(f, 3)->trigger();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].first, ReopenGoneMessage(saved[7]).English());
  EXPECT_EQ(f.project().ProjectFile, saved[6]);
  const QStringList after = ReopenEntries(f);
  EXPECT_EQ(after.size(), 7);
  EXPECT_FALSE(after.join("|").contains("p8.qln"));

  // Kept at close with the position, read at the next start.
  ASSERT_TRUE(f.close());
  const std::string settings = ReadFile(settings_);
  EXPECT_NE(settings.find("\r\n[Recent]\r\nFile#0=" + saved[6] + "\r\nFile#1=" + deep + "\r\nFile#2=" + saved[8] +
                          "\r\n"),
            std::string::npos)
      << settings;
  EXPECT_NE(settings.find("Form_Top="), std::string::npos);
  MainWindow& again = Show();
  EXPECT_EQ(ReopenEntries(again), after);
}

// ---------------------------------------------------------------- a project named on the command line

TEST(OpenProjectFileTest, LoadsAsFileOpenWouldAndShowsFailures) {
  test::TempDir dir;
  dir.Write("src/app.exe");
  dir.Write("src/notes.txt");
  const std::string project = dir.Write("app.qln", "[MainForm]\r\nAppname=app\r\nSourcePath=" + dir / "src" +
                                                       "\r\n[Program Files]\r\nFile#0=app.exe\r\n");
  dir.Write("broken.qln", "[MainForm]\r\nAppname=broken\r\nSourcePath=" + dir / "missing" + "\r\n");
  mock::KeptServices kept;
  mock::ErrorBox errors;
  services().error_box = &errors;
  MainWindow form;
  form.OpenProjectFile(project);
  EXPECT_EQ(form.project().ProjectFile, project);
  EXPECT_EQ(form.project().Caption(), " Quillon - app");
  EXPECT_EQ(form.project().StatusText().English(), project);
  EXPECT_EQ(form.project().Categories[kProgram].Items(), std::vector<std::string>{"app.exe"});
  EXPECT_TRUE(errors.shown.empty());

  form.OpenProjectFile(dir / "broken.qln");
  EXPECT_EQ(errors.shown, std::vector<std::string>{"File not found."});
}

// ---------------------------------------------------------------- the modified mark and the question

TEST_F(FileMenuTest, TheCaptionMarksEveryChangeUntilTheProjectIsSaved) {
  MainWindow& f = Show();
  EXPECT_EQ(Caption(f), QString(" Quillon"));
  SelectSource({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"});
  EXPECT_EQ(Caption(f), QString(" Quillon*"));
  const std::string file = dir_ / "demo.qln";
  SaveTo(file);
  const QString saved_caption = Caption(f);
  EXPECT_FALSE(saved_caption.endsWith("*"));

  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a drop on a category list", [&] { Classify(); }},
      {"a drop on the trash",
       [&] {
         f.project().Unused.Select(0);
         f.DropOnTrash(f.unused_list);
       }},
      {"a move by key", [&] {
         f.project().Unused.Select(0);
         f.MoveByKey(f.unused_list, f.project().Categories[kData]);
       }},
      {"Restore",
       [&] {
         f.project().Unused.Select(0);
         f.DropOnTrash(f.unused_list);
         SaveTo(file);
         f.restore_action->trigger();
       }},
      {"Undo",
       [&] {
         Classify();
         SaveTo(file);
         f.UndoClicked();
       }},
      {"a bulk move",
       [&] {
         f.name_box->setText("*.txt");
         f.MoveAllShownClicked(f.project().Categories[kSource]);
       }},
      {"Select Dir", [&] { f.select_dir_button->click(); }},
      {"Setup",
       [&] {
         OnModal<SetupWindow>([](SetupWindow& setup) {
           setup.appname_edit->setText("renamed");
           setup.ok_button->click();
         });
         f.setup_action->trigger();
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    f.OpenProjectFile(file);
    ASSERT_EQ(Caption(f), QString(" Quillon - ") + QString::fromStdString(f.project().Appname)) << c.what;
    c.change();
    ASSERT_TRUE(errors_.shown.empty()) << c.what << ": " << errors_.shown[0];
    EXPECT_TRUE(f.isWindowModified()) << c.what;
    EXPECT_TRUE(Caption(f).endsWith("*")) << c.what;
    SaveTo(file);
    EXPECT_FALSE(Caption(f).endsWith("*")) << c.what;
  }

  // A "[*]" of the caption's own text stays text.
  dir_.Write("odd.qln", "[MainForm]\r\nAppname=a[*]b\r\nSourcePath=" + dir_ / "src" +
                            "\r\n[Unused Files]\r\nFile#0=a.txt\r\n");
  f.OpenProjectFile(dir_ / "odd.qln");
  EXPECT_EQ(Caption(f), QString(" Quillon - a[*]b"));
  Classify();
  EXPECT_EQ(Caption(f), QString(" Quillon - a[*]b*"));
}

// Close, New and Open of a modified project, with each answer.
TEST_F(FileMenuTest, TheQuestionBeforeAModifiedProjectIsLeft) {
  const std::string other = dir_.Write("other.qln", "[MainForm]\r\nAppname=other\r\n");
  const struct {
    const char* how;
    std::function<bool(MainWindow&)> leave;  // true when the project was left
  } ways[] = {
      {"close", [](MainWindow& f) { return f.close(); }},
      {"New",
       [](MainWindow& f) {
         f.new_action->trigger();
         return f.project().Appname == "newfile";
       }},
      {"Open",
       [&](MainWindow& f) {
         files_.queue.push_back(other);
         f.open_action->trigger();
         return f.project().Appname == "other";
       }},
  };
  const std::string saved = dir_ / "saved.qln";
  for (const auto& way : ways) {
    for (const SaveChangesAnswer answer :
         {SaveChangesAnswer::kCancel, SaveChangesAnswer::kDiscard, SaveChangesAnswer::kSave}) {
      const std::string what = std::string(way.how) + " answered " + std::to_string(static_cast<int>(answer));
      std::remove(saved.c_str());
      files_.queue.clear();
      files_.saved.clear();
      questions_.asked.clear();
      MainWindow& f = Show();
      SelectSource({"a.txt"});
      Classify();
      questions_.answer = answer;
      if (answer == SaveChangesAnswer::kSave) files_.queue.push_front(saved);

      EXPECT_EQ(way.leave(f), answer != SaveChangesAnswer::kCancel) << what;
      EXPECT_EQ(questions_.asked, std::vector<std::string>{"newfile"}) << what;
      EXPECT_EQ(files_.saved.size(), answer == SaveChangesAnswer::kSave ? 1u : 0u) << what;
      if (answer == SaveChangesAnswer::kCancel) {
        EXPECT_TRUE(f.isVisible()) << what;
        EXPECT_EQ(ProgramList(), std::vector<std::string>{"a.txt"}) << what;
        EXPECT_TRUE(Caption(f).endsWith("*")) << what;
      }
      if (answer == SaveChangesAnswer::kSave) {
        EXPECT_NE(ReadFile(saved).find("[Program Files]\r\nFile#0=a.txt\r\n"), std::string::npos) << what;
      }
      ASSERT_TRUE(errors_.shown.empty()) << what << ": " << errors_.shown[0];
    }
  }

  // A save that fails keeps the window open, the error shown.
  MainWindow& f = Show();
  SelectSource({"a.txt"});
  Classify();
  questions_.answer = SaveChangesAnswer::kSave;
  files_.queue = {dir_.Mkdir("a-directory.qln")};
  EXPECT_FALSE(f.close());
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(errors_.shown.size(), 1u);

  // Unchanged: closed without a question.
  questions_.asked.clear();
  MainWindow& unchanged = Show();
  EXPECT_TRUE(unchanged.close());
  EXPECT_TRUE(questions_.asked.empty());
}

// ---------------------------------------------------------------- drops from a file manager

TEST_F(FileMenuTest, DropsOfAFolderOrAProjectFromAFileManager) {
  MainWindow& f = Show();
  const std::string folder = dir_.Mkdir("dropped");
  dir_.Write("dropped/x.dat");
  // Anywhere on the window, also over a list that takes the window's own drags.
  EXPECT_TRUE(DropUrls(f.help_list, {QUrl::fromLocalFile(QString::fromStdString(folder))}));
  EXPECT_EQ(f.project().SourcePath, folder);
  EXPECT_EQ(f.status_bar->currentMessage().toStdString(), "Source dir - " + folder);
  EXPECT_EQ(f.project().Unused.Items(), std::vector<std::string>{"x.dat"});

  // A folder whose name is not UTF-8 arrives byte for byte.
  const std::string raw = dir_.Mkdir("caf\xe9");
  const QUrl raw_url = QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(raw).toPercentEncoding("/"));
  EXPECT_TRUE(DropUrls(f.name_box, {raw_url}));
  EXPECT_EQ(f.project().SourcePath, raw);

  // Refused without a word: not a local file, a file of another kind, two at once.
  const std::string project = dir_.Write("proj.qln", "[MainForm]\r\nAppname=dropped\r\nSourcePath=" + folder + "\r\n");
  const QUrl project_url = QUrl::fromLocalFile(QString::fromStdString(project));
  const QList<QUrl> refused[] = {
      {QUrl(QStringLiteral("https://example.org/proj.qln"))},
      {QUrl(QStringLiteral("file://otherhost/tmp/proj.qln"))},
      {QUrl::fromLocalFile(QString::fromStdString(dir_.Write("notes.txt")))},
      {project_url, QUrl::fromLocalFile(QString::fromStdString(folder))},
      {project_url, QUrl(QStringLiteral("https://example.org/"))},
  };
  for (const QList<QUrl>& urls : refused) EXPECT_FALSE(DropUrls(&f, urls)) << urls.first().toString().toStdString();
  EXPECT_EQ(f.project().SourcePath, raw);

  // A project: opened, after the question since the project changed.
  questions_.answer = SaveChangesAnswer::kCancel;
  EXPECT_TRUE(DropUrls(f.client, {project_url}));
  EXPECT_EQ(questions_.asked, std::vector<std::string>{"newfile"});
  EXPECT_EQ(f.project().ProjectFile, "");
  questions_.answer = SaveChangesAnswer::kDiscard;
  EXPECT_TRUE(DropUrls(f.client, {project_url}));
  EXPECT_EQ(f.project().ProjectFile, project);
  EXPECT_EQ(Caption(f), QString(" Quillon - dropped"));
  EXPECT_TRUE(errors_.shown.empty());
  EXPECT_TRUE(boxes_.shown.empty());
}

// ---------------------------------------------------------------- where the dialogs open


TEST_F(FileMenuTest, SetupTheReportAndHelpOpenOverTheWindowAndOnTheScreen) {
  MainWindow& f = Show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const QRect area = f.screen()->availableGeometry();
  for (const QPoint corner : {f.pos(), QPoint(area.right() - 60, area.bottom() - 40), QPoint(area.left() - 500, area.top())}) {
    f.move(corner);
    const std::string where = std::to_string(corner.x()) + "," + std::to_string(corner.y());
    std::vector<QRect> opened;
    OnModal<SetupWindow>([&](SetupWindow& setup) {
      opened.push_back(setup.frameGeometry());
      setup.reject();
    });
    f.setup_action->trigger();
    dir_.Write("qlnupdate.txt", "report\r\n");
    OnModal<UpdateReportWindow>([&](UpdateReportWindow& report) {
      opened.push_back(report.frameGeometry());
      report.reject();
    });
    ShowUpdateReportWindow(dir_.path());
    HelpViewer viewer;
    viewer.resize(4000, 3000);  // larger than any screen: made to fit
    viewer.Request(&f, dir_ / "missing.HLP", HELP_CONTEXT, "100");
    opened.push_back(viewer.frameGeometry());

    ASSERT_EQ(opened.size(), 3u) << where;
    for (const QRect& r : opened) {
      EXPECT_TRUE(area.contains(r)) << where << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
      // Over the window where the screen lets it be.
      if (area.contains(f.frameGeometry())) {
        EXPECT_LE((r.center() - f.frameGeometry().center()).manhattanLength(), 2)
            << where << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
      }
    }
  }
}

}  // namespace
}  // namespace zq::ui
