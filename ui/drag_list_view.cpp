#include "ui/drag_list_view.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <cstdlib>

#include "ui/folder_tree_model.h"
#include "ui/list_accessibility.h"
#include "ui/list_drag.h"
#include "ui/list_model.h"

namespace zq::ui {

namespace {

// Distance the mouse must move, horizontally or vertically, before a
// prepared drag begins.
constexpr int kDragThreshold = 5;

}  // namespace

DragListView::DragListView(QWidget* parent) : QAbstractItemView(parent) {
  InstallListAccessibility();
  // Shift and Ctrl with a click or the arrows, and Ctrl+A, choose several names.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(false);
  setAcceptDrops(false);
  // A long path keeps its first folders and its file name in sight; the
  // whole path is the row's tooltip.
  setTextElideMode(Qt::ElideMiddle);
  ShowNamesReadably(this);
}

void DragListView::SetList(NameList& list, int item_height) {
  auto* model = new NameListModel(list, item_height, this);
  setModel(model);
  // This is the selection model that setModel has just created for the view. setSelectionModel
  // does not delete the one it replaces, so it is deleted here, once the view has let go of it.
  QItemSelectionModel* old = selectionModel();
  setSelectionModel(model->selection());
  delete old;
}

void DragListView::ShowAsTree(bool tree) {
  NameListModel* old = nameModel();
  if (!old || tree == ShownAsTree()) return;
  NameListModel* model = tree ? new FolderTreeModel(old->list(), old->ItemHeight(), this)
                              : new NameListModel(old->list(), old->ItemHeight(), this);
  model->SetNote(old->Note());
  model->SetFilter(old->Filter());
  QAbstractItemDelegate* old_delegate = itemDelegate();
  setItemDelegate(tree ? new FolderRowDelegate(this) : new ShownNameDelegate(this));
  delete old_delegate;
  setModel(model);
  QItemSelectionModel* made = selectionModel();
  setSelectionModel(model->selection());
  delete made;
  delete old;
  pictures_.Clear();
  emit modelReplaced();
}

bool DragListView::ShownAsTree() const { return Tree() != nullptr; }

FolderTreeModel* DragListView::Tree() const { return qobject_cast<FolderTreeModel*>(model()); }

void DragListView::SetEmptyHint(const QString& hint) {
  empty_hint_ = hint;
  viewport()->update();
}

std::vector<int> DragListView::SelectedListIndices() const {
  const NameListModel* names = nameModel();
  return names ? names->SelectedListIndices() : std::vector<int>();
}

void DragListView::SelectRow(int row) {
  if (!model() || row < 0 || row >= RowCount()) return;
  const QModelIndex index = model()->index(row, 0, rootIndex());
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

bool DragListView::ToggleFolder(int row) {
  FolderTreeModel* tree = Tree();
  if (!tree || !tree->IsFolder(row)) return false;
  tree->SetOpen(row, !tree->IsOpen(row));
  return true;
}

// Null when no model is set or when the model is of another class.
NameListModel* DragListView::nameModel() const {
  return qobject_cast<NameListModel*>(model());
}

void DragListView::setModel(QAbstractItemModel* model) {
  // Without this the old model's row signals would still reach the lambdas connected below and lay
  // out this view for rows it no longer shows.
  if (QAbstractItemModel* old = this->model()) disconnect(old, nullptr, this, nullptr);
  QAbstractItemView::setModel(model);
  row_height_ = -1;
  if (model) {
    // Rows that come or go only move the scroll bar's end and what is painted.
    const auto from = [this](const QModelIndex& parent, int first, int) {
      if (parent == rootIndex()) RowsChanged(first);
    };
    // Connected after the base class has made its own connections, so its bookkeeping for the
    // changed rows runs before RowsChanged.
    connect(model, &QAbstractItemModel::rowsInserted, this, from);
    connect(model, &QAbstractItemModel::rowsRemoved, this, from);
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { RowsChanged(); });
  }
  RowsChanged();
}

// Gives 0 without a model, so a caller that finds a row below this count may use model() without
// testing it.
int DragListView::RowCount() const {
  return model() ? model()->rowCount(rootIndex()) : 0;
}

// The result is at least 1, which lets the other methods divide by it. The font's height stands in
// while there is no row to measure, and is not cached.
int DragListView::RowHeight() const {
  if (row_height_ < 0) {
    // As QListView with uniform sizes: the first row's size stands for all.
    int height = 0;
    if (RowCount() > 0) {
      QStyleOptionViewItem option;
      initViewItemOption(&option);
      const QModelIndex first = model()->index(0, 0, rootIndex());
      height = itemDelegateForIndex(first)->sizeHint(option, first).height();
    }
    if (height <= 0) return qMax(1, fontMetrics().height());  // asked again once there are rows
    row_height_ = height;
  }
  return row_height_;
}

int DragListView::RowsPerPage() const {
  return qMax(1, viewport()->height() / RowHeight());
}

// At least one row, or the paging keys would stand still in a view only one or two rows high.
int DragListView::PageMove() const {
  // Page Up and Page Down keep one row of the page they leave, as in QListView.
  return qMax(1, RowsPerPage() - 1);
}

int DragListView::RowAt(int y) const {
  const int content_y = y + verticalOffset();
  // Needed because integer division rounds toward zero: with rows 20 high, -5 / 20 would name row
  // 0. A y of 30 at offset 40 gives 70 / 20, row 3.
  if (content_y < 0) return -1;
  const int row = content_y / RowHeight();
  return row < RowCount() ? row : -1;
}

void DragListView::RowsChanged(int first) {
  // Comes first, since a new range may move the scroll bar and with it the offset used below. With
  // rows 20 high and offset 40, a change from row 3 on repaints from y = 20 down.
  updateGeometries();
  // The rows above `first` stay where they were.
  const int top = qMax(0, first * RowHeight() - verticalOffset());
  if (top < viewport()->height()) viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

void DragListView::reset() {
  QAbstractItemView::reset();
  row_height_ = -1;
  RowsChanged();
}

int DragListView::horizontalOffset() const { return 0; }

// The result is in pixels in either mode. Scrolling per item, the bar counts rows, so a value of 3
// with rows 20 high means 60.
int DragListView::verticalOffset() const {
  const int value = verticalScrollBar()->value();
  return verticalScrollMode() == ScrollPerItem ? value * RowHeight() : value;
}

bool DragListView::isIndexHidden(const QModelIndex& /*index*/) const { return false; }

// The rectangle may lie outside the viewport; scrollTo depends on that to tell how far to move.
// Row 5 at height 20 and offset 60 has its top at 40. An index that is not shown here gives an
// invalid rectangle.
QRect DragListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || index.column() != 0) return {};
  const int h = RowHeight();
  return {-horizontalOffset(), index.row() * h - verticalOffset(), viewport()->width(), h};
}

