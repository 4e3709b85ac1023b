#pragma once
// The Update button: brings the lists back in line with the source directory
// and writes the update report.
#include <functional>

#include "core/dialogs.h"
#include "core/project.h"
#include "output/update_report.h"
#include "platform/clock.h"

namespace zq {

// Without a project file only the stop box shows. A category list name that
// is no file of the source directory is refused (CheckEntryNames) before
// anything changes. Otherwise the unused list
// is listed anew, the lists are reconciled (the program's own files, see
// output/own_outputs.h, stay where a list holds them and leave the unused list), the report is written to
// kUpdateReportFile in the current directory, and ShowUpdateReport runs when
// all of that succeeded; the rules place the new files on the way (see
// ReconcileProject), and the counts of new and placed files are returned
// (none without a project file). A listing that fails leaves the lists and an earlier
// report as they were (the unused list emptied) and throws.
// `before_report`, when given, runs once the lists are reconciled and before
// the report is written (the command line saves the project there, so that
// a report never lists removals that the project file still holds); when it
// throws, no report is written.
NewFiles UpdateCommand(Project& project, MessageBoxes& boxes, const std::function<void()>& ShowUpdateReport,
                   const Clock& clock = DefaultClock(), const std::function<void()>& before_report = {});

}  // namespace zq
