// The Setup dialog: layout and texts, OK and Cancel, the browse buttons, keys.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>

#include "commands/setup.h"
#include "core/project.h"
#include "core/sections.h"
#include "platform/error.h"
#include "test_support.h"
#include "ui/help_contexts.h"
#include "ui/setup_dialog.h"
#include "mock/ui_services.h"
#include "modal.h"
#include "ui/services.h"

namespace zq::ui {
namespace {

// Opens the Setup dialog through the Setup command and checks what it shows, how it reacts to
// clicks and keys, and what ends up in the project afterwards. Each test fills project_, calls
// Setup with a function that works on the open window and closes it, then reads project_ and the
// mocks once the command has returned. File and directory dialogs, error box and help are mocks,
// so a test queues their answers beforehand and reads what they recorded. Tests that run Setup
// more than once rely on project_ and the mocks carrying over from one run to the next.
class SetupDialogTest : public ::testing::Test {
 protected:
  // The mocks have to be in place before Setup is called, because the browse buttons, the error
  // box and F1 reach them through services().
  void SetUp() override {
    services().file_dialogs = &files_;
    services().directory_dialog = &dirs_;
    services().error_box = &errors_;
    services().help = &help_;
    // Include subdirectories lists the source directory: a small one of its own.
    project_.SourcePath = src_.path();
  }

  // Runs the Setup command as the menu does; `act` works on the open dialog and closes it.
  void Setup(const std::function<void(SetupWindow&)>& act) {
    // The first function runs the command, the second gets the window while it is open. Setup
    // returns only after act has closed the dialog, so the checks on project_ that follow it see
    // the final values.
    RunModal<SetupWindow>(
        [this] {
          // A new dialog object for each run: what one Setup leaves for the next is in project_,
          // not in the dialog.
          QtSetupDialog dialog;
          SetupCommand(project_, dialog);
        },
        act);
  }

