/*
 * Builds, recognises and answers drags whose data is a process prefix followed by the source
 * widget's object name. The drop helpers all rely on that prefix check, and the name left after it
 * leads back to the widget.
 */
#include "ui/list_drag.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace zq::ui {

namespace {

// The colon ends the number, so process 12 ("12:") does not match data from process 123
// ("123:ListBox1").
QByteArray ThisProcess() { return QByteArray::number(QCoreApplication::applicationPid()) + ':'; }

// The source list's name when the drag is one of this process's, else empty.
QString OwnDragSource(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kDragMimeType))) return {};
  const QByteArray bytes = data->data(QString::fromLatin1(kDragMimeType));
  const QByteArray own = ThisProcess();
  return bytes.startsWith(own) ? QString::fromUtf8(bytes.mid(own.size())) : QString();
}

// A source without an object name leaves nothing after the prefix, so its drag is not recognised;
// draggable widgets need a name.
bool IsOwnDrag(const QMimeData* data) { return !OwnDragSource(data).isEmpty(); }

}  // namespace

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
  // Searches the window's descendants at any depth, so object names must be unique there to find
  // the right list.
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

}  // namespace zq::ui
