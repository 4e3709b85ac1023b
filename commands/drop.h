#pragma once
// Files dropped on the main window from a file manager.
#include <string>
#include <vector>

#include "commands/file_menu.h"
#include "commands/project_session.h"
#include "core/project.h"

namespace zq {

struct DropMeaning {
  enum Action { kRefused, kSourceDir, kOpenProject };
  Action action = kRefused;
  std::string path;
};

// What a drop of these local paths does: one directory becomes the source
// directory, as Select Dir would take it; one project file (a regular file
// named *.qln, any case) is opened. Anything else is refused: no path,
// several, another kind of file, a path that is not there. A drop that holds
// anything but local files comes here as no path at all.
DropMeaning MeaningOfDrop(const std::vector<std::string>& paths);

// Does what the drop means; a refused one does nothing.
void DropCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs, const DropMeaning& drop);

}  // namespace zq
