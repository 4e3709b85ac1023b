#pragma once
// The Setup menu: the application name, the ZIP program, the destination.
#include <string>

#include "core/dialogs.h"
#include "core/project.h"

namespace zq {

// Shows the project's values in the dialog and takes them over on OK. A
// change of "Include subdirectories" lists the source directory again (as
// Select Dir does) and forgets every move that Undo could take back.
void SetupCommand(Project& project, SetupDialog& dialog);

// The destination as Setup stores it: ends with a separator ("/" appended
// unless it ends in "/" or "\"; empty becomes "/").
std::string WithTrailingSeparator(std::string dir);

}  // namespace zq
