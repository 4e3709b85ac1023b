// Projects as a desktop user meets them in the main window: Save As and the
// File menu's keys, Reopen, a project named on the command line, the modified
// mark and its question, drops from a file manager, where the dialogs open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "commands/caption.h"
#include "commands/file_menu.h"
#include "main_window_fixture.h"
#include "mock/ui_services.h"
#include "modal.h"
#include "test_support.h"
#include "ui/help.h"
#include "ui/help_viewer.h"
#include "ui/setup_dialog.h"
#include "ui/trash_view.h"
#include "ui/update_report_window.h"

namespace zq::ui {
namespace {

using zq::test::ReadFile;

// Fills the menu afresh before reading it, so the result reflects the projects saved or opened up
// to this call. The texts keep their "&1 " style prefixes, and an entry that can't be chosen gets
// " (disabled)" added, which is how the empty list shows up as "(none) (disabled)".
QStringList ReopenEntries(MainWindow& f) {
  f.FillReopenMenu();  // as the submenu opens
  QStringList out;
  for (QAction* a : Named<QMenu>(f, "ReopenMenu")->actions()) out << a->text() + (a->isEnabled() ? "" : " (disabled)");
  return out;
}

// Counts from 0, so index 3 is the entry labelled "&4". Past the end, value() gives a null pointer
// instead of failing.
QAction* ReopenEntry(MainWindow& f, int index) {
  f.FillReopenMenu();
  return Named<QMenu>(f, "ReopenMenu")->actions().value(index);
}

// A drag from a file manager onto `target`: the drop follows when the
// window takes the drag. True when it did.
bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
  // Both events below hold a plain pointer to this data, so it has to live until the drop has been
  // delivered.
  QMimeData data;
  data.setUrls(urls);
  const QPoint at(target->width() / 2, target->height() / 2);
  // All three actions are offered, as a file manager may do, so the check for CopyAction below
  // means something. Answering with a move could let the file manager delete the original.
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // A refused drag ends here with no drop sent, just as the window system would leave it.
  if (!enter.isAccepted()) return false;
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QCoreApplication::processEvents();  // the drop's work runs after the drag has ended
  return true;
}

// The helpers work through form_, so a test has to call Show() before using them, and Classify()
// also needs a file left in the unused list.
class FileMenuTest : public MainWindowFixture {
 protected:
  // "a.txt" from the unused list into "P".
  void Classify() {
    const MainWindowControls ctl(*form_);
    // Takes whatever comes first at that moment. With a.txt and b.txt chosen, the first call moves
    // a.txt and a second call moves b.txt, which the tests use to make one more change after a
    // save.
    form_->project().Unused.Select(0);
    form_->DropOnCategoryList(ctl.program_list, ctl.unused_list);
  }
  // Save As, which always asks.
  void SaveTo(const std::string& file) {
    // The path is set before the trigger because the dialog is answered while trigger() runs. The
    // ASSERT below ends this helper alone: the calling test records the failure and runs on.
    files_.answer = file;
    MainWindowControls(*form_).save_as_action->trigger();
    ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  }
  std::vector<std::string> ProgramList() const { return form_->project().Categories[kProgram].Items(); }
};

// ---------------------------------------------------------------- Save, Save As and the keys

TEST_F(FileMenuTest, SaveWritesAProjectThatHasAFileWithoutADialog) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  // Points the home directory into the scratch directory, so the folder offered by the first save
  // can be checked and the real home is left out of it.
  const test::ScopedEnv home("HOME", dir_.Mkdir("home"));
  SelectSource({"a.txt", "b.txt"});
  Classify();
  const std::string file = dir_.Mkdir("projects") + "/demo.qln";
  files_.answer = file;
  ctl.save_action->trigger();
  ASSERT_EQ(files_.saved.size(), 1u);
  EXPECT_EQ(files_.saved[0].initial_dir, dir_ / "home");  // not the source directory