  // Declared first, so it is built before SetUp replaces the service pointers and destroyed after
  // the mocks those pointers refer to.
  mock::KeptServices kept_;
  test::TempDir src_;
  Project project_;
  mock::FileDialogs files_;
  mock::DirectoryDialog dirs_;
  mock::ErrorBox errors_;
  mock::HelpSystem help_;
};

// The ZIP path "ERROR" is shown like other text, and the destination is shown without the
// separator that OK adds.
TEST_F(SetupDialogTest, LayoutTextsAndFilledBoxes) {
  project_.Appname = "demo";
  project_.ZIPPath = "ERROR";
  project_.DestPath = "/dist";
  Setup([](SetupWindow& f) {
    EXPECT_EQ(f.windowTitle(), QString(" Quillon- Setup"));
    // The design's 316 x 250, and the release settings' group right of it.
    EXPECT_EQ(f.size(), QSize(572, 268));
    // Equal minimum and maximum sizes keep the user from resizing the window, so the fixed
    // positions below hold for as long as it is open.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.release_group->geometry(), QRect(316, 4, 250, 256));
    // With no window to open over: centred on the screen's available area.
    const QRect area = f.screen()->availableGeometry();
    // Integer division, as the dialog must do it too: an available area of 1920 x 1040 at 0,0
    // gives (1920 - 572) / 2 = 674 and (1040 - 268) / 2 = 386.
    EXPECT_EQ(f.pos(), QPoint(area.x() + (area.width() - 572) / 2, area.y() + (area.height() - 268) / 2));
    EXPECT_FALSE(f.windowIcon().isNull());
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);

    struct Item {
      const char* name;
      const char* text;
      QRect geometry;  // an empty size: a label, placed only
    };
    // The widgets are looked up by object name, so renaming one in the dialog breaks this table.
    // Each browse button starts at 277 while its box ends at 8 + 270 = 278, so the two share one
    // pixel column.
    const Item items[] = {
        {"Label1", "Batch &Filename", {11, 11, 0, 0}},
        {"Edit1", "demo", {8, 30, 270, 21}},
        {"SpeedButton1", "...", {277, 30, 23, 22}},
        {"Label2", "&ZIP Program and Path", {11, 64, 0, 0}},
        {"Edit2", "ERROR", {8, 85, 270, 21}},
        {"SpeedButton2", "...", {277, 85, 23, 22}},
        {"Label3", "&Destination Dir.", {11, 117, 0, 0}},
        {"Edit3", "/dist", {8, 135, 270, 21}},
        {"SpeedButton3", "...", {277, 135, 23, 22}},
        {"Button1", "OK", {8, 170, 75, 25}},
        {"Button2", "Cancel", {226, 170, 75, 25}},
    };
    for (const Item& item : items) {
      SCOPED_TRACE(item.name);
      auto* w = f.findChild<QWidget*>(QString::fromLatin1(item.name));
      ASSERT_NE(w, nullptr);
      // The three casts exclude one another, since a widget is a label, a line edit or a button.
      // If none fits, the text stays empty and the comparison fails, as no row expects an empty
      // text.
      QString text;
      if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
      if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
      if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
      EXPECT_EQ(text, QString::fromLatin1(item.text));
      // A label's size depends on the font, so only its corner is fixed and its width has to be at
      // least what the caption needs.
      if (item.geometry.width() == 0) {
        EXPECT_EQ(w->pos(), item.geometry.topLeft());
        EXPECT_GE(w->width(), w->sizeHint().width());  // the whole caption fits
      } else {
        EXPECT_EQ(w->geometry(), item.geometry);
      }
    }
    // Reached by Tab, never by a click: a click leaves the focus in the box.
    for (QToolButton* b : {f.appname_browse, f.zip_program_browse, f.dest_dir_browse}) {
      EXPECT_EQ(b->toolTip(), QString("Browse"));
      EXPECT_EQ(b->focusPolicy(), Qt::TabFocus);
    }
    EXPECT_TRUE(f.ok_button->isDefault());
    EXPECT_FALSE(f.cancel_button->isDefault());
    // An auto-default button would become the default while it has the focus. With that off, OK
    // stays the default button wherever the focus goes.
    for (QPushButton* b : {f.ok_button, f.cancel_button}) EXPECT_FALSE(b->autoDefault());
    EXPECT_FALSE(f.save_defaults_box->isChecked());
    // The check box is as designed, widened only so far as its caption needs.
    EXPECT_EQ(f.save_defaults_box->text(), QString("&Save as Defaults"));
    EXPECT_EQ(f.save_defaults_box->pos(), QPoint(102, 174));
    EXPECT_EQ(f.save_defaults_box->height(), 17);
    // With a narrow font the width stays 106, and the right edge is 102 + 106 - 1 = 207. The next
    // check allows growth up to a width of 124, where the edge is 225, just left of Cancel at 226.
    EXPECT_EQ(f.save_defaults_box->width(), std::max(106, f.save_defaults_box->sizeHint().width()));
    EXPECT_LT(f.save_defaults_box->geometry().right(), f.cancel_button->x());
    // Leaves 8 pixels for the button's frame: in a 75 pixel button the caption may take up to 67.
    for (QPushButton* b : {f.ok_button, f.cancel_button})
      EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 8);

    // The project's option sits below "Save as Defaults", unticked for this project.
    EXPECT_EQ(f.subdirectories_box->text(), QString("Include su&bdirectories"));
    EXPECT_EQ(f.subdirectories_box->pos(), QPoint(102, 197));
    EXPECT_FALSE(f.subdirectories_box->isChecked());
    EXPECT_GE(f.subdirectories_box->width(), f.subdirectories_box->sizeHint().width());
    EXPECT_LE(f.subdirectories_box->geometry().bottom(), f.height());

    // The machine's packing threads at the bottom, clear of the rest, their caption whole.
    EXPECT_EQ(f.threads_label->text(), QString("Packing &threads"));
    EXPECT_EQ(f.threads_label->pos(), QPoint(11, 223));
    // The buddy makes the label's accelerator work: Alt+T moves the focus to the threads box.
    EXPECT_EQ(f.threads_label->buddy(), f.threads_box);
    EXPECT_GT(f.threads_box->x(), f.threads_label->geometry().right());
    EXPECT_GT(f.threads_box->y(), f.subdirectories_box->geometry().bottom());
    EXPECT_LE(f.threads_box->geometry().bottom(), f.height());
    // A project whose thread count was not set shows words here instead of a number.
    EXPECT_EQ(f.threads_box->text(), QString("every core"));

    // The formats in a row at the group's foot, each caption whole, ZIP
    // alone ticked for a project without them.
    for (size_t i = 0; i < f.format_boxes.size(); ++i) {
      QCheckBox* box = f.format_boxes[i];
      EXPECT_EQ(box->isChecked(), i == 0);
      EXPECT_GE(box->width(), box->sizeHint().width());
      EXPECT_GT(box->y(), f.keep_links_box->geometry().bottom());
      EXPECT_LE(box->geometry().bottom(), f.release_group->height());
      EXPECT_LE(box->geometry().right(), f.release_group->width());
      // Each box is compared with the one before it, so the row must run left to right in index
      // order without overlapping.
      if (i > 0) {
        EXPECT_GT(box->x(), f.format_boxes[i - 1]->geometry().right());
      }
    }

    // Tab order: each box and its browse button, OK, Cancel, the check boxes,
    // the threads, then the release settings top to bottom.
    QWidget* expected[] = {f.appname_edit,      f.appname_browse,     f.zip_program_edit, f.zip_program_browse,
                           f.dest_dir_edit,     f.dest_dir_browse,    f.ok_button,        f.cancel_button,
                           f.save_defaults_box, f.subdirectories_box, f.threads_box,      f.version_edit,
                           f.archive_name_edit, f.root_folder_edit,   f.checksums_edit,   f.keep_links_box,
                           f.format_boxes[0],   f.format_boxes[1],    f.format_boxes[2],  f.format_boxes[3],
                           f.appname_edit};
    // The walk carries on from wherever w stands, so one widget out of place also fails the
    // entries after it. The list ends with the first box again, which checks that the chain closes
    // into a ring.
    QWidget* w = f.appname_edit;
    for (size_t i = 1; i < std::size(expected); ++i) {
      // The focus chain also holds widgets that Tab skips, such as labels and the group box, so
      // the loop steps on until it meets one that accepts Tab. The line edit inside the spin box
      // accepts it too but is part of the box, so it is passed over by its parent's type.
      do w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()));  // a spin box's own line
      EXPECT_EQ(w, expected[i]) << i;
    }
    // QApplication::focusWidget() is null while no window of the program is active, so the check
    // has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(QApplication::focusWidget(), f.appname_edit);
    f.cancel_button->click();
  });
}

