#pragma once
// The main window: the unused list, the four category lists, the trash can,
// the menus, and the wiring of every command to the code that does the work.
#include <QImage>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "commands/drop.h"
#include "commands/file_menu.h"
#include "commands/project_session.h"
#include "core/dialogs.h"
#include "core/project.h"
#include "files/settings_file.h"
#include "ui/byte_text.h"
#include "ui/drag_list_view.h"
#include "ui/share_bar.h"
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

class MainWindow : public QMainWindow, public ProjectObserver {
  Q_OBJECT

 public:
  // Builds the window as designed, then runs Created.
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  Project& project() { return project_; }
  const Project& project() const { return project_; }

  // The window's position as the settings file keeps it (the frame's top-left).
  WindowPosition& Position() { return *position_; }
  // Widths in the window's font, for the Save command's caption.
  const TextMeasure& Measure() const { return *measure_; }
  // The open project's file, whether it changed, the Reopen list.
  ProjectSession& Session() { return session_; }

  // The window's size as designed, its menu bar with it: the smallest it
  // can be made, and its size at first start.
  QSize DesignSize() const;
  bool TreeViewOn() const { return tree_view_; }
  void SetTreeViewOn(bool on);

  // Handlers.
  void Created();
  void FirstShown();
  void Closing();
  void Destroying();
  void KeyPressed(int key, Qt::KeyboardModifiers shift);
  void SelectDirClicked();
  void UpdateClicked();
  void UnusedListPressed(DragListView* sender, Qt::MouseButton button, const QPoint& pos);
  void CategoryListPressed(DragListView* sender, Qt::MouseButton button, const QPoint& pos);
  void CategoryListClicked(DragListView* sender);
  void DropOnCategoryList(DragListView* sender, QObject* source);
  void DropOnTrash(QObject* source);
  void NewClicked();
  void OpenClicked();
  void SaveClicked();
  void SaveAsClicked();
  // An entry of File, Reopen.
  void ReopenClicked(const std::string& file);
  // Lists the Reopen entries afresh; runs as the submenu opens.
  void FillReopenMenu();
  // A project file to open as Open would (named on the command line).
  void OpenProjectFile(const std::string& file);
  // Files dropped from a file manager, as MeaningOfDrop reads them.
  void FilesDropped(const DropMeaning& drop);
  void ExitClicked();
  void SetupClicked();
  void MakeBatchFileClicked();
  void MakeShellScriptClicked();
  void PackArchivesNowClicked();
  void ContentsClicked();
  void IndexClicked();
  void HomePageClicked();
  void HistoryClicked();
  void AboutClicked();
  void AboutProgramClicked();
  void AboutQtClicked();
  void RestoreClicked();
  void ViewTrashClicked();
  // The lists' menus and keys.
  void MoveAllShownClicked(NameList& target);
  // "Move Folder to": the folder of the unused list's name under the pointer
  // when the menu was opened.
  void MoveFolderClicked(NameList& target);
  void MoveAllClicked(DragListView* sender, NameList& target);
  // "Move All Shown to" on a category list's menu: its names the mask matches.
  void MoveShownFromListClicked(DragListView* sender, NameList& target);
  // Ctrl+1 .. Ctrl+4, Delete, a list menu's "Move to" and "Move to Unused":
  // every selected name (a folder row: every name below it).
  void MoveByKey(DragListView* sender, NameList& target);
  void UndoClicked();
  // The unused list's menu: its folders as a tree, or the flat list.
  void TreeViewClicked();
  // A mask typed into the name box shows only the unused names it matches;
  // Escape there shows them all again.
  void NameBoxEdited(const QString& text);
  void NameBoxEscaped();
  // The Setup menu's rules: the Rules window, Apply Rules, Keep as Rule
  // (also on the file list's menu, enabled right after a Move All Shown to
  // or Move Folder to).
  void RulesClicked();
  void ApplyRulesClicked();
  void KeepAsRuleClicked();
  void ShowUpdateReport();

  // The list a list control shows, or null for anything else.
  NameList* ListOf(QObject* control);

