// The directory selection dialog, the drives it offers, and the file dialog
// filters in Qt's form.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "platform/fs.h"
#include "platform/message_patterns.h"
#include "test_support.h"
#include "ui/qt_dialogs.h"
#include "ui/select_dir_dialog.h"
#include "mock/ui_services.h"
#include "modal.h"
#include "ui/services.h"

namespace zq::ui {
namespace {

using zq::test::TempDir;

// Tests the directory dialog, the file dialogs, the message boxes and the conversion of filters.
// The fixture builds a small tree in a temporary directory and makes its work directory the
// current one. The dialog both reads and moves that process-wide current directory, so a test that
// needs a known start sets it again. Some tests drive a dialog object directly; those that call a
// blocking function queue their actions through OnModal first. Errors reported through the shared
// services are collected in errors_.
class SelectDirDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services().error_box = &errors_;
    // Made in the reverse of the order the dialog should list them, and with dot names that it
    // should leave out.
    dir_.Mkdir("work/beta");
    dir_.Mkdir("work/Alpha");
    dir_.Mkdir("work/.hidden");
    dir_.Write("work/b.txt");
    dir_.Write("work/A.txt");
    dir_.Write("work/.secret");
    work_ = dir_ / "work";
    ChangeDir(work_);
  }

  static QStringList Tree(const SelectDirDialog& d) {
    // Each item with its depth, root first.
    QStringList out;
    // A std::function, since the lambda has to call itself by name. For /tmp/work it gives "/", "
    // tmp", "  work": one space for each level.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
      out << QString(depth, QLatin1Char(' ')) + item->text(0);
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < d.DirList->topLevelItemCount(); ++i) walk(d.DirList->topLevelItem(i), 0);
    return out;
  }
  // Reads the model and not the view, so the order is the one shown and a disabled list can be
  // read too.
  static QStringList Files(const SelectDirDialog& d) {
    QStringList out;
    const QAbstractItemModel* m = d.FileList->model();
    for (int i = 0; i < m->rowCount(); ++i) out << m->index(i, 0).data().toString();
    return out;
  }
  // Looks at every depth for the exact text and takes the first match; null when there is none,
  // which callers that use the item assert on.
  static QTreeWidgetItem* Find(const SelectDirDialog& d, const QString& text) {
    const auto items = d.DirList->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
  }

  // Declared first, so destroyed last, after the error box that SetUp puts into services().
  mock::KeptServices kept_;
  TempDir dir_;
  std::string work_;
  mock::ErrorBox errors_;
};

TEST_F(SelectDirDlgTest, CaptionsAndControls) {
  SelectDirDialog d;
  d.Start(work_);
  EXPECT_EQ(d.windowTitle(), QString("Select Directory"));
  EXPECT_EQ(d.DirLabel->text(), QString("Directory &Name:"));
  EXPECT_EQ(d.DirListLabel->text(), QString("&Directories:"));
  EXPECT_EQ(d.DriveLabel->text(), QString("D&rives:"));
  EXPECT_EQ(d.FileListLabel->text(), QString("&Files: (*.*)"));
  EXPECT_FALSE(d.DirEdit->isReadOnly());  // a path may be typed or pasted
  EXPECT_EQ(d.DirLabel->buddy(), d.DirEdit);
  EXPECT_TRUE(d.DirError->isHidden());
  EXPECT_FALSE(d.FileList->isEnabled());
  EXPECT_TRUE(d.OKButton->isDefault());
  EXPECT_EQ(d.OKButton->text(), QString("OK"));
  EXPECT_EQ(d.CancelButton->text(), QString("Cancel"));
  EXPECT_EQ(d.findChildren<QPushButton*>().size(), 2);  // no Help, no Network
  EXPECT_EQ(d.DriveList->itemText(0), QString("/"));
}

