// Help: the choice of file and owner, F1 on menus, the help viewer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "mock/ui_services.h"
#include "test_support.h"
#include "ui/byte_text.h"
#include "ui/help.h"
#include "ui/help_contexts.h"
#include "files/help_file.h"
#include "ui/help_viewer.h"

namespace zq::ui {
namespace {

// Activation comes from the window system some time after the call, and help requests go by the
// active window, so this waits for it. A failed ASSERT here leaves only this function; the calling
// test goes on.
void Activate(QWidget* window) {
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// Installs a recording help system, an application help file and a main window.
class HelpRouting : public ::testing::Test {
 protected:
  // Requests made through HelpContext and HelpCommand end up in help_.requests, where the tests
  // read owner, file, command and data.
  void SetUp() override {
    services().help = &help_;
    SetApplicationHelpFile("/opt/zq/help/ZIPQLN.HLP");
    main_ = std::make_unique<QWidget>();
    main_->setObjectName("Main");
    SetMainWindow(main_.get());
  }
  // Runs before the fixture's members are destroyed, so the main window is unregistered while
  // main_ still exists and no pointer to it is left for the next test.
  void TearDown() override {
    SetApplicationHelpFile("");
    SetMainWindow(nullptr);
  }

  // Declared first, so it is built before SetUp replaces the help service and is destroyed after
  // help_ and main_.
  mock::KeptServices kept_;
  mock::HelpSystem help_;
  std::unique_ptr<QWidget> main_;
};

// HelpContext arrives as HELP_CONTEXT with the number as decimal text, while HelpCommand hands on
// its command and data unchanged.
TEST_F(HelpRouting, MainWindowRequestsGoToTheApplicationFileOwnedByTheMainWindow) {
  Activate(main_.get());
  HelpContext(kMainWindowHelp);
  HelpCommand(HELP_FORCEFILE, "0");
  HelpCommand(HELP_COMMAND, "SEARCH()");
  // An ASSERT, because the loop below indexes three entries.
  ASSERT_EQ(help_.requests.size(), 3u);
  const unsigned commands[] = {HELP_CONTEXT, HELP_FORCEFILE, HELP_COMMAND};
  const std::string data[] = {std::to_string(kMainWindowHelp), "0", "SEARCH()"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(help_.requests[i].owner, main_.get());
    EXPECT_EQ(help_.requests[i].file, "/opt/zq/help/ZIPQLN.HLP");
    EXPECT_EQ(help_.requests[i].command, commands[i]);
    EXPECT_EQ(help_.requests[i].data, data[i]);
  }
}

// The same call, HelpContext, is routed by whichever window is active: first the dialog with its
// own file, then the main window, which has none set.
TEST_F(HelpRouting, TheActiveWindowsOwnHelpFileWins) {
  QDialog setup;
  SetWindowHelpFile(&setup, "ZIPTARNWEX.HLP");
  Activate(&setup);
  HelpContext(kSetupDialogHelp);
  ASSERT_EQ(help_.requests.size(), 1u);
  EXPECT_EQ(help_.requests[0].owner, &setup);
  EXPECT_EQ(help_.requests[0].file, "ZIPTARNWEX.HLP");
  EXPECT_EQ(help_.requests[0].data, std::to_string(kSetupDialogHelp));

  // Once the main window is active again, its requests go to the application file.
  Activate(main_.get());
  HelpContext(kSetupMenuHelp);
  ASSERT_EQ(help_.requests.size(), 2u);
  EXPECT_EQ(help_.requests[1].owner, main_.get());
  EXPECT_EQ(help_.requests[1].file, "/opt/zq/help/ZIPQLN.HLP");
}

// Undoes the file name that SetUp gave. Both kinds of request must then be dropped without
// reaching the help system.
TEST_F(HelpRouting, WithoutAnApplicationHelpFileNothingIsSent) {
  SetApplicationHelpFile("");
  Activate(main_.get());
  HelpContext(kMainWindowHelp);
  HelpCommand(HELP_FINDER, "0");
  EXPECT_TRUE(help_.requests.empty());
  // A window with its own file still gets its help.
  QDialog setup;
  SetWindowHelpFile(&setup, "ZIPTARNWEX.HLP");
  Activate(&setup);
  HelpContext(kSetupDialogHelp);
  // The list was empty just before, so this one entry is the dialog's.
  EXPECT_EQ(help_.requests.size(), 1u);
}

// A path with a directory is returned as it is. A bare name gets the directory of the application
// help file or, when none is set, that of the default path.
TEST(HelpFiles, BareNamesAreLookedForBesideTheApplicationHelpFile) {
  SetApplicationHelpFile("/opt/zq/help/ZIPQLN.HLP");
  EXPECT_EQ(ResolveHelpFile("ZIPTARNWEX.HLP"), "/opt/zq/help/ZIPTARNWEX.HLP");
  EXPECT_EQ(ResolveHelpFile("/elsewhere/X.HLP"), "/elsewhere/X.HLP");
  SetApplicationHelpFile("");
  const std::string fallback = DefaultHelpFilePath();
  // Cuts after the last slash and keeps it: "/a/b/X.HLP" gives "/a/b/". Without a slash, npos + 1
  // wraps to 0 and the directory part is empty.
  EXPECT_EQ(ResolveHelpFile("ZIPTARNWEX.HLP"), fallback.substr(0, fallback.rfind('/') + 1) + "ZIPTARNWEX.HLP");
  // From the build tree the default path is the source tree's copy, which exists.
  EXPECT_TRUE(QFile::exists(ToQt(fallback)));
}

// Each named context is a topic of the help file it is asked of, the one its
// name says; 0 is none, so the file's list of topics shows.
TEST(HelpContexts, NameTheTopicsOfTheShippedHelpFiles) {
  // A changed context number or a reworded title in a help file fails here, so constants, files
  // and this table have to change together.
  struct Case {
    int context;
    const char* file;
    const char* title;
  } const cases[] = {
      {kMainWindowHelp, "ZIPQLN.HLP", "The ZIP Quillon window"},
      {kFileMenuHelp, "ZIPQLN.HLP", "The File menu"},
      {kSetupMenuHelp, "ZIPQLN.HLP", "The Setup menu"},
      {kOutputMenuHelp, "ZIPQLN.HLP", "The Output menu: Make batch File"},
      {kShellScriptHelp, "ZIPQLN.HLP", "The Output menu: Make shell Script"},
      {kPackArchivesHelp, "ZIPQLN.HLP", "The Output menu: Pack Archives Now"},
      {kHistoryHelp, "ZIPQLN.HLP", "History"},
      {kAboutHelp, "ZIPQLN.HLP", "About ZIP Quillon"},
      {kSetupDialogHelp, "ZIPTARNWEX.HLP", "The Setup dialog"},
      {kSubdirectoriesHelp, "ZIPTARNWEX.HLP", "Include subdirectories"},
      {kPackThreadsHelp, "ZIPTARNWEX.HLP", "Packing threads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context);
    // ZQ_BUILD_HELP_DIR has to be a string literal, since it is joined to "/" by placing them side
    // by side. The loaded file is kept in a variable so that it still exists while `topic` is
    // read.
    const HelpFile file = LoadHelpFile(std::string(ZQ_BUILD_HELP_DIR "/") + c.file);
    const HelpTopic* topic = file.Find(c.context);
    ASSERT_NE(topic, nullptr) << c.file;
    EXPECT_EQ(topic->title, c.title);
  }
  for (const char* name : {"ZIPQLN.HLP", "ZIPTARNWEX.HLP"})
    EXPECT_EQ(LoadHelpFile(std::string(ZQ_BUILD_HELP_DIR "/") + name).Find(kTopicListHelp), nullptr) << name;
}

// Counts the F1 presses that reach it.
class KeyCounter : public QObject {
 public:
  // The counter belongs to the caller and has to outlive this filter's use.
  explicit KeyCounter(int* count) : count_(count) {}
  // Returns false so that the event goes on to its receiver. On the application object the filter
  // sees a press again for each object it is delivered to, so the number is an upper bound on key
  // presses; the test here needs only zero.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) ++*count_;
    return false;
  }

 private:
  int* count_;
};

// F1 while a menu has the keyboard.
class MenuHelp : public HelpRouting {
 protected:
  // The base comes first because it creates main_, the parent of the menus. A menu's context sits
  // on its menuAction(). Only file_ and own_ get one: open_ has to fall back on file_, deep_ has
  // to climb past sub_ to file_, and about_ finds none at all.
  void SetUp() override {
    HelpRouting::SetUp();
    InstallMenuHelp(main_.get());
    file_ = new QMenu("&File", main_.get());
    file_->menuAction()->setProperty("helpContext", kFileMenuHelp);
    open_ = file_->addAction("&Open");
    own_ = file_->addAction("&Own");
    own_->setProperty("helpContext", kOutputMenuHelp);
    sub_ = file_->addMenu("&More");
    deep_ = sub_->addAction("&Deep");
    plain_ = new QMenu("&Help", main_.get());
    about_ = plain_->addAction("&About");
    Activate(main_.get());
  }

  // Opens `menu` (and its parent first, for a submenu), highlights `item`, presses F1.
  void PressF1On(QMenu* menu, QAction* item, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Opens only `menu`; a caller that passes sub_ has to pop up file_ itself beforehand.
    menu->popup(main_->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Marks the item as the mouse or arrow keys would, without triggering it. This follows the
    // wait, so the highlight is set on a menu that is already on the screen.
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_F1, mods);
  }

  // Set in SetUp and owned through main_, so nothing here is deleted by hand.
  QMenu* file_;
  QMenu* sub_;
  QMenu* plain_;
  QAction* open_;
  QAction* own_;
  QAction* deep_;
  QAction* about_;
};

// Each row opens a menu, highlights an item and presses F1 once. The request must carry the item's
// own context, else that of the nearest menu above it, else 0, whatever modifier is held.
TEST_F(MenuHelp, F1OnAHighlightedItemAsksForItsContextOrTheNearestMenusOnce) {
  struct Case {
    const char* what;
    QMenu* menu;
    QAction* item;
    Qt::KeyboardModifiers mods;
    int context;
  } cases[] = {
      {"item without a context: its menu's", file_, open_, Qt::NoModifier, kFileMenuHelp},
      {"item with its own context", file_, own_, Qt::NoModifier, kOutputMenuHelp},
      {"Shift+F1", file_, open_, Qt::ShiftModifier, kFileMenuHelp},
      {"Ctrl+F1", file_, open_, Qt::ControlModifier, kFileMenuHelp},
      {"submenu item: the nearest menu above that has one", sub_, deep_, Qt::NoModifier, kFileMenuHelp},
      {"no context anywhere: 0", plain_, about_, Qt::NoModifier, kTopicListHelp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one recorder, so the count below holds for this row only after clearing.
    help_.requests.clear();
    // A submenu is used with its parent open, so two popups are up in this row and both must be
    // gone at the end.
    if (c.menu == sub_) {
      file_->popup(main_->mapToGlobal(QPoint(10, 10)));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(file_));
    }
    PressF1On(c.menu, c.item, c.mods);
    // Exactly one: a press handled at both the submenu and its parent would show up as two.
    ASSERT_EQ(help_.requests.size(), 1u);
    EXPECT_EQ(help_.requests[0].command, HELP_CONTEXT);
    EXPECT_EQ(help_.requests[0].data, std::to_string(c.context));
    EXPECT_EQ(help_.requests[0].file, "/opt/zq/help/ZIPQLN.HLP");
    EXPECT_EQ(help_.requests[0].owner, main_.get());
    // The menus close so that the help window gets the keyboard.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
}

TEST_F(MenuHelp, NoRequestWithoutAHighlightedItemOrWithoutAnOpenMenu) {
  // A menu open with nothing highlighted.
  file_->popup(main_->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file_));
  // Clears any highlight that opening the menu may have set, so F1 has no item to ask for.
  file_->setActiveAction(nullptr);
  QTest::keyClick(file_, Qt::Key_F1);
  file_->close();
  // No menu open: F1 in the window is the window's own business.
  QLineEdit edit(main_.get());
  edit.show();
  edit.setFocus();
  // The key goes to an ordinary field with no popup open. The check after it covers both halves of
  // the test, as nothing was cleared in between.
  QTest::keyClick(&edit, Qt::Key_F1);
  EXPECT_TRUE(help_.requests.empty());
}

TEST_F(MenuHelp, F1OnAMenuBarTitleHighlightedFromTheKeyboardAsksForItsMenu) {
  QMainWindow window;
  // QMenuBar::addMenu does not take ownership of an existing menu, so both menus still belong to
  // main_ and outlive this local window.
  window.menuBar()->addMenu(file_);
  window.menuBar()->addMenu(plain_);
  // A key preview like the main window's, installed before the menu help.
  int previewed = 0;
  KeyCounter preview(&previewed);
  qApp->installEventFilter(&preview);
  // Qt runs the filter installed last first, so calling this again after `preview` puts the menu
  // help ahead of it. The single request below also shows that installing twice does not ask
  // twice.
  InstallMenuHelp(main_.get());
  Activate(&window);
  // Alt pressed and released alone moves the keyboard to the menu bar and highlights its first
  // title. The two ASSERTs that follow confirm this before F1 is pressed, since it depends on the
  // style.
  QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(&window, Qt::Key_Alt);
  ASSERT_EQ(QApplication::focusWidget(), window.menuBar());
  ASSERT_EQ(window.menuBar()->activeAction(), file_->menuAction());
  QTest::keyClick(window.menuBar(), Qt::Key_F1);
  qApp->removeEventFilter(&preview);
  ASSERT_EQ(help_.requests.size(), 1u);
  EXPECT_EQ(help_.requests[0].data, std::to_string(kFileMenuHelp));
  // Zero means the menu help kept the press to itself; had it passed it on, the window's own F1
  // handling would have run as well.
  EXPECT_EQ(previewed, 0);
}

// The first press makes the one expected request and closes the menu. Reopening it and sending a
// repeat must not add a second.
TEST_F(MenuHelp, AHeldKeyAsksOnce) {
  PressF1On(file_, open_);
  // The key's repeats arrive after the menu closed, or while it is still open.
  file_->popup(main_->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file_));
  file_->setActiveAction(open_);
  // The last argument marks the event as an auto-repeat, which is what tells it from a fresh
  // press. sendEvent delivers it at once and does not take ownership, so it can live on the stack.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(file_, &repeat);
  EXPECT_EQ(help_.requests.size(), 1u);
  file_->close();
}

// The viewer, on help files written for the test.
class Viewer : public ::testing::Test {
 protected:
  // The header names topic 2 as the contents, so it can be told from the first topic. The main
  // file holds four keywords, two of them starting with "batch", for the index test. SETUP.HLP has
  // no header and lies in the same directory, to be found by its bare name.
  void SetUp() override {
    main_file_ = dir_.Write("ZIPQLN.HLP",
                            "title: Test Help\ncontents: 2\n"
                            "== 1 Alpha topic\nkeywords: apple; batch file\n\nAbout alpha, see [[2]].\n"
                            "== 2 Contents topic\nkeywords: overview\n\nStart here.\n"
                            "== 3 Gamma topic\nkeywords: batch layout\n\nAbout gamma.\n");
    dir_.Write("SETUP.HLP", "== 120 Setup topic\n\nThe dialog.\n");
    SetApplicationHelpFile(main_file_);
  }
  void TearDown() override { SetApplicationHelpFile(""); }

