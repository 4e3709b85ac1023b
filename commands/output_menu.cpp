/*
 * Writes the batch file or the shell script, then shows its full path in the status bar. The text
 * is set last, so a write that throws leaves the previous one standing.
 */
#include "commands/output_menu.h"

#include "output/batch_file.h"
#include "output/shell_script.h"
#include "platform/fs.h"
#include "platform/message_patterns.h"
#include "platform/names.h"

namespace zq {

void MakeBatchFileCommand(Project& project, const Clock& clock) {
  MakeBatchFile(project, clock);
  project.SetStatusText(Message(msg::kBatchFileMade, JoinPath(CurrentDir(), BatchFileName(project))));
}

void MakeShellScriptCommand(Project& project, const Clock& clock) {
  MakeShellScript(project, clock);
  project.SetStatusText(Message(msg::kShellScriptMade, JoinPath(CurrentDir(), ShellScriptName(project))));
}

}  // namespace zq