QModelIndex DragListView::indexAt(const QPoint& point) const {
  if (point.x() < 0 || point.x() >= viewport()->width()) return {};
  const int row = RowAt(point.y());
  return row < 0 ? QModelIndex() : model()->index(row, 0, rootIndex());
}

void DragListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const QRect rect = visualRect(index);
  if (!rect.isValid()) return;
  const QRect area = viewport()->rect();
  if (hint == EnsureVisible && area.contains(rect)) {
    viewport()->update(rect);
    return;
  }
  // EnsureVisible becomes a move to the edge the row sticks out of. A row taller than the viewport
  // can stick out of both, and then the bottom hint wins.
  const bool above = hint == EnsureVisible && rect.top() < area.top();
  const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
  if (above) hint = PositionAtTop;
  if (below) hint = PositionAtBottom;
  QScrollBar* bar = verticalScrollBar();
  if (verticalScrollMode() == ScrollPerItem) {
    const int row = index.row();
    // The rows that fit whole above and with `row` at the bottom.
    const int fit = qMin(RowsPerPage(), row + 1);
    switch (hint) {
      case PositionAtTop:
        bar->setValue(row);
        break;
      case PositionAtBottom:
        // With five rows to a page, row 9 gives 5, so rows 5 to 9 show. Row 2 has fit cut to 3 and
        // gives 0, never a negative value.
        bar->setValue(row - fit + 1);
        break;
      case PositionAtCenter:
        bar->setValue(row - fit / 2);
        break;
      default:
        break;
    }
    return;
  }
  // The distances are relative to the present value. A row from 190 to 209 in a viewport 200 high
  // needs 209 - 200 + 1, a move of 10; for a row taller than the viewport qMin picks its top edge
  // instead.
  int value = bar->value();
  if (hint == PositionAtTop)
    value += rect.top();
  else if (hint == PositionAtBottom)
    value += qMin(rect.top(), rect.bottom() - area.height() + 1);
  else if (hint == PositionAtCenter)
    value += rect.top() - (area.height() - rect.height()) / 2;
  bar->setValue(value);
}

