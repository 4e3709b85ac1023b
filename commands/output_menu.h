#pragma once
// The Output menu: the batch file and the shell script (Pack Archives Now is
// in pack_command.h).
#include "core/project.h"
#include "platform/clock.h"

namespace zq {

// Make batch File: writes the batch file into the current directory (see
// MakeBatchFile); the status bar then names it by its full path.
void MakeBatchFileCommand(Project& project, const Clock& clock = DefaultClock());
// Make shell Script: writes the shell script beside it (see MakeShellScript),
// and names it in the status bar the same way.
void MakeShellScriptCommand(Project& project, const Clock& clock = DefaultClock());

}  // namespace zq
