#pragma once
// The batch file: one ZIP command per classified file, one archive per category.
#include <string>
#include <vector>

#include "core/project.h"
#include "platform/clock.h"

namespace zq {

// The lines of the batch file as they are written (a "%" already doubled).
// Throws Error naming the first file name or value that holds a double quote
// or a control character, which no quoting can pass to cmd.exe safely, or the
// first name that is no file of the source directory (CheckEntryName).
std::vector<std::string> BatchFileLines(const Project& project, const Clock& clock);

// Appname + "ZIP.bat", a relative name: the file lands in the current directory.
std::string BatchFileName(const Project& project);

// MakebatchFile1Click's work: writes BatchFileName() in the current directory,
// whole or not at all. Fails with "Cannot create file <name>" (also for an
// Appname that is no file name), "Stream write error", the refusal of a name
// that leads out of the source directory through a link (CheckEntryFiles),
// or the refusal of BatchFileLines(); no file is written then.
void MakeBatchFile(const Project& project, const Clock& clock = DefaultClock());

}  // namespace zq
