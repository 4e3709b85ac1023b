/*
 * Presents a flat list of names to the view as indented folder and file rows. The shown names are
 * cut into segments, a segment being one folder row or a run of file rows, and Walk makes them
 * from the names and the set of open paths. Three numberings meet here: a row on screen, a place
 * among the shown names, and an index in the whole list, which differs from the place only under a
 * filter. Rebuild remakes the filtered names and the segments, SetOpen the segments alone, and
 * lookups search the segments by halves. The delegate draws a row from the roles that data
 * answers.
 */
#include "ui/folder_tree_model.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "output/packer.h"
#include "output/sizes.h"
#include "platform/names.h"
#include "ui/byte_text.h"
#include "ui/messages.h"

namespace zq::ui {

namespace {

// Pixels: a level's indent, the branch mark's column, the gap after a picture.
constexpr int kIndent = 12;
constexpr int kBranchWidth = 12;
// The space between a row's left edge and the branch mark at depth 0.
constexpr int kMargin = 2;
constexpr int kGap = 3;

}  // namespace

FolderTreeModel::FolderTreeModel(NameList& list, int item_height, QObject* parent)
    : NameListModel(list, item_height, parent) {
  // The base's constructor cannot reach this class's Rebuild, so the first segments are made here.
  Rebuild();
}

// Under a filter this is a separate, packed array, so that a folder's names are one unbroken range
// of places there too.
const NameArray& FolderTreeModel::Shown() const { return Filtered() ? filtered_ : list().Items(); }

// Takes a place among the shown names, not a row; it must be in range, as nothing checks it here.
int FolderTreeModel::ListIndexOf(int place) const {
  return Filtered() ? ShownIndices()[static_cast<size_t>(place)] : place;
}

void FolderTreeModel::Walk(std::vector<Segment>& out, int& rows, std::string_view folder, IndexRange below,
                           int depth) const {
  const NameArray& names = Shown();
  for (const FolderEntry& entry : FolderRuns(names, folder, below)) {
    if (!entry.is_folder) {
      // A run of files is one segment however long it is, so the number of segments follows the
      // folders in sight, not the names.
      out.push_back({rows, depth, false, false, entry.names});
      rows += entry.names.size();
      continue;
    }
    std::string path(folder);
    path.append(entry.name).push_back(kSeparator);
    // Paths in open_ end with the separator, as those from PathOf do; the two must match for a
    // folder to be found open.
    const bool open = open_.count(path) > 0;
    out.push_back({rows, depth, true, open, entry.names});
    ++rows;
    if (open) Walk(out, rows, path, entry.names, depth + 1);
  }
}

void FolderTreeModel::Rebuild() {
  // The base goes first, since Filtered and ShownIndices are read right after it. The open paths
  // are left alone, so a folder still there stays open.
  NameListModel::Rebuild();
  if (Filtered()) {
    std::vector<Name> names;
    names.reserve(ShownIndices().size());
    for (const int index : ShownIndices()) names.push_back(list().At(index));
    filtered_ = NameArray::Of(names);
  } else {
    filtered_ = NameArray();
  }
  segments_.clear();
  rows_ = 0;
  Walk(segments_, rows_, "", {0, static_cast<int>(Shown().size())}, 0);
}

// Finds the last segment that starts at or before the row: with starts 0, 1 and 3, row 2 gives the
// one at 1. The row must lie in 0 to rows_ - 1, or the step back could leave the vector.
std::vector<FolderTreeModel::Segment>::const_iterator FolderTreeModel::SegmentAt(int row) const {
  return std::upper_bound(segments_.begin(), segments_.end(), row,
                          [](int r, const Segment& s) { return r < s.first_row; }) - 1;
}

const FolderTreeModel::Segment& FolderTreeModel::SegmentOf(int row) const { return *SegmentAt(row); }

std::string FolderTreeModel::PathOf(const Segment& segment) const {
  // The first name below a folder holds its path: as many folders as the depth, and one more.
  const std::string_view folder = Shown()[static_cast<size_t>(segment.names.first)].folder();
  if (!segment.folder) return std::string(folder);
  size_t end = 0;
  // With / for the separator, the folder a/b/c/ at depth 1 moves end to 2, then to 4, which leaves
  // a/b/.
  for (int level = 0; level <= segment.depth; ++level) end = folder.find(kSeparator, end) + 1;
  return std::string(folder.substr(0, end));
}

bool FolderTreeModel::IsFolder(int row) const { return row >= 0 && row < rows_ && SegmentOf(row).folder; }

bool FolderTreeModel::IsOpen(int row) const { return IsFolder(row) && SegmentOf(row).open; }

int FolderTreeModel::Depth(int row) const { return row >= 0 && row < rows_ ? SegmentOf(row).depth : 0; }

// For a file's row this is the path of the folder that holds it.
std::string FolderTreeModel::FolderPath(int row) const {
  return row >= 0 && row < rows_ ? PathOf(SegmentOf(row)) : std::string();
}

int FolderTreeModel::ParentRow(int row) const {
  if (row < 0 || row >= rows_) return -1;
  const int depth = SegmentOf(row).depth;
  if (depth == 0) return -1;
  // A folder's segment stands before those of its content, so the nearest earlier folder one level
  // up is the parent.
  for (auto at = SegmentAt(row);; --at) {
    if (at->folder && at->depth == depth - 1 && at->first_row < row) return at->first_row;
    if (at == segments_.begin()) return -1;
  }
}

// Closing a folder takes out only its own path, so folders open inside it are open again when it
// is reopened.
void FolderTreeModel::SetOpen(int row, bool open) {
  if (!IsFolder(row) || SegmentOf(row).open == open) return;
  const std::string path = PathOf(SegmentOf(row));
  if (open)
    open_.insert(path);
  else
    open_.erase(path);
  // The new segments are made aside: the number of rows must be known, and the old rows still be
  // in place, when the view is told that they are about to change. Closing a folder at row 4 that
  // showed three rows announces the removal of rows 5 to 7.
  std::vector<Segment> segments;
  int rows = 0;
  Walk(segments, rows, "", {0, static_cast<int>(Shown().size())}, 0);
  // Only the rows below the folder change: they come or go after it.
  const int changed = std::abs(rows - rows_);
  if (changed > 0) {
    if (open)
      beginInsertRows(QModelIndex(), row + 1, row + changed);
    else
      beginRemoveRows(QModelIndex(), row + 1, row + changed);
  }
  segments_ = std::move(segments);
  rows_ = rows;
  if (changed > 0) {
    if (open)
      endInsertRows();
    else
      endRemoveRows();
  }
  // The folder's own row stays but its open state has changed, so it needs a notice of its own.
  const QModelIndex folder = index(row);
  emit dataChanged(folder, folder);
}

int FolderTreeModel::ListIndexOfRow(int row) const {
  if (row < 0 || row >= rows_) return -1;
  const Segment& segment = SegmentOf(row);
  return segment.folder ? -1 : ListIndexOf(segment.names.first + (row - segment.first_row));
}

// Gives -1 for a name that the filter hides or that lies in a closed folder, as neither has a row.
int FolderTreeModel::RowOfListIndex(int index) const {
  if (index < 0 || index >= list().Count()) return -1;
  int place = index;
  if (Filtered()) {
    const std::vector<int>& shown = ShownIndices();
    // The search by halves needs the shown indices in ascending order.
    const auto at = std::lower_bound(shown.begin(), shown.end(), index);
    if (at == shown.end() || *at != index) return -1;
    place = static_cast<int>(at - shown.begin());
  }
  // The children of an open folder share out its names: the last segment
  // that starts at or before the place is the deepest that holds it.
  const auto after = std::upper_bound(segments_.begin(), segments_.end(), place,
                                      [](int p, const Segment& s) { return p < s.names.first; });
  if (after == segments_.begin()) return -1;
  const Segment& segment = *(after - 1);
  if (segment.folder) return -1;  // in a closed folder
  return segment.first_row + (place - segment.names.first);
}

std::vector<int> FolderTreeModel::ListIndicesOf(const QItemSelection& rows) const {
  std::vector<int> places;
  for (const QItemSelectionRange& range : rows) {
    if (range.parent().isValid() || range.model() != this || rows_ == 0) continue;
    const int top = std::max(0, range.top()), bottom = std::min(rows_ - 1, range.bottom());
    if (top > bottom) continue;
    // Segment by segment: a folder gives every name below it.
    for (auto at = SegmentAt(top); at != segments_.end() && at->first_row <= bottom; ++at) {
      IndexRange take = at->names;
      if (!at->folder) {
        // Cuts a run to the selected rows. With first_row 3 and names from 10 up to, not
        // including, 15, rows 4 to 5 take places 11 and 12. The max leaves later segments, which
        // start below top, uncut at the front.
        take.first += std::max(0, top - at->first_row);
        take.last = std::min(take.last, at->names.first + (bottom - at->first_row) + 1);
      }
      for (int p = take.first; p < take.last; ++p) places.push_back(p);
    }
  }
  std::sort(places.begin(), places.end());
  // A selected folder and a selected row inside it give the same name twice.
  places.erase(std::unique(places.begin(), places.end()), places.end());
  // Places and list indices rise together, so the result stays sorted after the change of
  // numbering.
  for (int& place : places) place = ListIndexOf(place);
  return places;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  const Segment& segment = SegmentOf(index.row());
  if (!segment.folder) {
    const int at = ListIndexOf(segment.names.first + (index.row() - segment.first_row));
    switch (role) {
      case Qt::DisplayRole:
        return ToQt(std::string(list().At(at).leaf()));
      case kDepthRole:
        return segment.depth;
      case kFolderRole:
      case kOpenRole:
        return false;
      case kLookRole:
        // Depth starts at bit 2, leaving the two low bits zero, which in a folder's value say
        // folder and open.
        return segment.depth * 4;
      default:
        // The whole path as tooltip, as the flat list gives one.
        return NameData(at, role);
    }
  }
  const std::string path = PathOf(segment);
  const std::string_view own = std::string_view(path).substr(0, path.size() - 1);
  // A top-level folder has no separator left, and rfind's npos plus 1 wraps to 0, which keeps the
  // whole name.
  const std::string name(own.substr(own.rfind(kSeparator) + 1));
  const Message count = UnclassifiedSummary({segment.names.size(), 0, 0});
  switch (role) {
    case Qt::DisplayRole:
      return ToQt(name);
    case Qt::AccessibleTextRole:
      return ShownText(name) + QStringLiteral(", ") + TranslatedMessage(count);
    case Qt::ToolTipRole:
      return ShownText(path) + QLatin1Char('\n') + TranslatedMessage(count);
    case kDepthRole:
      return segment.depth;
    case kFolderRole:
      return true;
    case kOpenRole:
      return segment.open;
    case kCountRole:
      return segment.names.size();
    case kFolderPathRole:
      // The path goes out as bytes, not as converted text, so it can be compared with stored names
      // exactly.
      return QByteArray::fromStdString(path);
    case kLookRole:
      // Changes when the count, the depth or the open state does: an open folder of 5 names at
      // depth 3 gives 1280 + 12 + 2 + 1 = 1295.
      return (static_cast<qint64>(segment.names.size()) << 8) | (segment.depth * 4) | 2 | (segment.open ? 1 : 0);
    case Qt::SizeHintRole:
      if (ItemHeight() > 0) return QSize(1, ItemHeight());
      return {};
    default:
      return {};
  }
}

// ---------------------------------------------------------------- the rows drawn

QRect FolderRowDelegate::BranchRect(const QRect& row, int depth) {
  // At depth 2 in a row starting at 0 the mark covers x 26 to 37. The view tests presses against
  // this same rectangle, so drawing and clicking stay in step.
  return {row.left() + kMargin + depth * kIndent, row.top(), kBranchWidth, row.height()};
}

void FolderRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem look = option;
  initStyleOption(&look, index);
  const QWidget* widget = look.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const QString text = look.text;
  // The text is kept aside and drawn below, where a folder's name must share the row with its
  // count.
  look.text.clear();
  look.features &= ~QStyleOptionViewItem::HasDisplay;
  // The selection's ground across the whole row, the indent with it.
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &look, painter, widget);

  const int depth = index.data(kDepthRole).toInt();
  const bool folder = index.data(kFolderRole).toBool();
  const QRect row = look.rect;
  QRect branch = BranchRect(row, depth);
  if (folder) {
    QStyleOption mark;
    mark.rect = branch;
    mark.palette = look.palette;
    // Styles draw the mark that opens and closes a branch only for an item with State_Children.
    mark.state = QStyle::State_Children | QStyle::State_Item | (look.state & QStyle::State_Enabled);
    if (index.data(kOpenRole).toBool()) mark.state |= QStyle::State_Open;
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &mark, painter, widget);
  }
  // QRect's right is the last pixel inside, hence the 1. A file's name starts where a folder's
  // picture would at the same depth.
  int left = branch.right() + 1;
  if (folder) {
    // A row 16 high gets a picture of 14, one pixel from its top.
    const int side = std::max(8, row.height() - 2);
    const QIcon icon = style->standardIcon(QStyle::SP_DirIcon, nullptr, widget);
    icon.paint(painter, QRect(left, row.top() + (row.height() - side) / 2, side, side), Qt::AlignCenter,
               (look.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled);
    left += side + kGap;
  }

  const bool selected = look.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = (look.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  painter->save();
  painter->setFont(look.font);
  QRect room(left, row.top(), std::max(0, row.right() - kGap - left), row.height());
  if (folder) {
    // The count at the right, paler, the name in what is left.
    const QString count = QString::fromStdString(GroupedNumber(static_cast<uint64_t>(index.data(kCountRole).toInt())));
    const int width = look.fontMetrics.horizontalAdvance(count);
    painter->setPen(look.palette.color(group, selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, count);
    // Taken off before the name is elided, so a long name is shortened rather than drawn over the
    // count.
    room.setRight(room.right() - width - 2 * kGap);
  }
  painter->setPen(look.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    look.fontMetrics.elidedText(text, Qt::ElideMiddle, room.width()));
  painter->restore();

  if (look.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(look);
    focus.rect = row;
    // Some styles draw the focus frame only when the keyboard state is set.
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    focus.backgroundColor = look.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
}

}  // namespace zq::ui