  // Moves b.txt this time, so the project differs from the file just written and the second save
  // has something new to show.
  Classify();
  EXPECT_TRUE(Caption(f).endsWith("*"));
  // Shortcuts reach the active window, so the key below would be lost if the test did not wait for
  // activation first.
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QTest::keySequence(&f, QKeySequence(QStringLiteral("Ctrl+S")));
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  // Still the one request from the first save: Ctrl+S wrote to the known file without asking
  // again.
  EXPECT_EQ(files_.saved.size(), 1u);
  EXPECT_NE(ReadFile(file).find("[Program Files]\r\nFile#0=a.txt\r\nFile#1=b.txt\r\n"), std::string::npos);
  EXPECT_FALSE(Caption(f).endsWith("*"));
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(), file);

  // After New, Save asks again, in the folder of the project just saved.
  ctl.new_action->trigger();
  // With no answer the dialog counts as cancelled, but the request is still recorded, so its
  // starting folder can be read below.
  files_.answer.reset();
  ctl.save_action->trigger();
  ASSERT_EQ(files_.saved.size(), 2u);
  EXPECT_EQ(files_.saved[1].initial_dir, dir_ / "projects/");
}

// Saves the project with one classified file, classifies another and saves under a second name.
// The two files then differ by b.txt, which shows that the copy got the change and the first file
// was left alone.
TEST_F(FileMenuTest, SaveAsOffersTheProjectFileAndSavesACopy) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  SelectSource({"a.txt", "b.txt"});
  Classify();
  const std::string first = dir_ / "first.qln";
  SaveTo(first);

  Classify();
  const std::string copy = dir_ / "copy.qln";
  files_.answer = copy;
  ctl.save_as_action->trigger();
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  ASSERT_EQ(files_.saved.size(), 2u);
  // The dialog starts from the project's current file, split into its folder, with the closing
  // slash, and its bare name.
  EXPECT_EQ(files_.saved[1].initial_dir, dir_.path() + "/");
  EXPECT_EQ(files_.saved[1].file_name, "first.qln");
  EXPECT_EQ(f.project().ProjectFile, copy);
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(), copy);
  // The expected text is worked out with the window's own shortening and measure, so it holds
  // however long the scratch path is. Comparing the whole caption also rules out a trailing "*".
  EXPECT_EQ(Caption(f).toStdString(), " Quillon - " + ShortenPath(copy, kCaptionPathWidth, f.Measure()));
  EXPECT_NE(ReadFile(copy).find("[Program Files]\r\nFile#0=a.txt\r\nFile#1=b.txt\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(first).find("File#1=b.txt"), std::string::npos);
}

// Checks the shortcuts twice: as the text the menu shows, then by pressing them. Ctrl+Q comes last
// because it closes the window the other keys need.
TEST_F(FileMenuTest, TheFileMenuKeysAreShownAndWork) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  const std::pair<QAction*, const char*> shown[] = {
      {ctl.new_action, "Ctrl+N"}, {ctl.open_action, "Ctrl+O"}, {ctl.save_action, "Ctrl+S"}, {ctl.save_as_action, "Ctrl+Shift+S"}, {ctl.exit_action, "Ctrl+Q"}};
  for (const auto& [action, keys] : shown) EXPECT_EQ(action->shortcut().toString(), QString(keys)) << keys;

  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  files_.answer.reset();  // every dialog cancelled
  QTest::keySequence(&f, QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(files_.opened.size(), 1u);
  // The project has no file, so plain Save opens a dialog too. Save and Save As record into the
  // same list, hence the two entries expected below.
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
  const MainWindowControls ctl(f);
  // Nothing has been saved or opened yet with this settings file, so the menu holds a single entry
  // that can't be chosen.
  EXPECT_EQ(ReopenEntries(f), QStringList({"(none) (disabled)"}));
  SelectSource({"a.txt", "b.txt"});
  std::vector<std::string> saved;
  // Nine projects here and the deep one below make ten, two more than the list keeps, so p1 and p2
  // must drop off.
  for (int i = 1; i <= 9; ++i) {
    saved.push_back(dir_ / ("p" + std::to_string(i) + ".qln"));
    SaveTo(saved.back());
  }
  // A long path is shortened as the caption shortens it, an "&" stays text.
  const std::string deep = dir_.Mkdir("a rather long directory name/and another long one/R&D projects") + "/deep.qln";
  SaveTo(deep);
  // The replace applies to the path alone: its "&" is doubled to be shown as text, while the one
  // in "&1 " stays single and marks the key.
  QStringList expected = {"&1 " + QString::fromStdString(ShortenPath(deep, kCaptionPathWidth, f.Measure()))
                                      .replace("&", "&&")};
  // Runs from newest to oldest: i = 9 gives "&2" with p9 and i = 3 gives "&8" with p3. Since saved
  // counts from 0, project i sits at saved[i - 1].
  for (int i = 9; i >= 3; --i) expected << QString("&%1 ").arg(11 - i) + QString::fromStdString(saved[i - 1]);
  EXPECT_EQ(ReopenEntries(f), expected);
  // Makes sure the deep path really was shortened; otherwise the comparison above would say
  // nothing about shortening.
  EXPECT_TRUE(expected[0].startsWith("&1 /.../"));
  EXPECT_EQ(ReopenEntry(f, 0)->statusTip().toStdString(), deep);

  // Highlighted, an entry shows its full path in the status bar, and the
  // status bar's own text comes back after.
  ReopenEntry(f, 0)->showStatusText(ctl.menu_bar);
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(), deep);
  // An empty status tip is what Qt sends when the highlight leaves an entry. The window has to
  // answer it with its own text, where a plain status bar would just go blank.
  QStatusTipEvent none{QString()};
  QApplication::sendEvent(ctl.menu_bar, &none);
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(), f.project().StatusText().English());

  // Chosen: opened as Open would, and first on the list.
  ReopenEntry(f, 3)->trigger();  // p7
  ASSERT_TRUE(errors_.shown.empty()) << errors_.shown[0];
  // The list read deep, p9, p8, p7 before the choice, so index 3 was p7, which is saved[6].
  EXPECT_EQ(f.project().ProjectFile, saved[6]);
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(), saved[6]);
  EXPECT_EQ(ReopenEntries(f).value(0), "&1 " + QString::fromStdString(saved[6]));

  // A project that is gone: a box says so, and it leaves the list.
  std::remove(saved[7].c_str());  // p8, now fourth
  // Choosing p7 moved it to the front, giving p7, deep, p9, p8, so index 3 is now the deleted p8.
  ReopenEntry(f, 3)->trigger();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].first, ReopenGoneMessage(saved[7]).English());
  // The failed reopen leaves the open project as it was, still p7.
  EXPECT_EQ(f.project().ProjectFile, saved[6]);
  const QStringList after = ReopenEntries(f);
  // Eight less the missing one. The projects that dropped off earlier don't come back to fill the
  // gap.
  EXPECT_EQ(after.size(), 7);
  EXPECT_FALSE(after.join("|").contains("p8.qln"));

  // Kept at close with the position, read at the next start.
  ASSERT_TRUE(f.close());
  // Read after close(), since the list is written to the settings file at that point.
  const std::string settings = ReadFile(settings_);
  EXPECT_NE(settings.find("\r\n[Recent]\r\nFile#0=" + saved[6] + "\r\nFile#1=" + deep + "\r\nFile#2=" + saved[8] +
                          "\r\n"),
            std::string::npos)
      << settings;
  EXPECT_NE(settings.find("Form_Top="), std::string::npos);
  // Show() replaces the first window, so f and ctl are no longer valid from here on. The new
  // window has to get its list from the settings file.
  MainWindow& again = Show();
  EXPECT_EQ(ReopenEntries(again), after);
}

