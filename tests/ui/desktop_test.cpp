// Where a dialog opens: over its owner, wholly on the screen.
#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "ui/desktop.h"

namespace zq::ui {
namespace {

TEST(PlacedOverTest, CentredOverTheOwnerAndWhollyInsideTheArea) {
  const QRect area(0, 0, 1000, 700);
  const QSize dialog(300, 200);
  const struct {
    QRect owner;
    QPoint expected;
  } cases[] = {
      {{100, 100, 500, 300}, {200, 150}},     // over the owner's centre
      {{850, 600, 500, 300}, {700, 500}},     // owner partly off the bottom right
      {{-400, -250, 500, 300}, {0, 0}},       // owner partly off the top left
      {{3000, 3000, 500, 300}, {700, 500}},   // owner wholly off the screen
      {{0, 0, 1000, 700}, {350, 250}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlacedOver(c.owner, dialog, area), c.expected);
  // Larger than the area: its top left corner stays in view.
  EXPECT_EQ(PlacedOver({100, 100, 500, 300}, QSize(1200, 900), QRect(50, 30, 1000, 700)), QPoint(50, 30));
}

}  // namespace
}  // namespace zq::ui
