#pragma once
// The four archives, one per category list, in the order every output names them.
#include <string>

#include "core/project.h"
#include "platform/names.h"

namespace zq {

struct ArchiveSection {
  const char* title;   // the comment line that opens the section, without its comment mark
  const char* suffix;  // written after Appname
};

inline constexpr ArchiveSection kArchiveSections[kCategoryCount] = {
    {"The program Files", "p.zip"},
    {"The Help Files", "h.zip"},
    {"The Data Files", "d.zip"},
    {"The Source Files", "s.zip"},
};

// DestPath + Appname + the category's suffix, as stored.
inline std::string ArchiveName(const Project& project, int category) {
  return project.DestPath + project.Appname + kArchiveSections[category].suffix;
}

// An application name that holds "/", "\" or a control character names no
// file of its own (and none on the Windows machine a batch file is meant for).
inline bool AppnameMakesFileName(const std::string& appname) {
  for (unsigned char c : appname)
    if (c == '/' || c == '\\' || IsControlChar(c)) return false;
  return true;
}

}  // namespace zq