  // The topic as plain text, without markup, so tests can compare words.
  QString Shown() const { return viewer_.findChild<QTextBrowser*>("TopicText")->toPlainText(); }

  // Members are destroyed in reverse order: the viewer goes first, then the directory with the
  // help files it was showing.
  test::TempDir dir_;
  std::string main_file_;
  HelpViewer viewer_;
};

// The link [[2]] is shown as the title of the topic it leads to, hence "see Contents topic."
TEST_F(Viewer, ShowsTheTopicOfAContext) {
  viewer_.Request(nullptr, main_file_, HELP_CONTEXT, "1");
  EXPECT_TRUE(viewer_.isVisible());
  EXPECT_EQ(viewer_.CurrentPage(), HelpViewer::Page::Topic);
  EXPECT_EQ(viewer_.CurrentContext(), 1);
  EXPECT_TRUE(viewer_.Message().isEmpty());
  EXPECT_TRUE(Shown().contains("Alpha topic"));
  EXPECT_TRUE(Shown().contains("About alpha, see Contents topic."));
  EXPECT_EQ(viewer_.windowTitle(), "Test Help");

  // A link leads on; Back comes back.
  emit viewer_.findChild<QTextBrowser*>("TopicText")->anchorClicked(QUrl("topic:2"));
  EXPECT_EQ(viewer_.CurrentContext(), 2);
  QTest::mouseClick(viewer_.findChild<QPushButton*>("BackButton"), Qt::LeftButton);
  EXPECT_EQ(viewer_.CurrentContext(), 1);
}

TEST_F(Viewer, ReportsAMissingFileOrContextInItsOwnWords) {
  // Only joins the path; the file is never created.
  const std::string missing = dir_ / "GONE.HLP";
  viewer_.Request(nullptr, missing, HELP_CONTEXT, "100");
  EXPECT_TRUE(viewer_.isVisible());
  EXPECT_EQ(viewer_.Message(), ToQt("The help file " + missing + " was not found."));
  EXPECT_TRUE(Shown().contains(viewer_.Message()));
  // No topic is left as current when the file cannot be read, and the list of topics is empty too.
  EXPECT_EQ(viewer_.CurrentContext(), 0);
  EXPECT_TRUE(viewer_.ContentsEntries().isEmpty());

  viewer_.Request(nullptr, main_file_, HELP_CONTEXT, "123");
  // Here the message gives the file's name without its directory, unlike the one for a missing
  // file, which gives the path as asked.
  EXPECT_EQ(viewer_.Message(), "There is no help topic for context 123 in ZIPQLN.HLP.");

  viewer_.Request(nullptr, main_file_, HELP_COMMAND, "JUMP()");
  EXPECT_EQ(viewer_.Message(), "The help command \"JUMP()\" is not known.");

  // The other requests on a missing file say the same, and nothing breaks.
  for (unsigned command : {HELP_FORCEFILE, HELP_FINDER, HELP_COMMAND}) {
    // HELP_COMMAND gets a command the viewer knows, so that the missing file, not the command, is
    // what it reports.
    viewer_.Request(nullptr, missing, command, command == HELP_COMMAND ? "SEARCH()" : "0");
    EXPECT_EQ(viewer_.Message(), ToQt("The help file " + missing + " was not found."));
  }
}

// HELP_FORCEFILE follows the header "contents: 2" and not the order of topics, which would give 1.
// HELP_FINDER opens the list itself.
TEST_F(Viewer, ForceFileShowsTheContentsTopicAndFinderTheListOfTopics) {
  viewer_.Request(nullptr, main_file_, HELP_FORCEFILE, "0");
  EXPECT_EQ(viewer_.CurrentPage(), HelpViewer::Page::Topic);
  EXPECT_EQ(viewer_.CurrentContext(), 2);

  viewer_.Request(nullptr, main_file_, HELP_FINDER, "0");
  EXPECT_EQ(viewer_.CurrentPage(), HelpViewer::Page::Contents);
  EXPECT_EQ(viewer_.ContentsEntries(), (QStringList{"Alpha topic", "Contents topic", "Gamma topic"}));

  // Context 0, F1 on an item without a context, shows the list too.
  viewer_.Request(nullptr, main_file_, HELP_CONTEXT, "2");
  viewer_.Request(nullptr, main_file_, HELP_CONTEXT, "0");
  EXPECT_EQ(viewer_.CurrentPage(), HelpViewer::Page::Contents);
  EXPECT_TRUE(viewer_.Message().isEmpty());
}

TEST_F(Viewer, SearchOpensTheIndexWhichTheSearchBoxFilters) {
  viewer_.Request(nullptr, main_file_, HELP_FORCEFILE, "0");
  // The length keeps what follows the NUL: 8 characters, the NUL and 4 more make 13. The viewer
  // must take the command as ending at the NUL and still open the index.
  viewer_.Request(nullptr, main_file_, HELP_COMMAND, std::string("SEARCH()\0junk", 13));
  EXPECT_EQ(viewer_.CurrentPage(), HelpViewer::Page::Index);
  EXPECT_EQ(viewer_.IndexEntries().size(), 7);  // four keywords and three titles
  auto* search = viewer_.findChild<QLineEdit*>("SearchEdit");
  // A keyword's entry is found by the keyword, not by its topic's title.
  QTest::keyClicks(search, "topic");
  // "batch file – Alpha topic" contains "topic" as well, but only in the title part, so it is
  // filtered out and just the three title entries stay.
  EXPECT_EQ(viewer_.IndexEntries(), (QStringList{"Alpha topic", "Contents topic", "Gamma topic"}));
  // keyClicks adds to what the box holds; without this the filter would be "topicBATCH".
  search->clear();
  QTest::keyClicks(search, "BATCH");
  // Upper case finds the lower case keywords, so the filter ignores case.
  EXPECT_EQ(viewer_.IndexEntries(),
            (QStringList{QString::fromUtf8("batch file \u2013 Alpha topic"),
                         QString::fromUtf8("batch layout \u2013 Gamma topic")}));
  // Down picks the second entry; Enter shows its topic.
  QTest::keyClick(search, Qt::Key_Down);
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_EQ(viewer_.CurrentPage(), HelpViewer::Page::Topic);
  // The second entry is "batch layout", a keyword of topic 3. Topic 1 here would mean that Down
  // had not moved the selection.
  EXPECT_EQ(viewer_.CurrentContext(), 3);
}

TEST_F(Viewer, ABareFileNameIsOpenedBesideTheApplicationHelpFile) {
  viewer_.Request(nullptr, "SETUP.HLP", HELP_CONTEXT, "120");
  // CurrentFile gives the full path found, not the bare name that was asked for.
  EXPECT_EQ(viewer_.CurrentFile(), dir_ / "SETUP.HLP");
  EXPECT_EQ(viewer_.CurrentContext(), 120);
  EXPECT_EQ(viewer_.windowTitle(), "Help");  // the file names no title
}

// The viewer becomes a child window of the modal dialog while that is open, and is let go when the
// dialog hides.
TEST_F(Viewer, AModalOwnerDoesNotBlockTheViewerNorTakeItAlongWhenItCloses) {
  QDialog setup;
  setup.setModal(true);
  setup.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&setup));
  viewer_.Request(&setup, "SETUP.HLP", HELP_CONTEXT, "120");
  // Under a modal window only its own windows take input.
  EXPECT_EQ(viewer_.parentWidget(), &setup);
  EXPECT_TRUE(viewer_.isWindow());
  EXPECT_TRUE(viewer_.isVisible());

