#pragma once
// Update's reconciliation and its report: what the lists lost to the source
// directory and what it holds that is new.
#include <string>
#include <vector>

#include "core/project.h"
#include "platform/clock.h"

namespace zq {

// The freshly read unused list as reconciliation consumes it. Its names are
// sorted, so a name is found by walking along with a sorted list or by binary
// search, and the entries taken are removed in one rebuild (Apply): a large
// project is neither searched nor shifted once per name.
class UnusedIndex {
 public:
  // `unused` must be a sorted list and stay unchanged until Apply().
  explicit UnusedIndex(const NameList& unused);
  // True, and the first entry of that name not yet taken marked for
  // deletion, when such an entry is left.
  bool Take(const Name& name);
  // The same for names asked for in ascending order: `cursor` (0 at first)
  // walks forward along the unused list instead of searching it.
  bool TakeInOrder(const Name& name, size_t& cursor);
  // Deletes the taken entries from `unused`, keeping the order of the rest.
  void Apply(NameList& unused);

 private:
  bool TakeFromRun(size_t start, const Name& name);

  const NameArray& items_;
  std::vector<int> used_;    // at the first entry of each name: how many of its entries are taken
  std::vector<char> taken_;  // entries to delete
  size_t taken_count_ = 0;
};

// Checks one list (a category list or the trash) against the unused list: a
// name the unused list holds stays and uses up one unused entry; any other
// name is dropped and reported as " -- " + name, in the list's order.
void ReconcileCategory(UnusedIndex& unused, NameList& list, std::vector<std::string>& report);

// The report's six opening lines.
std::vector<std::string> UpdateReportHeader(const Project& project, const Clock& clock);

// How many files were new to the project, and how many of them its rules placed.
struct NewFiles {
  size_t found = 0;
  size_t placed = 0;
};

// What follows the listing: the header, the four categories, the trash (with
// UpdateTrashIndicator) and the new files, appended to `report`. `earlier`
// is the unused list as it stood before the listing; the program's own files
// that no other list held then leave the unused list (LeaveOutOwnFiles), and
// are no new files. With rules, each new
// file that a rule places goes to that rule's list (a U rule's stays
// unused) and is reported under "Placed by Rules:" instead of "New Files
// Found:"; those moves cannot be taken back.
NewFiles ReconcileProject(Project& project, const NameArray& earlier, const Clock& clock,
                          std::vector<std::string>& report);

// The report's file name, written into the source directory.
inline constexpr const char* kUpdateReportFile = "qlnupdate.txt";

}  // namespace zq
