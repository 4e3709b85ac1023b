#pragma once
// The main window with every service answered by a stand-in, in a scratch
// directory with its own settings file; shared by the main window's tests.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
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
#include "ui/trash_image.h"

namespace zq::ui {

// The child of `window` of that type and object name; a test fails where there is none.
template <class T>
T* Named(const QObject& window, const char* name) {
  // Searches the whole tree below the window, not just its direct children. A missing control is
  // recorded as a failure but the test goes on, so the null pointer returned here may still be
  // used by the caller.
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  if (!found) ADD_FAILURE() << "no control named " << name;
  return found;
}

// The main window's controls, found by their object names (the design's) as
// any code outside the window must find them; named by role as the window
// names them.
struct MainWindowControls {
  // Looks up every control at once, so a renamed or missing one fails each test that builds this,
  // even if the test doesn't use that control. The menus and the bar must already exist in the
  // window.
  explicit MainWindowControls(const MainWindow& f)
      : client(Named<QWidget>(f, "Client")),
        status_bar(Named<QStatusBar>(f, "StatusBar1")),
        unused_group(Named<QGroupBox>(f, "GroupBox1")),
        unused_list(Named<DragListView>(f, "FileListBox1")),
        select_dir_button(Named<QPushButton>(f, "seldirbtn")),
        update_button(Named<QPushButton>(f, "updatebtn")),
        trash(Named<TrashImage>(f, "Image1")),
        trash_count(Named<QLabel>(f, "Label1")),
        program_group(Named<QGroupBox>(f, "GroupBox2")),
        program_list(Named<DragListView>(f, "ListBox1")),
        help_list(Named<DragListView>(f, "ListBox2")),
        data_list(Named<DragListView>(f, "ListBox3")),
        source_group(Named<QGroupBox>(f, "GroupBox5")),
        source_list(Named<DragListView>(f, "ListBox4")),
        name_box(Named<QLineEdit>(f, "Edit1")),
        menu_bar(Named<QMenuBar>(f, "MainMenu1")),
        file_menu(Named<QMenu>(f, "File1")),
        new_action(Named<QAction>(f, "New1")),
        open_action(Named<QAction>(f, "Open1")),
        reopen_action(Named<QAction>(f, "Reopen1")),
        reopen_menu(Named<QMenu>(f, "ReopenMenu")),
        save_action(Named<QAction>(f, "Save1")),
        save_as_action(Named<QAction>(f, "SaveAs1")),
        exit_action(Named<QAction>(f, "Exit1")),
        setup_action(Named<QAction>(f, "Setup2")),
        output_menu(Named<QMenu>(f, "Output1")),
        make_batch_file_action(Named<QAction>(f, "MakebatchFile1")),
        make_shell_script_action(Named<QAction>(f, "MakeshellScript1")),
        pack_archives_now_action(Named<QAction>(f, "PackArchivesNow1")),
        contents_action(Named<QAction>(f, "Contents1")),
        index_action(Named<QAction>(f, "Index1")),
        home_page_action(Named<QAction>(f, "MyHomepage1")),
        history_action(Named<QAction>(f, "History1")),
        about_action(Named<QAction>(f, "About1")),
        about_program_action(Named<QAction>(f, "AboutZipQuillon1")),
        about_qt_action(Named<QAction>(f, "AboutQt1")),
        trash_menu(Named<QMenu>(f, "PopupMenu1")),
        restore_action(Named<QAction>(f, "Restore1")),
        view_action(Named<QAction>(f, "View1")),
        list_menus{Named<QMenu>(f, "FileListBox1Menu"), Named<QMenu>(f, "ListBox1Menu"), Named<QMenu>(f, "ListBox2Menu"),
                   Named<QMenu>(f, "ListBox3Menu"), Named<QMenu>(f, "ListBox4Menu")} {}

  // The pointers belong to the window. Once Show() has replaced it they point at destroyed
  // controls, so a new set has to be built for the new window.
  QWidget* client;
  QStatusBar* status_bar;
  QGroupBox* unused_group;
  DragListView* unused_list;
  QPushButton* select_dir_button;
  QPushButton* update_button;
  TrashImage* trash;
  QLabel* trash_count;
  QGroupBox* program_group;
  DragListView* program_list;
  DragListView* help_list;
  DragListView* data_list;
  QGroupBox* source_group;
  DragListView* source_list;
  QLineEdit* name_box;
  QMenuBar* menu_bar;
  QMenu* file_menu;
  QAction* new_action;
  QAction* open_action;
  QAction* reopen_action;
  QMenu* reopen_menu;
  QAction* save_action;
  QAction* save_as_action;
  QAction* exit_action;
  QAction* setup_action;
  QMenu* output_menu;
  QAction* make_batch_file_action;
  QAction* make_shell_script_action;
  QAction* pack_archives_now_action;
  QAction* contents_action;
  QAction* index_action;
  QAction* home_page_action;
  QAction* history_action;
  QAction* about_action;
  QAction* about_program_action;
  QAction* about_qt_action;
  QMenu* trash_menu;
  QAction* restore_action;
  QAction* view_action;
  // The lists' menus: the file list's, then "P", "H", "D", "S".
  QMenu* list_menus[kCategoryCount + 1];
};

// The caption as the window system shows it: the "[*]" of a modified project worked out.
inline QString Caption(const QWidget& window) { return window.windowHandle()->title(); }

// The drop events as the toolkit delivers them, source named in the data.
inline void Drop(QWidget* target, const QString& source_name) {
  // The events keep a plain pointer to this data, so it must outlive both of them. The target
  // learns from it which list the drag came from.
  QMimeData data;
  data.setData(kDragMimeType, ListDragData(source_name));
  const QPoint at(target->width() / 2, target->height() / 2);
  QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // A real drag that is refused gets no drop, so the helper stops here instead of sending one.
  // ASSERT needs a function that returns void, which is why this one reports nothing to its
  // caller.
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
    // Kept before it is replaced, so TearDown() can put the old name back.
    saved_help_file_ = ApplicationHelpFile();
    SetApplicationHelpFile("/help/ZIPQLN.HLP");
    ChangeDir(dir_.path());
    settings_ = dir_ / "ZIPQLN.INI";
    // Has to come before the first window is built, or that window would work with settings from
    // outside the scratch directory.
    SetSettingsFileOverride(settings_);
  }
  void TearDown() override {
    form_.reset();
    SetSettingsFileOverride("");
    SetApplicationHelpFile(saved_help_file_);
  }

  MainWindow& Show() {
    // The new window is built before the old one is destroyed, so for a moment both exist.
    // References and controls taken from the old one are invalid afterwards. The old window is
    // destroyed without close(), so a test that needs the settings written has to close it first.
    form_ = std::make_unique<MainWindow>();
    form_->show();
    // Waits until the window is really on the screen, since Caption() needs its window handle and
    // drops are aimed by its laid out size.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    return *form_;
  }

  // A source directory with these files, chosen with Select Dir.
  void SelectSource(const std::vector<std::string>& files) {
    const std::string src = dir_.Mkdir("src");
    for (const auto& f : files) dir_.Write("src/" + f);
    // Set before the click, because the dialog is answered while the click is being handled. The
    // choice goes through the real button, so it marks the project as modified like a user's
    // would.
    dirs_.answer = src;
    MainWindowControls(*form_).select_dir_button->click();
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
