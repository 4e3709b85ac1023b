#pragma once
// The Setup menu: the application name, the ZIP program, the destination.
#include <string>

#include "core/dialogs.h"
#include "core/project.h"

namespace zq {

// Shows the project's values in the dialog and takes them over on OK.
void SetupCommand(Project& project, SetupDialog& dialog);

// The destination as Setup stores it: ends with a separator ("/" appended
// unless it ends in "/" or "\"; empty becomes "/").
std::string WithTrailingSeparator(std::string dir);

}  // namespace zq
