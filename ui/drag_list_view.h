#pragma once
// A list box over one NameList that can start a drag of the program's own
// (ui/list_drag.h) and, when it takes drops, takes them.
#include <QAbstractItemView>

#include <vector>

#include "core/name_list.h"
#include "ui/row_pictures.h"

namespace zq::ui {

class NameListModel;
class FolderTreeModel;

// One column of one-line names, every row the same height. Unlike QListView,
// which lays out every row again after each insertion, removal or reset, the
// row of a point and the point of a row are plain arithmetic, so a change in
// a list of 100,000 names costs no more than one in a list of ten.
class DragListView : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit DragListView(QWidget* parent = nullptr);

  // Shows `list` through a model of this view's own, rows `item_height`
  // pixels high (0: the delegate's own).
  void SetList(NameList& list, int item_height);
  // Shows the same list as a tree of its folders (FolderTreeModel) or flat;
  // the model is made anew, with the old one's note and filter.
  void ShowAsTree(bool tree);
  bool ShownAsTree() const;

  // Grey words in the empty list box, where its first names will stand
  // (not a name: no row, nothing a screen reader takes for one).
  void SetEmptyHint(const QString& hint);
  const QString& EmptyHint() const { return empty_hint_; }

  // The list indices of every name the selected rows stand for (a folder
  // row: every name below it), ascending: what a drag or a key moves.
  std::vector<int> SelectedListIndices() const;
  // Makes a row the current one and the only one selected, as a click does.
  void SelectRow(int row);

  // A drag from here begins once the mouse moves five pixels from `pos`,
  // horizontally or vertically, with the left button held.
  void PrepareDrag(const QPoint& pos);
  // Any left press prepares a drag (the category lists).
  void SetAutoDrag(bool on) { auto_drag_ = on; }

  NameListModel* nameModel() const;

  void setModel(QAbstractItemModel* model) override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

 signals:
  // After the view's own handling of a press.
  void mousePressed(Qt::MouseButton button, const QPoint& pos);
  // One of the program's own drags was dropped here (drop targets only).
  void dropped(QObject* source);
  // ShowAsTree gave the view another model.
  void modelReplaced();

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  QSize viewportSizeHint() const override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void reset() override;

  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Ctrl and a press on a selected name keep the selection, so that a drag
  // carries it with that name; the release that ends no drag takes the name
  // out of it.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  int RowCount() const;
  // The height of every row in pixels.
  int RowHeight() const;
  // The row under viewport height `y`, or -1.
  int RowAt(int y) const;
  // Rows that fit in the viewport whole (at least one).
  int RowsPerPage() const;
  // Rows a Page Up or Page Down moves the current name.
  int PageMove() const;
  // After rows from `first` on came or went: the scroll bar's range and a
  // repaint of what moved.
  void RowsChanged(int first = 0);

  // While the view has the focus, the status bar shows the current name's
  // status tip (why it is in this list), as a pointer over it would.
  void ShowStatusTip(const QModelIndex& index);
  bool tip_shown_ = false;

  // The tree's model, when the view shows one.
  FolderTreeModel* Tree() const;
  // Opens or closes the folder at a row; false for a file's row.
  bool ToggleFolder(int row);

  QString empty_hint_;
  mutable QPersistentModelIndex ctrl_press_;  // a selected name pressed with Ctrl
  bool drag_prepared_ = false;
  bool auto_drag_ = false;
  QPoint press_pos_;
  mutable int row_height_ = -1;  // -1: to be asked of the delegate
  RowPictures pictures_;
};

}  // namespace zq::ui