TEST_F(SetupDialogTest, OkTakesTheValuesAndEndsTheDestinationWithASeparator) {
  // Typed text and stored text. A slash is added unless the text already ends in a separator, and
  // a backslash counts as one: "D:\Dist\" stays as it is while "D:\Dist" gets "/". An empty box
  // becomes "/", and a trailing space is kept in front of the slash.
  const std::pair<const char*, const char*> cases[] = {
      {"", "/"},
      {"/dist", "/dist/"},
      {"/dist/", "/dist/"},
      {"D:\\Dist\\", "D:\\Dist\\"},
      {"D:\\Dist", "D:\\Dist/"},
      {" rel dir ", " rel dir /"},
  };
  for (const auto& c : cases) {
    // Named copies: clang 14 lets no lambda capture a structured binding.
    const char* typed = c.first;
    const char* stored = c.second;
    SCOPED_TRACE(typed);
    Setup([&](SetupWindow& f) {
      f.appname_edit->setText("  my app ");
      f.zip_program_edit->setText("/no/such/zip.exe");
      f.dest_dir_edit->setText(QString::fromLatin1(typed));
      f.ok_button->click();
    });
    EXPECT_EQ(project_.Appname, "  my app ");  // nothing trimmed or checked
    EXPECT_EQ(project_.ZIPPath, "/no/such/zip.exe");
    EXPECT_EQ(project_.DestPath, stored);
  }
}

// The boxes hold QString, and decoding the byte 0xE9 as UTF-8 and encoding it again would give a
// replacement character. A box left untouched therefore has to give back the bytes it was filled
// from.
TEST_F(SetupDialogTest, OkWithoutChangesKeepsTheBytesItWasGiven) {
  project_.Appname = "caf\xe9";  // not UTF-8
  project_.ZIPPath = "ERROR";
  project_.DestPath = "/d\xff\xfe";
  Setup([](SetupWindow& f) { f.ok_button->click(); });
  EXPECT_EQ(project_.Appname, "caf\xe9");
  EXPECT_EQ(project_.ZIPPath, "ERROR");
  // The separator is added to the kept bytes, not to the text shown in the box.
  EXPECT_EQ(project_.DestPath, "/d\xff\xfe/");
}

