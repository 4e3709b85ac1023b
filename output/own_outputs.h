#pragma once
// The files the program itself writes into the source directory: a listing
// of that directory leaves them out, so that they never become part of the
// distribution they describe.
#include <string>
#include <vector>

#include "core/project.h"

namespace zq {

// Paths relative to `dir` (the directory the unused list shows, as getcwd
// gives it) of what the program writes there: the update report, the batch
// file and the shell script (written into that directory), and the project
// file and the archives (packed into the destination as a folder, or made
// by the batch file with it as a prefix) where they lie in its tree. A path with "/" only
// matters to a listing with subdirectories. Looks at the file system only
// to resolve the folders of the project file and the archives.
std::vector<std::string> OwnOutputs(const Project& project, const std::string& dir);

// From here on every listing of the project's unused list leaves out
// OwnOutputs(); the project must outlive its list's listings.
void LeaveOwnOutputsOutOfListings(Project& project);

}  // namespace zq
