#pragma once
// The File menu: New, Open and Save.
#include <string>

#include "core/dialogs.h"
#include "core/project.h"
#include "files/settings_file.h"

namespace zq {

// File, New: empties every list, reads the settings again and starts
// "newfile". ProjectFile stays as it was.
void NewCommand(Project& project, WindowPosition& window);
void NewCommand(Project& project, WindowPosition& window, const std::string& settings_path);

// File, Open: asks for a project file, then loads it.
void OpenCommand(Project& project, FileDialogs& dialogs);
// File, Save: asks for a file name, shows it, then saves the project there.
void SaveCommand(Project& project, FileDialogs& dialogs, const TextMeasure& measure);

}  // namespace zq
