#pragma once
// The Rules window: the project's rules in order, each with its category,
// its pattern and how many files of the source directory it takes now; add,
// edit, remove, move up and down. The files are listed and counted on a
// thread of the window's own, so a change shows its counts while the window
// stays responsive.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/rules.h"
#include "platform/message.h"
#include "ui/byte_text.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace zq::ui {

class RuleCounter;

class RulesWindow : public QDialog {
  Q_OBJECT

 public:
  // `rules`: the texts as stored ("P bin/*"), each one ParseRule reads or
  // one whose pattern cannot be read. `files` is asked once, on the window's
  // thread of its own, for the files to count; it may still run after the
  // window is gone, so it must hold what it needs.
  RulesWindow(const std::vector<std::string>& rules, std::function<NameArray()> files, QWidget* parent = nullptr);
  ~RulesWindow() override;

  // The rules as the window holds them now.
  std::vector<std::string> Texts() const;
  // The counts shown, per rule: -1 while they are being counted, or for a
  // rule that cannot be read.
  std::vector<long long> ShownCounts() const { return shown_counts_; }

  QLabel* rules_label;
  QTreeWidget* rules_table;  // columns: category, pattern, files
  QLabel* category_label;
  QComboBox* category_box;   // P, H, D, S, T, U in that order
  QLabel* pattern_label;
  QLineEdit* pattern_edit;
  QLabel* problem_label;     // what is wrong with the selected rule, or with the listing
  QPushButton* add_button;
  QPushButton* remove_button;
  QPushButton* up_button;
  QPushButton* down_button;
  QPushButton* ok_button;
  QPushButton* cancel_button;
  QPushButton* help_button;

  // A new rule after the selected one, of the category shown, its pattern to be typed.
  void AddClicked();
  void RemoveClicked();
  void MoveUpClicked();
  void MoveDownClicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Row {
    RuleCategory category;
    std::string pattern;
    Message problem;  // empty when the pattern can be read
  };
  static std::string TextOf(const Row& row);
  void Check(Row& row) const;
  // The table and the editors after a change of the rows; `current` is selected.
  void ShowRows(int current);
  void ShowRow(int index);
  void ShowSelected();
  void EditorsChanged();
  // Counts again for the rows as they are now.
  void Recount();
  void CountsArrived(unsigned long long generation, std::vector<size_t> counts);
  void ListingFailed(Message why);
  void ShowProblem();
  int Current() const;

  std::vector<Row> rows_;
  std::vector<long long> shown_counts_;
  unsigned long long generation_ = 0;
  Message listing_problem_;
  bool filling_ = false;  // the editors are being filled, not edited
  ShownBytes pattern_text_;
  std::unique_ptr<RuleCounter> counter_;
};

// The Rules window behind the RulesDialog interface: shown modally.
class QtRulesDialog : public RulesDialog {
 public:
  bool Edit(std::vector<std::string>& rules, const std::function<NameArray()>& files) override;
};

}  // namespace zq::ui
