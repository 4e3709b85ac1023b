#pragma once
// The drag of a name from one list box to another or to the trash picture:
// the private drag format, what a drag carries, and how a drop target
// answers one. The list boxes and the trash picture share it.
#include <QByteArray>
#include <QString>

class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QObject;
class QWidget;

namespace zq::ui {

// The private drag format: the dragging process and the source list's name.
inline constexpr const char* kDragMimeType = "application/x-zipquillon-list";
// The drag data naming `source_name` in this process ("<pid>:<name>"); a drag
// from another running copy names another process and is not accepted.
QByteArray ListDragData(const QString& source_name);

// Runs a QDrag of the private format from `source`, named by its object
// name; blocks until the drop.
void StartListDrag(QWidget* source);
// The widget a drag of the private format came from, when it came from this
// process; otherwise null.
QWidget* DragSourceOf(const QMimeData* data, const QWidget* window);

// Drag enter and drag move on a drop target: only our own drags, and only
// where the target takes drops. Every such drag is accepted.
void AnswerDragOver(QDragMoveEvent* event, bool takes_drops);
// Accepts a drop of our own on a target that takes drops, else ignores it;
// true when accepted.
bool AcceptOwnDrop(QDropEvent* event, bool takes_drops);
// The dragged list: the drag's own source, else the one the drag names.
QObject* DropSource(const QDropEvent* event, const QWidget* window);

}  // namespace zq::ui
