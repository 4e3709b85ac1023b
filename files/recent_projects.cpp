/*
 * Keeps a short list of distinct, non-empty paths, newest first, and carries it to and from
 * numbered keys of one settings section.
 */
#include "files/recent_projects.h"

#include <algorithm>

#include "files/ini_file.h"
#include "files/stored_names.h"
#include "platform/fs.h"

namespace zq {

void RecentProjects::Add(const std::string& path) {
  if (path.empty()) return;
  // Paths are compared byte for byte, so two spellings of one file stay two entries.
  Remove(path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > static_cast<size_t>(kRecentProjectsLimit)) paths_.resize(kRecentProjectsLimit);
}

void RecentProjects::Remove(const std::string& path) {
  paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

void RecentProjects::Read(IniFile& ini) {
  paths_.clear();
  for (int i = 0; i < kRecentProjectsLimit; ++i) {
    const std::string key = kNumberedKey + std::to_string(i);
    const std::string path = ini.ReadString(kRecentSection, key, "");
    if (path.empty()) {
      // Asking again with a line break as the default tells a missing key from an empty value,
      // which only skips its number.
      if (ini.ReadString(kRecentSection, key, "\n") == "\n") break;  // missing: the list ends
      continue;
    }
    if (std::find(paths_.begin(), paths_.end(), path) == paths_.end()) paths_.push_back(path);
  }
}

void RecentProjects::Write(IniFile& ini) const {
  ini.EraseSection(kRecentSection);
  // The number rises only for a path that is written, so a skipped one leaves no gap at which Read
  // would stop.
  int number = 0;
  for (const std::string& path : paths_)
    if (!HasLineBreak(path) && path.find('\0') == std::string::npos)
      ini.WriteString(kRecentSection, kNumberedKey + std::to_string(number++), path);
}

}  // namespace zq
