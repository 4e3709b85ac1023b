#pragma once
// The main window: the unused list, the four category lists, the trash can,
// the menus, and the wiring of every command to the code that does the work.
#include <QImage>
#include <QMainWindow>
#include <memory>
#include <string>

#include "commands/drop.h"
#include "commands/file_menu.h"
#include "commands/project_session.h"
#include "core/dialogs.h"
#include "core/project.h"
#include "files/settings_file.h"
#include "ui/drag_list_view.h"
#include "ui/trash_image.h"

class QAction;
class QDropEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace zq::ui {

class TForm1 : public QMainWindow, public ProjectObserver {
  Q_OBJECT

 public:
  // Builds the window as designed, then runs FormCreate.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  Project& project() { return project_; }
  const Project& project() const { return project_; }

  // Controls, named as in the design.
  QWidget* Client;
  QStatusBar* StatusBar1;
  QGroupBox* GroupBox1;
  DragListView* FileListBox1;
  QPushButton* seldirbtn;
  QPushButton* updatebtn;
  TrashImage* Image1;
  QLabel* Label1;
  QGroupBox* GroupBox2;
  DragListView* ListBox1;
  QGroupBox* GroupBox3;
  DragListView* ListBox2;
  QGroupBox* GroupBox4;
  DragListView* ListBox3;
  QGroupBox* GroupBox5;
  DragListView* ListBox4;
  QLineEdit* Edit1;

  QMenuBar* MainMenu1;
  QMenu* File1;
  QAction* New1;
  QAction* Open1;
  QAction* Reopen1;  // the submenu ReopenMenu's own item
  QMenu* ReopenMenu;
  QAction* Save1;
  QAction* SaveAs1;
  QAction* Exit1;
  QMenu* Setup1;
  QAction* Setup2;
  QMenu* Output1;
  QAction* MakebatchFile1;
  QAction* MakeshellScript1;
  QAction* PackArchivesNow1;
  QMenu* Help1;
  QAction* Contents1;
  QAction* Index1;
  QAction* MyHomepage1;
  QAction* History1;
  QAction* About1;
  QAction* AboutZipQuillon1;
  QAction* AboutQt1;
  QMenu* PopupMenu1;
  QAction* Restore1;
  QAction* View1;
  // The lists' context menus (file list, "P", "H", "D", "S"): "Undo", "Move
  // to" with the keys that move the selected name, and the bulk moves.
  QMenu* ListMenus[5];

  // The window's position as the settings file keeps it (the frame's top-left).
  WindowPosition& Position() { return *position_; }
  // Widths in the window's font, for the Save command's caption.
  const TextMeasure& Measure() const { return *measure_; }
  // The open project's file, whether it changed, the Reopen list.
  ProjectSession& Session() { return session_; }

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormClose();
  void FormDestroy();
  void FormKeyDown(int key, Qt::KeyboardModifiers shift);
  void seldirbtnClick();
  void updatebtnClick();
  void FileListBox1MouseDown(DragListView* sender, Qt::MouseButton button, const QPoint& pos);
  void ListBox1MouseDown(DragListView* sender, Qt::MouseButton button, const QPoint& pos);
  void ListBox4Click(DragListView* sender);
  void ListBox1DragDrop(DragListView* sender, QObject* source);
  void Image1DragDrop(QObject* source);
  void New1Click();
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  // An entry of File, Reopen.
  void ReopenClick(const std::string& file);
  // Lists the Reopen entries afresh; runs as the submenu opens.
  void FillReopenMenu();
  // A project file to open as Open would (named on the command line).
  void OpenProjectFile(const std::string& file);
  // Files dropped from a file manager, as MeaningOfDrop reads them.
  void FilesDropped(const DropMeaning& drop);
  void Exit1Click();
  void Setup2Click();
  void MakebatchFile1Click();
  void MakeshellScript1Click();
  void PackArchivesNow1Click();
  void Contents1Click();
  void Index1Click();
  void MyHomepage1Click();
  void History1Click();
  void About1Click();
  void AboutZipQuillon1Click();
  void AboutQt1Click();
  void Restore1Click();
  void View1Click();
  // The lists' menus and keys.
  void MoveAllShownClick(NameList& target);
  // "Move Folder to": the folder of the unused list's name under the pointer
  // when the menu was opened.
  void MoveFolderClick(NameList& target);
  void MoveAllClick(DragListView* sender, NameList& target);
  void MoveByKey(DragListView* sender, NameList& target);
  void UndoClick();
  void ShowUpdateReport();

  // The list a list control shows, or null for anything else.
  NameList* ListOf(QObject* control);

  // ProjectObserver
  void CaptionChanged(const std::string& caption) override;
  void StatusChanged(const std::string& text) override;
  void TrashIndicatorChanged(TrashCan picture, const std::string& label) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  QMenu* MakeListMenu(DragListView* view);
  void PlaceTrashLabel();
  QGroupBox* MakeGroup(const QString& caption, const QString& name, const QRect& geometry);
  DragListView* MakeList(QGroupBox* group, const QString& name, NameList& list, int item_height,
                         const QRect& geometry);
  // The name box shows names readably (\xNN); these keep the bytes it stands for.
  void ShowInNameBox(const std::string& bytes);
  std::string NameBoxText() const;
  // The caption's "*" while the project differs from its file.
  void ShowModified();
  FileMenuDialogs Dialogs();
  // A drag from another program over the window: taken when it means something.
  void FileDragEvent(QDropEvent* event, bool drop);

  Project project_;
  std::string name_box_bytes_;
  std::string menu_name_;  // the unused list's name under the pointer when its menu opened
  QMenu* folder_menu_ = nullptr;
  std::unique_ptr<WindowPosition> position_;
  std::unique_ptr<TextMeasure> measure_;
  ProjectSession session_;
  QImage trash_pictures_[2];  // "LEEG" and "VOL"
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace zq::ui
