#pragma once
// The Select Dir button: the source directory and its listing.
#include <string>

#include "core/dialogs.h"
#include "core/project.h"

namespace zq {

// "Source dir - " + SourcePath in the status bar, then the full listing of
// SourcePath. Without "Include subdirectories", when the subfolders hold
// more files than the listing shows, the status bar says how many instead.
void ApplySourceDir(Project& project);

// Counted no further: a note on a whole disk's files must not take long.
inline constexpr size_t kSubfolderCountLimit = 100000;

// Offers SourcePath (the listed directory when empty) in the dialog; on OK
// takes the chosen directory and applies it.
void SelectDirCommand(Project& project, DirectoryDialog& dialog);
// Select Dir with `dir` chosen in place of the dialog (a folder dropped on the window).
void SelectGivenDirCommand(Project& project, const std::string& dir);

}  // namespace zq