TEST_F(SetupDialogTest, CancelAndTheCloseBoxChangeNothing) {
  project_.Appname = "app";
  project_.ZIPPath = "/bin/zip";
  project_.DestPath = "/dist";
  // The check box opens unticked although this flag is set, so finding it still true afterwards
  // shows that opening and leaving the dialog does not reset it.
  project_.SaveDefaults = true;
  for (bool close_box : {false, true}) {
    SCOPED_TRACE(close_box);
    Setup([&](SetupWindow& f) {
      f.appname_edit->setText("other");
      f.zip_program_edit->setText("other");
      f.dest_dir_edit->setText("");
      f.save_defaults_box->setChecked(!f.save_defaults_box->isChecked());
      if (close_box)
        f.close();
      else
        f.cancel_button->click();
    });
    EXPECT_EQ(project_.Appname, "app");
    EXPECT_EQ(project_.ZIPPath, "/bin/zip");
    EXPECT_EQ(project_.DestPath, "/dist");
    EXPECT_TRUE(project_.SaveDefaults);
  }
}

// The tick counts for one OK only. The second run opens with the project's flag true but the box
// unticked, and OK stores the unticked state.
TEST_F(SetupDialogTest, SaveAsDefaultsStartsUncheckedAndALaterOkTurnsItOff) {
  Setup([](SetupWindow& f) {
    EXPECT_FALSE(f.save_defaults_box->isChecked());
    f.save_defaults_box->setChecked(true);
    f.ok_button->click();
  });
  EXPECT_TRUE(project_.SaveDefaults);
  Setup([](SetupWindow& f) {
    EXPECT_FALSE(f.save_defaults_box->isChecked());
    f.ok_button->click();
  });
  EXPECT_FALSE(project_.SaveDefaults);
}

TEST_F(SetupDialogTest, BatchBrowsePutsTheNameWithoutDirectoryAndExtension) {
  // One answer for each click, in order; std::nullopt stands for a cancelled dialog. Only the last
  // extension goes, so "make.all.bat" gives "make.all", and "makefile" has none to lose. The
  // cancelled fourth click leaves "makefile" in the box.
  files_.queue = {"/work/out/demoZIP.bat", "/work/out/make.all.bat", "/work/out/makefile", std::nullopt};
  std::vector<QString> seen;
  Setup([&](SetupWindow& f) {
    for (int i = 0; i < 4; ++i) {
      f.appname_browse->click();
      seen.push_back(f.appname_edit->text());
    }
    f.ok_button->click();
  });
  EXPECT_EQ(seen, (std::vector<QString>{"demoZIP", "make.all", "makefile", "makefile"}));
  EXPECT_EQ(project_.Appname, "makefile");
  ASSERT_EQ(files_.opened.size(), 4u);
  EXPECT_EQ(files_.opened[0].file_name, "");  // a fresh dialog each Setup
  EXPECT_EQ(files_.opened[0].default_ext, "bat");
  EXPECT_EQ(mock::FilterText(files_.opened[0]), "Batch Files (*.bat)|*.bat");
  // The file last chosen comes back; a cancel does not change it.
  EXPECT_EQ(files_.opened[1].file_name, "/work/out/demoZIP.bat");
  EXPECT_EQ(files_.opened[3].file_name, "/work/out/makefile");

  // The next Setup starts with an empty dialog again.
  files_.queue = {std::nullopt};
  Setup([](SetupWindow& f) {
    f.appname_browse->click();
    f.cancel_button->click();
  });
  // The mock's record spans both Setup runs, so the newest entry is the one that belongs to this
  // click.
  EXPECT_EQ(files_.opened.back().file_name, "");
  EXPECT_EQ(files_.opened.back().default_ext, "bat");
}