  // ProjectObserver
  void CaptionChanged(const std::string& caption) override;
  void StatusChanged(const Message& text) override;
  void TrashIndicatorChanged(TrashCan picture, const Message& label) override;
  void ListTotalsChanged(const NameList& list) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  // Every control to its place for the client area's size (ui/main_layout).
  void LayOut();
  // The signals of a list box's model, made anew when the unused list
  // turns into a tree or back.
  void ConnectListModel(DragListView* view);
  // The line under a list, and the list's part of the share bar.
  void ShowTotals(const NameList& list);
  // The unused list's filter: the mask typed into the name box, or none ("").
  void FilterUnused(const std::string& mask);
  // The mask Move All Shown to takes: the filter's, else the name box's text.
  std::string ShownMask() const;
  QMenu* MakeListMenu(DragListView* view);
  void PlaceTrashLabel();
  QGroupBox* MakeGroup(const QString& caption, const QString& name, const QRect& geometry);
  DragListView* MakeList(QGroupBox* group, const QString& name, NameList& list, int item_height,
                         const QRect& geometry);
  // The name box shows names readably (\xNN); name_box_text_ keeps the bytes it stands for.
  void ShowInNameBox(const std::string& bytes);
  // The caption's "*" while the project differs from its file.
  void ShowModified();
  // Keep as Rule is there to choose while the last move can be kept.
  void ShowRuleActions();
  // The same once the event loop comes back, however many changes ask for it.
  void ShowRuleActionsSoon();
  FileMenuDialogs Dialogs();
  // A File command (New, Open, Reopen, Save, Save As, a project opened or
  // dropped): its failures shown, then the caption's mark brought up to date.
  void RunFileCommand(const std::function<void(FileMenuDialogs&)>& command);
  // A drag from another program over the window: taken when it means something.
  void FileDragEvent(QDropEvent* event, bool drop);

  Project project_;
  ShownBytes name_box_text_;
  // The unused list's folder under the pointer when its menu opened ("a/b/"; "" for none).
  std::string menu_folder_;
  QMenu* folder_menu_ = nullptr;
  QAction* tree_view_action_ = nullptr;
  // The mask typed into the name box that the unused list shows ("": every
  // name), and the list's fill it was typed on: a listing ends it.
  std::string filter_mask_;
  unsigned filter_fills_ = 0;
  bool rule_actions_due_ = false;  // a ShowRuleActionsSoon is waiting to run
  bool tree_view_ = false;  // the setting: with subdirectories, the unused list as a tree
  std::unique_ptr<WindowPosition> position_;
  std::unique_ptr<TextMeasure> measure_;
  ProjectSession session_;
  QImage trash_pictures_[2];  // "LEEG" and "VOL"
  bool shown_ = false;
  bool closed_ = false;

  // Controls, named by role; their object names keep the design's names, by
  // which tests and the settings find them.
  QWidget* client_;
  QStatusBar* status_bar_;
  QGroupBox* unused_group_;
  DragListView* unused_list_;
  QPushButton* select_dir_button_;
  QPushButton* update_button_;
  TrashImage* trash_;
  QLabel* trash_count_;
  QGroupBox* program_group_;
  DragListView* program_list_;
  QGroupBox* help_group_;
  DragListView* help_list_;
  QGroupBox* data_group_;
  DragListView* data_list_;
  QGroupBox* source_group_;
  DragListView* source_list_;
  QLineEdit* name_box_;
  // The lines of counts under the lists (the unused list's, then "P" .. "S"),
  // and the bar of their shares.
  CountLine* count_lines_[kCategoryCount + 1];
  ShareBar* share_bar_;

  QMenuBar* menu_bar_;
  QMenu* file_menu_;
  QAction* new_action_;
  QAction* open_action_;
  QAction* reopen_action_;  // the submenu reopen_menu_'s own item
  QMenu* reopen_menu_;
  QAction* save_action_;
  QAction* save_as_action_;
  QAction* exit_action_;
  QMenu* setup_menu_;
  QAction* setup_action_;
  QAction* rules_action_;
  QAction* apply_rules_action_;
  QAction* keep_as_rule_action_;
  QMenu* output_menu_;
  QAction* make_batch_file_action_;
  QAction* make_shell_script_action_;
  QAction* pack_archives_now_action_;
  QAction* pack_all_action_;  // a check box: Pack Archives Now packs every archive, up to date or not
  QMenu* help_menu_;
  QAction* contents_action_;
  QAction* index_action_;
  QAction* home_page_action_;
  QAction* history_action_;
  QAction* about_action_;
  QAction* about_program_action_;
  QAction* about_qt_action_;
  QMenu* trash_menu_;
  QAction* restore_action_;
  QAction* view_action_;
  // The lists' context menus (file list, "P", "H", "D", "S"): "Undo", "Move
  // to" with the keys that move the selected name, and the bulk moves.
  QMenu* list_menus_[kCategoryCount + 1];
};

}  // namespace zq::ui
