#pragma once
// The Update button: brings the lists back in line with the source directory
// and writes the update report.
#include <functional>

#include "core/dialogs.h"
#include "core/project.h"
#include "platform/clock.h"

namespace zq {

// Without a project file only the stop box shows. Otherwise the unused list
// is listed anew, the lists are reconciled, the report is written to
// kUpdateReportFile in the current directory, and ShowUpdateReport runs when
// all of that succeeded. A listing that fails leaves the lists and an earlier
// report as they were (the unused list emptied) and throws.
void UpdateCommand(Project& project, MessageBoxes& boxes, const std::function<void()>& ShowUpdateReport,
                   const Clock& clock = DefaultClock());

}  // namespace zq
