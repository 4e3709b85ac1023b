#pragma once
// The project file (*.qln): the four values and the six lists of a project,
// kept in INI form, with the Open and Save commands of the File menu.
#include <string>

#include "core/dialogs.h"
#include "core/project.h"

namespace zq {

// Writes the project's values and lists to ProjectFile as one replacement of
// the file: a failure at any step leaves the old file as it was. Step 3 points
// the unused list at SourcePath (a fresh listing when it showed another
// directory). Raises "Unable to write to <ProjectFile>" when the file cannot
// be written.
void SaveProject(Project& project);

// Reads ProjectFile into the project: nothing happens when there is no file.
// Otherwise the four values are replaced, SourcePath is applied to the unused
// list (a failure ends the load there, the lists untouched), then every list is
// emptied and filled from its section.
void LoadProject(Project& project);

// The path shortened to fit `max_width` pixels by eliding leading directories:
// /a/b/c/x.qln, /.../b/c/x.qln, /.../c/x.qln, /.../x.qln, .../x.qln, x.qln.
// The bare name is the last resort even when it is still too wide.
std::string ShortenPath(const std::string& path, int max_width, const TextMeasure& measure);

// File, Open: asks for a project file, then loads it.
void OpenCommand(Project& project, FileDialogs& dialogs);
// File, Save: asks for a file name, shows it, then saves the project there.
void SaveCommand(Project& project, FileDialogs& dialogs, const TextMeasure& measure);

// The width the Save command shortens the caption's path to.
inline constexpr int kCaptionPathWidth = 250;

}  // namespace zq