QModelIndex DragListView::moveCursor(CursorAction action, Qt::KeyboardModifiers /*modifiers*/) {
  const int count = RowCount();
  if (count == 0) return {};
  const QModelIndex current = currentIndex();
  // With no current name every key starts at the first, as in QListView.
  if (!current.isValid()) return model()->index(0, 0, rootIndex());
  int row = current.row();
  switch (action) {
    case MoveUp:
    case MovePrevious:
      row = qMax(0, row - 1);
      break;
    case MoveDown:
    case MoveNext:
      row = qMin(count - 1, row + 1);
      break;
    case MovePageUp:
      row = qMax(0, row - PageMove());
      break;
    case MovePageDown:
      row = qMin(count - 1, row + PageMove());
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = count - 1;
      break;
    case MoveLeft:
    case MoveRight:
      // A tree's folders: Right opens a closed one, then goes to its first
      // row; Left closes an open one, else goes up to the folder a row is in.
      if (FolderTreeModel* tree = Tree()) {
        if (action == MoveRight && tree->IsFolder(row)) {
          if (!tree->IsOpen(row))
            tree->SetOpen(row, true);
          else if (row + 1 < tree->rowCount() && tree->Depth(row + 1) > tree->Depth(row))
            ++row;
        } else if (action == MoveLeft) {
          if (tree->IsOpen(row))
            tree->SetOpen(row, false);
          else if (const int parent = tree->ParentRow(row); parent >= 0)
            row = parent;
        }
      }
      break;
  }
  return model()->index(row, 0, rootIndex());
}

void DragListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!selectionModel()) return;
  const QRect r = rect.normalized();
  int top = -1, bottom = -1;
  if (r.right() >= 0 && r.left() < viewport()->width() && RowCount() > 0) {
    const int h = RowHeight();
    // Only y0 is raised to 0: a negative y1 means that the whole rectangle lies above the first
    // row and touches none.
    const int y0 = qMax(0, r.top() + verticalOffset()), y1 = r.bottom() + verticalOffset();
    if (y1 >= 0) {
      top = y0 / h;
      bottom = qMin(RowCount() - 1, y1 / h);
    }
  }
  // A rectangle below the last row ends here: with 10 rows of 20, a top at 250 gives row 12
  // against a bottom of 9. The command is still carried out with an empty selection, so that one
  // which clears does clear.
  if (top < 0 || top > bottom) {
    selectionModel()->select(QItemSelection(), command);
    return;
  }
  selectionModel()->select(
      QItemSelection(model()->index(top, 0, rootIndex()), model()->index(bottom, 0, rootIndex())), command);
}

QRegion DragListView::visualRegionForSelection(const QItemSelection& selection) const {
  // Only the rows on screen: a selection may span the whole list.
  const int h = RowHeight();
  const int first = verticalOffset() / h;
  // The extra row covers parts of rows at both edges. At offset 38, with rows of 20 in a viewport
  // 105 high, rows 1 to 7 show although 105 / 20 is only 5.
  const int last = first + viewport()->height() / h + 1;
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    if (range.parent() != rootIndex() || range.left() > 0) continue;
    const int top = qMax(range.top(), first), bottom = qMin(range.bottom(), last);
    if (top > bottom) continue;
    region += QRect(0, top * h - verticalOffset(), viewport()->width(), (bottom - top + 1) * h);
  }
  return region;
}

void DragListView::updateGeometries() {
  const int count = RowCount();
  const int h = RowHeight();
  const int height = viewport()->height();
  QScrollBar* bar = verticalScrollBar();
  // Counting rows, 100 rows of 20 in a height of 105 make a page of 5 and a range of 0 to 95. When
  // everything fits, the page is one more than the count, which leaves the range at 0.
  if (verticalScrollMode() == ScrollPerItem) {
    // As QListView: the bar counts rows and ends with the last row at the bottom.
    const int page = static_cast<qint64>(count) * h > height ? qMax(1, height / h) : count + 1;
    bar->setSingleStep(1);
    bar->setPageStep(page);
    bar->setRange(0, qMax(0, count - page));
  } else {
    bar->setSingleStep(h);
    bar->setPageStep(height);
    bar->setRange(0, qMax(0, count * h - height));
  }
  horizontalScrollBar()->setRange(0, 0);
  QAbstractItemView::updateGeometries();
}

