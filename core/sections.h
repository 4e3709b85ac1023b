#pragma once
// The four categories, their letters and their archives, in the order every
// list, file and output names them.
#include <string>

#include "core/archive_settings.h"
#include "platform/names.h"

namespace zq {

struct Project;

enum Category { kProgram = 0, kHelp = 1, kData = 2, kSource = 3 };
inline constexpr int kCategoryCount = 4;

// Each category's letter, as the lists' captions and the messages name it.
inline constexpr const char* kCategoryLetters[kCategoryCount] = {"P", "H", "D", "S"};
// What the archives' name templates put for {letter} and {category}.
inline constexpr const char* kArchiveLetters[kCategoryCount] = {"p", "h", "d", "s"};
inline constexpr const char* kCategoryWords[kCategoryCount] = {"program", "help", "data", "source"};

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

// DestPath + the archive's file name, as stored: Appname + the category's
// suffix, or the project's ArchiveName template filled in; the batch file's
// and the shell script's archive, DestPath a prefix.
std::string ArchiveName(const Project& project, int category);
// The same file name in the folder DestPath: the archive Pack Archives Now
// makes, in `format`.
std::string PackedArchiveName(const Project& project, int category, ArchiveFormat format = ArchiveFormat::kZip);

// The most packing threads a setting or --jobs may ask for.
inline constexpr int kMaxPackThreads = 1024;

// An application name that holds "/", "\" or a control character names no
// file of its own (and none on the Windows machine a batch file is meant for).
inline bool AppnameMakesFileName(const std::string& appname) {
  for (unsigned char c : appname)
    if (c == '/' || c == '\\' || IsControlChar(c)) return false;
  return true;
}

}  // namespace zq
