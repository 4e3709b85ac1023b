#include "ui/drag_list_view.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <cstdlib>

#include "ui/list_model.h"

namespace zq::ui {

namespace {

QByteArray ThisProcess() { return QByteArray::number(QCoreApplication::applicationPid()) + ':'; }

// The source list's name when the drag is one of this process's, else empty.
QString OwnDragSource(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kDragMimeType))) return {};
  const QByteArray bytes = data->data(QString::fromLatin1(kDragMimeType));
  const QByteArray own = ThisProcess();
  return bytes.startsWith(own) ? QString::fromUtf8(bytes.mid(own.size())) : QString();
}

bool IsOwnDrag(const QMimeData* data) { return !OwnDragSource(data).isEmpty(); }

}  // namespace

// ---------------------------------------------------------------- drags

QByteArray ListDragData(const QString& source_name) { return ThisProcess() + source_name.toUtf8(); }

void StartListDrag(QWidget* source) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kDragMimeType), ListDragData(source->objectName()));
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction, Qt::MoveAction);
}

QWidget* DragSourceOf(const QMimeData* data, const QWidget* window) {
  const QString name = OwnDragSource(data);
  return name.isEmpty() || !window ? nullptr : window->findChild<QWidget*>(name);
}

void AnswerDragOver(QDragMoveEvent* event, bool takes_drops) {
  if (takes_drops && IsOwnDrag(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

bool AcceptOwnDrop(QDropEvent* event, bool takes_drops) {
  if (!takes_drops || !IsOwnDrag(event->mimeData())) {
    event->ignore();
    return false;
  }
  event->acceptProposedAction();
  return true;
}

QObject* DropSource(const QDropEvent* event, const QWidget* window) {
  return event->source() ? event->source() : DragSourceOf(event->mimeData(), window);
}

// ---------------------------------------------------------------- the view

DragListView::DragListView(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(false);
  setAcceptDrops(false);
  ShowNamesReadably(this);
}

void DragListView::SetList(NameList& list, int item_height) {
  auto* model = new NameListModel(list, item_height, this);
  setModel(model);
  QItemSelectionModel* old = selectionModel();
  setSelectionModel(model->selection());
  delete old;
}

NameListModel* DragListView::nameModel() const {
  return qobject_cast<NameListModel*>(model());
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
  QListView::focusInEvent(event);
  const bool by_tab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  if (!had_current && !by_tab && currentIndex().isValid() && !selectionModel()->isSelected(currentIndex()))
    selectionModel()->clearCurrentIndex();
}

void DragListView::mousePressEvent(QMouseEvent* event) {
  drag_prepared_ = false;
  // Only the left button selects, as in a list box: a right click opens the
  // context menu over the list as it stands.
  if (event->button() == Qt::LeftButton) QListView::mousePressEvent(event);
  const QPoint pos = event->position().toPoint();
  if (auto_drag_ && event->button() == Qt::LeftButton) PrepareDrag(pos);
  emit mousePressed(event->button(), pos);
}

QItemSelectionModel::SelectionFlags DragListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags flags = QListView::selectionCommand(index, event);
  if (index.isValid() && (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
    return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  return flags;
}

void DragListView::mouseMoveEvent(QMouseEvent* event) {
  if (drag_prepared_) {
    if (!(event->buttons() & Qt::LeftButton)) {
      drag_prepared_ = false;
    } else {
      const QPoint moved = event->position().toPoint() - press_pos_;
      if (std::abs(moved.x()) >= kDragThreshold || std::abs(moved.y()) >= kDragThreshold) {
        drag_prepared_ = false;
        emit dragStarted();
        if (runs_drag_) StartListDrag(this);
      }
      return;  // the selection stays on the pressed name while a drag may begin
    }
  }
  QListView::mouseMoveEvent(event);
}

void DragListView::mouseReleaseEvent(QMouseEvent* event) {
  drag_prepared_ = false;
  if (event->button() == Qt::LeftButton) QListView::mouseReleaseEvent(event);
}

void DragListView::dragEnterEvent(QDragEnterEvent* event) { AnswerDragOver(event, acceptDrops()); }

void DragListView::dragMoveEvent(QDragMoveEvent* event) { AnswerDragOver(event, acceptDrops()); }

void DragListView::dropEvent(QDropEvent* event) {
  if (AcceptOwnDrop(event, acceptDrops())) emit dropped(DropSource(event, window()));
}

}  // namespace zq::ui
