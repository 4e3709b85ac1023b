// The keyboard reaches every control: each window's access keys ("&x"), read
// from its controls, never collide (ctest runs this file in English and in
// German); in Setup each field and check box has one that works, and so has
// the question's Discard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <map>
#include <vector>

#include "main_window_fixture.h"
#include "modal.h"
#include "ui/help.h"
#include "ui/help_viewer.h"
#include "ui/pack_progress_window.h"
#include "ui/qt_dialogs.h"
#include "ui/rules_window.h"
#include "ui/select_dir_dialog.h"
#include "ui/setup_dialog.h"
#include "ui/translations.h"
#include "ui/trash_view.h"
#include "ui/update_report_window.h"

namespace zq::ui {
namespace {

// Key ("Alt+F") -> the texts that carry it.
using AccessKeys = std::multimap<QString, QString>;

void Add(AccessKeys& keys, const QString& text) {
  const QKeySequence key = QKeySequence::mnemonic(text);
  if (!key.isEmpty()) keys.emplace(key.toString(), text);
}

// The keys that work at the same time in `window`: its visible labels that
// have a buddy, its buttons, check boxes and group boxes, and its menu bar's
// menus. Hidden controls (another page of a stack) and other windows are left out.
AccessKeys WindowKeys(const QWidget& window) {
  AccessKeys keys;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (w->window() != &window || !w->isVisibleTo(&window)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(w); label && label->buddy()) Add(keys, label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) Add(keys, button->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) Add(keys, group->title());
    if (const auto* bar = qobject_cast<const QMenuBar*>(w))
      for (const QAction* a : bar->actions())
        if (a->isVisible()) Add(keys, a->text());
  }
  return keys;
}

AccessKeys MenuKeys(const QMenu& menu) {
  AccessKeys keys;
  for (const QAction* a : menu.actions())
    if (a->isVisible() && !a->isSeparator()) Add(keys, a->text());
  return keys;
}

// "Alt+A: &About, &About ZIP Quillon" for each key taken more than once.
QStringList Collisions(const AccessKeys& keys) {
  QStringList out;
  for (auto it = keys.begin(); it != keys.end(); it = keys.upper_bound(it->first)) {
    if (keys.count(it->first) < 2) continue;
    QStringList texts;
    for (auto [a, b] = keys.equal_range(it->first); a != b; ++a) texts << a->second;
    out << it->first + QStringLiteral(": ") + texts.join(QStringLiteral(", "));
  }
  return out;
}

// Every collision in `window` and in each of its menus, one line each.
std::string WindowCollisions(const QWidget& window) {
  QStringList out = Collisions(WindowKeys(window));
  for (const QMenu* menu : window.findChildren<QMenu*>())
    for (const QString& line : Collisions(MenuKeys(*menu))) out << menu->objectName() + QStringLiteral(": ") + line;
  return out.join(QLatin1Char('\n')).toStdString();
}

class AccessKeysTest : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() { InstallTranslations(); }
};

TEST_F(AccessKeysTest, NoTwoControlsOfAWindowShareOne) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  EXPECT_EQ(WindowCollisions(f), "");  // its menus too
  EXPECT_GE(WindowKeys(f).size(), 4u);  // the menu bar's, at least: the reading works

  OnModal<SetupWindow>([](SetupWindow& setup) { EXPECT_EQ(WindowCollisions(setup), ""); });
  ctl.setup_action->trigger();

  SelectDirDialog select_dir;
  select_dir.Start(dir_.path());
  select_dir.show();
  EXPECT_EQ(WindowCollisions(select_dir), "");

  UpdateReportWindow report(dir_.path());
  report.show();
  EXPECT_EQ(WindowCollisions(report), "");

  TrashViewWindow trash(f.project());
  trash.show();
  EXPECT_EQ(WindowCollisions(trash), "");

  PackProgressWindow pack;
  pack.show();
  EXPECT_EQ(WindowCollisions(pack), "");

  RulesWindow rules({"P bin/*"}, [] { return NameArray(); });
  rules.show();
  EXPECT_EQ(WindowCollisions(rules), "");

  // The help viewer, page by page: only the shown page's keys work together.
  const std::string help_file = dir_.Write("ZIPQLN.HLP", "== 1 One\nkeywords: one\n\nText.\n");
  HelpViewer viewer;
  for (const auto& [command, data] : {std::pair{HELP_CONTEXT, "1"}, {HELP_FINDER, "0"}, {HELP_COMMAND, "SEARCH()"}}) {
    viewer.Request(nullptr, help_file, command, data);
    EXPECT_EQ(WindowCollisions(viewer), "") << data;
  }

  OnModal<QMessageBox>([](QMessageBox& question) {
    EXPECT_EQ(WindowCollisions(question), "");
    question.reject();
  });
  QtSaveChangesQuestion().Ask("demo.qln");
}

// Each box is reached by its caption's key, each check box ticked by its own.
TEST_F(AccessKeysTest, EveryFieldAndCheckBoxOfSetupHasAKeyThatWorks) {
  MainWindow& f = Show();
  OnModal<SetupWindow>([](SetupWindow& setup) {
    QApplication::setActiveWindow(&setup);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&setup));
    // The boxes: line edits, and spin boxes with their own line inside.
    std::vector<QWidget*> fields;
    for (QLineEdit* edit : setup.findChildren<QLineEdit*>())
      if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) fields.push_back(edit);
    for (QAbstractSpinBox* spin : setup.findChildren<QAbstractSpinBox*>()) fields.push_back(spin);
    for (QWidget* field : fields) {
      SCOPED_TRACE(field->objectName().toStdString());
      const QLabel* caption = nullptr;
      for (const QLabel* label : setup.findChildren<QLabel*>())
        if (label->buddy() == field) caption = label;
      ASSERT_NE(caption, nullptr);
      const QKeySequence key = QKeySequence::mnemonic(caption->text());
      ASSERT_FALSE(key.isEmpty()) << caption->text().toStdString();
      setup.findChild<QAbstractButton*>("Button2")->setFocus();
      QTest::keySequence(&setup, key);
      EXPECT_TRUE(QApplication::focusWidget() == field || field->isAncestorOf(QApplication::focusWidget()));
    }
    for (QCheckBox* box : setup.findChildren<QCheckBox*>()) {
      SCOPED_TRACE(box->objectName().toStdString());
      const QKeySequence key = QKeySequence::mnemonic(box->text());
      ASSERT_FALSE(key.isEmpty()) << box->text().toStdString();
      const bool was = box->isChecked();
      QTest::keySequence(&setup, key);
      EXPECT_TRUE(QTest::qWaitFor([&] { return box->isChecked() != was; }));
    }
    setup.reject();
  });
  MainWindowControls(f).setup_action->trigger();
}

TEST_F(AccessKeysTest, TheQuestionsDiscardHasAKeyThatAnswersIt) {
  Show();
  OnModal<QMessageBox>([](QMessageBox& question) {
    QApplication::setActiveWindow(&question);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&question));
    const QKeySequence key = QKeySequence::mnemonic(question.button(QMessageBox::Discard)->text());
    ASSERT_FALSE(key.isEmpty());
    QTest::keySequence(&question, key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !question.isVisible(); }));  // a key clicks after a moment
  });
  EXPECT_EQ(QtSaveChangesQuestion().Ask("demo.qln"), SaveChangesAnswer::kDiscard);
}

}  // namespace
}  // namespace zq::ui
