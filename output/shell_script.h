#pragma once
// The shell script: the batch file's commands for a POSIX shell, so that the
// same four archives can be made on this system with any ZIP program.
#include <string>
#include <string_view>

#include "core/project.h"
#include "platform/clock.h"

namespace zq {

// One word for the POSIX shell: in single quotes, a "'" written as '\''.
std::string ShellQuote(std::string_view word);

// The script's bytes: LF line ends; the destination directory made (mkdir
// -p) when an archive is to be made outside the script's directory; the
// batch file's sections and comments,
// one command per classified name. Quoting lets the shell take any name; a
// name that is no file of the source directory is refused (CheckEntryName).
std::string ShellScriptText(const Project& project, const Clock& clock);

// Appname + "ZIP.sh", a relative name: the file lands in the current directory.
std::string ShellScriptName(const Project& project);

// Writes ShellScriptName() in the current directory, whole or not at all,
// with the run bit (0755 less the umask); a link at that name is replaced,
// never followed. Fails with "Cannot create file <name>" (also for an Appname
// that is no file name), "Stream write error", or the refusal of a name that
// leads out of the source directory through a link (CheckEntryFiles).
void MakeShellScript(const Project& project, const Clock& clock = DefaultClock());

}  // namespace zq
