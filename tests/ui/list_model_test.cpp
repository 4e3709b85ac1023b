// The list model over a NameList, checked by Qt's own model tester while the
// list changes in every way it can, in both orders.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "core/name_list.h"
#include "ui/list_model.h"

namespace zq::ui {
namespace {

// What the model said while a step ran: the tester's complaints and any
// other warning of Qt's.
QStringList warnings;

// Qt takes a plain function as its message handler, so the result goes to the namespace-level
// `warnings` and not to a captured local. Debug and info messages are dropped; warnings and worse
// are kept.
void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg && type != QtInfoMsg) warnings << text;
}

// The rows as a view that only follows the model's signals would hold them.
class Mirror {
 public:
  // The connections have no context object and capture `this`, so the model must not signal once
  // the mirror is gone. Moves and data changes are not followed: a model that reported a change
  // that way would leave these rows stale and fail the comparison.
  explicit Mirror(const QAbstractItemModel& model) : model_(model) {
    QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { Reread(); });
    // rowsInserted comes after the rows exist in the model, so their texts can be read here. Going
    // upwards puts each row at its final position.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
      for (int row = first; row <= last; ++row) rows_.insert(row, Text(row));
    });
    // Both ends are included: first 2 and last 4 remove three rows.
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                     [this](const QModelIndex&, int first, int last) { rows_.remove(first, last - first + 1); });
    Reread();
  }
  const QStringList& rows() const { return rows_; }
  // Reads the model afresh, without touching the mirrored rows, to give the other side of the
  // comparison.
  QStringList Now() const {
    QStringList now;
    for (int row = 0; row < model_.rowCount(); ++row) now << Text(row);
    return now;
  }

 private:
  QString Text(int row) const { return model_.index(row, 0).data(Qt::DisplayRole).toString(); }
  void Reread() { rows_ = Now(); }

  const QAbstractItemModel& model_;
  QStringList rows_;
};

struct Step {
  const char* what;
  std::function<void(NameList&, QItemSelectionModel&)> run;
  bool by_user = false;  // a selection made in the view, which the model tells as the user's
};

TEST(NameListModelTest, FollowsEveryChangeOfTheList) {
  // Acts on the selection model, as a click would, and sets the current row and the selected row
  // together.
  const auto select_in_view = [](int row) {
    return [row](NameList&, QItemSelectionModel& selection) {
      selection.setCurrentIndex(selection.model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    };
  };
  // One continuous sequence: a step starts from the list and selection that the previous one left.
  // Adding, removing or moving a step shifts the rows that later ones name.
  const Step steps[] = {
      {"Add to an empty list", [](NameList& l, QItemSelectionModel&) { l.Add("m.txt"); }},
      {"AddMany with a repeat", [](NameList& l, QItemSelectionModel&) { l.AddMany({"b.txt", "z/y.txt", "a.txt", "m.txt"}); }},
      {"Select", [](NameList& l, QItemSelectionModel&) { l.Select(2); }},
      {"Add before the selected", [](NameList& l, QItemSelectionModel&) { l.Add("0.txt"); }},
      {"AddMany around the selected", [](NameList& l, QItemSelectionModel&) { l.AddMany({"c.txt", "zz.txt"}); }},
      {"Delete before the selected", [](NameList& l, QItemSelectionModel&) { l.Delete(0); }},
      {"Delete the selected", [](NameList& l, QItemSelectionModel&) { l.Delete(l.Selected()); }},
      {"selected in the view", select_in_view(3), true},
      {"selected again in the view", select_in_view(0), true},
      {"Delete the last", [](NameList& l, QItemSelectionModel&) { l.Delete(l.Count() - 1); }},
      {"RemoveMany with the selected", [](NameList& l, QItemSelectionModel&) { l.RemoveMany({0, 2}); }},
      {"Select the last", [](NameList& l, QItemSelectionModel&) { l.Select(l.Count() - 1); }},
      {"RemoveMany before the selected", [](NameList& l, QItemSelectionModel&) { l.RemoveMany({0}); }},
      {"Select none", [](NameList& l, QItemSelectionModel&) { l.Select(-1); }},
      {"Assign", [](NameList& l, QItemSelectionModel&) { l.Assign({"q.txt", "p.txt", "r/s.txt", "p.txt"}); }},
      {"selection cleared in the view", [](NameList& l, QItemSelectionModel& s) { l.Select(1), s.clear(); }, true},
      {"AssignUnmarked", [](NameList& l, QItemSelectionModel&) { l.AssignUnmarked({0, 1, 0, 0}); }},
      {"Clear", [](NameList& l, QItemSelectionModel&) { l.Clear(); }},
      {"Add after Clear", [](NameList& l, QItemSelectionModel&) { l.AddMany({"x.txt", "w.txt"}); }},
      {"Clear with a selection", [](NameList& l, QItemSelectionModel&) { l.Select(0), l.Clear(); }},
      {"Assign nothing", [](NameList& l, QItemSelectionModel&) { l.Assign({}); }},
  };

  for (const NameList::Order order : {NameList::kSorted, NameList::kArrival}) {
    SCOPED_TRACE(order == NameList::kSorted ? "sorted" : "in order of arrival");
    NameList list(order);
    NameListModel model(list, 16);
    warnings.clear();
    // Installed before the tester is built, so complaints from its first look at the empty model
    // are caught as well and reported with the first step.
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    // Warning mode sends complaints through Qt's logging, where Collect picks them up, so they can
    // be reported with the name of the step.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    Mirror mirror(model);
    QSignalSpy by_user(&model, &NameListModel::userSelected);

    for (const Step& step : steps) {
      by_user.clear();
      step.run(list, *model.selection());
      // Copied and emptied right after the step, so its messages are not charged to a later one.
      const QStringList said = warnings;
      warnings.clear();
      EXPECT_EQ(said.join('\n').toStdString(), "") << step.what;
      EXPECT_EQ(model.rowCount(), list.Count()) << step.what;
      // The mirror knows what the signals told it and Now what the model holds; a missing signal
      // or a wrong row range makes them differ.
      EXPECT_EQ(mirror.rows().join(' ').toStdString(), mirror.Now().join(' ').toStdString()) << step.what;
      // The view shows the list's selection, the current name with it.
      const QModelIndexList shown = model.selection()->selectedRows();
      EXPECT_EQ(shown.size(), list.Selected() < 0 ? 0 : 1) << step.what;
      if (!shown.isEmpty()) {
        EXPECT_EQ(shown.first().row(), list.Selected()) << step.what;
      }
      // An invalid index has row -1, which is also what Selected() must return for no selection,
      // so one comparison covers both cases.
      EXPECT_EQ(model.selection()->currentIndex().row(), list.Selected()) << step.what;
      // Only a choice in the view is the user's.
      ASSERT_EQ(by_user.size(), step.by_user ? 1 : 0) << step.what;
      if (step.by_user) {
        // The first emission's first argument is the row. The assertion on the count guarantees
        // that there is an emission to read.
        EXPECT_EQ(by_user.first().first().toInt(), list.Selected()) << step.what;
      }
    }
    // Put back before the next order runs, so that `previous` then holds the outside handler again
    // and not Collect.
    qInstallMessageHandler(previous);
  }
}

}  // namespace
}  // namespace zq::ui
