#pragma once
// The Setup menu: the application name, the ZIP program, the destination.
#include <string>

#include "core/dialogs.h"
#include "core/project.h"

namespace zq {

// Shows the project's values in the dialog and takes them over on OK. A
// change of "Include subdirectories" lists the source directory again (as
// Select Dir does) and forgets every move that Undo could take back; a
// change of the links kept lists it again. Release settings whose templates
// make no names throw ArchiveSettingsError, and nothing changes.
void SetupCommand(Project& project, SetupDialog& dialog);

// What Setup says of the ZIP program's text: the batch file and the shell
// script call it, so a program that cannot be run there is worth a word. It
// is never refused: a batch file may be meant for another machine. A text
// with a "/" is a path (from the current directory when relative), one
// without a command looked for along PATH; an empty text says nothing.
enum class ZipProgramCheck { kFine, kNotExecutable, kNotOnPath };
ZipProgramCheck CheckZipProgram(const std::string& zip_path);

// The destination as Setup stores it: ends with a separator ("/" appended
// unless it ends in "/" or "\"; empty becomes "/").
std::string WithTrailingSeparator(std::string dir);

}  // namespace zq
