#pragma once
// The project file (*.qln): the four values and the six lists of a project,
// kept in INI form.
#include "core/project.h"

namespace zq {

// Writes the project's values, lists, rules (after the lists, none without
// rules) and archives' settings (last, none when none is set) to
// ProjectFile as one replacement of
// the file: a failure at any step leaves the old file as it was. Step 3 points
// the unused list at SourcePath (a fresh listing when it showed another
// directory). Raises "Unable to write to <ProjectFile>" when the file cannot
// be written.
void SaveProject(Project& project);

// The key the rule at `index` is stored under: "Rule#3".
std::string RuleKey(size_t index);

// True when the file at `path` has a [MainForm] section: what tells a
// project file from any other file. Throws Error when it cannot be read.
bool IsProjectFile(const std::string& path);

// Reads ProjectFile into the project: nothing happens when there is no file.
// A rule that cannot be read, or an archives' setting whose template makes
// no usable name with the file's Appname (ArchiveSettingsError), throws
// first, naming its key, and nothing changes. Otherwise the four values and
// the archives' settings are replaced, SourcePath is applied to
// the unused list (a failure ends the load there, the lists untouched), then
// every list is emptied and filled from its section, and the rules are
// replaced by the file's (none without a [Rules] section).
void LoadProject(Project& project);

}  // namespace zq
