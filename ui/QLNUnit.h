#pragma once
// The main window: the unused list, the four category lists, the trash can,
// the menus, and the wiring of every command to the code that does the work.
#include <QImage>
#include <QListView>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "core/dialogs.h"
#include "core/project.h"
#include "files/settings_file.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace zq::ui {

class NameListModel;

// The private drag format: the dragging process and the source list's name.
inline constexpr const char* kDragMimeType = "application/x-zipquillon-list";
// The drag data naming `source_name` in this process ("<pid>:<name>"); a drag
// from another running copy names another process and is not accepted.
QByteArray ListDragData(const QString& source_name);

// A list box over one NameList that can start a drag and, when it is a drop
// target, takes the program's own drags.
class DragListView : public QListView {
  Q_OBJECT

 public:
  explicit DragListView(QWidget* parent = nullptr);

  // Distance the mouse must move, horizontally or vertically, before a
  // prepared drag begins.
  static constexpr int kDragThreshold = 5;

  // A drag from here begins once the mouse moves kDragThreshold pixels from
  // `pos` with the left button held.
  void PrepareDrag(const QPoint& pos);
  bool DragPrepared() const { return drag_prepared_; }
  // Any left press prepares a drag (the category lists).
  void SetAutoDrag(bool on) { auto_drag_ = on; }

  // After the view's own handling of a press: (view, button, position).
  std::function<void(DragListView*, Qt::MouseButton, const QPoint&)> on_mouse_down;
  // Starts the drag; the default runs a QDrag. Tests replace it.
  std::function<void(DragListView*)> start_drag;
  // Set on drop targets: whether a drag is taken (this view, source), and
  // the drop (this view, source widget).
  std::function<bool(QObject*, QObject*)> on_drag_over;
  std::function<void(DragListView*, QObject*)> on_drop;

  NameListModel* nameModel() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool drag_prepared_ = false;
  bool auto_drag_ = false;
  QPoint press_pos_;
};

// Runs a QDrag of the private format from `source`; blocks until the drop.
void StartListDrag(QWidget* source);
// The widget a drag of the private format came from, when it came from this
// process; otherwise null.
QWidget* DragSourceOf(const class QMimeData* data, const QWidget* window);

// The trash picture: a 32 x 32 drawing surface in the 16 standard colours,
// shown from its top-left corner, unscaled, clipped to the control, with
// white shown as the window's background.
class TrashImage : public QWidget {
  Q_OBJECT

 public:
  explicit TrashImage(QWidget* parent = nullptr);

  static constexpr int kSurfaceSize = 32;
  // The surface itself: 8-bit, the 16 standard colours.
  const QImage& Surface() const { return surface_; }
  // Copies `picture` onto the surface, top-left corner at the surface's,
  // unscaled; each colour becomes the nearest of the 16.
  void Draw(const QImage& picture);

  std::function<bool(QObject*, QObject*)> on_drag_over;
  std::function<void(QObject* source)> on_drop;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QImage surface_;
  QImage shown_;  // the surface with white made transparent
};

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
  QAction* Reopen1;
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
  QMenu* PopupMenu1;
  QAction* Restore1;
  QAction* View1;

  // The window's position as the settings file keeps it (the frame's top-left).
  WindowPosition& Position() { return *position_; }
  // Widths in the window's font, for the Save command's caption.
  const TextMeasure& Measure() const { return *measure_; }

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
  // Every drag is accepted over the category lists and the trash picture.
  bool ListBox1DragOver(QObject* sender, QObject* source);
  void ListBox1DragDrop(DragListView* sender, QObject* source);
  void Image1DragDrop(QObject* source);
  void New1Click();
  void Open1Click();
  void Save1Click();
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
  void Restore1Click();
  void View1Click();
  void ShowUpdateReport();

  // The list a list control shows, or null for anything else.
  NameList* ListOf(QObject* control);

  // ProjectObserver
  void CaptionChanged(const std::string& caption) override;
  void StatusChanged(const std::string& text) override;
  void TrashIndicatorChanged(int picture, const std::string& label) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  QGroupBox* MakeGroup(const QString& caption, const QString& name, const QRect& geometry);
  DragListView* MakeList(QGroupBox* group, const QString& name, int item_height, const QRect& geometry);

  Project project_;
  std::unique_ptr<WindowPosition> position_;
  std::unique_ptr<TextMeasure> measure_;
  NameListModel* models_[5] = {};
  QImage trash_pictures_[2];  // "LEEG" and "VOL"
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace zq::ui
