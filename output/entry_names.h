#pragma once
// The one rule for the names that a writer may write as members of the source
// directory: the batch file, the shell script, the archives, Update and the
// check all keep it, so that a hand-made project file cannot aim any of them
// at a file outside the tree; the batch file and the shell script also look
// at the files (CheckEntryFiles), since the ZIP program they run follows links.
#include <string>
#include <string_view>
#include <vector>

#include "core/project.h"

namespace zq {

// False for an empty name, an absolute one, and one with an empty component
// or a "." or ".." component; with `subdirectories` false, for any "/" at all.
bool IsEntryName(std::string_view name, bool subdirectories);

// Throws Error naming the name when IsEntryName() is false:
// "Refused "<name>": it is no file of the source directory".
void CheckEntryName(std::string_view name, bool subdirectories);

// The same for a name of the category list `category` (kProgram ... kSource),
// its letter in the message: "Refused "<name>" in "P" Files: ...".
void CheckEntryName(std::string_view name, bool subdirectories, int category);

// CheckEntryName() for every name of the four category lists, with its list
// and the project's "Include subdirectories".
void CheckEntryNames(const Project& project);

// For the writers whose output a ZIP program runs later, following links (the
// batch file, the shell script): CheckEntryNames(), and the same refusal for
// a name whose folders are no real folders beneath the source directory (the
// unused list's), or whose last component is a link that leads out of it
// (NamesBeneath). With `keep_links`, for a ZIP program told to store links
// as links, a link stays when it is one to keep (KeepsLinkBeneath). Throws
// IoError when the directory cannot be opened.
void CheckEntryFiles(const Project& project, bool keep_links = false);

// For a caller that reports per category instead of throwing: the message
// of CheckEntryName() for the first refused name of `names`, a category
// list's, or an empty one when every one is a file of the source directory.
Message EntryNameRefusal(const std::vector<std::string>& names, int category, bool subdirectories);

}  // namespace zq
