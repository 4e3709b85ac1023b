#include "commands/update.h"

#include <string>
#include <vector>

#include "output/entry_names.h"
#include "output/update_report.h"
#include "platform/error.h"
#include "platform/message_patterns.h"
#include "platform/replace_file.h"

namespace zq {

NewFiles UpdateCommand(Project& project, MessageBoxes& boxes, const std::function<void()>& ShowUpdateReport,
                   const Clock& clock, const std::function<void()>& before_report) {
  if (project.ProjectFile.empty()) {
    boxes.Stop(Message(msg::kUpdateNeedsProject), kApplicationTitle);
    return {};
  }
  // Refused before the lists change: a name that leaves the source directory
  // would be reported as gone and quietly dropped.
  CheckEntryNames(project);
  const NameArray earlier = project.Unused.Items();  // shared, not copied
  std::vector<std::string> report;

  project.Unused.Clear();
  // A listing that fails has gathered no report line: an earlier report stays.
  // The program's own files stay until the other lists have taken theirs.
  project.Unused.ReadList(FileList::kKeepOwnFiles);

  NewFiles found;
  try {
    found = ReconcileProject(project, earlier, clock, report);
  } catch (...) {
    // The report still tells what was done before the failure.
    if (!report.empty()) {
      try {
        WriteTextFile(kUpdateReportFile, report, Links::kReplace);
      } catch (const Error&) {
      }
    }
    throw;
  }
  if (before_report) before_report();
  WriteTextFile(kUpdateReportFile, report, Links::kReplace);
  ShowUpdateReport();
  return found;
}

}  // namespace zq
