/*
 * Carries changes and selection between a NameList and the Qt views that show it. The list
 * brackets each change with a Begin and an End call, which become row insertions, removals or
 * whole resets. ShowListSelection pushes the list's selected name to the view, and OnViewSelection
 * takes the user's choice back to the list and then signals it. Both directions share the counter
 * changing_: while it is above zero, selection callbacks return at once, so neither side answers
 * its own echo.
 */
#include "ui/list_model.h"

#include <QAbstractItemView>
#include <QSize>
#include <algorithm>

#include "ui/byte_text.h"

namespace zq::ui {

namespace {
// Raises the counter for one scope and lowers it on every way out. A count rather than a flag lets
// such scopes nest inside a Begin/End pair.
struct Busy {
  explicit Busy(int& n) : n_(n) { ++n_; }
  ~Busy() { --n_; }
  int& n_;
};
}  // namespace

NameListModel::NameListModel(zq::NameList& list, int item_height, QObject* parent)
    : QAbstractListModel(parent), list_(list), item_height_(item_height), selection_(new QItemSelectionModel(this, this)) {
  list_.SetObserver(this);
  connect(selection_, &QItemSelectionModel::selectionChanged, this, [this] { OnViewSelection(); });
}

NameListModel::~NameListModel() {
  // A model made later for the same list has taken over as observer; clearing without this test
  // would cut that one off.
  if (list_.observer() == this) list_.SetObserver(nullptr);
}

void NameListModel::SetFilter(std::function<std::vector<int>()> filter) {
  if (!filter && !filter_) return;
  ++changing_;
  beginResetModel();
  filter_ = std::move(filter);
  // Rows() goes by filter_ and shown_ together, so both change inside the reset, before a view can
  // ask again.
  Rebuild();
  endResetModel();
  --changing_;
  // The reset emptied the view's selection; the list still knows its name, so it is shown again.
  ShowListSelection();
}

void NameListModel::Rebuild() {
  shown_ = filter_ ? filter_() : std::vector<int>();
}

int NameListModel::Rows() const {
  return filter_ ? static_cast<int>(shown_.size()) : list_.Count();
}

int NameListModel::ListIndexOfRow(int row) const {
  if (row < 0 || row >= Rows()) return -1;
  return filter_ ? shown_[static_cast<size_t>(row)] : row;
}

int NameListModel::RowOfListIndex(int index) const {
  if (index < 0 || index >= list_.Count()) return -1;
  if (!filter_) return index;
  // The binary search needs the filter's ascending order. With shown_ 2, 5, 9, index 5 gives row
  // 1, while index 6 stops at 9, which is not equal, and gives -1.
  const auto at = std::lower_bound(shown_.begin(), shown_.end(), index);
  return at != shown_.end() && *at == index ? static_cast<int>(at - shown_.begin()) : -1;
}

std::vector<int> NameListModel::ListIndicesOf(const QItemSelection& rows) const {
  std::vector<int> indices;
  for (const QItemSelectionRange& range : rows) {
    if (range.parent().isValid() || range.model() != this) continue;
    for (int row = std::max(0, range.top()); row <= range.bottom() && row < Rows(); ++row)
      indices.push_back(ListIndexOfRow(row));
  }
  // Ranges come in the order of selection: rows 4-5 and then 1-2 of an unfiltered list give 1, 2,
  // 4, 5.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

int NameListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Rows();
}

QModelIndex NameListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0 || row >= Rows() || parent.isValid()) return {};
  return createIndex(row, 0);
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int at = ListIndexOfRow(index.row());
  if (at < 0) return {};
  return NameData(at, role);
}

