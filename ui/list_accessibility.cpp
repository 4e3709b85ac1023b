/*
 * Answers assistive technology for a DragListView, as a list or a tree with one child object per
 * row. Qt asks the installed factory for an interface, and the factory makes a list interface for
 * that view class alone. The list interface makes entries when they are asked for and keeps their
 * ids by row. An entry stores just its row and a guarded view pointer, and reads text, state and
 * place from the view at each call, so nothing has to be kept in step with the model.
 */
#include "ui/list_accessibility.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ui/drag_list_view.h"
#include "ui/folder_tree_model.h"

namespace zq::ui {

namespace {

// One entry, by its row: it speaks for whatever name is at that row now, so
// no entry needs renumbering when names come or go.
class ListEntryAccessible : public QAccessibleInterface {
 public:
  ListEntryAccessible(DragListView* view, int row) : view_(view), row_(row) {}

  // The row count can shrink below a row already handed out: with 5 names left, the entry for row
  // 5 is invalid, and it turns valid again once a sixth name comes.
  bool isValid() const override { return view_ && view_->model() && row_ < view_->model()->rowCount(view_->rootIndex()); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }

  QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    const QModelIndex index = Index();
    switch (t) {
      case QAccessible::Name: {
        const QString spoken = index.data(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? index.data(Qt::DisplayRole).toString() : spoken;
      }
      case QAccessible::Description:
        return index.data(Qt::AccessibleDescriptionRole).toString();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    const QRect shown = view_->visualRect(Index());
    // visualRect is in viewport coordinates, so the viewport does the mapping; mapping from the
    // view itself would be off by its frame.
    return QRect(view_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
  }
  QAccessible::Role role() const override { return Tree() ? QAccessible::TreeItem : QAccessible::ListItem; }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    const QModelIndex index = Index();
    s.selectable = true;
    s.focusable = true;
    if (const QItemSelectionModel* selection = view_->selectionModel()) {
      s.selected = selection->isSelected(index);
      // The current row of a list without the keyboard focus is not reported as focused.
      s.focused = view_->hasFocus() && selection->currentIndex() == index;
    }
    if (const FolderTreeModel* tree = Tree(); tree && tree->IsFolder(row_)) {
      s.expandable = true;
      s.expanded = tree->IsOpen(row_);
      s.collapsed = !s.expanded;
    }
    const QRect shown = view_->visualRect(index);
    if (!view_->viewport()->rect().intersects(shown)) s.offscreen = true;
    if (!view_->isEnabled()) s.disabled = true;
    return s;
  }

  int row() const { return row_; }

 private:
  // Uses the view and its model unchecked, so callers test isValid() first.
  QModelIndex Index() const { return view_->model()->index(row_, 0, view_->rootIndex()); }
  const FolderTreeModel* Tree() const { return view_ ? qobject_cast<const FolderTreeModel*>(view_->model()) : nullptr; }

  QPointer<DragListView> view_;
  int row_;
};

class NameListAccessible : public QAccessibleWidget {
 public:
  explicit NameListAccessible(DragListView* view) : QAccessibleWidget(view, QAccessible::List) {}

  // Worked out at each call, because the same view can switch between list and tree.
  QAccessible::Role role() const override { return View()->ShownAsTree() ? QAccessible::Tree : QAccessible::List; }

  ~NameListAccessible() override {
    // Entries have no QObject whose end would remove them from Qt's registry, so they are deleted
    // here by id.
    for (QAccessible::Id id : std::as_const(entries_)) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    const DragListView* v = View();
    return v->model() ? v->model()->rowCount(v->rootIndex()) : 0;
  }

  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Only the entries asked for are made, and each once.
    auto found = entries_.constFind(index);
    if (found != entries_.cend()) return QAccessible::accessibleInterface(*found);
    auto* entry = new ListEntryAccessible(View(), index);
    // Registering hands the entry over to Qt's registry; only its id is kept, and later calls look
    // the entry up by it.
    entries_.insert(index, QAccessible::registerAccessibleInterface(entry));
    return entry;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* entry = dynamic_cast<const ListEntryAccessible*>(child);
    // The id must match as well as the row: row 3 of another list is an entry too, but not this
    // list's child.
    if (!entry || !entry->isValid() || entries_.value(entry->row()) != QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)))
      return -1;
    return entry->row();
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const DragListView* v = View();
    const QModelIndex index = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
    // A point below the last row hits no index and gives null.
    return index.isValid() ? child(index.row()) : nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    const DragListView* v = View();
    const QModelIndex current = v->currentIndex();
    return v->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
  }

 private:
  DragListView* View() const { return static_cast<DragListView*>(widget()); }

  mutable QHash<int, QAccessible::Id> entries_;
};

// Qt tries an object's class names from the most derived upward, so null for another key lets the
// search go on.
QAccessibleInterface* MakeListAccessible(const QString& key, QObject* object) {
  if (key != QLatin1String(DragListView::staticMetaObject.className())) return nullptr;
  auto* view = qobject_cast<DragListView*>(object);
  return view ? new NameListAccessible(view) : nullptr;
}

}  // namespace

void InstallListAccessibility() {
  // The static's initializer runs once per process; the comma expression gives it a value, since
  // installFactory returns none.
  static const bool installed = (QAccessible::installFactory(&MakeListAccessible), true);
  (void)installed;
}

}  // namespace zq::ui
