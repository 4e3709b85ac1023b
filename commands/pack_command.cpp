#include "commands/pack_command.h"

#include "platform/error.h"

namespace zq {

void PackArchivesCommand(Project& project, PackRunner& runner) {
  const PackResult result = runner.Run(PackJobFor(project));
  if (result.cancelled)
    project.SetStatusText("Packing cancelled: no archive was replaced");
  else
    project.SetStatusText("Packed " + result.Summary());
  std::vector<Message> errors = result.Errors();
  if (!errors.empty()) throw Error(std::move(errors));
}

}  // namespace zq
