#pragma once
// The Output menu.
#include "core/project.h"
#include "platform/clock.h"

namespace zq {

// Make batch File: writes the batch file into the current directory (see
// MakeBatchFile).
void MakeBatchFileCommand(const Project& project, const Clock& clock = DefaultClock());

}  // namespace zq
