#pragma once
// The Output menu: the batch file and the shell script (Pack Archives Now is
// in pack_command.h).
#include "core/project.h"
#include "platform/clock.h"

namespace zq {

// Make batch File: writes the batch file into the current directory (see
// MakeBatchFile).
void MakeBatchFileCommand(const Project& project, const Clock& clock = DefaultClock());
// Make shell Script: writes the shell script beside it (see MakeShellScript).
void MakeShellScriptCommand(const Project& project, const Clock& clock = DefaultClock());

}  // namespace zq