// Both browse buttons work on one file name. The ZIP browse first sets it from its own box, while
// the batch browse opens with whatever was left there. The four openings therefore get
// "/usr/bin/zip", then the chosen "/opt/tools/zip.exe", then "typed zip" twice, since a cancel
// leaves the name alone.
TEST_F(SetupDialogTest, ZipBrowseSharesItsFileNameWithTheBatchBrowse) {
  project_.ZIPPath = "/usr/bin/zip";
  files_.queue = {"/opt/tools/zip.exe", std::nullopt, std::nullopt, std::nullopt};
  Setup([&](SetupWindow& f) {
    f.zip_program_browse->click();
    EXPECT_EQ(f.zip_program_edit->text(), QString("/opt/tools/zip.exe"));
    f.appname_browse->click();  // opens with the ZIP program's path; cancelled
    EXPECT_EQ(f.appname_edit->text(), QString(""));
    f.zip_program_edit->setText("typed zip");
    f.zip_program_browse->click();  // cancelled: zip_program_edit keeps its text ...
    EXPECT_EQ(f.zip_program_edit->text(), QString("typed zip"));
    f.appname_browse->click();  // ... and the batch browse opens with it
    f.ok_button->click();
  });
  ASSERT_EQ(files_.opened.size(), 4u);
  // Every file the user may run, whatever its name; no extension added.
  EXPECT_EQ(files_.opened[0].file_name, "/usr/bin/zip");
  // Extension and filter are shared like the file name, so each button has to set them anew on its
  // click. The batch entries below would otherwise show the ZIP browse's values.
  EXPECT_EQ(files_.opened[0].default_ext, "");
  EXPECT_EQ(mock::FilterText(files_.opened[0]), "Executable Files|*|All Files (*.*)|*.*");
  EXPECT_EQ(files_.opened[0].executable_filter, 1);
  EXPECT_EQ(files_.opened[1].file_name, "/opt/tools/zip.exe");
  EXPECT_EQ(files_.opened[1].default_ext, "bat");
  EXPECT_EQ(mock::FilterText(files_.opened[1]), "Batch Files (*.bat)|*.bat");
  EXPECT_EQ(files_.opened[1].executable_filter, 0);
  EXPECT_EQ(files_.opened[2].file_name, "typed zip");
  EXPECT_EQ(files_.opened[3].file_name, "typed zip");
  EXPECT_EQ(files_.opened[3].default_ext, "bat");
  EXPECT_EQ(project_.ZIPPath, "typed zip");
  EXPECT_EQ(project_.Appname, "");
}

// As with OK, an unedited box must pass on the project's bytes, here to the file dialog; a path
// re-encoded from the shown text would name another file.
TEST_F(SetupDialogTest, ZipBrowseHandsTheOriginalBytesToTheDialog) {
  project_.ZIPPath = "/opt/z\xe9p";
  files_.queue = {std::nullopt};
  Setup([](SetupWindow& f) {
    f.zip_program_browse->click();
    f.cancel_button->click();
  });
  ASSERT_EQ(files_.opened.size(), 1u);
  EXPECT_EQ(files_.opened[0].file_name, "/opt/z\xe9p");
}

TEST_F(SetupDialogTest, DestinationBrowse) {
  project_.DestPath = "/start";
  Setup([&](SetupWindow& f) {
    dirs_.answer = std::nullopt;
    f.dest_dir_browse->click();
    EXPECT_EQ(f.dest_dir_edit->text(), QString("/start"));

    // A failing directory dialog must end in the error box, with the text in place and Setup still
    // open.
    dirs_.failure = Message(msg::kFileAccessDenied);
    f.dest_dir_browse->click();
    EXPECT_EQ(f.dest_dir_edit->text(), QString("/start"));
    EXPECT_TRUE(f.isVisible());

    dirs_.failure.reset();
    dirs_.answer = "/chosen/dir";
    f.dest_dir_browse->click();
    EXPECT_EQ(f.dest_dir_edit->text(), QString("/chosen/dir"));
    f.ok_button->click();
  });
  // The third click is offered "/start" as well, because neither the cancel nor the failure
  // changed the box.
  EXPECT_EQ(dirs_.offered, (std::vector<std::string>{"/start", "/start", "/start"}));
  EXPECT_EQ(errors_.shown, (std::vector<std::string>{"File access denied."}));
  // Browsing puts the directory in the box as chosen; the separator comes only with OK.
  EXPECT_EQ(project_.DestPath, "/chosen/dir/");
}

