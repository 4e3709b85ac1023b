// The update report window: its window, the load on first activation, Save
// with its caption, focus and byte-exact copy, Esc and Close.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <deque>
#include <functional>
#include <optional>

#include "test_support.h"
#include "ui/update_report_window.h"
#include "mock/ui_services.h"
#include "modal.h"
#include "ui/services.h"

namespace zq::ui {
namespace {

using namespace std::string_literals;

// Each test runs the real report window against a scratch directory, with fake dialogs and a fake
// error box in the shared services. Show opens the window and hands it to the test's lambda.
// Results that outlive the window, such as saved files and shown errors, are checked after Show
// returns.
class UpdateReportWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // services() keeps the addresses of the fixture's own members, so they must be set before a
    // window opens and are good only while the fixture lives.
    services().file_dialogs = &files_;
    services().error_box = &errors_;
    // A fatal failure here makes gtest skip the test body, so no test runs in the wrong directory.
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);  // TempDir puts the old one back
  }

  // Opens the report window; `act` runs once the report is loaded and closes it.
  void Show(const std::function<void(UpdateReportWindow&)>& act) {
    RunModal<UpdateReportWindow>([this] { ShowUpdateReportWindow(dir_.path()); },
                                 [&](UpdateReportWindow& f) {
                                   // The report loads on activation, so `act` must wait or it
                                   // would see the design text. EXPECT rather than ASSERT lets
                                   // `act` run after a timeout and still close the window.
                                   EXPECT_TRUE(QTest::qWaitFor([&] { return f.Activated(); }));
                                   // QApplication::focusWidget() answers only for an active
                                   // window, and the focus checks rely on it.
                                   EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
                                   act(f);
                                 });
  }

  // Declared first and so destroyed last, after the fakes that services() points to.
  mock::KeptServices kept_;
  test::TempDir dir_;
  mock::FileDialogs files_;
  mock::ErrorBox errors_;
};

// Every line ends in CRLF, so a save that wrote the editor's bare LF would differ from it.
const char kReport[] =
    "ZIP Quillon update report\r\n"
    "Project: /home/me/demo.qln\r\n"
    "\r\n"
    "Removed:\r\n"
    "  gone.txt\r\n";

