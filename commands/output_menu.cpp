/*
 * Hands the project, read-only, and the caller's clock to the generator of the chosen output file.
 */
#include "commands/output_menu.h"

#include "output/batch_file.h"
#include "output/shell_script.h"

namespace zq {

void MakeBatchFileCommand(const Project& project, const Clock& clock) { MakeBatchFile(project, clock); }

void MakeShellScriptCommand(const Project& project, const Clock& clock) { MakeShellScript(project, clock); }

}  // namespace zq