TEST_F(SetupDialogTest, EnterIsOkFromAnyFieldEscCancelsEnterOnAButtonPressesIt) {
  // Enter in each box and on each check box: OK, with what was typed.
  for (int field = 0; field < 6; ++field) {
    SCOPED_TRACE(field);
    // Set back in each round: the OK of the round before stored "typed", and the check after Setup
    // would otherwise pass without this round's key doing its work.
    project_.Appname = "kept";
    Setup([field](SetupWindow& f) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
      QWidget* fields[] = {f.appname_edit, f.zip_program_edit, f.dest_dir_edit, f.save_defaults_box,
                           f.subdirectories_box, f.threads_box};
      f.appname_edit->setText("typed");
      fields[field]->setFocus();
      // Even fields get Return and odd ones the keypad's Enter, which Qt reports as two different
      // keys.
      QTest::keyClick(fields[field], field % 2 ? Qt::Key_Enter : Qt::Key_Return);
      EXPECT_FALSE(f.isVisible());
      EXPECT_EQ(f.result(), QDialog::Accepted);
    });
    EXPECT_EQ(project_.Appname, "typed");
  }

  // Esc, wherever the focus is, and Enter on Cancel: Cancel.
  project_.Appname = "kept";
  // Rounds 0 and 1 press Esc in a text box and on a check box, round 2 presses Return on Cancel.
  // Appname is set once only, as no round may change it.
  for (int where = 0; where < 3; ++where) {
    SCOPED_TRACE(where);
    Setup([where](SetupWindow& f) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
      f.appname_edit->setText("typed");
      QWidget* const focuses[] = {f.appname_edit, f.save_defaults_box, f.cancel_button};
      QWidget* focus = focuses[where];
      focus->setFocus();
      QTest::keyClick(focus, where == 2 ? Qt::Key_Return : Qt::Key_Escape);
      EXPECT_FALSE(f.isVisible());
      EXPECT_EQ(f.result(), QDialog::Rejected);
    });
    EXPECT_EQ(project_.Appname, "kept");
  }

  // Enter on a focused browse button browses, and the dialog stays.
  files_.queue = {"/opt/zip"};
  Setup([](SetupWindow& f) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.zip_program_browse->setFocus();
    QTest::keyClick(f.zip_program_browse, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.zip_program_edit->text(), QString("/opt/zip"));
    // Space on OK ends the dialog, since Enter on the browse button must have left it open.
    QTest::keyClick(f.ok_button, Qt::Key_Space);
  });
  EXPECT_EQ(project_.ZIPPath, "/opt/zip");
}

// The ZIP program is checked as it is typed: a warning beside its caption,
// never a refusal.
TEST_F(SetupDialogTest, WarnsOfAZipProgramThatCannotRunHereAndTakesItAllTheSame) {
  test::TempDir dir;
  const std::string program = dir.Write("bin/myzip", "#!/bin/sh\n");
  ::chmod(program.c_str(), 0755);
  const std::string plain = dir.Write("bin/notes.txt", "x");
  // PATH is cut down to this one directory, so the outcome does not depend on the programs
  // installed on the machine.
  test::ScopedEnv path("PATH", dir / "bin");
  // The rules are the Setup command's (setup_test); here each outcome shows.
  const std::pair<std::string, const char*> cases[] = {
      {program, ""},
      {"notes.txt", "Not found on PATH"},
      {"myzip", ""},
      {dir / "missing/zip", "Not an executable file"},
      {"", ""},
  };

  project_.ZIPPath = plain;
  Setup([&](SetupWindow& f) {
    // Filled: checked at once.
    EXPECT_EQ(f.zip_program_warning->text(), QString("Not an executable file"));
    EXPECT_TRUE(f.zip_program_warning->isVisible());
    // 300 is the right edge of the browse buttons, 277 + 23, so the warning stays within the left
    // column.
    EXPECT_LE(f.zip_program_warning->geometry().right(), 300);
    EXPECT_GT(f.zip_program_warning->x(), f.zip_program_label->geometry().right());
    for (const auto& [typed, warning] : cases) {
      // Typing over the selection replaces the previous case. An empty text sends no keys at all,
      // so Delete has to clear the selection instead.
      f.zip_program_edit->selectAll();
      QTest::keyClicks(f.zip_program_edit, QString::fromStdString(typed));
      if (typed.empty()) QTest::keyClick(f.zip_program_edit, Qt::Key_Delete);
      EXPECT_EQ(f.zip_program_warning->text(), QString(warning)) << typed;
      // The warning is also the box's accessible description, so a screen reader can announce it
      // with the box.
      EXPECT_EQ(f.zip_program_edit->accessibleDescription(), QString(warning)) << typed;
    }
    f.zip_program_edit->setText("notes.txt");
    f.ok_button->click();
  });
  EXPECT_EQ(project_.ZIPPath, "notes.txt");
}