// Takes a list index, not a row, so a subclass with other rows can use it once it has translated
// the row.
QVariant NameListModel::NameData(int at, int role) const {
  switch (role) {
    case Qt::DisplayRole:
      return ToQt(list_.At(at));
    case Qt::AccessibleTextRole:
      // Spoken text does not pass through the delegate, so the readable form is given here.
      return ShownText(list_.At(at));
    case Qt::ToolTipRole: {
      // A path may be shown elided in the middle: the tooltip holds all of it.
      QString tip;
      if (!list_.At(at).folder().empty()) tip = ShownText(list_.At(at));
      const QString note = note_ ? note_(at) : QString();
      // The path and the note stand on two lines when both exist; a note alone gets no leading
      // line break.
      if (!note.isEmpty()) tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + note;
      if (tip.isEmpty()) return {};
      return tip;
    }
    case Qt::StatusTipRole:
      if (note_) return note_(at);
      return {};
    case Qt::SizeHintRole:
      // Every row the same height, as a list box draws them; the width is the view's.
      if (item_height_ > 0) return QSize(1, item_height_);
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags NameListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void NameListModel::BeginReset() {
  ++changing_;
  beginResetModel();
}

void NameListModel::EndReset() {
  // Views ask for rows as soon as the reset ends, so the new ones must be ready before it.
  Rebuild();
  endResetModel();
  --changing_;
  ShowListSelection();
}

void NameListModel::BeginInsert(int index) {
  ++changing_;
  // EndInsert and EndRemove ask this again, so the answer must not change between Begin and End,
  // or the wrong kind of end would be called.
  if (ResetsOnEveryChange())
    beginResetModel();
  else
    beginInsertRows(QModelIndex(), index, index);
}

void NameListModel::EndInsert() {
  if (ResetsOnEveryChange()) {
    Rebuild();
    endResetModel();
  } else {
    endInsertRows();
  }
  --changing_;
  ShowListSelection();
}

void NameListModel::BeginRemove(int index) {
  // Raised first: removing a selected row makes the selection model emit selectionChanged, which
  // must not pass for the user's choice.
  ++changing_;
  if (ResetsOnEveryChange())
    beginResetModel();
  else
    beginRemoveRows(QModelIndex(), index, index);
}

void NameListModel::EndRemove() {
  if (ResetsOnEveryChange()) {
    Rebuild();
    endResetModel();
  } else {
    endRemoveRows();
  }
  --changing_;
  ShowListSelection();
}

QString ShownNameDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  if (value.userType() == QMetaType::QString) return ShownText(value.toString());
  return QStyledItemDelegate::displayText(value, locale);
}

// A view does not own its delegate; as the parent it deletes it all the same.
void ShowNamesReadably(QAbstractItemView* view) { view->setItemDelegate(new ShownNameDelegate(view)); }

void NameListModel::SelectionChanged(int /*index*/) {
  // Inside a Begin/End pair the rows may not match the list yet; the End call shows the selection
  // instead.
  if (changing_ == 0) ShowListSelection();
}

// The list is the authority for its one selected name: after any change the
// view shows it as its current name. Other rows the user selected stay so
// while the list's name stays among them.
void NameListModel::ShowListSelection() {
  const int wanted = list_.Selected();
  // A selected name that the filter hides has no row: the view then shows no selection, while the
  // list keeps its own.
  const int row = wanted >= 0 ? RowOfListIndex(wanted) : -1;
  const QModelIndex current = selection_->currentIndex();
  if (row >= 0 && current.row() == row && selection_->isSelected(current)) return;
  // With nothing selected there is no current name either: a view draws its
  // focus outline on the current name, which would mark an unselected one.
  if (row < 0 && !selection_->hasSelection() && !current.isValid()) return;
  Busy busy(changing_);
  if (row < 0) {
    selection_->clear();
  } else {
    selection_->setCurrentIndex(index(row), QItemSelectionModel::ClearAndSelect);
  }
}

void NameListModel::OnViewSelection() {
  if (changing_ != 0) return;
  // The current row when it is selected, else the first selected one.
  const QModelIndex current = selection_->currentIndex();
  int row = -1;
  if (current.isValid() && selection_->isSelected(current)) {
    row = current.row();
  } else {
    for (const QItemSelectionRange& range : selection_->selection())
      if (row < 0 || range.top() < row) row = range.top();
  }
  const int at = row >= 0 ? ListIndexOfRow(row) : -1;
  // A folder row has index -1, which may equal the list's own "none"; that case goes on, so that
  // userSelectedRow still tells of the folder.
  if (at == list_.Selected() && at >= 0) return;
  if (at != list_.Selected()) {
    // Without this, an answer through SelectionChanged would run ShowListSelection, which for a
    // folder row (-1) would clear the row just chosen.
    Busy busy(changing_);
    list_.Select(at);
  }
  // Sent after the counter is back down, so a slot that selects another name in the list is
  // followed by the view.
  emit userSelected(at);
  emit userSelectedRow(row);
}

}  // namespace zq::ui
