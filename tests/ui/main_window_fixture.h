#pragma once
// The main window with every service answered by a stand-in, in a scratch
// directory with its own settings file; shared by the main window's tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "files/settings_file.h"
#include "mock/ui_services.h"
#include "platform/fs.h"
#include "test_support.h"
#include "ui/main_window.h"
#include "ui/drag_list_view.h"
#include "ui/help.h"
#include "ui/list_drag.h"
#include "ui/services.h"

namespace zq::ui {

// The drop events as the toolkit delivers them, source named in the data.
inline void Drop(QWidget* target, const QString& source_name) {
  QMimeData data;
  data.setData(kDragMimeType, ListDragData(source_name));
  const QPoint at(target->width() / 2, target->height() / 2);
  QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  ASSERT_TRUE(enter.isAccepted()) << target->objectName().toStdString();
  QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    services().error_box = &errors_;
    services().directory_dialog = &dirs_;
    services().file_dialogs = &files_;
    services().message_boxes = &boxes_;
    services().save_changes = &questions_;
    services().help = &help_;
    services().url_opener = &urls_;
    saved_help_file_ = ApplicationHelpFile();
    SetApplicationHelpFile("/help/ZIPQLN.HLP");
    ChangeDir(dir_.path());
    settings_ = dir_ / "ZIPQLN.INI";
    SetSettingsFileOverride(settings_);
  }
  void TearDown() override {
    form_.reset();
    SetSettingsFileOverride("");
    SetApplicationHelpFile(saved_help_file_);
  }

  MainWindow& Show() {
    form_ = std::make_unique<MainWindow>();
    form_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    return *form_;
  }

  // A source directory with these files, chosen with Select Dir.
  void SelectSource(const std::vector<std::string>& files) {
    const std::string src = dir_.Mkdir("src");
    for (const auto& f : files) dir_.Write("src/" + f);
    dirs_.answer = src;
    form_->select_dir_button->click();
  }

  mock::KeptServices kept_;
  test::TempDir dir_;
  std::string settings_;
  mock::ErrorBox errors_;
  mock::DirectoryDialog dirs_;
  mock::FileDialogs files_;
  mock::MessageBoxes boxes_;
  mock::SaveChangesQuestion questions_;  // Discard unless a test says otherwise
  mock::HelpSystem help_;
  mock::UrlOpener urls_;
  std::unique_ptr<MainWindow> form_;

 private:
  std::string saved_help_file_;
};

}  // namespace zq::ui
