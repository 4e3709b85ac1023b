// The trash view: its window, the names in the order they were thrown, Esc.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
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
void View(Project& project, const std::function<void(TrashViewWindow&)>& act) {
  RunModal<TrashViewWindow>(
      [&] {
        QtTrashView view;
        ViewCommand(project, view);
      },
      act);
}

// Turns the shown texts back into byte strings with FromQt, so they compare directly with the
// names put in the trash, including one that is not valid UTF-8.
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
    // The list as designed, Restore on a panel under it.
    EXPECT_EQ(f.size(), QSize(191, 186 + 31));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    // With no window to open over: centred on the screen's available area.
    const QRect area = f.screen()->availableGeometry();
    EXPECT_EQ(f.pos(), QPoint(area.x() + (area.width() - 191) / 2, area.y() + (area.height() - 217) / 2));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.trash_list->objectName(), QString("ListBox1"));
    EXPECT_EQ(f.trash_list->geometry(), QRect(0, 0, 191, 186));
    EXPECT_EQ(f.restore_button->text(), QString("&Restore"));
    EXPECT_GE(f.restore_button->geometry().top(), 186);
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

// Restore takes back the names selected, in one step; the rest stay in the
// trash in their order, and Restore all on the trash's menu still takes every one.
TEST(TrashViewTest, RestoreTakesTheSelectedNamesBack) {
  Project project;
  for (const char* name : {"a", "b", "c", "d"}) project.TrashList.Add(name);
  project.UpdateTrashIndicator();
  View(project, [&](TrashViewWindow& f) {
    f.trash_list->item(1)->setSelected(true);
    f.trash_list->item(3)->setSelected(true);
    f.restore_button->click();
    EXPECT_EQ(Shown(f), (std::vector<std::string>{"a", "c"}));
    f.restore_button->click();  // nothing selected: nothing moves
    EXPECT_EQ(Shown(f), (std::vector<std::string>{"a", "c"}));
    f.close();
  });
  EXPECT_EQ(project.Unused.Items(), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(project.TrashLabel().English(), "Files: 2");
  ASSERT_TRUE(project.Undo());
  EXPECT_TRUE(project.Unused.Empty());
  EXPECT_EQ(project.TrashList.Count(), 4);
  RestoreCommand(project);
  EXPECT_EQ(project.Unused.Count(), 4);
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
    // Esc goes to the list and to the window itself, since either could handle the key; the view
    // must survive both, with and without Shift.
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