// paintEvent places each row by the current offset, so repainting is all that scrolling takes.
void DragListView::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

QSize DragListView::viewportSizeHint() const {
  return {viewport()->width(), RowCount() * RowHeight()};
}

void DragListView::paintEvent(QPaintEvent* event) {
  QStyleOptionViewItem base;
  initViewItemOption(&base);
  QPainter painter(viewport());
  const int count = RowCount();
  if (count == 0) {
    // The hint stands only in a list that holds no name, not in one a filter empties.
    const NameListModel* names = nameModel();
    if (!empty_hint_.isEmpty() && names && names->list().Empty()) {
      painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::PlaceholderText));
      painter.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       empty_hint_);
    }
    return;
  }
  const int h = RowHeight();
  const QRect area = event->rect();
  const int first = qMax(0, (area.top() + verticalOffset()) / h);
  // Whole rows only, as a list box of integral height shows them: no sliver
  // of the next row under the last one that fits (one row is always shown).
  const int whole = qMax(0, (verticalOffset() + viewport()->height()) / h - 1);
  const int last = qMin(qMin(count - 1, (area.bottom() + verticalOffset()) / h), qMax(whole, verticalOffset() / h));
  const QModelIndex current = currentIndex();
  const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
  const bool enabled = base.state & QStyle::State_Enabled;
  pictures_.Start(painter, *viewport(), base);
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    QStyleOptionViewItem option = base;
    option.rect = visualRect(index);
    if (selectionModel() && selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (enabled) {
      const bool item_enabled = model()->flags(index) & Qt::ItemIsEnabled;
      if (!item_enabled) option.state &= ~QStyle::State_Enabled;
      option.palette.setCurrentColorGroup(item_enabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (focus && current == index) option.state |= QStyle::State_HasFocus;
    pictures_.Paint(painter, option, index, itemDelegateForIndex(index));
  }
  // Keep about two pages of pictures; the oldest go first.
  pictures_.Finish(2 * qsizetype(RowsPerPage()) + 8);
}

void DragListView::changeEvent(QEvent* event) {
  // New colours make the kept pictures stale but leave the row height as it is; a new font or
  // style, below, changes both.
  if (event->type() == QEvent::PaletteChange) pictures_.Clear();
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    row_height_ = -1;
    pictures_.Clear();
    RowsChanged();
  }
  QAbstractItemView::changeEvent(event);
}

void DragListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (QAccessible::isActive() && current.isValid() && hasFocus()) {
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
  }
  QAbstractItemView::currentChanged(current, previous);
  if (hasFocus()) ShowStatusTip(current);
}

void DragListView::ShowStatusTip(const QModelIndex& index) {
  const QString tip = index.isValid() ? index.data(Qt::StatusTipRole).toString() : QString();
  if (tip.isEmpty() && !tip_shown_) return;
  QStatusTipEvent event(tip);
  QCoreApplication::sendEvent(this, &event);
  tip_shown_ = !tip.isEmpty();
}

void DragListView::focusOutEvent(QFocusEvent* event) {
  QAbstractItemView::focusOutEvent(event);
  if (tip_shown_) ShowStatusTip(QModelIndex());
}

void DragListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  if (QAccessible::isActive()) {
    // A name at a time is told by its row; a run of them (Shift, Ctrl+A) as a change within the list.
    bool many = false;
    auto tell = [this, &many](const QItemSelection& rows, QAccessible::Event kind) {
      for (const QItemSelectionRange& range : rows) {
        if (range.parent() != rootIndex()) continue;
        if (range.height() > 1) {
          many = true;
          continue;
        }
        QAccessibleEvent event(this, kind);
        event.setChild(range.top());
        QAccessible::updateAccessibility(&event);
      }
    };
    tell(deselected, QAccessible::SelectionRemove);
    tell(selected, QAccessible::SelectionAdd);
    if (many) {
      QAccessibleEvent event(this, QAccessible::SelectionWithin);
      QAccessible::updateAccessibility(&event);
    }
  }
  QAbstractItemView::selectionChanged(selected, deselected);
}

void DragListView::PrepareDrag(const QPoint& pos) {
  drag_prepared_ = true;
  press_pos_ = pos;
}

