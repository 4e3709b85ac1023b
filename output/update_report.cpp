#include "output/update_report.h"

#include <algorithm>
#include <stdexcept>

#include "platform/names.h"

namespace zq {

namespace {

constexpr const char* kCategoryHeaders[kCategoryCount] = {
    "Removed from \"P\" Files:",
    "Removed from \"H\" Files:",
    "Removed from \"D\" Files:",
    "Removed from \"S\" Files:",
};

// A name from a hand-made project file may hold a line break: written as it
// is, it would forge report lines.
std::string EntryLine(const Name& name) { return " -- " + EscapeControlChars(name.str()); }

}  // namespace

UnusedIndex::UnusedIndex(const NameList& unused) : items_(unused.Items()) {
  if (unused.order() != NameList::kSorted) throw std::logic_error("UnusedIndex needs a sorted list");
  used_.assign(items_.size(), 0);
  taken_.assign(items_.size(), 0);
}

// `start` is where the entries equal to `name` begin, if there are any: the
// order is total, so equal bytes stand together.
bool UnusedIndex::TakeFromRun(size_t start, const Name& name) {
  if (start >= items_.size() || items_[start] != name) return false;
  const size_t pos = start + static_cast<size_t>(used_[start]);
  if (pos >= items_.size() || items_[pos] != name) return false;
  taken_[pos] = 1;
  ++used_[start];
  ++taken_count_;
  return true;
}

bool UnusedIndex::Take(const Name& name) {
  auto it = std::lower_bound(items_.begin(), items_.end(), name, ListOrder());
  return TakeFromRun(static_cast<size_t>(it - items_.begin()), name);
}

bool UnusedIndex::TakeInOrder(const Name& name, size_t& cursor) {
  while (cursor < items_.size() && ListOrder()(items_[cursor], name)) ++cursor;
  return TakeFromRun(cursor, name);
}

void UnusedIndex::Apply(NameList& unused) {
  if (taken_count_ == 0) return;
  taken_count_ = 0;
  unused.AssignUnmarked(taken_);
}

void ReconcileCategory(UnusedIndex& unused, NameList& list, std::vector<std::string>& report) {
  const auto& items = list.Items();
  std::vector<char> dropped(items.size(), 0);
  bool any = false;
  const bool sorted = list.order() == NameList::kSorted;
  size_t cursor = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (sorted ? unused.TakeInOrder(items[i], cursor) : unused.Take(items[i])) continue;
    report.push_back(EntryLine(items[i]));
    dropped[i] = 1;
    any = true;
  }
  if (!any) return;
  // One pass that moves the kept names up instead of a deletion per name;
  // the selected entry keeps its selection.
  const int selected = list.Selected();
  int new_selected = -1;
  if (selected >= 0 && !dropped[static_cast<size_t>(selected)])
    new_selected = selected - static_cast<int>(std::count(dropped.begin(), dropped.begin() + selected, 1));
  list.AssignUnmarked(dropped);
  if (new_selected >= 0) list.Select(new_selected);
}

std::vector<std::string> UpdateReportHeader(const Project& project, const Clock& clock) {
  std::vector<std::string> lines;
  lines.push_back("Update Report");
  lines.push_back("Date: " + clock.Date());
  lines.push_back("Time: " + clock.Time());
  lines.push_back("File: \"" + EscapeControlChars(project.ProjectFile) + "\"");
  lines.push_back(".BAT: \"" + EscapeControlChars(project.Appname) + "\"");
  lines.push_back(" ");
  return lines;
}

NewFiles ReconcileProject(Project& project, const NameArray& earlier, const Clock& clock,
                          std::vector<std::string>& report) {
  for (auto& line : UpdateReportHeader(project, clock)) report.push_back(std::move(line));

  UnusedIndex index(project.Unused);
  for (size_t c = 0; c < kCategoryCount; ++c) {
    report.push_back(kCategoryHeaders[c]);
    ReconcileCategory(index, project.Categories[c], report);
    report.push_back(" ");
  }
  report.push_back("Removed from Trash can:");
  ReconcileCategory(index, project.TrashList, report);
  project.UpdateTrashIndicator();
  index.Apply(project.Unused);
  // A list that held one of the program's own files kept it; the rest are no new files.
  project.Unused.LeaveOutOwnFiles();

  report.push_back(" ");
  report.push_back("New Files Found:");
  // Both lists are sorted (the earlier one was the unused list), so one walk
  // along the earlier names finds which names are new.
  const Name* before = earlier.begin();
  size_t count = earlier.size();
  std::vector<Name> sorted_copy;
  const ListOrder less;
  if (!std::is_sorted(earlier.begin(), earlier.end(), less)) {
    sorted_copy.assign(earlier.begin(), earlier.end());
    std::sort(sorted_copy.begin(), sorted_copy.end(), less);
    before = sorted_copy.data();
  }
  size_t cursor = 0;
  std::vector<int> found;
  const NameArray& unused = project.Unused.Items();
  for (size_t i = 0; i < unused.size(); ++i) {
    while (cursor < count && less(before[cursor], unused[i])) ++cursor;
    if (cursor == count || before[cursor] != unused[i]) found.push_back(static_cast<int>(i));
  }
  NewFiles counts{found.size(), 0};
  if (project.Rules().empty()) {
    for (const int i : found) report.push_back(EntryLine(unused[static_cast<size_t>(i)]));
    return counts;
  }

  const NameArray names = unused;  // shared: the placing changes the list
  const std::vector<size_t> rule_of = project.PlaceUnused(found);
  project.ClearHistory();  // an Update is not taken back
  std::vector<std::string> placed;
  for (size_t k = 0; k < found.size(); ++k) {
    const Name& name = names[static_cast<size_t>(found[k])];
    const size_t r = rule_of[k];
    if (r == RuleSet::kNone || project.Rules()[r].category == RuleCategory::kUnused) {
      report.push_back(EntryLine(name));
      continue;
    }
    const Rule& rule = project.Rules()[r];
    placed.push_back(EntryLine(name) + " (" + RuleLetter(rule.category) + ": " +
                     EscapeControlChars(rule.pattern.text()) + ")");
  }
  counts.placed = placed.size();
  report.push_back(" ");
  report.push_back("Placed by Rules:");
  for (auto& line : placed) report.push_back(std::move(line));
  return counts;
}

}  // namespace zq