// ---------------------------------------------------------------- a project named on the command line

TEST(OpenProjectFileTest, LoadsAsFileOpenWouldAndShowsFailures) {
  // Works without the fixture. Locals are destroyed in reverse order, so the window goes first,
  // while the error box and the directory it uses still exist.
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
  // This window is not shown, so it may have no window handle for the Caption() helper to read;
  // the caption is taken from the project instead.
  EXPECT_EQ(form.project().Caption(), " Quillon - app");
  EXPECT_EQ(form.project().StatusText().English(), project);
  EXPECT_EQ(form.project().Categories[kProgram].Items(), std::vector<std::string>{"app.exe"});
  EXPECT_TRUE(errors.shown.empty());

  // The project file itself can be read, but its SourcePath names a directory that does not exist.
  // That failure has to reach the error box.
  form.OpenProjectFile(dir / "broken.qln");
  EXPECT_EQ(errors.shown, std::vector<std::string>{"File not found."});
}

// ---------------------------------------------------------------- the modified mark and the question

TEST_F(FileMenuTest, TheCaptionMarksEveryChangeUntilTheProjectIsSaved) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  EXPECT_EQ(Caption(f), QString(" Quillon"));
  // Six files are needed because the loop below saves after each change and the next one starts
  // from that file. The first three changes use up one file apiece, which leaves three for Restore
  // and the rest.
  SelectSource({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"});
  EXPECT_EQ(Caption(f), QString(" Quillon*"));
  const std::string file = dir_ / "demo.qln";
  SaveTo(file);
  const QString saved_caption = Caption(f);
  EXPECT_FALSE(saved_caption.endsWith("*"));

  // Each entry is one way to change the project, run by the loop below on a freshly opened,
  // unmodified project. A step that needs preparing saves in between, so that the mark can come
  // from the last action alone.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"a drop on a category list", [&] { Classify(); }},
      {"a drop on the trash",
       [&] {
         f.project().Unused.Select(0);
         f.DropOnTrash(ctl.unused_list);
       }},
      {"a move by key", [&] {
         f.project().Unused.Select(0);
         f.MoveByKey(ctl.unused_list, f.project().Categories[kData]);
       }},
      {"Restore",
       [&] {
         // Puts a file in the trash and saves, which clears the mark. Restoring it is then the one
         // change left unsaved.
         f.project().Unused.Select(0);
         f.DropOnTrash(ctl.unused_list);
         SaveTo(file);
         ctl.restore_action->trigger();
       }},
      {"Undo",
       [&] {
         // Undo needs a move to take back, and the save between the two clears the mark that the
         // move itself set.
         Classify();
         SaveTo(file);
         f.UndoClicked();
       }},
      {"a bulk move",
       [&] {
         ctl.name_box->setText("*.txt");
         f.MoveAllShownClicked(f.project().Categories[kSource]);
       }},
      {"Select Dir", [&] { ctl.select_dir_button->click(); }},
      {"Setup",
       [&] {
         // The handler is set up before the action is triggered, because trigger() does not return
         // until the modal dialog has been closed.
         OnModal<SetupWindow>([](SetupWindow& setup) {
           setup.appname_edit->setText("renamed");
           setup.ok_button->click();
         });
         ctl.setup_action->trigger();
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    f.OpenProjectFile(file);
    // Opening clears the mark, so a "*" seen after the change can't be left over from the previous
    // entry.
    ASSERT_EQ(Caption(f), QString(" Quillon - ") + QString::fromStdString(f.project().Appname)) << c.what;
    c.change();
    ASSERT_TRUE(errors_.shown.empty()) << c.what << ": " << errors_.shown[0];
    // Checks both Qt's modified flag and the caption drawn from it, as a title without the "[*]"
    // placeholder would carry the flag and show nothing.
    EXPECT_TRUE(f.isWindowModified()) << c.what;
    EXPECT_TRUE(Caption(f).endsWith("*")) << c.what;
    SaveTo(file);
    EXPECT_FALSE(Caption(f).endsWith("*")) << c.what;
  }

  // A "[*]" of the caption's own text stays text.
  dir_.Write("odd.qln", "[MainForm]\r\nAppname=a[*]b\r\nSourcePath=" + dir_ / "src" +
                            "\r\n[Unused Files]\r\nFile#0=a.txt\r\n");
  // Qt reads "[*]" in a title as the place for the modified mark, so the same characters in a
  // project name have to be escaped. Unmodified, the name must appear whole; modified, a "*" must
  // follow it.
  f.OpenProjectFile(dir_ / "odd.qln");
  EXPECT_EQ(Caption(f), QString(" Quillon - a[*]b"));
  Classify();
  EXPECT_EQ(Caption(f), QString(" Quillon - a[*]b*"));
}

// Close, New and Open of a modified project, with each answer.
TEST_F(FileMenuTest, TheQuestionBeforeAModifiedProjectIsLeft) {
  const std::string other = dir_.Write("other.qln", "[MainForm]\r\nAppname=other\r\n");
  // Each way out tries to leave the project and reports whether it did, so one loop can compare
  // all of them with the answer given. New and Open judge this by the name of the project now in
  // the window.
  const struct {
    const char* how;
    std::function<bool(MainWindow&)> leave;  // true when the project was left
  } ways[] = {
      {"close", [](MainWindow& f) { return f.close(); }},
      {"New",
       [](MainWindow& f) {
         MainWindowControls(f).new_action->trigger();
         return f.project().Appname == "newfile";
       }},
      {"Open",
       [&](MainWindow& f) {
         // Added at the back of the queue, so that when the question is answered with Save the
         // save dialog takes its own path first and the open dialog gets this one.
         files_.queue.push_back(other);
         MainWindowControls(f).open_action->trigger();
         return f.project().Appname == "other";
       }},
  };
  const std::string saved = dir_ / "saved.qln";
  for (const auto& way : ways) {
    for (const SaveChangesAnswer answer :
         {SaveChangesAnswer::kCancel, SaveChangesAnswer::kDiscard, SaveChangesAnswer::kSave}) {
      const std::string what = std::string(way.how) + " answered " + std::to_string(static_cast<int>(answer));
      // Removed so that the check of the saved text can't pass on a file written by an earlier
      // round.
      std::remove(saved.c_str());
      files_.queue.clear();
      files_.saved.clear();
      questions_.asked.clear();
      MainWindow& f = Show();
      SelectSource({"a.txt"});
      Classify();
      questions_.answer = answer;
      // Goes in before the project is left. For Open the queue then reads saved.qln, other.qln, in
      // the order the two dialogs appear.
      if (answer == SaveChangesAnswer::kSave) files_.queue.push_front(saved);

      EXPECT_EQ(way.leave(f), answer != SaveChangesAnswer::kCancel) << what;
      // Exactly one question, which names the project about to be left, not the one about to be
      // opened.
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
  // A directory stands where the file should go, so the write must fail after the user has chosen
  // Save. Closing anyway would lose the changes.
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
  const MainWindowControls ctl(f);
  const std::string folder = dir_.Mkdir("dropped");
  dir_.Write("dropped/x.dat");
  // Anywhere on the window, also over a list that takes the window's own drags.
  EXPECT_TRUE(DropUrls(ctl.help_list, {QUrl::fromLocalFile(QString::fromStdString(folder))}));
  EXPECT_EQ(f.project().SourcePath, folder);
  EXPECT_EQ(ctl.status_bar->currentMessage().toStdString(), "Source dir - " + folder);
  // The dropped folder was read as the new source directory, and its one file is waiting to be
  // classified.
  EXPECT_EQ(f.project().Unused.Items(), std::vector<std::string>{"x.dat"});

  // A folder whose name is not UTF-8 arrives byte for byte.
  const std::string raw = dir_.Mkdir("caf\xe9");
  // The byte E9 alone is not valid UTF-8, so going through QString would change the name.
  // Percent-encoding the raw bytes turns it into "%E9" and leaves the slashes as they are.
  const QUrl raw_url = QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(raw).toPercentEncoding("/"));
  EXPECT_TRUE(DropUrls(ctl.name_box, {raw_url}));
  EXPECT_EQ(f.project().SourcePath, raw);

  // Refused without a word: not a local file, a file of another kind, two at once.
  const std::string project = dir_.Write("proj.qln", "[MainForm]\r\nAppname=dropped\r\nSourcePath=" + folder + "\r\n");
  const QUrl project_url = QUrl::fromLocalFile(QString::fromStdString(project));
  // The second address has the file scheme but names another host, so the scheme alone doesn't
  // make it local. In the last pair just one address is local, yet the drop still counts as two
  // and is refused.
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
  // The drop itself is taken, since the question comes later, when DropUrls() lets the waiting
  // work run. Cancel then leaves the project unopened.
  EXPECT_TRUE(DropUrls(ctl.client, {project_url}));
  EXPECT_EQ(questions_.asked, std::vector<std::string>{"newfile"});
  EXPECT_EQ(f.project().ProjectFile, "");
  questions_.answer = SaveChangesAnswer::kDiscard;
  EXPECT_TRUE(DropUrls(ctl.client, {project_url}));
  EXPECT_EQ(f.project().ProjectFile, project);
  EXPECT_EQ(Caption(f), QString(" Quillon - dropped"));
  EXPECT_TRUE(errors_.shown.empty());
  EXPECT_TRUE(boxes_.shown.empty());
}

// ---------------------------------------------------------------- where the dialogs open


TEST_F(FileMenuTest, SetupTheReportTheTrashAndHelpOpenOverTheWindowAndOnTheScreen) {
  // Opens four windows with the main window in three places and checks that they stay on the
  // screen, and centred on the main window when it fits there itself.
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const QRect area = f.screen()->availableGeometry();
  // The second place leaves just the top left corner of the window on the screen, the third puts
  // its left edge 500 pixels off to the left. Centring alone could push a dialog out of sight in
  // both.
  for (const QPoint corner : {f.pos(), QPoint(area.right() - 60, area.bottom() - 40), QPoint(area.left() - 500, area.top())}) {
    f.move(corner);
    const std::string where = std::to_string(corner.x()) + "," + std::to_string(corner.y());
    std::vector<QRect> opened;
    // The handler notes the frame, borders included, while the dialog is open, then closes it so
    // that trigger() can return.
    OnModal<SetupWindow>([&](SetupWindow& setup) {
      opened.push_back(setup.frameGeometry());
      setup.reject();
    });
    ctl.setup_action->trigger();
    // The report window is given this directory, so the report has to be there before it opens.
    dir_.Write("qlnupdate.txt", "report\r\n");
    OnModal<UpdateReportWindow>([&](UpdateReportWindow& report) {
      opened.push_back(report.frameGeometry());
      report.reject();
    });
    ShowUpdateReportWindow(dir_.path());
    OnModal<TrashViewWindow>([&](TrashViewWindow& trash) {
      opened.push_back(trash.frameGeometry());
      trash.reject();
    });
    ctl.view_action->trigger();
    HelpViewer viewer;
    viewer.resize(4000, 3000);  // larger than any screen: made to fit
    // The help file does not exist, yet the viewer still has to open in a proper place. It isn't
    // modal, so its frame can be read straight after the request.
    viewer.Request(&f, dir_ / "missing.HLP", HELP_CONTEXT, "100");
    opened.push_back(viewer.frameGeometry());

    // A dialog that did not open would have added nothing, and the checks below would skip it
    // silently.
    ASSERT_EQ(opened.size(), 4u) << where;
    for (const QRect& r : opened) {
      EXPECT_TRUE(area.contains(r)) << where << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
      // Over the window where the screen lets it be.
      if (area.contains(f.frameGeometry())) {
        // Allows one pixel of rounding in each direction. A 100 wide dialog centred on a 201 wide
        // window at 0 covers 50 to 149, so its centre is 99 against 100; the same in height makes
        // 2.
        EXPECT_LE((r.center() - f.frameGeometry().center()).manhattanLength(), 2)
            << where << ": " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
      }
    }
  }
}

}  // namespace
}  // namespace zq::ui
