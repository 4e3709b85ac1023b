/*
 * Lets the user edit an ordered list of rules, each a category letter, a blank and a pattern, and
 * shows how many files each one takes. rows_ holds the rules; the table and shown_counts_ follow
 * it index by index, so a change goes to rows_ first, then through Recount, then to the table. A
 * worker thread lists and counts the files and answers with queued calls on the window's thread.
 * filling_ is set while the code itself changes the widgets, so that their signals are not taken
 * for the user's edits.
 */
#include "ui/rules_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "commands/rules_menu.h"
#include "platform/error.h"
#include "platform/message_patterns.h"
#include "ui/desktop.h"
#include "ui/help.h"
#include "ui/help_contexts.h"
#include "ui/messages.h"
#include "ui/window_font.h"

namespace zq::ui {

// Lists the files once, then counts each set of rules it is given, the
// newest only, on a thread of its own; what it finds goes back to the
// window's thread while the window is there. A window closed while the
// files are still being listed (a whole disk) does not wait for them: the
// thread finishes the listing on its own and ends, posting nothing.
class RuleCounter {
 public:
  using Counted = std::function<void(unsigned long long, std::vector<size_t>)>;
  using Failed = std::function<void(Message)>;
  // `files` runs on the worker thread and, after a detach, may still run when the window is gone,
  // so whatever it refers to must outlive the window. The thread holds its own share of the state
  // for the same reason.
  RuleCounter(QObject* window, std::function<NameArray()> files, Counted counted, Failed failed)
      : state_(std::make_shared<State>()) {
    state_->window = window;
    state_->counted = std::move(counted);
    state_->failed = std::move(failed);
    thread_ = std::thread([state = state_, files = std::move(files)] { Run(*state, files); });
  }
  // Once `stop` is set under the mutex, Post hands nothing more to the window. Joining cannot
  // deadlock, because the worker only queues its answers and never waits for the window's thread.
  ~RuleCounter() {
    bool listed;
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->stop = true;
      listed = state_->listed;
    }
    state_->wake.notify_one();
    if (listed)
      thread_.join();  // counting at most once more
    else
      thread_.detach();
  }
  // A job not yet begun is replaced: if generations 1, 2 and 3 arrive while the files are still
  // being listed, only 3 is counted. The window's thread does not wait for a count, as the mutex
  // is free while one runs.
  void Count(unsigned long long generation, std::vector<std::string> texts) {
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->next = Job{generation, std::move(texts)};
    }
    state_->wake.notify_one();
  }

 private:
  struct Job {
    unsigned long long generation;
    std::vector<std::string> texts;
  };
  // Shared by the counter and its thread; the last of the two to let go frees it. `stop`, `listed`
  // and `next` are touched only under the mutex, while the window and the two callbacks are set
  // before the thread starts and then only read.
  struct State {
    QObject* window = nullptr;
    Counted counted;
    Failed failed;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool listed = false;
    std::optional<Job> next;
  };
  // Hands `f` to the window's thread, unless the window is going.
  template <class F>
  static void Post(State& state, F f) {
    // The lock is held over both the test and the posting, so the destructor cannot set `stop` in
    // between and let the window go. The call is queued, so `f` itself runs later, without the
    // lock.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.stop) QMetaObject::invokeMethod(state.window, std::move(f), Qt::QueuedConnection);
  }
  // Each callback is copied into the posted function, which may run after this thread has ended. A
  // failed listing ends the thread, and jobs given later are never taken up.
  static void Run(State& state, const std::function<NameArray()>& list_files) {
    NameArray files;
    try {
      files = list_files();
    } catch (const Error& e) {
      Post(state, [failed = state.failed, why = e.message()] { failed(why); });
      return;
    } catch (const std::exception& e) {
      Post(state, [failed = state.failed, why = Message(msg::kVerbatim, std::string(e.what()))] { failed(why); });
      return;
    }
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      // Testing `stop` and setting `listed` under one lock matches the destructor: either the
      // worker sees `stop` and ends here, or the destructor sees `listed` and joins.
      if (state.stop) return;
      state.listed = true;
    }
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(state.mutex);
        state.wake.wait(lock, [&state] { return state.stop || state.next.has_value(); });
        // Tested before the job is taken, so a job still waiting when the window closes is dropped
        // rather than counted.
        if (state.stop) return;
        job = std::move(*state.next);
        state.next.reset();
      }
      // Counted without the lock, so that Count can leave a newer job meanwhile. `files` is listed
      // once and serves every job, so files that appear later are not counted.
      std::vector<size_t> counts = CountRules(job.texts, files);
      Post(state, [counted = state.counted, generation = job.generation, counts = std::move(counts)]() mutable {
        counted(generation, std::move(counts));
      });
    }
  }

  std::shared_ptr<State> state_;
  std::thread thread_;
};