TEST_F(SelectDirDlgTest, ShowsThePathFromTheRootTheSubdirectoriesAndTheFiles) {
  SelectDirDialog d;
  d.Start(work_);
  EXPECT_EQ(d.Directory(), work_);
  EXPECT_EQ(CurrentDir(), work_);
  EXPECT_EQ(d.DirEdit->text(), QString::fromStdString(work_));

  QStringList expected{"/"};
  int depth = 1;
  // The root has depth 0, so the first part gets one space. With /tmp/x/work the parts are
  // indented by 1, 2 and 3, and depth ends at 4.
  for (const auto& part : std::filesystem::path(work_).relative_path()) expected << QString(depth++, ' ') + QString::fromStdString(part.string());
  // depth is now one more than that of work, which makes these two its children. Directories
  // beside the path are not expected, nor is .hidden.
  expected << QString(depth, ' ') + "Alpha" << QString(depth, ' ') + "beta";
  EXPECT_EQ(Tree(d), expected);
  EXPECT_EQ(d.DirList->currentItem()->text(0), QString("work"));
  EXPECT_EQ(Files(d), QStringList({"A.txt", "b.txt"}));
}

TEST_F(SelectDirDlgTest, StartingDirectoryRules) {
  dir_.Write("plain-file");
  struct Case {
    std::string start;
    std::string shown;
  };
  const Case cases[] = {
      {"", work_},                       // empty: the current directory
      {"/", work_},                      // the root alone: the current directory of the "drive"
      {"beta", work_ + "/beta"},         // relative to the current directory
      {work_ + "/Alpha/", work_ + "/Alpha"},
      {dir_ / "missing", work_},         // cannot be entered
      {dir_ / "plain-file", work_},
  };
  // Start moves the current directory, so each case goes back to work_ first; otherwise "beta"
  // would be looked up from wherever the case before it ended.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ChangeDir(work_);
    SelectDirDialog d;
    d.Start(c.start);
    EXPECT_EQ(d.Directory(), c.shown);
    EXPECT_EQ(CurrentDir(), c.shown);
  }
  // A start that cannot be entered falls back without a message, unlike an entry opened in the
  // tree, which reports its error.
  EXPECT_TRUE(errors_.shown.empty());
}