void DragListView::focusInEvent(QFocusEvent* event) {
  // The view makes its first name current when it gains the focus with none;
  // only Tab should, or the return of the focus after a drop or a message
  // box would outline a name that nobody selected.
  const bool had_current = currentIndex().isValid();
  QAbstractItemView::focusInEvent(event);
  ShowStatusTip(currentIndex());
  const bool by_tab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  if (!had_current && !by_tab && currentIndex().isValid() && !selectionModel()->isSelected(currentIndex()))
    selectionModel()->clearCurrentIndex();
}

void DragListView::mousePressEvent(QMouseEvent* event) {
  drag_prepared_ = false;
  // A press on a folder's branch mark opens or closes it, and does nothing else.
  if (FolderTreeModel* tree = Tree(); tree && event->button() == Qt::LeftButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && tree->IsFolder(index.row()) &&
        FolderRowDelegate::BranchRect(visualRect(index), tree->Depth(index.row())).contains(event->position().toPoint())) {
      ToggleFolder(index.row());
      event->accept();
      return;
    }
  }
  // Only the left button selects, as in a list box: a right click opens the
  // context menu over the list as it stands.
  if (event->button() == Qt::LeftButton) QAbstractItemView::mousePressEvent(event);
  const QPoint pos = event->position().toPoint();
  if (auto_drag_ && event->button() == Qt::LeftButton) PrepareDrag(pos);
  emit mousePressed(event->button(), pos);
}

QItemSelectionModel::SelectionFlags DragListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  if (event && index.isValid() && selectionModel() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    const bool ctrl_only = (mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == Qt::ControlModifier;
    if (event->type() == QEvent::MouseButtonPress) {
      ctrl_press_ = QPersistentModelIndex();
      if (ctrl_only && mouse->button() == Qt::LeftButton && selectionModel()->isSelected(index)) {
        ctrl_press_ = index;
        return QItemSelectionModel::NoUpdate;
      }
    } else if (ctrl_press_.isValid() && ctrl_press_ == index && ctrl_only) {
      ctrl_press_ = QPersistentModelIndex();
      return QItemSelectionModel::Deselect | QItemSelectionModel::Rows;
    }
  }
  return QAbstractItemView::selectionCommand(index, event);
}

void DragListView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && index.isValid() && ToggleFolder(index.row())) {
    event->accept();
    return;
  }
  QAbstractItemView::mouseDoubleClickEvent(event);
}

void DragListView::keyPressEvent(QKeyEvent* event) {
  // Enter opens or closes the current folder; Left and Right are moveCursor's.
  const QModelIndex current = currentIndex();
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current.isValid() &&
      ToggleFolder(current.row())) {
    event->accept();
    return;
  }
  QAbstractItemView::keyPressEvent(event);
}

void DragListView::mouseMoveEvent(QMouseEvent* event) {
  if (drag_prepared_) {
    // The button came up without a release reaching this view, so the prepared drag is dropped and
    // the move handled as an ordinary one.
    if (!(event->buttons() & Qt::LeftButton)) {
      drag_prepared_ = false;
    } else {
      const QPoint moved = event->position().toPoint() - press_pos_;
      // Each axis counts alone: a move of 5 across starts the drag, one of 4 across and 4 down
      // does not. The flag is cleared before StartListDrag, so a move arriving during the drag
      // cannot start another.
      if (std::abs(moved.x()) >= kDragThreshold || std::abs(moved.y()) >= kDragThreshold) {
        drag_prepared_ = false;
        StartListDrag(this);
      }
      return;  // the selection stays on the pressed name while a drag may begin
    }
  }
  QAbstractItemView::mouseMoveEvent(event);
}

void DragListView::mouseReleaseEvent(QMouseEvent* event) {
  drag_prepared_ = false;
  // Matches mousePressEvent: the base class saw no press of the other buttons, so it gets no
  // release of them either.
  if (event->button() == Qt::LeftButton) QAbstractItemView::mouseReleaseEvent(event);
}

void DragListView::dragEnterEvent(QDragEnterEvent* event) { AnswerDragOver(event, acceptDrops()); }

void DragListView::dragMoveEvent(QDragMoveEvent* event) { AnswerDragOver(event, acceptDrops()); }

// The base class is not called, so its own drop handling does not pass the data to the model;
// acting on an accepted drop is left to the receivers of dropped.
void DragListView::dropEvent(QDropEvent* event) {
  if (AcceptOwnDrop(event, acceptDrops())) emit dropped(DropSource(event, window()));
}

}  // namespace zq::ui