TEST_F(SetupDialogTest, F1AsksForTheDialogsTopicInItsOwnHelpFileOncePerPress) {
  Setup([&](SetupWindow& f) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The last entry is the window itself, for an F1 that no control received.
    QWidget* focused[] = {f.appname_edit, f.dest_dir_edit, f.ok_button, f.save_defaults_box, &f};
    for (QWidget* w : focused) {
      for (auto mods : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        // Cleared before each key so that the count covers one press. A key event that a control
        // ignores passes on to its parents, and must still lead to a single request.
        help_.requests.clear();
        QTest::keyClick(w, Qt::Key_F1, mods);
        ASSERT_EQ(help_.requests.size(), 1u) << w->objectName().toStdString() << " " << mods;
        EXPECT_EQ(help_.requests[0].owner, &f);
        EXPECT_EQ(help_.requests[0].file, "ZIPTARNWEX.HLP");
        EXPECT_EQ(help_.requests[0].command, static_cast<unsigned>(HELP_CONTEXT));
        EXPECT_EQ(help_.requests[0].data, std::to_string(kSetupDialogHelp));
      }
    }
    // "Include subdirectories" has its own topic, and so do the release settings.
    const std::pair<QWidget*, int> own[] = {{f.subdirectories_box, kSubdirectoriesHelp},
                                            {f.version_edit, kReleaseArchivesHelp},
                                            {f.keep_links_box, kReleaseArchivesHelp},
                                            {f.format_boxes[3], kReleaseArchivesHelp}};
    for (const auto& [w, topic] : own) {
      help_.requests.clear();
      QTest::keyClick(w, Qt::Key_F1);
      ASSERT_EQ(help_.requests.size(), 1u);
      EXPECT_EQ(help_.requests[0].file, "ZIPTARNWEX.HLP");
      EXPECT_EQ(help_.requests[0].data, std::to_string(topic));
    }
    help_.requests.clear();
    f.threads_box->setFocus();
    // Sent to the widget that really holds the focus, as a press by the user would be, whether
    // that is the spin box or the line edit inside it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_EQ(help_.requests.size(), 1u);
    EXPECT_EQ(help_.requests[0].data, std::to_string(kPackThreadsHelp));
    EXPECT_TRUE(f.isVisible());
    f.cancel_button->click();
  });
}

TEST_F(SetupDialogTest, PackingThreadsShowTheMachinesSettingAndOkTakesThem) {
  project_.PackThreads = 3;
  Setup([](SetupWindow& f) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.threads_box->value(), 3);
    EXPECT_EQ(f.threads_box->maximum(), kMaxPackThreads);
    f.threads_box->setFocus();
    // Three steps down from 3 end at the bottom of the range, where the box shows its words.
    QTest::keyClick(f.threads_box, Qt::Key_Down);
    QTest::keyClick(f.threads_box, Qt::Key_Down);
    QTest::keyClick(f.threads_box, Qt::Key_Down);
    EXPECT_EQ(f.threads_box->text(), QString("every core"));
    f.cancel_button->click();  // Cancel keeps the setting
  });
  EXPECT_EQ(project_.PackThreads, 3);
  // Opens with 3 again, as Cancel kept it. The typed digits replace the selected text, and click()
  // moves no focus, so OK has to take the number while the box is still being edited.
  Setup([](SetupWindow& f) {
    f.threads_box->selectAll();
    QTest::keyClicks(f.threads_box, "12");
    f.ok_button->click();
  });
  EXPECT_EQ(project_.PackThreads, 12);
}

TEST_F(SetupDialogTest, IncludeSubdirectoriesShowsTheProjectsOptionAndOkTakesIt) {
  Setup([](SetupWindow& f) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_FALSE(f.subdirectories_box->isChecked());
    // A real mouse click at the box's centre, which also shows that no other widget covers it.
    QTest::mouseClick(f.subdirectories_box, Qt::LeftButton);
    EXPECT_TRUE(f.subdirectories_box->isChecked());
    f.cancel_button->click();  // Cancel keeps the project as it was
  });
  EXPECT_FALSE(project_.Subdirectories());
  Setup([](SetupWindow& f) {
    f.subdirectories_box->setChecked(true);
    f.ok_button->click();
  });
  EXPECT_TRUE(project_.Subdirectories());
  // A third run shows that the stored option is read back into the box.
  Setup([](SetupWindow& f) {
    EXPECT_TRUE(f.subdirectories_box->isChecked());
    f.cancel_button->click();
  });
}

