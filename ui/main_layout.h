#pragma once
// Where the main window's controls stand in a client area of any size. At
// the design size every control stands where the design puts it, with a
// line of counts under each list and the share bar above the status bar;
// beyond it the unused list and the "S" list grow both ways, the three
// columns share the extra width, "P", "H" and "D" share the right column's
// height, and what stands under a list (buttons, trash, name box, its count)
// keeps its place under it. Every list shows whole rows, as designed, its
// count right under it. Plain arithmetic, so that every size is laid out
// alike and a test can check any of them.
#include <QPoint>
#include <QRect>
#include <QSize>


namespace zq::ui {

// The client area as designed: the window's size at first start, and the
// smallest it can be made.
inline constexpr QSize kDesignClientSize(575, 358);

struct MainLayout {
  // Children of the client area.
  QRect status_bar, share_bar;
  QRect unused_group, source_group, name_box;
  QRect right_groups[3];  // "P", "H", "D"
  // Children of their group boxes.
  QRect unused_list, unused_count, select_dir_button, update_button, trash;
  // The trash count's top-left corner as designed; PlaceTrashLabel moves a
  // longer text left so that it fits.
  QPoint trash_count;
  QRect source_list, source_count;
  QRect right_lists[3], right_counts[3];
};

// The places in a client area of `client` size (never less than the design's).
MainLayout LayOutMainWindow(const QSize& client);

}  // namespace zq::ui