TEST_F(UpdateReportWindowTest, WindowLayoutAndLoadedReport) {
  dir_.Write("qlnupdate.txt", kReport);
  Show([](UpdateReportWindow& f) {
    EXPECT_EQ(f.windowTitle(), QString(" Update Report"));
    EXPECT_EQ(f.size(), QSize(238, 348));
    // A window of fixed size would have equal minimum and maximum sizes.
    EXPECT_NE(f.minimumSize(), f.maximumSize());  // sizeable
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    // With no window to open over: centred on the screen's available area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // For an area of 1920 by 1040 at (0, 0), this gives left (1920 - 238) / 2 = 841 and top (1040
    // - 348) / 2 = 346.
    EXPECT_EQ(f.pos(), QPoint(area.left() + (area.width() - 238) / 2, area.top() + (area.height() - 348) / 2));

    // The panel takes the bottom 31 pixels, from y = 317, and the text fills the 317 rows above
    // it.
    EXPECT_EQ(f.button_panel->geometry(), QRect(0, 348 - 31, 238, 31));
    EXPECT_EQ(f.report_text->geometry(), QRect(0, 0, 238, 348 - 31));
    EXPECT_EQ(f.save_button->text(), QString("&Save"));
    EXPECT_EQ(f.save_button->geometry(), QRect(14, 5, 62, 21));
    EXPECT_EQ(f.close_button->text(), QString("&Close"));
    EXPECT_EQ(f.close_button->geometry(), QRect(156, 7, 62, 20));
    EXPECT_FALSE(f.report_text->isReadOnly());
    EXPECT_EQ(f.report_text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(QApplication::focusWidget(), f.report_text);

    // Each CRLF is one LF in the editor, and the final line end is kept.
    EXPECT_EQ(f.report_text->toPlainText(),
              QString("ZIP Quillon update report\nProject: /home/me/demo.qln\n\nRemoved:\n  gone.txt\n"));
    f.close_button->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
  });
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(UpdateReportWindowTest, LaterActivationsKeepTheEdits) {
  dir_.Write("qlnupdate.txt", kReport);
  Show([&](UpdateReportWindow& f) {
    f.report_text->setPlainText("edited");
    // The file now differs from both the loaded text and the edit, so a second load would show.
    dir_.Write("qlnupdate.txt", "rewritten\r\n");
    QWidget other;
    other.show();
    other.activateWindow();
    // The other window must really become active first, or activating `f` again would change
    // nothing and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.report_text->toPlainText(), QString("edited"));
    f.close_button->click();
  });
}

// No report is written here, so the load fails: one error is shown, the window still opens, and
// the editor keeps the text it was built with.
TEST_F(UpdateReportWindowTest, MissingReportShowsTheErrorAndTheDesignText) {
  Show([](UpdateReportWindow& f) {
    EXPECT_EQ(f.report_text->toPlainText(), QString("UpdateReport"));
    f.close_button->click();
  });
  EXPECT_EQ(errors_.shown, (std::vector<std::string>{"Cannot open file qlnupdate.txt."}));
}

TEST_F(UpdateReportWindowTest, SavingAnUneditedReportCopiesItByteForByte) {
  // These are bytes a trip through the editor's text could lose: mixed line ends, invalid UTF-8, a
  // nbsp that toPlainText() turns into a space. The `s` suffix keeps what follows the NUL.
  const std::string reports[] = {
      kReport,
      "LF only\nsecond\n",
      "mixed\r\nends\nhere\r\n",
      "no final line end\r\nlast",
      "raw \xe9\xff bytes, a nbsp \xc2\xa0, a tab\t and a NUL \0 end\r\n"s,
      "",
  };
  int n = 0;
  for (const std::string& report : reports) {
    SCOPED_TRACE(n);
    dir_.Write("qlnupdate.txt", report);
    // A new name per round, so a copy left by an earlier round cannot satisfy the check.
    const std::string copy = dir_ / ("copy" + std::to_string(n++) + ".txt");
    files_.queue = {copy};
    Show([](UpdateReportWindow& f) {
      f.save_button->click();
      f.close_button->click();
    });
    EXPECT_EQ(test::ReadFile(copy), report);
  }
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(UpdateReportWindowTest, EditedTextIsSavedWithTheReportsLineEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\r\nb\r\n", "a\r\nb\r\nc\r\nd"},
      {"a\nb\n", "a\nb\nc\nd"},
  };
  for (const auto& [report, saved] : cases) {
    dir_.Write("qlnupdate.txt", report);
    const std::string copy = dir_ / "edited.txt";
    files_.queue = {copy};
    Show([](UpdateReportWindow& f) {
      f.report_text->moveCursor(QTextCursor::End);
      // Typed after the report's last line end. The LF inside "c\nd" becomes CRLF in the first
      // case and stays LF in the second, and no line end is added after "d".
      f.report_text->insertPlainText("c\nd");
      f.save_button->click();
      f.close_button->click();
    });
    EXPECT_EQ(test::ReadFile(copy), saved);
  }
  // The report file itself is left alone.
  EXPECT_EQ(test::ReadFile(dir_ / "qlnupdate.txt"), "a\nb\n");
}

TEST_F(UpdateReportWindowTest, CaptionAfterTwoSavesNamesTheSecond) {
  dir_.Write("qlnupdate.txt", kReport);
  const std::string first = dir_ / "first.txt";
  const std::string second = dir_.Write("sub/second.txt", "old contents");  // replaced without a question
  // The fake dialog hands these out in order, one per save.
  files_.queue = {first, second};
  Show([](UpdateReportWindow& f) {
    f.save_button->click();
    EXPECT_EQ(f.windowTitle(), QString(" Update Report-first.txt"));
    f.save_button->click();
    EXPECT_EQ(f.windowTitle(), QString(" Update Report-second.txt"));
    f.close_button->click();
  });
  EXPECT_EQ(test::ReadFile(first), kReport);
  EXPECT_EQ(test::ReadFile(second), kReport);
  ASSERT_EQ(files_.saved.size(), 2u);
  for (const FileDialogRequest& r : files_.saved) {
    EXPECT_EQ(r.initial_dir, dir_.path());
    EXPECT_EQ(r.default_ext, "txt");
    EXPECT_EQ(mock::FilterText(r), "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(r.filter_index, 1);
  }
  EXPECT_EQ(files_.saved[0].file_name, "");
  EXPECT_EQ(files_.saved[1].file_name, first);  // the dialog offers the last choice
}

TEST_F(UpdateReportWindowTest, CancelledSaveKeepsCaptionAndTextAndGivesTheFocusBack) {
  dir_.Write("qlnupdate.txt", kReport);
  // An empty optional stands for a cancelled dialog.
  files_.queue = {std::nullopt};
  Show([](UpdateReportWindow& f) {
    f.report_text->setPlainText("my edit");
    // click() does not move the focus, and the text has it after loading. Without this line the
    // focus check below would pass whatever Save did.
    f.save_button->setFocus();
    f.save_button->click();
    EXPECT_EQ(f.windowTitle(), QString(" Update Report"));
    EXPECT_EQ(f.report_text->toPlainText(), QString("my edit"));
    EXPECT_EQ(QApplication::focusWidget(), f.report_text);
    f.close_button->click();
  });
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(UpdateReportWindowTest, SaveThatCannotCreateTheFileReportsItAndLeavesTheFocus) {
  dir_.Write("qlnupdate.txt", kReport);
  const std::string blocked = dir_.Mkdir("blocked.txt");  // a directory: stops root too
  files_.queue = {blocked};
  Show([](UpdateReportWindow& f) {
    f.save_button->setFocus();
    f.save_button->click();
    // The caption takes the chosen name even when the file cannot be created; only the focus stays
    // where it was.
    EXPECT_EQ(f.windowTitle(), QString(" Update Report-blocked.txt"));
    EXPECT_EQ(QApplication::focusWidget(), f.save_button);
    EXPECT_TRUE(f.isVisible());
    f.close_button->click();
  });
  EXPECT_EQ(errors_.shown, (std::vector<std::string>{"Cannot create file " + blocked + "."}));
}

TEST_F(UpdateReportWindowTest, EscClosesWhateverShiftKeysAreHeld) {
  dir_.Write("qlnupdate.txt", kReport);
  for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::ControlModifier | Qt::AltModifier}) {
    SCOPED_TRACE(mods);
    for (bool on_button : {false, true}) {
      Show([&](UpdateReportWindow& f) {
        // The two pointer types have no common type for ?:, so one is cast to QWidget* and the
        // other converts.
        QWidget* target = on_button ? static_cast<QWidget*>(f.save_button) : f.report_text;
        target->setFocus();
        // Nothing clicks Close here: Esc alone has to end the dialog, from the text and from the
        // button.
        QTest::keyClick(target, Qt::Key_Escape, mods);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Rejected);
      });
    }
  }
}

TEST_F(UpdateReportWindowTest, EnterInTheTextStartsANewLine) {
  dir_.Write("qlnupdate.txt", "x");
  Show([](UpdateReportWindow& f) {
    f.report_text->moveCursor(QTextCursor::End);
    // Return must go to the text and not to a button of the dialog, which could close the window.
    QTest::keyClick(f.report_text, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.report_text->toPlainText(), QString("x\n"));
    f.close_button->click();
  });
}

}  // namespace
}  // namespace zq::ui
