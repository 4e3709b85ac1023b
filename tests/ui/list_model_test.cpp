// The list model over a NameList, checked by Qt's own model tester while the
// list changes in every way it can, in both orders.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/name_list.h"
#include "core/file_list.h"
#include "ui/folder_tree_model.h"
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

// The rows a tree of `names` (in list order) shows with the folders in
// `open` open, worked out name by name: "  name/ 3" for a folder two levels
// down holding three names, "    file" for a file below it.
QStringList TreeRows(const NameList& list, const std::set<std::string>& open) {
  QStringList rows;
  std::vector<std::string> shown;  // the folders of the row before, outermost first
  for (const Name& name : list.Items()) {
    std::vector<std::string> folders;
    const std::string folder(name.folder());
    for (size_t at = folder.find('/'); at != std::string::npos; at = folder.find('/', at + 1))
      folders.push_back(folder.substr(0, at + 1));
    size_t same = 0;
    while (same < folders.size() && same < shown.size() && folders[same] == shown[same]) ++same;
    bool visible = true;
    for (size_t k = 0; k < same; ++k) visible = visible && open.count(folders[k]) > 0;
    for (size_t k = same; k < folders.size() && visible; ++k) {
      int count = 0;
      for (const Name& other : list.Items()) count += other.folder().starts_with(folders[k]) ? 1 : 0;
      const std::string& path = folders[k];
      const size_t start = k == 0 ? 0 : folders[k - 1].size();
      rows << QString(static_cast<int>(2 * k), ' ') + QString::fromStdString(path.substr(start)) + " " +
                  QString::number(count);
      visible = open.count(path) > 0;
    }
    shown = folders;
    if (visible) rows << QString(static_cast<int>(2 * folders.size()), ' ') + QString::fromStdString(std::string(name.leaf()));
  }
  return rows;
}

QStringList ModelRows(const FolderTreeModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    const QModelIndex index = model.index(row);
    QString text = QString(2 * index.data(kDepthRole).toInt(), ' ') + index.data().toString();
    if (index.data(kFolderRole).toBool()) text += "/ " + QString::number(index.data(kCountRole).toInt());
    rows << text;
  }
  return rows;
}

// A list with a filter, and the unused list as a tree, under Qt's model
// tester while the list changes: every change a reset, the rows always what
// the filter lets through and the open folders show.
TEST(NameListModelTest, AFilteredListAndATreeFollowEveryChange) {
  const std::function<void(NameList&)> steps[] = {
      [](NameList& l) { l.Assign({"top", "a/z", "a/x/y/3", "b/r", "a.txt", "a/x/2", "a/b", "b/q", "a/x/1"}); },
      [](NameList& l) { l.Add("a/x/0"); },
      [](NameList& l) { l.AddMany({"c/d/e", "a/y/1", "0"}); },
      [](NameList& l) { l.Delete(l.IndexOf("a/z")); },
      [](NameList& l) { l.RemoveMany({0, 1, 2}); },
      [](NameList& l) { l.Delete(l.IndexOf("b/q")); },
      [](NameList& l) { l.Clear(); },
      [](NameList& l) { l.AddMany({"x/1", "x/2"}); },
  };
  NameList list;
  {
    NameListModel model(list, 16);
    model.SetFilter([&list] { return MatchingNames(list.Items(), "a*", true); });
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    for (const auto& step : steps) {
      step(list);
      QStringList expected, shown;
      for (const Name& name : list.Items())
        if (name.str().starts_with("a")) expected << QString::fromStdString(name.str());
      for (int row = 0; row < model.rowCount(); ++row) shown << model.index(row).data().toString();
      EXPECT_EQ(shown.join(' ').toStdString(), expected.join(' ').toStdString());
      for (int row = 0; row < model.rowCount(); ++row) EXPECT_EQ(model.RowOfListIndex(model.ListIndexOfRow(row)), row);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.join('\n').toStdString(), "");
  }
  FolderTreeModel tree(list, 16);
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::Warning);
  std::set<std::string> open;
  const auto open_folder = [&](const std::string& path) {
    for (int row = 0; row < tree.rowCount(); ++row)
      if (tree.IsFolder(row) && tree.FolderPath(row) == path) {
        tree.SetOpen(row, true);
        open.insert(path);  // kept open while it is gone, as the model keeps it
      }
  };
  for (const auto& step : steps) {
    step(list);
    EXPECT_EQ(ModelRows(tree).join(',').toStdString(), TreeRows(list, open).join(',').toStdString());
    for (const char* path : {"a/", "a/x/", "c/", "c/d/"}) open_folder(path);
    EXPECT_EQ(ModelRows(tree).join(',').toStdString(), TreeRows(list, open).join(',').toStdString());
    // Each file row is its name's row, and a folder row stands for every name below it.
    for (int row = 0; row < tree.rowCount(); ++row) {
      const int at = tree.ListIndexOfRow(row);
      if (at >= 0) {
        EXPECT_EQ(tree.RowOfListIndex(at), row);
      }
      QItemSelection one(tree.index(row), tree.index(row));
      const std::vector<int> below = tree.ListIndicesOf(one);
      if (tree.IsFolder(row)) {
        EXPECT_EQ(static_cast<int>(below.size()), tree.index(row).data(kCountRole).toInt());
        for (const int i : below) EXPECT_TRUE(list.At(i).folder().starts_with(tree.FolderPath(row)));
      } else {
        EXPECT_EQ(below, std::vector<int>{at});
      }
    }
  }
  // Closed again, a folder takes its rows with it; a row's parent is the folder it stands in.
  ASSERT_EQ(ModelRows(tree).join(',').toStdString(), "x/ 2");
  tree.SetOpen(0, true);
  EXPECT_EQ(tree.ParentRow(2), 0);
  EXPECT_EQ(tree.ParentRow(0), -1);
  tree.SetOpen(0, false);
  EXPECT_EQ(tree.rowCount(), 1);
  qInstallMessageHandler(previous);
  EXPECT_EQ(warnings.join('\n').toStdString(), "");
}

}  // namespace
}  // namespace zq::ui