namespace {

// The order here, the order of kCategoryNames and the numeric values of RuleCategory must agree:
// ShowRow takes the value as an index into the names, ShowSelected takes it as the position in the
// box, and EditorsChanged turns that position back through this array. A new category needs its
// place in all three.
constexpr RuleCategory kCategories[] = {RuleCategory::kProgram, RuleCategory::kHelp,  RuleCategory::kData,
                                        RuleCategory::kSource,  RuleCategory::kTrash, RuleCategory::kUnused};
constexpr const char* kCategoryNames[] = {
    QT_TRANSLATE_NOOP("zq::ui::RulesWindow", "P - program files"),
    QT_TRANSLATE_NOOP("zq::ui::RulesWindow", "H - help files"),
    QT_TRANSLATE_NOOP("zq::ui::RulesWindow", "D - data files"),
    QT_TRANSLATE_NOOP("zq::ui::RulesWindow", "S - source files"),
    QT_TRANSLATE_NOOP("zq::ui::RulesWindow", "T - trash"),
    QT_TRANSLATE_NOOP("zq::ui::RulesWindow", "U - stays unused"),
};
// The same order as the header labels set in the constructor.
enum Column { kCategoryColumn, kPatternColumn, kFilesColumn };

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  // An auto-default button would take Enter over from OK whenever it has the focus.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

RulesWindow::RulesWindow(const std::vector<std::string>& rules, std::function<NameArray()> files, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("RulesWindow"));
  setWindowTitle(tr("Rules"));
  setFont(WindowFont());

  auto* hint = new QLabel(tr("The first rule that matches a file decides; a file that no rule matches stays "
                             "where it is. Files counts the files of the source directory each rule takes."),
                          this);
  hint->setWordWrap(true);
  rules_label = new QLabel(tr("&Rules:"), this);
  rules_table = new QTreeWidget(this);
  rules_table->setObjectName(QStringLiteral("RulesTable"));
  rules_table->setRootIsDecorated(false);
  rules_table->setUniformRowHeights(true);
  rules_table->setAllColumnsShowFocus(true);
  rules_table->setHeaderLabels({tr("Category"), tr("Pattern"), tr("Files")});
  rules_table->header()->setSectionResizeMode(kPatternColumn, QHeaderView::Stretch);
  // Otherwise the Files column would stretch as well and take room from the patterns.
  rules_table->header()->setStretchLastSection(false);
  rules_label->setBuddy(rules_table);

  category_label = new QLabel(tr("&Category:"), this);
  category_box = new QComboBox(this);
  category_box->setObjectName(QStringLiteral("CategoryBox"));
  for (const char* name : kCategoryNames) category_box->addItem(tr(name));
  category_label->setBuddy(category_box);
  pattern_label = new QLabel(tr("&Pattern:"), this);
  pattern_edit = new QLineEdit(this);
  pattern_edit->setObjectName(QStringLiteral("PatternEdit"));
  pattern_edit->setToolTip(tr("* any run within a name, ? one character, [a-z] a class, ** any folders; "
                              "without \"/\" the file's own name in any folder, a trailing \"/\" everything below"));
  pattern_label->setBuddy(pattern_edit);
  pattern_text_ = ShownBytes(pattern_edit);
  problem_label = new QLabel(this);
  problem_label->setObjectName(QStringLiteral("ProblemLabel"));
  problem_label->setTextFormat(Qt::PlainText);  // a pattern is shown as it is, never as markup
  problem_label->setWordWrap(true);

