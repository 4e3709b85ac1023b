#include "ui/list_model.h"

#include <QAbstractItemView>
#include <QSize>

#include "ui/byte_text.h"

namespace zq::ui {

namespace {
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
  if (list_.observer() == this) list_.SetObserver(nullptr);
}

int NameListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : list_.Count();
}

QModelIndex NameListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0 || row >= list_.Count() || parent.isValid()) return {};
  return createIndex(row, 0);
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= list_.Count()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ToQt(list_.At(index.row()));
    case Qt::AccessibleTextRole:
      return ShownText(list_.At(index.row()));
    case Qt::ToolTipRole: {
      // A path may be shown elided in the middle: the tooltip holds all of it.
      QString tip;
      if (!list_.At(index.row()).folder().empty()) tip = ShownText(list_.At(index.row()));
      const QString note = note_ ? note_(index.row()) : QString();
      if (!note.isEmpty()) tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + note;
      if (tip.isEmpty()) return {};
      return tip;
    }
    case Qt::StatusTipRole:
      if (note_) return note_(index.row());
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
  endResetModel();
  --changing_;
  ShowListSelection();
}

void NameListModel::BeginInsert(int index) {
  ++changing_;
  beginInsertRows(QModelIndex(), index, index);
}

void NameListModel::EndInsert() {
  endInsertRows();
  --changing_;
  ShowListSelection();
}

void NameListModel::BeginRemove(int index) {
  ++changing_;
  beginRemoveRows(QModelIndex(), index, index);
}

void NameListModel::EndRemove() {
  endRemoveRows();
  --changing_;
  ShowListSelection();
}

QString ShownNameDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  if (value.userType() == QMetaType::QString) return ShownText(value.toString());
  return QStyledItemDelegate::displayText(value, locale);
}

void ShowNamesReadably(QAbstractItemView* view) { view->setItemDelegate(new ShownNameDelegate(view)); }

void NameListModel::SelectionChanged(int /*index*/) {
  if (changing_ == 0) ShowListSelection();
}

// The list is the authority: after any change the view shows its selection.
void NameListModel::ShowListSelection() {
  // With nothing selected there is no current name either: a view draws its
  // focus outline on the current name, which would mark an unselected one.
  const int wanted = list_.Selected();
  const QModelIndexList shown = selection_->selectedIndexes();
  if (wanted < 0 && shown.isEmpty() && !selection_->currentIndex().isValid()) return;
  if (wanted >= 0 && shown.size() == 1 && shown.first().row() == wanted && selection_->currentIndex().row() == wanted)
    return;
  Busy busy(changing_);
  if (wanted < 0) {
    selection_->clear();
  } else {
    selection_->setCurrentIndex(index(wanted), QItemSelectionModel::ClearAndSelect);
  }
}

void NameListModel::OnViewSelection() {
  if (changing_ != 0) return;
  const QModelIndexList shown = selection_->selectedIndexes();
  const int row = shown.isEmpty() ? -1 : shown.first().row();
  if (row == list_.Selected()) return;
  {
    Busy busy(changing_);
    list_.Select(row);
  }
  emit userSelected(row);
}

}  // namespace zq::ui
