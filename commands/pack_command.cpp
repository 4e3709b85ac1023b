#include "commands/pack_command.h"

#include <string>
#include <vector>

#include "output/sizes.h"
#include "platform/error.h"
#include "platform/message_patterns.h"
#include "platform/names.h"

namespace zq {

namespace {

// The archives go into the destination as a folder. A relative one would
// start wherever the program runs ("ERROR", what a settings file without
// defaults gives, packed ERRORp.zip into the source directory).
void CheckDestination(const Project& project) {
  if (project.DestPath.empty() || project.DestPath[0] != kSeparator)
    throw Error(Message(msg::kDestinationNotAbsolute, project.DestPath));
}

Message PackStatus(const Project& project, const PackResult& result) {
  if (result.cancelled) return Message(msg::kPackingCancelled);
  int made = 0;
  int up_to_date = 0;
  std::vector<std::string> failed;
  for (const PackOutcome& archive : result.archives) {
    if (archive.made) ++made;
    if (archive.up_to_date) ++up_to_date;
    if (!archive.error.empty()) failed.push_back(BareName(archive.archive));
  }
  const std::string& folder = project.DestPath;
  if (failed.empty()) {
    if (made == 0 && up_to_date == 0) return Message(msg::kNothingToPack);
    if (up_to_date == 0) return Message(msg::kPackedInto, PackSummary(result), folder);
    if (made == 0) return Message(msg::kAllUpToDate, Counted(up_to_date, msg::kArchiveCount, msg::kArchivesCount), folder);
    return Message(msg::kPackedIntoAndUpToDate, PackSummary(result), folder, Counted(up_to_date, msg::kArchiveCount, msg::kArchivesCount));
  }
  // The archives' own names, as the folder names them.
  std::string names;
  for (const std::string& name : failed) names += (names.empty() ? "" : ", ") + name;
  if (made == 0) return Message(failed.size() == 1 ? msg::kPackOneFailed : msg::kPackSomeFailed, folder, names);
  return Message(failed.size() == 1 ? msg::kPackedOneFailed : msg::kPackedSomeFailed, PackSummary(result), folder,
                 names);
}

}  // namespace

void PackArchivesCommand(Project& project, PackRunner& runner, bool force) {
  CheckDestination(project);
  PackJob job = PackJobFor(project);
  job.force = force;
  const PackResult result = runner.Run(job);
  project.SetStatusText(PackStatus(project, result));
  std::vector<Message> errors = result.Errors();
  if (!errors.empty()) throw Error(std::move(errors));
}

}  // namespace zq
