/*
 * Brings the project's lists back in line with a fresh listing of the source directory and reports
 * the differences. UpdateCommand keeps the old unused names, lists anew, and has ReconcileProject
 * run the four categories and then the trash through one shared UnusedIndex. Each name found there
 * uses up one unused entry; a name not found is dropped and reported. Only after all five lists
 * have taken their entries does Apply shorten the unused list, and what remains is compared with
 * the old names to find new files.
 */
#include "output/update.h"

#include <unordered_set>

#include "platform/names.h"
#include "platform/textfile.h"

namespace zq {

namespace {

constexpr const char* kCategoryHeaders[4] = {
    "Removed from \"P\" Files:",
    "Removed from \"H\" Files:",
    "Removed from \"D\" Files:",
    "Removed from \"S\" Files:",
};

std::string EntryLine(const std::string& name) { return " -- " + name; }

}  // namespace

UnusedIndex::UnusedIndex(const NameList& unused) : list_(unused) {
  const auto& items = unused.Items();
  next_.assign(items.size(), -1);
  taken_.assign(items.size(), 0);
  first_.reserve(items.size());
  // Built from the back, so each chain runs from an entry to the next one of the same name.
  for (size_t i = items.size(); i-- > 0;) {
    // The keys are views of the list's own strings, so the list must not change while the map is
    // in use. For a, a, b the chain for "a" starts at 0, next_[0] is 1 and next_[1] is -1.
    auto [it, inserted] = first_.try_emplace(std::string_view(items[i]), static_cast<int>(i));
    if (!inserted) {
      next_[i] = it->second;
      it->second = static_cast<int>(i);
    }
  }
}

bool UnusedIndex::Take(const std::string& name) {
  auto it = first_.find(std::string_view(name));
  // A negative position means the name was listed, but earlier calls have used up its entries.
  if (it == first_.end() || it->second < 0) return false;
  const int pos = it->second;
  taken_[static_cast<size_t>(pos)] = 1;
  it->second = next_[static_cast<size_t>(pos)];
  ++taken_count_;
  return true;
}

void UnusedIndex::Apply(NameList& unused) {
  if (taken_count_ == 0) return;
  const auto& items = list_.Items();
  std::vector<std::string> kept;
  kept.reserve(items.size() - taken_count_);
  for (size_t i = 0; i < items.size(); ++i)
    if (!taken_[i]) kept.push_back(items[i]);
  // The keys view strings that Assign is about to replace, so they go first.
  first_.clear();
  unused.Assign(std::move(kept));
}

void ReconcileCategory(UnusedIndex& unused, NameList& list, std::vector<std::string>& report) {
  const auto& items = list.Items();
  std::vector<char> dropped(items.size(), 0);
  bool any = false;
  for (size_t i = 0; i < items.size(); ++i) {
    // Take also marks the entry, so it must run exactly once per name.
    if (unused.Take(items[i])) continue;
    report.push_back(EntryLine(items[i]));
    dropped[i] = 1;
    any = true;
  }
  if (!any) return;
  // One rebuild instead of a deletion per name; the selected entry keeps its selection.
  const int selected = list.Selected();
  int new_selected = -1;
  std::vector<std::string> kept;
  kept.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (dropped[i]) continue;
    // The new index is the number of names kept so far: with a, b, c, the last selected and b
    // dropped, it becomes 1. A dropped selection leaves -1.
    if (static_cast<int>(i) == selected) new_selected = static_cast<int>(kept.size());
    kept.push_back(items[i]);
  }
  list.Assign(std::move(kept));
  if (new_selected >= 0) list.Select(new_selected);
}

std::vector<std::string> UpdateReportHeader(const Project& project, const Clock& clock) {
  std::vector<std::string> lines;
  lines.push_back("Update Report");
  lines.push_back("Date: " + clock.Date());
  lines.push_back("Time: " + clock.Time());
  lines.push_back("File: \"" + project.ProjectFile + "\"");
  lines.push_back(".BAT: \"" + project.Appname + "\"");
  lines.push_back(" ");
  return lines;
}

void ReconcileProject(Project& project, const std::vector<std::string>& earlier, const Clock& clock,
                      std::vector<std::string>& report) {
  for (auto& line : UpdateReportHeader(project, clock)) report.push_back(std::move(line));

  UnusedIndex index(project.Unused);
  // Order decides who keeps a name: if two categories hold it and one entry is unused, the earlier
  // category wins.
  for (size_t c = 0; c < 4; ++c) {
    report.push_back(kCategoryHeaders[c]);
    ReconcileCategory(index, project.Categories[c], report);
    report.push_back(" ");
  }
  report.push_back("Removed from Trash can:");
  ReconcileCategory(index, project.TrashList, report);
  project.UpdateTrashIndicator();
  index.Apply(project.Unused);

  report.push_back(" ");
  report.push_back("New Files Found:");
  const std::unordered_set<std::string_view> before(earlier.begin(), earlier.end());
  for (const std::string& name : project.Unused.Items())
    if (!before.count(std::string_view(name))) report.push_back(EntryLine(name));
}

void UpdateCommand(Project& project, MessageBoxes& boxes, const std::function<void()>& ShowUpdateReport,
                   const Clock& clock) {
  if (project.ProjectFile.empty()) {
    boxes.Stop("Please open or save a project before an update can be done.", "ZIP Quillon");
    return;
  }
  // A copy, because Clear empties the list it comes from.
  const std::vector<std::string> earlier = project.Unused.Items();
  std::vector<std::string> report;

  project.Unused.Clear();
  // A listing that fails has gathered no report line: an earlier report stays.
  project.Unused.ReadList();

  try {
    ReconcileProject(project, earlier, clock, report);
  } catch (...) {
    // The report still tells what was done before the failure.
    if (!report.empty()) {
      try {
        WriteTextFile(kUpdateReportFile, report);
      } catch (const Error&) {
      }
    }
    // Rethrows the first failure, even when writing the partial report failed too.
    throw;
  }
  WriteTextFile(kUpdateReportFile, report);
  ShowUpdateReport();
}

}  // namespace zq
