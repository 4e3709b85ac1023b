#pragma once
// A list view's model over one zq::NameList: the list announces every change
// and the model passes it on, so a view shows the list itself, never a copy.
// The model also owns the selection model that the view uses, and keeps the
// view's selection and NameList::Select in step both ways.
#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <functional>

#include "core/name_list.h"

namespace zq::ui {

class NameListModel : public QAbstractListModel, public zq::ListObserver {
  Q_OBJECT

 public:
  // `item_height`: the fixed row height in pixels (0: the style's own).
  explicit NameListModel(zq::NameList& list, int item_height = 0, QObject* parent = nullptr);
  ~NameListModel() override;

  zq::NameList& list() const { return list_; }
  // A line about the name of a row (why it stands in this list), for its
  // tooltip and status tip; an empty text adds nothing.
  void SetNote(std::function<QString(int row)> note) { note_ = std::move(note); }
  // Give this to the view (QAbstractItemView::setSelectionModel).
  QItemSelectionModel* selection() const { return selection_; }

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

 private:
  void OnViewSelection();
  void ShowListSelection();

  zq::NameList& list_;
  std::function<QString(int)> note_;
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
