// The trash view: its window, the names in the order they were thrown, Esc.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/project.h"
#include "ui/QLNForm3.h"
#include "ui/services.h"

namespace zq::ui {
namespace {

// Runs the View command; `act` works on the open view and closes it.
void View(const Project& project, const std::function<void(TForm3&)>& act) {
  bool ran = false;
  // Queued before View1Command, because the command does not return until the view has closed: the
  // zero timer fires from the view's own event loop, once Form3 is set.
  QTimer::singleShot(0, [&] {
    ran = true;
    ASSERT_NE(Form3, nullptr);
    act(*Form3);
    // A failed assertion inside `act` returns from `act` alone, so this point is reached with the
    // view still up. Closing it here lets View1Command return instead of hanging the run.
    if (Form3 && Form3->isVisible()) {
      ADD_FAILURE() << "the view was left open";
      Form3->done(QDialog::Rejected);
    }
  });
  View1Command(project);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Form3, nullptr);
}

// FromQt turns the row texts back into byte strings, so they compare directly with the names given
// to TrashList.
std::vector<std::string> Shown(const TForm3& f) {
  std::vector<std::string> names;
  for (int i = 0; i < f.ListBox1->count(); ++i) names.push_back(FromQt(f.ListBox1->item(i)->text()));
  return names;
}

TEST(Form3Test, WindowAndTrashInTheOrderThrown) {
  Project project;
  // A repeat, mixed case, a lone 0xE9 byte that is not valid UTF-8, and an absolute path: sorting,
  // dropping repeats or losing bytes would change the list.
  const std::vector<std::string> thrown = {"zeta.txt", "Alpha.TXT", "b\xe9ta", "zeta.txt", "/abs/kept.dat"};
  for (const auto& name : thrown) project.TrashList.Add(name);
  View(project, [&](TForm3& f) {
    EXPECT_EQ(f.windowTitle(), QString(" Trascan"));
    EXPECT_EQ(f.size(), QSize(191, 186));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.pos(), QPoint(242, 196));
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.ListBox1->objectName(), QString("ListBox1"));
    EXPECT_EQ(f.ListBox1->geometry(), f.rect());
    EXPECT_FALSE(f.ListBox1->isSortingEnabled());
    EXPECT_EQ(Shown(f), thrown);
    f.close();  // the close box
  });
}

TEST(Form3Test, EmptyTrashShowsAnEmptyList) {
  Project project;
  View(project, [](TForm3& f) {
    EXPECT_EQ(f.ListBox1->count(), 0);
    f.close();
  });
}

TEST(Form3Test, EscDoesNothing) {
  Project project;
  project.TrashList.Add("a");
  View(project, [](TForm3& f) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (auto mods : {Qt::NoModifier, Qt::ShiftModifier}) {
      // QDialog rejects itself on Esc by default. An unhandled key in the list travels up to the
      // form, so both routes are tried.
      QTest::keyClick(f.ListBox1, Qt::Key_Escape, mods);
      QTest::keyClick(&f, Qt::Key_Escape, mods);
      EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(f.ListBox1->count(), 1);
    f.close();
  });
}

}  // namespace
}  // namespace zq::ui
