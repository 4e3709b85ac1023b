// The main window at every size from its design size up, on a 1920 x 1080
// screen (ctest runs this file at scale 1, 1.5 and 2): no control overlaps
// another or leaves its frame, the lists grow and what stands under them
// keeps its place; the size is kept in the settings file only once it is
// not the design's, and comes back inside the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "ui/main_layout.h"

namespace zq::ui {
namespace {

using zq::test::ReadFile;

// The controls a person sees, by their object names, each with the widget it stands in.
const char* const kControls[] = {"StatusBar1",   "ShareBar",  "GroupBox1",   "FileListBox1", "UnusedCount",
                                 "seldirbtn",    "updatebtn", "Image1",      "Label1",       "GroupBox2",
                                 "ListBox1",     "ProgramCount", "GroupBox3", "ListBox2",    "HelpCount",
                                 "GroupBox4",    "ListBox3",  "DataCount",   "GroupBox5",    "ListBox4",
                                 "SourceCount",  "Edit1"};

// Every pair of controls in one parent that overlap, and every control that
// leaves its parent (a group box: its frame), one line each.
std::string Overlaps(const MainWindow& f) {
  std::vector<QWidget*> controls;
  for (const char* name : kControls) controls.push_back(Named<QWidget>(f, name));
  std::string out;
  for (size_t i = 0; i < controls.size(); ++i) {
    QWidget* a = controls[i];
    if (!a->isVisible()) out += a->objectName().toStdString() + " hidden\n";
    const QRect inside = a->parentWidget()->rect().adjusted(qobject_cast<QGroupBox*>(a->parentWidget()) ? 2 : 0, 0,
                                                              qobject_cast<QGroupBox*>(a->parentWidget()) ? -2 : 0,
                                                              qobject_cast<QGroupBox*>(a->parentWidget()) ? -2 : 0);
    if (!inside.contains(a->geometry()))
      out += a->objectName().toStdString() + " leaves " + a->parentWidget()->objectName().toStdString() + "\n";
    for (size_t k = i + 1; k < controls.size(); ++k) {
      QWidget* b = controls[k];
      if (a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry()))
        out += a->objectName().toStdString() + " overlaps " + b->objectName().toStdString() + "\n";
    }
  }
  return out;
}

class LayoutTest : public MainWindowFixture {};

// The places worked out for every size the window can take, a pixel at a
// time near the design size and in steps beyond it.
TEST(MainLayoutTest, NoPlaceOverlapsAnotherAtAnySize) {
  const auto overlap = [](const QRect& a, const QRect& b) { return a.intersects(b); };
  for (int w = kDesignClientSize.width(); w <= 3840; w += w < 700 ? 1 : 97) {
    for (int h = kDesignClientSize.height(); h <= 2160; h += h < 480 ? 1 : 89) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
      const MainLayout at = LayOutMainWindow({w, h});
      const QRect top[] = {at.status_bar, at.share_bar, at.unused_group, at.source_group, at.name_box,
                           at.right_groups[0], at.right_groups[1], at.right_groups[2]};
      for (size_t i = 0; i < std::size(top); ++i) {
        ASSERT_TRUE(QRect(0, 0, w, h).contains(top[i])) << i;
        for (size_t k = i + 1; k < std::size(top); ++k) ASSERT_FALSE(overlap(top[i], top[k])) << i << " " << k;
      }
      const QRect left[] = {at.unused_list, at.unused_count, at.select_dir_button, at.update_button, at.trash};
      for (size_t i = 0; i < std::size(left); ++i) {
        ASSERT_TRUE(QRect(QPoint(), at.unused_group.size()).adjusted(2, 0, -2, -2).contains(left[i])) << i;
        for (size_t k = i + 1; k < std::size(left); ++k) ASSERT_FALSE(overlap(left[i], left[k])) << i << " " << k;
      }
      ASSERT_FALSE(overlap(at.source_list, at.source_count));
      ASSERT_LE(at.source_count.bottom(), at.source_group.height() - 3);
      for (int k = 0; k < 3; ++k) {
        ASSERT_FALSE(overlap(at.right_lists[k], at.right_counts[k]));
        ASSERT_LE(at.right_counts[k].bottom(), at.right_groups[k].height() - 2);
      }
      // Whole rows only, the counts right under the lists.
      ASSERT_EQ((at.unused_list.height() - 4) % 16, 0);
      ASSERT_EQ((at.source_list.height() - 4) % 13, 0);
      ASSERT_EQ(at.unused_count.top(), at.unused_list.bottom() + 1);
      // What stands under the unused list and "S" keeps its place under them.
      ASSERT_EQ(at.select_dir_button.top(), at.unused_group.height() - 334 + 281);
      ASSERT_EQ(at.name_box.top(), at.source_group.bottom() + 4);
      ASSERT_EQ(at.name_box.left(), at.source_group.left() + 2);
    }
  }
}

