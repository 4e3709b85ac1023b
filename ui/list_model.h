#pragma once
// A list view's model over one zq::NameList: the list announces every change
// and the model passes it on, so a view shows the list itself, never a copy.
// The model also owns the selection model that the view uses, and keeps the
// view's selection and NameList::Select in step both ways: the list's one
// selected entry is the view's current name, among however many rows the
// user selected besides.
#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

#include "core/name_list.h"

namespace zq::ui {

// What the rows of a list box tell their delegate and the pictures kept of
// them, beyond their text.
enum ListRole {
  // A tree's row: how deep it stands (0 at the top), whether it is a folder
  // and is open, how many names lie below it.
  kDepthRole = Qt::UserRole + 1,
  kFolderRole,
  kOpenRole,
  kCountRole,
  // A folder row's path, ending in "/", as bytes (a QByteArray).
  kFolderPathRole,
  // All a row's picture depends on besides its text and state (a number).
  kLookRole,
};

class NameListModel : public QAbstractListModel, public zq::ListObserver {
  Q_OBJECT

 public:
  // `item_height`: the fixed row height in pixels (0: the style's own).
  explicit NameListModel(zq::NameList& list, int item_height = 0, QObject* parent = nullptr);
  ~NameListModel() override;

  zq::NameList& list() const { return list_; }
  // A line about the name at a list index (why it stands in this list), for
  // its tooltip and status tip; an empty text adds nothing.
  void SetNote(std::function<QString(int index)> note) { note_ = std::move(note); }
  const std::function<QString(int)>& Note() const { return note_; }
  int ItemHeight() const { return item_height_; }
  // Give this to the view (QAbstractItemView::setSelectionModel).
  QItemSelectionModel* selection() const { return selection_; }

  // Shows only the names at the indices `filter` gives (ascending), asked
  // again after every change of the list; null shows every name.
  void SetFilter(std::function<std::vector<int>()> filter);
  bool Filtered() const { return static_cast<bool>(filter_); }
  const std::function<std::vector<int>()>& Filter() const { return filter_; }

  // The list index of the name a row shows; -1 for a row that shows none
  // (a folder).
  virtual int ListIndexOfRow(int row) const;
  // The row that shows the name at a list index; -1 when none does (the
  // filter leaves it out, its folder is closed).
  virtual int RowOfListIndex(int index) const;
  // The list indices, ascending and each once, of every name the rows in
  // `rows` stand for: a folder's, every name below it.
  virtual std::vector<int> ListIndicesOf(const QItemSelection& rows) const;
  // The same for the rows the view has selected.
  std::vector<int> SelectedListIndices() const { return ListIndicesOf(selection_->selection()); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // Asked for every row a view paints or looks into: answered here without
  // the base class's virtual round trips.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // ListObserver
  void BeginReset() override;
  void EndReset() override;
  void BeginInsert(int index) override;
  void EndInsert() override;
  void BeginRemove(int index) override;
  void EndRemove() override;
  void SelectionChanged(int index) override;

 signals:
  // The user changed the selection in the view (not the program): the new
  // index, -1 for none.
  void userSelected(int index);
  // The same choice by the row it was made on (a folder's row has no index).
  void userSelectedRow(int row);

 protected:
  // The rows a subclass shows are worked out anew (between a reset's begin
  // and end): the filter's indices here.
  virtual void Rebuild();
  // Every change of the list as a reset: a filter's or a tree's rows are
  // worked out anew rather than followed name by name.
  virtual bool ResetsOnEveryChange() const { return Filtered(); }
  // How many rows there are.
  virtual int Rows() const;
  // With a filter, the list indices it lets through (ascending).
  const std::vector<int>& ShownIndices() const { return shown_; }
  // What rows of a name show: the name's data for a role.
  QVariant NameData(int list_index, int role) const;
  void ShowListSelection();

 private:
  void OnViewSelection();

  zq::NameList& list_;
  std::function<QString(int)> note_;
  std::function<std::vector<int>()> filter_;
  std::vector<int> shown_;  // with a filter: the list index of each row
  int item_height_;
  QItemSelectionModel* selection_;
  int changing_ = 0;  // inside a Begin/End pair or a selection push to the view
};

// Draws a list's names as ShownText: the items keep ToQt's lossless text,
// only what is painted spells out bytes that are not valid UTF-8.
class ShownNameDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// Gives `view` a ShownNameDelegate.
void ShowNamesReadably(QAbstractItemView* view);

}  // namespace zq::ui
