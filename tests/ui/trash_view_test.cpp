// The trash view: its window, the names in the order they were thrown, Esc.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <functional>

#include "commands/trash_menu.h"
#include "core/project.h"
#include "modal.h"
#include "ui/trash_view.h"
#include "ui/byte_text.h"

namespace zq::ui {
namespace {

// Runs the View command as the menu does; `act` works on the open view and closes it.
void View(const Project& project, const std::function<void(TrashViewWindow&)>& act) {
  RunModal<TrashViewWindow>(
      [&] {
        QtTrashView view;
        ViewCommand(project, view);
      },
      act);
}

std::vector<std::string> Shown(const TrashViewWindow& f) {
  std::vector<std::string> names;
  for (int i = 0; i < f.trash_list->count(); ++i) names.push_back(FromQt(f.trash_list->item(i)->text()));
  return names;
}

TEST(TrashViewTest, WindowAndTrashInTheOrderThrown) {
  Project project;
  const std::vector<std::string> thrown = {"zeta.txt", "Alpha.TXT", "b\xe9ta", "zeta.txt", "/abs/kept.dat"};
  for (const auto& name : thrown) project.TrashList.Add(name);
  View(project, [&](TrashViewWindow& f) {
    EXPECT_EQ(f.windowTitle(), QString(" Trascan"));
    EXPECT_EQ(f.size(), QSize(191, 186));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    // With no window to open over: centred on the screen's available area.
    const QRect area = f.screen()->availableGeometry();
    EXPECT_EQ(f.pos(), QPoint(area.x() + (area.width() - 191) / 2, area.y() + (area.height() - 186) / 2));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.trash_list->objectName(), QString("ListBox1"));
    EXPECT_EQ(f.trash_list->geometry(), f.rect());
    EXPECT_FALSE(f.trash_list->isSortingEnabled());
    EXPECT_EQ(Shown(f), thrown);
    f.close();  // the close box
  });
}

TEST(TrashViewTest, ANameSaysWhyItIsThereOnceTheProjectHasRules) {
  Project project;
  for (const char* name : {"a.o", "b.txt"}) project.TrashList.Add(name);
  View(project, [](TrashViewWindow& f) {
    EXPECT_TRUE(f.trash_list->item(0)->toolTip().isEmpty());
    f.close();
  });
  project.SetRules(RuleSet({ParseRule("T *.o")}));
  View(project, [](TrashViewWindow& f) {
    EXPECT_EQ(f.trash_list->item(0)->toolTip(), QString("The rule \"T *.o\" matches it"));
    EXPECT_EQ(f.trash_list->item(1)->toolTip(), QString("Placed by hand: no rule matches it"));
    f.close();
  });
}

TEST(TrashViewTest, EmptyTrashShowsAnEmptyList) {
  Project project;
  View(project, [](TrashViewWindow& f) {
    EXPECT_EQ(f.trash_list->count(), 0);
    f.close();
  });
}

TEST(TrashViewTest, EscDoesNothing) {
  Project project;
  project.TrashList.Add("a");
  View(project, [](TrashViewWindow& f) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (auto mods : {Qt::NoModifier, Qt::ShiftModifier}) {
      QTest::keyClick(f.trash_list, Qt::Key_Escape, mods);
      QTest::keyClick(&f, Qt::Key_Escape, mods);
      EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(f.trash_list->count(), 1);
    f.close();
  });
}

}  // namespace
}  // namespace zq::ui
