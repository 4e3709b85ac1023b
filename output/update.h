#pragma once
// The Update command: brings the lists back in line with the source directory
// and writes "qlnupdate.txt" telling what it removed and what it found.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/dialogs.h"
#include "core/project.h"
#include "platform/clock.h"

namespace zq {

// The freshly read unused list as reconciliation consumes it: names are
// found by hash, and the entries taken are removed in one rebuild (Apply), so
// that a large project is not searched or shifted once per name.
class UnusedIndex {
 public:
  // `unused` must stay unchanged until Apply().
  explicit UnusedIndex(const NameList& unused);
  // True, and one entry of that name marked for deletion, when an entry is left.
  bool Take(const std::string& name);
  // Deletes the taken entries from `unused`: the first entries of each name,
  // as deleting the first match one name at a time would.
  void Apply(NameList& unused);

 private:
  const NameList& list_;
  std::unordered_map<std::string_view, int> first_;  // first entry of a name not yet taken, or -1
  std::vector<int> next_;                            // the next entry of the same name, or -1
  std::vector<char> taken_;                          // entries to delete
  size_t taken_count_ = 0;
};

// Checks one list (a category list or the trash) against the unused list: a
// name the unused list holds stays and uses up one unused entry; any other
// name is dropped and reported as " -- " + name, in the list's order.
void ReconcileCategory(UnusedIndex& unused, NameList& list, std::vector<std::string>& report);

// The report's six opening lines.
std::vector<std::string> UpdateReportHeader(const Project& project, const Clock& clock);

// What follows the listing: the header, the four categories, the trash (with
// UpdateTrashIndicator) and the new files, appended to `report`. `earlier`
// is the unused list as it stood before the listing.
void ReconcileProject(Project& project, const std::vector<std::string>& earlier, const Clock& clock,
                      std::vector<std::string>& report);

// updatebtnClick's work. Without a project file only the stop box shows.
// Otherwise the unused list is listed anew, the lists are reconciled, the
// report is written to "qlnupdate.txt" in the current directory, and
// ShowUpdateReport runs when all of that succeeded. A listing that fails
// leaves the lists and an earlier report as they were (the unused list
// emptied) and throws.
void UpdateCommand(Project& project, MessageBoxes& boxes, const std::function<void()>& ShowUpdateReport,
                   const Clock& clock = DefaultClock());

inline constexpr const char* kUpdateReportFile = "qlnupdate.txt";

}  // namespace zq
