#include "commands/output_menu.h"

#include "output/batch_file.h"

namespace zq {

void MakeBatchFileCommand(const Project& project, const Clock& clock) { MakeBatchFile(project, clock); }

}  // namespace zq
