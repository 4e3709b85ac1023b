#pragma once
// The unused list shown as a tree of its folders: a row for each folder in
// sight (its own name, how many names lie below it) and for each file of an
// open folder, one under another and indented by depth, so that the list
// box lays them out by arithmetic as it does a flat list. The rows are
// worked out from core/folder_tree's runs after every change of the list,
// at the cost of the rows in sight, never of all the names.
#include <set>
#include <string>
#include <vector>

#include "core/folder_tree.h"
#include "ui/list_model.h"

namespace zq::ui {

class FolderTreeModel : public NameListModel {
  Q_OBJECT

 public:
  explicit FolderTreeModel(NameList& list, int item_height = 0, QObject* parent = nullptr);

  bool IsFolder(int row) const;
  bool IsOpen(int row) const;
  int Depth(int row) const;
  // A folder row's path ("a/b/"); a file row's folder ("" at the top).
  std::string FolderPath(int row) const;
  // Opens or closes a folder row: the rows below it come or go.
  void SetOpen(int row, bool open);
  // The folder row a row stands in, -1 at the top.
  int ParentRow(int row) const;

  int ListIndexOfRow(int row) const override;
  int RowOfListIndex(int index) const override;
  std::vector<int> ListIndicesOf(const QItemSelection& rows) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 protected:
  void Rebuild() override;
  bool ResetsOnEveryChange() const override { return true; }
  int Rows() const override { return rows_; }

 private:
  // A folder row, or a run of rows of files that stand side by side.
  struct Segment {
    int first_row;
    int depth;
    bool folder;
    bool open;
    IndexRange names;  // places in Shown(): a folder's every name below it, a run's files
  };
  // The names the rows are made of: the list's, or those the filter lets through.
  const NameArray& Shown() const;
  int ListIndexOf(int place) const;
  // The segment a row lies in (a row of the tree's).
  std::vector<Segment>::const_iterator SegmentAt(int row) const;
  const Segment& SegmentOf(int row) const;
  std::string PathOf(const Segment& segment) const;
  void Walk(std::vector<Segment>& out, int& rows, std::string_view folder, IndexRange below, int depth) const;

  std::vector<Segment> segments_;
  int rows_ = 0;
  NameArray filtered_;
  std::set<std::string> open_;  // the paths of the open folders, kept while they are out of sight
};

// Draws a tree's rows: the indent, the branch mark and the folder picture,
// the name, and a folder's count at the right.
class FolderRowDelegate : public ShownNameDelegate {
  Q_OBJECT

 public:
  using ShownNameDelegate::ShownNameDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Where a row's branch mark lies within its rectangle: a press there opens
  // or closes the folder.
  static QRect BranchRect(const QRect& row, int depth);
};

}  // namespace zq::ui