TEST_F(LayoutTest, AtTheDesignSizeMaximisedAndAtTheLargestNothingOverlapsAndTheListsGrow) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  f.project().Categories[kData].Add("a very long name that the trash count and the buttons must not meet.txt");
  std::vector<std::string> many;
  // Full blocks, which reach the top of their rows: a sliver of one shows.
  for (int i = 0; i < 500; ++i) many.push_back("\u2588\u2588\u2588\u2588" + std::to_string(i));
  f.project().Categories[kProgram].Assign(many);
  f.project().TrashList.Add("x");
  f.project().UpdateTrashIndicator();
  EXPECT_EQ(Overlaps(f), "") << "at the design size";
  const QSize list = ctl.unused_list->size(), source = ctl.source_list->size();
  const QRect designed_buttons = ctl.select_dir_button->geometry();
  const int heights[] = {ctl.program_list->height(), ctl.help_list->height(), ctl.data_list->height()};

  // Maximised on the screen, and then as large as the largest screen.
  f.showMaximized();
  const QRect area = f.screen()->availableGeometry();
  // As large as the screen leaves room for, the frame around it (a pixel or two, rounded at a scale).
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.isMaximized() && f.width() >= area.width() - 6 && f.height() >= area.height() - 6; }))
      << f.width() << "x" << f.height();
  EXPECT_EQ(Overlaps(f), "") << "maximised";
  const QSize wide(3840 / f.devicePixelRatioF(), 2160 / f.devicePixelRatioF());
  f.showNormal();
  for (const QSize& size : {QSize(1920, 1080).boundedTo(area.size()).expandedTo(f.DesignSize()), wide}) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    f.resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.size() == size; }));
    EXPECT_EQ(Overlaps(f), "");
    // Whole rows only: under the last row that fits, the list's ground, no sliver of the next.
    {
      DragListView* view = ctl.program_list;
      const int rows = view->viewport()->height() / 13, left = view->viewport()->height() - rows * 13;
      if (left > 0) {
        const QImage strip = view->viewport()->grab(QRect(0, rows * 13, view->viewport()->width(), left)).toImage();
        for (int y = 0; y < strip.height(); ++y)
          for (int x = 0; x < strip.width(); ++x) ASSERT_EQ(strip.pixel(x, y), strip.pixel(0, 0)) << x << "," << y;
      }
    }
    const int dx = ctl.client->width() - 575, dy = ctl.client->height() - 358;
    // The unused list and "S" grow both ways, by their shares of the room.
    EXPECT_EQ(ctl.unused_list->width(), list.width() + dx / 3);
    EXPECT_GT(ctl.unused_list->height(), list.height() + dy - 16);
    EXPECT_EQ(ctl.source_list->width(), source.width() + dx / 3);
    EXPECT_GT(ctl.source_list->height(), source.height() + dy - 13);
    // "P", "H" and "D" share the right column's height alike.
    const int grown[] = {ctl.program_list->height() - heights[0], ctl.help_list->height() - heights[1],
                         ctl.data_list->height() - heights[2]};
    for (int g : grown) EXPECT_NEAR(g, dy / 3, 14);
    // The buttons under the list, the name box under "S".
    EXPECT_EQ(ctl.select_dir_button->pos(), designed_buttons.topLeft() + QPoint(0, dy));
    EXPECT_EQ(ctl.name_box->y(), ctl.source_group->geometry().bottom() + 4);
  }
  f.resize(f.DesignSize());
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.size() == f.DesignSize(); }));
  EXPECT_EQ(ctl.unused_list->size(), list);
  EXPECT_EQ(ctl.select_dir_button->geometry(), designed_buttons);
}

TEST_F(LayoutTest, TheSizeIsKeptOnceChangedAndComesBackInsideTheScreen) {
  {
    MainWindow& f = Show();
    f.close();
    EXPECT_EQ(ReadFile(settings_).find("Form_Width"), std::string::npos) << ReadFile(settings_);
    form_.reset();
  }
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize grown(700, 480);
  {
    MainWindow& f = Show();
    f.resize(grown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.size() == grown; }));
    f.close();
    const std::string ini = ReadFile(settings_);
    EXPECT_NE(ini.find("\r\nForm_Width=700\r\nForm_Height=480\r\n"), std::string::npos) << ini;
    form_.reset();
  }
  {
    MainWindow& f = Show();
    EXPECT_EQ(f.size(), grown);
    EXPECT_TRUE(area.contains(f.frameGeometry())) << area.width() << "x" << area.height();
    f.close();
    form_.reset();
  }
  // Stored on a larger screen or at a smaller scale: as large as this screen allows, on it.
  std::string ini = ReadFile(settings_);
  ini.replace(ini.find("Form_Width=700"), 14, "Form_Width=9000");
  ini.replace(ini.find("Form_Height=480"), 15, "Form_Height=7000");
  dir_.Write("ZIPQLN.INI", ini);
  MainWindow& f = Show();
  EXPECT_LE(f.width(), area.width());
  EXPECT_LE(f.height(), area.height());
  EXPECT_TRUE(area.contains(f.frameGeometry()));
  EXPECT_EQ(Overlaps(f), "");
}

}  // namespace
}  // namespace zq::ui
