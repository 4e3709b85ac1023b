#pragma once
// The Select Dir button: the source directory and its listing.
#include <string>

#include "core/dialogs.h"
#include "core/project.h"

namespace zq {

// "Source dir - " + SourcePath in the status bar, then the full listing of
// SourcePath.
void ApplySourceDir(Project& project);

// Offers SourcePath (the listed directory when empty) in the dialog; on OK
// takes the chosen directory and applies it.
void SelectDirCommand(Project& project, DirectoryDialog& dialog);
// Select Dir with `dir` chosen in place of the dialog (a folder dropped on the window).
void SelectGivenDirCommand(Project& project, const std::string& dir);

}  // namespace zq
