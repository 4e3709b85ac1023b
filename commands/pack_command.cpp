#include "commands/pack_command.h"

#include "output/sizes.h"
#include "platform/error.h"

namespace zq {

void PackArchivesCommand(Project& project, PackRunner& runner) {
  const PackResult result = runner.Run(PackJobFor(project));
  if (result.cancelled)
    project.SetStatusText(Message(msg::kPackingCancelled));
  else
    project.SetStatusText(Message(msg::kPacked, PackSummary(result)));
  std::vector<Message> errors = result.Errors();
  if (!errors.empty()) throw Error(std::move(errors));
}

}  // namespace zq
