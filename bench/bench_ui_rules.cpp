// The Rules window with bench_rules' 50 rules over its 1,000,000 paths
// (offscreen): the time from a change of a rule to every rule's new count
// shown, against the goal of one second.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "core/name_store.h"
#include "rules_tree.h"
#include "ui/rules_window.h"
#include "util.h"

namespace {

bool Counted(const zq::ui::RulesWindow& window) {
  for (const long long count : window.ShownCounts())
    if (count < 0) return false;
  return true;
}

// Runs the event loop until the counts are shown; seconds taken.
double WaitForCounts(const zq::ui::RulesWindow& window) {
  QElapsedTimer timer;
  timer.start();
  while (!Counted(window)) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (timer.elapsed() > 60000) {
      std::fprintf(stderr, "no counts after a minute\n");
      std::exit(1);
    }
  }
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int kFiles = 1000000, kFolders = 50000, kRuns = 9;
  const zq::NameArray files(zq::bench::MakePaths(kFiles, kFolders));
  std::vector<std::string> rules;
  for (size_t r = 0; r < zq::bench::kRuleCount; ++r) rules.emplace_back(zq::bench::kRules[r].rule);

  zq::ui::RulesWindow window(rules, [&files] { return files; });
  window.show();
  const double first = WaitForCounts(window);
  std::printf("Rules window: first counts of %d files after %.0f ms\n", kFiles, first * 1000);

  // The first rule's category, changed back and forth: every count below it may change.
  window.rules_table->setCurrentItem(window.rules_table->topLevelItem(0));
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    window.category_box->setCurrentIndex(run % 2 == 0 ? 4 : 5);  // T, then U again
    times.push_back(WaitForCounts(window));
  }
  zq::bench::Report("Rules window: counts shown after a change, " + std::to_string(kFiles) + " files, " +
                        std::to_string(rules.size()) + " rules vs the goal of 1 s",
                    zq::bench::MedianOf(times), 1.0);
  return 0;
}
