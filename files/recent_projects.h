#pragma once
// The projects opened or saved lately, newest first: File, Reopen offers
// them, and the settings file keeps them from one run to the next.
#include <string>
#include <vector>

namespace zq {

class IniFile;

inline constexpr int kRecentProjectsLimit = 8;

class RecentProjects {
 public:
  const std::vector<std::string>& Paths() const { return paths_; }
  // `path` becomes the newest; an earlier entry of it goes, and the oldest
  // beyond the limit.
  void Add(const std::string& path);
  void Remove(const std::string& path);

  // Replaces the list with the section's entries from File#0 on, up to the
  // first missing number or the limit; empty and repeated entries are skipped.
  void Read(IniFile& ini);
  // Writes the section anew. A path with a line break cannot stand in the
  // file and is left out: it stays in this run's list only.
  void Write(IniFile& ini) const;

 private:
  std::vector<std::string> paths_;
};

}  // namespace zq