TEST_F(SelectDirDlgTest, OpeningAnEntryShowsThatDirectoryAndMovesTheCurrentDirectory) {
  SelectDirDialog d;
  d.Start(work_);
  // Shown without exec, so the test keeps control and can check isVisible after each key.
  d.show();
  // A double click on a subdirectory opens it.
  QTreeWidgetItem* beta = Find(d, "beta");
  ASSERT_NE(beta, nullptr);
  // Emitting the signal spares the test from finding the item's place on the screen.
  emit d.DirList->itemDoubleClicked(beta, 0);
  EXPECT_EQ(d.Directory(), work_ + "/beta");
  EXPECT_EQ(CurrentDir(), work_ + "/beta");
  EXPECT_TRUE(Files(d).isEmpty());

  // Enter on another entry opens it and keeps the dialog open...
  d.DirList->setFocus();
  // The dialog shows beta at this point, so work is an entry other than the shown one and Enter
  // opens it. After that work is the shown one, and the second Enter accepts.
  d.DirList->setCurrentItem(Find(d, "work"));
  QTest::keyClick(d.DirList, Qt::Key_Return);
  EXPECT_EQ(d.Directory(), work_);
  EXPECT_TRUE(d.isVisible());
  // ...and on the shown one it is OK.
  QTest::keyClick(d.DirList, Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(SelectDirDlgTest, AnEntryThatCannotBeEnteredShowsTheErrorAndStays) {
  SelectDirDialog d;
  d.Start(work_);
  QTreeWidgetItem* beta = Find(d, "beta");
  ASSERT_NE(beta, nullptr);
  // Removed after the tree was filled, so the item is still there but its directory is not.
  std::filesystem::remove(work_ + "/beta");
  emit d.DirList->itemDoubleClicked(beta, 0);
  EXPECT_EQ(errors_.shown, std::vector<std::string>{"File not found."});
  EXPECT_EQ(d.Directory(), work_);
  EXPECT_EQ(CurrentDir(), work_);
}

// Runs SelectDirectory with `act` working on the open dialog.
bool RunSelect(std::string& dir, const std::function<void(SelectDirDialog&)>& act) {
  // Queued before the call, because SelectDirectory returns only when the dialog has closed.
  OnModal<SelectDirDialog>(act);
  return SelectDirectory(dir);
}

// A path typed or pasted into the name box: Enter (OK) chooses a folder that
// can be entered; one that cannot is refused in the dialog with the reason.
TEST_F(SelectDirDlgTest, ATypedPathIsChosenWhenItCanBeEnteredAndRefusedWithTheReasonOtherwise) {
  dir_.Mkdir("home/docs");
  dir_.Write("work/plain.txt");
  test::ScopedEnv home("HOME", dir_ / "home");
  struct Case {
    std::string typed;
    std::string chosen;  // empty: refused
  };
  const Case cases[] = {
      {dir_ / "work/Alpha", work_ + "/Alpha"},
      {dir_ / "work/Alpha/", work_ + "/Alpha"},
      {"beta", work_ + "/beta"},  // from the shown directory
      {"../work/./beta", work_ + "/beta"},
      {"~", dir_ / "home"},
      {"~/docs", dir_ / "home/docs"},
      {"", work_},  // nothing typed: the shown one
      {"missing", ""},
      {"plain.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ChangeDir(work_);
    std::string dir = work_;
    const bool chosen = RunSelect(dir, [&](SelectDirDialog& d) {
      d.DirEdit->setFocus();
      d.DirEdit->selectAll();
      if (c.typed.empty()) {
        QTest::keyClick(d.DirEdit, Qt::Key_Delete);
      } else {
        QTest::keyClicks(d.DirEdit, QString::fromStdString(c.typed));
      }
      QTest::keyClick(d.DirEdit, Qt::Key_Return);
      if (c.chosen.empty()) {
        // Still open, nothing changed, the reason shown; typing again hides it.
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(d.Directory(), work_);
        EXPECT_EQ(CurrentDir(), work_);
        EXPECT_EQ(d.DirEdit->text(), QString::fromStdString(c.typed));
        EXPECT_FALSE(d.DirError->isHidden());
        EXPECT_EQ(d.DirError->text(), QString::fromStdString("Cannot open " + work_ + "/" + c.typed + ": File not found"));
        QTest::keyClick(d.DirEdit, Qt::Key_Backspace);
        EXPECT_TRUE(d.DirError->isHidden());
        d.CancelButton->click();
      } else {
        EXPECT_FALSE(d.isVisible());
      }
    });
    EXPECT_EQ(chosen, !c.chosen.empty());
    EXPECT_EQ(dir, c.chosen.empty() ? work_ : c.chosen);
  }
  EXPECT_TRUE(errors_.shown.empty());
}

// Unedited, the box gives back the bytes of a name that is not UTF-8.
TEST_F(SelectDirDlgTest, AnUneditedNameBoxKeepsTheBytesOfTheShownDirectory) {
  const std::string odd = dir_.Mkdir("work/caf\xe9");
  std::string dir = odd;
  EXPECT_TRUE(RunSelect(dir, [](SelectDirDialog& d) { QTest::keyClick(d.DirEdit, Qt::Key_Return); }));
  EXPECT_EQ(dir, odd);
}

TEST_F(SelectDirDlgTest, OkGivesTheShownDirectoryCancelKeepsTheText) {
  std::string dir = "Alpha";
  EXPECT_TRUE(RunSelect(dir, [](SelectDirDialog& d) { d.OKButton->click(); }));
  EXPECT_EQ(dir, work_ + "/Alpha");

  // The first half left the current directory in Alpha.
  ChangeDir(work_);
  dir = "/nowhere-at-all";
  EXPECT_FALSE(RunSelect(dir, [&](SelectDirDialog& d) {
    // Moves the dialog away from its start, so that Cancel has something to drop: the string stays
    // as it was, but the current directory does not go back.
    d.ShowDirectory(work_ + "/beta");
    d.CancelButton->click();
  }));
  EXPECT_EQ(dir, "/nowhere-at-all");
  // The current directory stays at the last one shown.
  EXPECT_EQ(CurrentDir(), work_ + "/beta");
}

// Runs a file dialog; `act` works on it. A question that the dialog asks
// (it must ask none) is answered No after a while, and counted.
bool RunFileDialog(bool save, FileDialogRequest& request, const std::function<void(QFileDialog&)>& act,
                   int* questions) {
  // The request is filled in place, so callers read the chosen name and filter index from it
  // afterwards.
  OnModal<QFileDialog>([&](QFileDialog& d) {
    // A question would block act inside a nested event loop, where this timer still fires. It
    // looks at whatever window is modal by then, and a file dialog is left alone.
    QTimer::singleShot(1500, [questions] {
      if (auto* box = ModalWindow<QMessageBox>()) {
        ++*questions;
        box->reject();
      }
    });
    act(d);
  });
  QtFileDialogs dialogs;
  return save ? dialogs.Save(request) : dialogs.Open(request);
}

TEST_F(SelectDirDlgTest, FileDialogsTakeNewNamesAndReplaceWithoutAsking) {
  int questions = 0;
  FileDialogRequest open;
  open.initial_dir = work_;
  open.filters = {{Message(msg::kProjectFiles), "*.qln"}};
  open.default_ext = "qln";
  EXPECT_TRUE(RunFileDialog(false, open, [&](QFileDialog& d) {
    EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(d.nameFilters(), QStringList({"ZIP Quillon files (*.qln)"}));
    EXPECT_EQ(d.directory().absolutePath(), QString::fromStdString(work_));
    d.selectFile("fresh");  // no such file: accepted, with the default extension
    static_cast<QDialog&>(d).accept();  // the dialog's own accept, as its Open or Save button
  }, &questions));
  EXPECT_EQ(open.file_name, work_ + "/fresh.qln");

  dir_.Write("work/old.qln", "keep");
  FileDialogRequest save;
  save.initial_dir = work_;
  save.filters = {{Message(msg::kProjectFiles), "*.qln"}, {Message(msg::kAllFiles), "*.*"}};
  save.default_ext = "qln";
  EXPECT_TRUE(RunFileDialog(true, save, [&](QFileDialog& d) {
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d.windowTitle(), QString("Save As"));
    d.selectFile("old.qln");
    static_cast<QDialog&>(d).accept();  // the dialog's own accept, as its Open or Save button
  }, &questions));
  EXPECT_EQ(save.file_name, work_ + "/old.qln");
  EXPECT_EQ(questions, 0);

  save.file_name = "as before";
  EXPECT_FALSE(RunFileDialog(true, save, [](QFileDialog& d) { d.reject(); }, &questions));
  EXPECT_EQ(save.file_name, "as before");
}

// The filters show as designed; the dialog still matches as Qt reads them.
TEST_F(SelectDirDlgTest, FileDialogFiltersShowAsDesigned) {
  int questions = 0;
  FileDialogRequest report;
  report.initial_dir = work_;
  report.filters = {{Message(msg::kTextFiles), "*.txt"}, {Message(msg::kAllFilesAnyName), "*.*"}};
  report.filter_index = 2;
  report.default_ext = "txt";
  EXPECT_TRUE(RunFileDialog(true, report, [&](QFileDialog& d) {
    auto* box = d.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QString("Text Files (*.txt)"));
    EXPECT_EQ(box->itemText(1), QString("All Files (*.*)"));
    EXPECT_EQ(box->currentIndex(), 1);
    auto* model = d.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nameFilters(), QStringList({"*"}));  // every name, with or without a dot
    box->setCurrentIndex(0);
    emit box->activated(0);
    EXPECT_EQ(model->nameFilters(), QStringList({"*.txt"}));
    d.selectFile("saved");
    static_cast<QDialog&>(d).accept();
  }, &questions));
  EXPECT_EQ(report.filter_index, 1);
  EXPECT_EQ(report.file_name, work_ + "/saved.txt");

  FileDialogRequest project;
  project.filters = {{Message(msg::kProjectFiles), "*.qln"}, {Message(msg::kAllFiles), "*.*"}};
  EXPECT_FALSE(RunFileDialog(true, project, [&](QFileDialog& d) {
    auto* box = d.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->itemText(0), QString("ZIP Quillon files (*.qln)"));
    EXPECT_EQ(box->itemText(1), QString("All Files"));
    d.reject();
  }, &questions));
}

