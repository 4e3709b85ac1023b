#include "ui/main_layout.h"

#include <algorithm>

namespace zq::ui {

namespace {

// The height of a line of counts: the design's label height.
constexpr int kCountHeight = 13;

// The lists show whole rows only, as designed: a list is as high as its
// frame and the rows that fit in `room`. The unused list's rows are 16
// pixels high, the categories' 13.
constexpr int kListFrame = 4;
constexpr int kUnusedRow = 16, kCategoryRow = 13;
int WholeRows(int room, int row) { return kListFrame + std::max(1, (room - kListFrame) / row) * row; }

}  // namespace

MainLayout LayOutMainWindow(const QSize& client) {
  const int dx = std::max(0, client.width() - kDesignClientSize.width());
  const int dy = std::max(0, client.height() - kDesignClientSize.height());
  // The extra width goes to the three columns alike, the extra height of the
  // right column to its three lists alike; what is left over by the
  // division goes to the last.
  const int wide[3] = {dx / 3, dx / 3, dx - 2 * (dx / 3)};
  const int tall[3] = {dy / 3, dy / 3, dy - 2 * (dy / 3)};
  MainLayout at;

  at.status_bar = {0, 338 + dy, 575 + dx, 20};

  // Left column: the unused list, its count, the buttons and the trash under it.
  at.unused_group = {6, 0, 169 + wide[0], 334 + dy};
  at.unused_list = {5, 15, 159 + wide[0], WholeRows(247 + dy, kUnusedRow)};
  at.unused_count = {5, at.unused_list.bottom() + 1, at.unused_list.width(), kCountHeight};
  at.select_dir_button = {8, 281 + dy, 60, 20};
  at.update_button = {8, 308 + dy, 60, 20};
  at.trash = {113, 281 + dy, 26, 36};
  at.trash_count = {112, 319 + dy};

  // Middle column: "S", its count, the name box under the group.
  const int middle = 184 + wide[0];
  at.source_group = {middle, 0, 185 + wide[1], 301 + dy};
  at.source_list = {5, 15, 168 + wide[1], WholeRows(271 + dy, kCategoryRow)};
  at.source_count = {5, at.source_list.bottom() + 1, at.source_list.width(), kCountHeight};
  at.name_box = {middle + 2, 304 + dy, 115 + wide[1], 21};

  // Right column: "P", "H" and "D" one under another, each with its count
  // in the room the design leaves under its list.
  const int right = 376 + wide[0] + wide[1];
  const int tops[3] = {0, 76, 175}, heights[3] = {73, 99, 125};
  const int list_widths[3] = {172, 171, 169}, list_heights[3] = {43, 69, 95};
  int grown = 0;
  for (int k = 0; k < 3; ++k) {
    at.right_groups[k] = {right, tops[k] + grown, 185 + wide[2], heights[k] + tall[k]};
    grown += tall[k];
    at.right_lists[k] = {5, 15, list_widths[k] + wide[2], WholeRows(list_heights[k] + tall[k], kCategoryRow)};
    at.right_counts[k] = {5, at.right_lists[k].bottom() + 1, at.right_lists[k].width(), kCountHeight};
  }

  // The share bar across the window, from the left column's edge to the
  // right column's, between the columns and the status bar.
  at.share_bar = {6, 334 + dy, at.right_groups[0].right() + 1 - 6, 4};
  return at;
}

}  // namespace zq::ui