  add_button = MakeButton(this, "AddButton", tr("&Add"));
  remove_button = MakeButton(this, "RemoveButton", tr("Re&move"));
  up_button = MakeButton(this, "UpButton", tr("Move &Up"));
  down_button = MakeButton(this, "DownButton", tr("Move &Down"));
  auto* buttons = new QDialogButtonBox(this);
  ok_button = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  ok_button->setObjectName(QStringLiteral("OkButton"));
  ok_button->setDefault(true);
  cancel_button = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancel_button->setObjectName(QStringLiteral("CancelButton"));
  help_button = buttons->addButton(tr("&Help"), QDialogButtonBox::HelpRole);
  help_button->setObjectName(QStringLiteral("HelpButton"));

  auto* editors = new QGridLayout;
  editors->addWidget(category_label, 0, 0);
  editors->addWidget(category_box, 0, 1);
  editors->addWidget(pattern_label, 1, 0);
  editors->addWidget(pattern_edit, 1, 1);
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {add_button, remove_button, up_button, down_button}) side->addWidget(b);
  side->addStretch();
  auto* table_and_side = new QHBoxLayout;
  table_and_side->addWidget(rules_table, 1);
  table_and_side->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hint);
  layout->addWidget(rules_label);
  layout->addLayout(table_and_side, 1);
  layout->addLayout(editors);
  layout->addWidget(problem_label);
  layout->addWidget(buttons);

  setTabOrder(rules_table, category_box);
  setTabOrder(category_box, pattern_edit);
  setTabOrder(pattern_edit, add_button);
  setTabOrder(add_button, remove_button);
  setTabOrder(remove_button, up_button);
  setTabOrder(up_button, down_button);
  setTabOrder(down_button, ok_button);
  setTabOrder(ok_button, cancel_button);
  setTabOrder(cancel_button, help_button);

  connect(add_button, &QPushButton::clicked, this, &RulesWindow::AddClicked);
  connect(remove_button, &QPushButton::clicked, this, &RulesWindow::RemoveClicked);
  connect(up_button, &QPushButton::clicked, this, &RulesWindow::MoveUpClicked);
  connect(down_button, &QPushButton::clicked, this, &RulesWindow::MoveDownClicked);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help_button, &QPushButton::clicked, this, [] { HelpContext(kRulesHelp); });
  connect(rules_table, &QTreeWidget::currentItemChanged, this, [this] { ShowSelected(); });
  // This signal also comes when ShowSelected sets the box, which is why EditorsChanged tests
  // filling_; textEdited below comes only from the user's typing.
  connect(category_box, &QComboBox::currentIndexChanged, this, [this] { EditorsChanged(); });
  connect(pattern_edit, &QLineEdit::textEdited, this, [this] { EditorsChanged(); });

  for (const std::string& text : rules) {
    // A text is split only when a known letter and a blank lead it: "D *.txt" becomes the category
    // with letter D and the pattern "*.txt". Any other text is kept whole as the pattern of a
    // program rule, so that nothing the caller passed is lost and the user can correct it.
    Row row{RuleCategory::kProgram, text, {}};
    if (text.size() >= 2 && text[1] == ' ') {
      for (const RuleCategory category : kCategories) {
        if (RuleLetter(category) != text[0]) continue;
        row.category = category;
        row.pattern = text.substr(2);
        break;
      }
    }
    Check(row);
    rows_.push_back(std::move(row));
  }
  resize(560, 420);
  PlaceOver(this, parent);

  // Created once rows_ is filled, and before Recount, which hands it the first job. Its answers
  // are queued, so none arrives before the constructor has returned.
  counter_ = std::make_unique<RuleCounter>(
      this, std::move(files),
      [this](unsigned long long generation, std::vector<size_t> counts) { CountsArrived(generation, std::move(counts)); },
      [this](Message why) { ListingFailed(std::move(why)); });
  // Must come before ShowRows: it gives shown_counts_ one entry per row, and ShowRow reads that
  // entry by index.
  Recount();
  ShowRows(rows_.empty() ? -1 : 0);
}

// Defined here because destroying counter_ needs the complete RuleCounter. Members go before the
// QDialog base, so the counter has stopped posting while the window is still a QObject.
RulesWindow::~RulesWindow() = default;

// Puts a row back into the form the constructor takes apart: letter, blank, pattern.
std::string RulesWindow::TextOf(const Row& row) { return std::string(1, RuleLetter(row.category)) + ' ' + row.pattern; }

