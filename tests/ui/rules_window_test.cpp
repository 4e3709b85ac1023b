// The Rules window: the rules with what each takes, edited by keyboard,
// counted anew after each change; OK and Cancel through the Rules command.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "commands/project_session.h"
#include "commands/rules_menu.h"
#include "core/project.h"
#include "mock/ui_services.h"
#include "modal.h"
#include "platform/error.h"
#include "test_support.h"
#include "ui/help.h"
#include "ui/help_contexts.h"
#include "ui/rules_window.h"

namespace zq::ui {
namespace {

using Texts = std::vector<std::string>;

const NameArray kFiles({"README", "bin/app", "bin/tool", "doc/a.html", "doc/b.txt", "x.tmp"});

// What the table shows, a row a line: "category|pattern|files".
QStringList Rows(const RulesWindow& window) {
  QStringList rows;
  for (int i = 0; i < window.rules_table->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = window.rules_table->topLevelItem(i);
    rows << item->text(0).left(1) + "|" + item->text(1) + "|" + item->text(2);
  }
  return rows;
}

// Waits until every readable rule shows its count.
bool Counted(const RulesWindow& window) {
  return QTest::qWaitFor([&] { return !Rows(window).join(",").contains("..."); }, 5000);
}

class RulesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services().help = &help_;
    saved_help_file_ = ApplicationHelpFile();
    SetApplicationHelpFile("/help/ZIPQLN.HLP");
  }
  void TearDown() override { SetApplicationHelpFile(saved_help_file_); }
  std::string saved_help_file_;
  mock::KeptServices kept_;
  mock::HelpSystem help_;
};

TEST_F(RulesWindowTest, ShowsWhatEachRuleTakesAndCountsAgainAfterEachChange) {
  RulesWindow window({"U *.tmp", "P bin/*", "H doc/", "D *.html"}, [] { return kFiles; });
  window.show();
  ASSERT_TRUE(Counted(window));
  EXPECT_EQ(Rows(window), QStringList({"U|*.tmp|1", "P|bin/*|2", "H|doc/|2", "D|*.html|0"}));  // doc/ comes first
  EXPECT_EQ(window.pattern_edit->text(), QString("*.tmp"));
  EXPECT_TRUE(window.ok_button->isEnabled());

  // Edit: the selected rule follows the editors.
  window.rules_table->setCurrentItem(window.rules_table->topLevelItem(2));
  window.pattern_edit->setFocus();
  window.pattern_edit->selectAll();
  QTest::keyClicks(window.pattern_edit, "doc/*.txt");
  ASSERT_TRUE(Counted(window));
  EXPECT_EQ(Rows(window), QStringList({"U|*.tmp|1", "P|bin/*|2", "H|doc/*.txt|1", "D|*.html|1"}));

  // Add after the selected rule, move it, remove another.
  window.AddClicked();
  EXPECT_EQ(window.rules_table->indexOfTopLevelItem(window.rules_table->currentItem()), 3);
  EXPECT_TRUE(window.pattern_edit->hasFocus());
  QTest::keyClicks(window.pattern_edit, "README");
  window.category_box->setCurrentIndex(5);  // U
  window.MoveUpClicked();
  window.MoveUpClicked();
  window.MoveDownClicked();
  window.rules_table->setCurrentItem(window.rules_table->topLevelItem(0));
  window.RemoveClicked();
  ASSERT_TRUE(Counted(window));
  EXPECT_EQ(Rows(window), QStringList({"P|bin/*|2", "U|README|1", "H|doc/*.txt|1", "D|*.html|1"}));
  EXPECT_EQ(window.Texts(), (Texts{"P bin/*", "U README", "H doc/*.txt", "D *.html"}));
  EXPECT_FALSE(window.up_button->isEnabled());  // the first rule is selected
}

