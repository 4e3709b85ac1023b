#include "commands/pack_command.h"

#include <algorithm>

#include "output/sizes.h"
#include "platform/error.h"

namespace zq {

void PackArchivesCommand(Project& project, PackRunner& runner, bool force) {
  PackJob job = PackJobFor(project);
  job.force = force;
  const PackResult result = runner.Run(job);
  const auto up_to_date = std::count_if(result.archives.begin(), result.archives.end(),
                                        [](const PackOutcome& a) { return a.up_to_date; });
  if (result.cancelled)
    project.SetStatusText(Message(msg::kPackingCancelled));
  else if (up_to_date > 0)
    project.SetStatusText(Message(msg::kPackedAndUpToDate, PackSummary(result),
                                  Message(up_to_date == 1 ? msg::kArchiveCount : msg::kArchivesCount, up_to_date)));
  else
    project.SetStatusText(Message(msg::kPacked, PackSummary(result)));
  std::vector<Message> errors = result.Errors();
  if (!errors.empty()) throw Error(std::move(errors));
}

}  // namespace zq