std::vector<std::string> RulesWindow::Texts() const {
  std::vector<std::string> texts;
  for (const Row& row : rows_) texts.push_back(TextOf(row));
  return texts;
}

// ParseRule is called only to see whether it throws; its result is not used. An empty problem is
// what marks a row as readable everywhere else.
void RulesWindow::Check(Row& row) const {
  try {
    ParseRule(TextOf(row));
    row.problem = Message();
  } catch (const Error& e) {
    row.problem = e.message();
  }
}

// The selected row's index, which is also its index in rows_, or -1 when nothing is selected.
int RulesWindow::Current() const {
  QTreeWidgetItem* item = rules_table->currentItem();
  return item ? rules_table->indexOfTopLevelItem(item) : -1;
}

// Needs an existing table item and an entry in shown_counts_ for `index`. A count of -1 means none
// is known: "..." while one may still come, "?" once the listing has failed.
void RulesWindow::ShowRow(int index) {
  QTreeWidgetItem* item = rules_table->topLevelItem(index);
  const Row& row = rows_[static_cast<size_t>(index)];
  item->setText(kCategoryColumn, tr(kCategoryNames[static_cast<size_t>(row.category)]));
  item->setText(kPatternColumn, ShownText(row.pattern));
  QString files;
  if (!row.problem.empty())
    files = tr("cannot be read");
  else if (shown_counts_[static_cast<size_t>(index)] >= 0)
    files = QString::number(shown_counts_[static_cast<size_t>(index)]);
  else
    files = listing_problem_.empty() ? QStringLiteral("...") : QStringLiteral("?");
  item->setText(kFilesColumn, files);
  item->setTextAlignment(kFilesColumn, Qt::AlignRight | Qt::AlignVCenter);
}

void RulesWindow::ShowRows(int current) {
  // Clearing and filling move the current item while the table and rows_ do not match yet;
  // ShowSelected ignores those signals and runs once at the end.
  filling_ = true;
  rules_table->clear();
  for (size_t i = 0; i < rows_.size(); ++i) {
    rules_table->addTopLevelItem(new QTreeWidgetItem);
    ShowRow(static_cast<int>(i));
  }
  rules_table->resizeColumnToContents(kCategoryColumn);
  rules_table->resizeColumnToContents(kFilesColumn);
  if (current >= 0) rules_table->setCurrentItem(rules_table->topLevelItem(current));
  filling_ = false;
  ShowSelected();
}

// Loads the selected rule into the editors. The guard keeps EditorsChanged from writing a
// half-loaded rule back into the row and starting a count.
void RulesWindow::ShowSelected() {
  if (filling_) return;
  const int current = Current();
  const bool any = current >= 0;
  filling_ = true;
  if (any) {
    const Row& row = rows_[static_cast<size_t>(current)];
    category_box->setCurrentIndex(static_cast<int>(row.category));
    pattern_text_.Fill(row.pattern, ToQt(row.pattern));
  } else {
    pattern_edit->clear();
  }
  filling_ = false;
  // The editors edit the selected rule: with none, Add makes one.
  pattern_edit->setEnabled(any);
  remove_button->setEnabled(any);
  // With three rules, the first can only move down, the last only up, and the middle one both
  // ways.
  up_button->setEnabled(current > 0);
  down_button->setEnabled(any && current + 1 < static_cast<int>(rows_.size()));
  ShowProblem();
}

// One unreadable rule anywhere disables OK, while an empty list or a failed listing does not. The
// selected rule's own problem is shown first, then a hint at a problem in another row, then the
// listing's failure.
void RulesWindow::ShowProblem() {
  const int current = Current();
  bool readable = true;
  for (const Row& row : rows_) readable = readable && row.problem.empty();
  ok_button->setEnabled(readable);
  QString text;
  if (current >= 0 && !rows_[static_cast<size_t>(current)].problem.empty())
    text = tr("This rule cannot be read: %1").arg(TranslatedMessage(rows_[static_cast<size_t>(current)].problem));
  else if (!readable)
    text = tr("A rule that cannot be read cannot be kept: correct it or remove it.");
  else if (!listing_problem_.empty())
    text = tr("The files cannot be counted: %1").arg(TranslatedMessage(listing_problem_));
  problem_label->setText(text);
}