TEST_F(RulesWindowTest, ARuleThatCannotBeReadIsShownAndOkRefused) {
  RulesWindow window({"P bin/*", "H doc/"}, [] { return kFiles; });
  window.show();
  ASSERT_TRUE(Counted(window));
  window.pattern_edit->setFocus();
  window.pattern_edit->selectAll();
  QTest::keyClicks(window.pattern_edit, "bin/[a-");
  ASSERT_TRUE(Counted(window));
  EXPECT_EQ(Rows(window), QStringList({"P|bin/[a-|cannot be read", "H|doc/|2"}));
  EXPECT_FALSE(window.ok_button->isEnabled());
  EXPECT_EQ(window.problem_label->text(),
            QString("This rule cannot be read: the pattern \"bin/[a-\" has a \"[\" without its \"]\""));
  QTest::keyClick(window.pattern_edit, Qt::Key_Return);  // no OK while it stands
  EXPECT_TRUE(window.isVisible());
  // Another rule selected: the window still says why OK is refused.
  window.rules_table->setCurrentItem(window.rules_table->topLevelItem(1));
  EXPECT_EQ(window.problem_label->text(), QString("A rule that cannot be read cannot be kept: correct it or remove it."));
  window.RemoveClicked();
  window.rules_table->setCurrentItem(window.rules_table->topLevelItem(0));
  window.pattern_edit->setFocus();
  QTest::keyClick(window.pattern_edit, Qt::Key_Backspace);
  QTest::keyClicks(window.pattern_edit, "z]*");
  EXPECT_TRUE(window.ok_button->isEnabled());
  EXPECT_TRUE(window.problem_label->text().isEmpty());
}

TEST_F(RulesWindowTest, AListingThatFailsLeavesTheRulesToEdit) {
  RulesWindow window({"P bin/*"}, []() -> NameArray { throw Error(Message(msg::kFileNotFound)); });
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rows(window) == QStringList({"P|bin/*|?"}); }, 5000));
  EXPECT_EQ(window.problem_label->text(), QString("The files cannot be counted: File not found"));
  EXPECT_TRUE(window.ok_button->isEnabled());
}

// Each editor is reached by its caption's key and each button pressed by its
// own; that no two collide is the access keys test's.
TEST_F(RulesWindowTest, EveryControlByKeyboard) {
  RulesWindow window({"P bin/*"}, [] { return kFiles; });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const struct {
    Qt::Key key;
    QWidget* focus;
  } labels[] = {{Qt::Key_P, window.pattern_edit}, {Qt::Key_C, window.category_box}, {Qt::Key_R, window.rules_table}};
  for (const auto& l : labels) {
    QTest::keyClick(QApplication::focusWidget(), l.key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), l.focus) << l.focus->objectName().toStdString();
  }
  // A button's access key clicks it a moment later, as a mouse would.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);  // Add
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.rules_table->topLevelItemCount() == 2; }, 2000));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  ASSERT_EQ(help_.requests.size(), 1u);
  EXPECT_EQ(help_.requests[0].data, std::to_string(kRulesHelp));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);  // Remove the new one again
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Texts() == Texts{"P bin/*"}; }, 2000));
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

// A source directory that takes long to list (a whole disk) does not hold a
// window that is closed meanwhile.
TEST_F(RulesWindowTest, AWindowClosedWhileTheFilesAreListedDoesNotWaitForThem) {
  auto gate = std::make_shared<std::promise<void>>();
  auto listed = std::make_shared<std::atomic<bool>>(false);
  {
    RulesWindow window({"P *"}, [open = gate->get_future().share(), listed] {
      open.wait_for(std::chrono::seconds(20));
      *listed = true;
      return kFiles;
    });
    window.show();
  }
  EXPECT_FALSE(*listed);
  gate->set_value();
}

TEST_F(RulesWindowTest, OkStoresTheRulesAndCancelChangesNothing) {
  test::TempDir src;
  src.Write("a.txt");
  Project project;
  project.Unused.ApplyPath(src.path());
  project.SetRules(RuleSet({ParseRule("P *.txt")}));
  ProjectSession session;
  session.MarkUnchanged(project, "");
  auto edit = [&](const std::function<void(RulesWindow&)>& act) {
    RunModal<RulesWindow>(
        [&] {
          QtRulesDialog dialog;
          RulesCommand(project, dialog);
        },
        act);
  };
  edit([](RulesWindow& w) {
    ASSERT_TRUE(Counted(w));
    EXPECT_EQ(Rows(w), QStringList({"P|*.txt|1"}));  // the source directory's file
    w.category_box->setCurrentIndex(1);
    w.cancel_button->click();
  });
  EXPECT_EQ(RuleText(project.Rules()[0]), "P *.txt");
  EXPECT_FALSE(session.Modified(project));

  edit([](RulesWindow& w) {
    w.category_box->setCurrentIndex(1);
    QTest::keyClick(w.pattern_edit, Qt::Key_Return);  // OK is the default button
  });
  EXPECT_EQ(RuleText(project.Rules()[0]), "H *.txt");
  EXPECT_TRUE(session.Modified(project));
}

}  // namespace
}  // namespace zq::ui