  setup.hide();
  // A parent deletes its children, and viewer_ is a member of the fixture, not a heap object. It
  // therefore has to be without a parent before `setup` is destroyed at the end of this test.
  EXPECT_EQ(viewer_.parentWidget(), nullptr);
  EXPECT_TRUE(viewer_.isVisible());
  EXPECT_EQ(viewer_.CurrentContext(), 120);
}

// The three widgets sit on different pages, so each round first brings up the page that holds its
// widget. The first request also shows the viewer again after the round before closed it.
TEST_F(Viewer, EscClosesItWhereverTheFocusIs) {
  for (const char* focus : {"TopicText", "ContentsList", "SearchEdit"}) {
    SCOPED_TRACE(focus);
    viewer_.Request(nullptr, main_file_, HELP_CONTEXT, "1");
    if (std::string(focus) == "ContentsList") viewer_.Request(nullptr, main_file_, HELP_FINDER, "0");
    if (std::string(focus) == "SearchEdit") viewer_.Request(nullptr, main_file_, HELP_COMMAND, "SEARCH()");
    // Focus and key events need an active window, so the wait comes before setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer_));
    auto* widget = viewer_.findChild<QWidget*>(focus);
    ASSERT_NE(widget, nullptr);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Escape);
    EXPECT_FALSE(viewer_.isVisible());
  }
}