// Programs have no extension of their own here: the ZIP program's filter
// shows the files the user may run, and every folder.
TEST_F(SelectDirDlgTest, TheExecutableFilterShowsTheFilesTheUserMayRunAndEveryFolder) {
  ::chmod(dir_.Write("work/zip", "#!/bin/sh\n").c_str(), 0755);
  int questions = 0;
  FileDialogRequest request;
  request.initial_dir = work_;
  request.filters = {{Message(msg::kExecutableFiles), "*"}, {Message(msg::kAllFilesAnyName), "*.*"}};
  request.executable_filter = 1;
  EXPECT_FALSE(RunFileDialog(false, request, [&](QFileDialog& d) {
    auto* box = d.findChild<QComboBox*>("fileTypeCombo");
    auto* view = d.findChild<QListView*>("listView");
    ASSERT_TRUE(box && view);
    EXPECT_EQ(box->itemText(0), QString("Executable Files"));
    // What the dialog's list shows of the folder.
    const auto shown = [&] {
      QStringList names;
      const QAbstractItemModel* model = view->model();
      for (int i = 0; i < model->rowCount(view->rootIndex()); ++i)
        names << model->index(i, 0, view->rootIndex()).data().toString();
      names.sort();
      return names;
    };
    const QStringList programs{"Alpha", "beta", "zip"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == programs; })) << shown().join(' ').toStdString();
    box->setCurrentIndex(1);
    emit box->activated(1);
    const QStringList all{"A.txt", "Alpha", "b.txt", "beta", "zip"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == all; })) << shown().join(' ').toStdString();
    box->setCurrentIndex(0);
    emit box->activated(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == programs; })) << shown().join(' ').toStdString();
    d.reject();
  }, &questions));
}

