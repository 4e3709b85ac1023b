// The windows at scale 2 on a 1920 x 1080 screen, which is then 960 x 540
// (ctest sets QT_SCALE_FACTOR and the offscreen screen): the main window
// opens wholly on the screen whatever position a settings file kept from
// scale 1, and the other windows open over it, wholly on the screen too.
#include <gtest/gtest.h>

#include <QScreen>
#include <string>

#include "main_window_fixture.h"
#include "modal.h"
#include "ui/setup_dialog.h"
#include "ui/trash_view.h"

namespace zq::ui {
namespace {

class AtScaleTwo : public MainWindowFixture {};

TEST_F(AtScaleTwo, TheMainWindowOpensWhollyOnTheScreenWhereverScaleOneLeftIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(area, QRect(0, 0, 960, 540)) << "not run at scale 2 on a 1920 x 1080 screen";
  // Corners a 1920 x 1080 screen at scale 1 allows: some leave the title
  // bar's middle on the smaller screen and the rest off it (the first two),
  // some leave it off too; and one from a screen to the left of it.
  const QPoint stored[] = {{400, 300}, {-200, 100}, {1300, 650}, {1700, 20}, {-1500, 100}};
  for (const QPoint corner : stored) {
    SCOPED_TRACE(std::to_string(corner.x()) + "," + std::to_string(corner.y()));
    dir_.Write("ZIPQLN.INI", "[MainForm]\r\nForm_Top=" + std::to_string(corner.y()) +
                                 "\r\nForm_Left=" + std::to_string(corner.x()) + "\r\n");
    form_.reset();
    MainWindow& f = Show();
    const QRect frame = f.frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();

    // The dialogs open over it, wholly on the screen as well.
    const MainWindowControls ctl(f);
    std::vector<QRect> opened;
    OnModal<TrashViewWindow>([&](TrashViewWindow& trash) { opened.push_back(trash.frameGeometry()); });
    ctl.view_action->trigger();
    OnModal<SetupWindow>([&](SetupWindow& setup) { opened.push_back(setup.frameGeometry()); });
    ctl.setup_action->trigger();
    ASSERT_EQ(opened.size(), 2u);
    for (const QRect& r : opened) {
      EXPECT_TRUE(area.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
      EXPECT_LE((r.center() - frame.center()).manhattanLength(), 2) << r.x() << "," << r.y();
    }
  }
}

}  // namespace
}  // namespace zq::ui