// Works on the shared help system instead of a viewer of its own, so the window has to be looked
// for among the application's top-level widgets.
TEST(DefaultHelpSystem, OneViewerWindowServesEveryRequest) {
  test::TempDir dir;
  const std::string file = dir.Write("ZIPQLN.HLP", "== 1 One\n\nText.\n== 2 Two\n\nText.\n");
  DefaultHelpSystem()->Request(nullptr, file, HELP_CONTEXT, "1");
  DefaultHelpSystem()->Request(nullptr, file, HELP_CONTEXT, "2");
  int viewers = 0;
  HelpViewer* viewer = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* v = qobject_cast<HelpViewer*>(w)) {
      ++viewers;
      viewer = v;
    }
  }
  // Two requests and one window: the second reused the first's viewer and moved it to topic 2.
  ASSERT_EQ(viewers, 1);
  EXPECT_EQ(viewer->CurrentContext(), 2);
  EXPECT_TRUE(viewer->isVisible());
  delete viewer;  // the next request makes a new one
  // The shared system must notice that its window was deleted; with a stale pointer this request
  // would go to a destroyed viewer.
  DefaultHelpSystem()->Request(nullptr, file, HELP_CONTEXT, "1");
  viewer = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<HelpViewer*>(w)) viewer = v;
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->CurrentContext(), 1);
  // Nothing in this test owns the new viewer, so it is removed by hand and does not stay open for
  // later tests.
  delete viewer;
}

}  // namespace
}  // namespace zq::ui