void RulesWindow::EditorsChanged() {
  if (filling_) return;
  const int current = Current();
  if (current < 0) return;
  Row& row = rows_[static_cast<size_t>(current)];
  // The box reports -1 when it has no selection; max() turns that into the first category instead
  // of an index before the array.
  row.category = kCategories[std::max(0, category_box->currentIndex())];
  row.pattern = pattern_text_.Text();
  Check(row);
  // Before ShowRow, so that this row shows "..." rather than a count for its former pattern. The
  // other rows keep the numbers on screen until CountsArrived draws them again.
  Recount();
  ShowRow(current);
  ShowProblem();
}

void RulesWindow::AddClicked() {
  // Below the selected rule, or at the end when none is selected: with three rules and the second
  // selected, Current() is 1 and the new one goes to index 2.
  const int at = Current() + 1 > 0 ? Current() + 1 : static_cast<int>(rows_.size());
  Row row{kCategories[std::max(0, category_box->currentIndex())], std::string(), {}};
  Check(row);
  rows_.insert(rows_.begin() + at, std::move(row));
  Recount();
  ShowRows(at);
  // After ShowRows, which selects the new rule and thereby enables the pattern field; a disabled
  // field cannot take the focus.
  pattern_edit->setFocus(Qt::OtherFocusReason);
}

void RulesWindow::RemoveClicked() {
  const int current = Current();
  if (current < 0) return;
  rows_.erase(rows_.begin() + current);
  Recount();
  // The rule that moves into the gap is selected, or the new last one: removing index 2 of three
  // selects min(2, 1) = 1, and removing the only rule gives -1, no selection.
  ShowRows(std::min(current, static_cast<int>(rows_.size()) - 1));
}

// A swap changes no rule's text, but the first match decides, so a file that both rules match now
// counts for the other one.
void RulesWindow::MoveUpClicked() {
  const int current = Current();
  if (current <= 0) return;
  std::swap(rows_[static_cast<size_t>(current)], rows_[static_cast<size_t>(current - 1)]);
  Recount();
  ShowRows(current - 1);
}

void RulesWindow::MoveDownClicked() {
  const int current = Current();
  if (current < 0 || current + 1 >= static_cast<int>(rows_.size())) return;
  std::swap(rows_[static_cast<size_t>(current)], rows_[static_cast<size_t>(current + 1)]);
  Recount();
  ShowRows(current + 1);
}

// To be called after each change to rows_ and before the table is drawn. The new generation also
// makes answers still under way outdated.
void RulesWindow::Recount() {
  // Every count may change with any rule before it: all wait for the new ones.
  shown_counts_.assign(rows_.size(), -1);
  counter_->Count(++generation_, Texts());
}

void RulesWindow::CountsArrived(unsigned long long generation, std::vector<size_t> counts) {
  // If generation 4 has been asked for and the counts of 3 arrive, they belong to other rules and
  // are dropped; the size test keeps the indexing below within rows_.
  if (generation != generation_ || counts.size() != rows_.size()) return;  // a later change is on its way
  for (size_t i = 0; i < counts.size(); ++i) shown_counts_[i] = rows_[i].problem.empty() ? static_cast<long long>(counts[i]) : -1;
  for (int i = 0; i < rules_table->topLevelItemCount(); ++i) ShowRow(i);
  rules_table->resizeColumnToContents(kFilesColumn);
}

// The worker has ended by itself, so no counts will follow and the message stays for the life of
// the window. Rules can still be edited and accepted.
void RulesWindow::ListingFailed(Message why) {
  listing_problem_ = std::move(why);
  for (int i = 0; i < rules_table->topLevelItemCount(); ++i) ShowRow(i);
  ShowProblem();
}

void RulesWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    HelpContext(kRulesHelp);
    event->accept();
    return;
  }
  // Enter and Esc are handled by QDialog, so all keys but F1 must be passed on.
  QDialog::keyPressEvent(event);
}

// `rules` changes only on OK, which is enabled only while every row parses. Leaving the function
// destroys the window, which may wait for a count already under way.
bool QtRulesDialog::Edit(std::vector<std::string>& rules, const std::function<NameArray()>& files) {
  RulesWindow window(rules, files, MainWindowWidget());
  if (window.exec() != QDialog::Accepted) return false;
  rules = window.Texts();
  return true;
}

}  // namespace zq::ui