// Every box shows its text as plain text, never as markup.
TEST(MessageBoxes, ShowPlainText) {
  const std::string text = "Cannot create file <i>v2</i>ZIP.bat.";
  std::vector<QMessageBox*> seen;
  auto inspect = [&] {
    OnModal<QMessageBox>([&](QMessageBox& box) {
      EXPECT_EQ(box.textFormat(), Qt::PlainText);
      EXPECT_EQ(box.text(), QString::fromStdString(text));
      seen.push_back(&box);
      box.accept();
    });
  };
  inspect();
  QtErrorBox().Show(text);
  inspect();
  QtMessageBoxes().Stop(Message(msg::kVerbatim, text), "ZIP Quillon");
  EXPECT_EQ(seen.size(), 2u);
}

TEST(QtNameFilters, WindowsFiltersInQtForm) {
  auto named = [](const char* description, const char* patterns) {
    return FileFilter{Message(msg::kVerbatim, std::string(description)), patterns};
  };
  EXPECT_EQ(QtNameFilters({{Message(msg::kProjectFiles), "*.qln"}, {Message(msg::kAllFiles), "*.*"}}),
            QStringList({"ZIP Quillon files (*.qln)", "All Files (*)"}));
  EXPECT_EQ(QtNameFilters({named("Programs", "*.exe;*.com")}), QStringList({"Programs (*.exe *.com)"}));
  EXPECT_EQ(QtNameFilters({named("Text (*.txt)", "*.text")}), QStringList({"Text (*.txt) (*.text)"}));
  EXPECT_EQ(QtNameFilters({}), QStringList());
}

}  // namespace
}  // namespace zq::ui