// The release settings are shown and taken with the rest; OK with a template
// that makes no names says why, naming the key, and shows its box; nothing
// is taken until they make names.
TEST_F(SetupDialogTest, TheReleaseSettingsAreShownTakenAndRefusedByTheirKeyOnOk) {
  project_.Appname = "app";
  ArchiveSettings settings;
  settings.version = "1.0";
  settings.checksums = "SUMS";
  project_.SetArchives(settings);
  Setup([&](SetupWindow& f) {
    EXPECT_EQ(f.version_edit->text(), QString("1.0"));
    EXPECT_EQ(f.checksums_edit->text(), QString("SUMS"));
    EXPECT_TRUE(f.archive_name_edit->text().isEmpty());
    EXPECT_FALSE(f.keep_links_box->isChecked());
    // Without {letter} in the template both groups get the name "app.zip", so OK refuses it. The
    // template typed later includes the letter, which makes the names differ.
    f.archive_name_edit->setText(QStringLiteral("{app}.zip"));
    f.root_folder_edit->setText(QStringLiteral("{app}-{version}"));
    f.keep_links_box->setChecked(true);
    f.ok_button->click();
    ASSERT_EQ(errors_.shown.size(), 1u);
    EXPECT_EQ(errors_.shown[0],
              "ArchiveName: \"{app}.zip\" makes the same name \"app.zip\" for \"P\" Files and \"H\" Files.");
    EXPECT_TRUE(f.isVisible());
    // Asks the window for its own focus widget, which works whether or not the window is active.
    EXPECT_EQ(f.focusWidget(), f.archive_name_edit);
    f.archive_name_edit->setText(QStringLiteral("{app}-{letter}.zip"));
    f.ok_button->click();
  });
  // Still the one error from the first OK: the second went through without another.
  EXPECT_EQ(errors_.shown.size(), 1u);
  EXPECT_EQ(project_.Archives().archive_name, "{app}-{letter}.zip");
  EXPECT_EQ(project_.Archives().root_folder, "{app}-{version}");
  EXPECT_TRUE(project_.Archives().keep_links);
  EXPECT_EQ(project_.Archives().checksums, "SUMS");
}

// The formats ticked are the project's; the same ones keep the order the
// project gave them, and ZIP alone leaves the key out, as a project without it.
TEST_F(SetupDialogTest, TheFormatsTickedAreTheProjectsAndZipAloneIsNoSetting) {
  using F = ArchiveFormat;
  // Given list, ticks, and what OK stores. Ticking ZIP and tar.zst on an empty list stores them in
  // the boxes' order, but a given list of tar.zst, ZIP keeps its own order when the same two stay
  // ticked. Going down to ZIP alone, or to nothing, stores an empty list. A project that already
  // listed just ZIP keeps that entry, as its set did not change.
  const struct {
    std::vector<F> given;
    std::vector<bool> ticks;  // ZIP, tar.gz, tar.xz, tar.zst
    std::vector<F> taken;
  } cases[] = {
      {{}, {true, false, false, true}, {F::kZip, F::kTarZst}},
      {{F::kTarZst, F::kZip}, {true, false, false, true}, {F::kTarZst, F::kZip}},
      {{F::kTarZst, F::kZip}, {true, false, false, false}, {}},
      {{F::kTarXz}, {false, false, false, false}, {}},
      {{F::kZip}, {true, false, false, false}, {F::kZip}},
      {{}, {false, true, false, false}, {F::kTarGz}},
  };
  for (const auto& c : cases) {
    ArchiveSettings settings;
    settings.formats = c.given;
    project_.SetArchives(settings);
    Setup([&](SetupWindow& f) {
      // Compared with Formats() and not with the given list, because an empty list still shows ZIP
      // as ticked.
      const std::vector<F> shown = settings.Formats();
      for (size_t i = 0; i < f.format_boxes.size(); ++i) {
        EXPECT_EQ(f.format_boxes[i]->isChecked(),
                  std::find(shown.begin(), shown.end(), kArchiveFormats[i]) != shown.end());
        // Each box is set only after its opening state was checked, and box i belongs to
        // kArchiveFormats[i].
        f.format_boxes[i]->setChecked(c.ticks[i]);
      }
      f.ok_button->click();
    });
    EXPECT_EQ(project_.Archives().formats, c.taken) << FormatsValue(c.given);
  }
}

}  // namespace
}  // namespace zq::ui
