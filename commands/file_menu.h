#pragma once
// The File menu: New, Open, Reopen, Save and Save As, and the question that
// comes before a modified project is left.
#include <string>

#include "commands/project_session.h"
#include "core/dialogs.h"
#include "core/project.h"
#include "files/settings_file.h"

namespace zq {

// File, New: empties every list, drops the rules, reads the settings again
// and starts "newfile". ProjectFile and PackThreads stay as they were.
void NewCommand(Project& project, WindowPosition& window);
void NewCommand(Project& project, WindowPosition& window, const std::string& settings_path);

// File, Open: asks for a project file, then loads it. False when the dialog
// was cancelled.
bool OpenCommand(Project& project, FileDialogs& dialogs);
// Save's dialog, opened in `initial_dir`: asks for a file name, shows it,
// then saves the project there. False when the dialog was cancelled.
bool SaveCommand(Project& project, FileDialogs& dialogs, const TextMeasure& measure, const std::string& initial_dir);
// Where the Save dialog of a project without a file opens: the folder of the
// newest project on the Reopen list that still exists and is not the
// source directory (nor below it, with subdirectories), else the home directory.
std::string FirstSaveFolder(const Project& project, const RecentProjects& recent);
// Save's steps after its dialog: `file` becomes the project file, the status
// bar shows it, the caption its shortened form, and the project is saved there.
void SaveProjectAs(Project& project, const std::string& file, const TextMeasure& measure);

// What the window's File commands ask the user with.
struct FileMenuDialogs {
  FileDialogs& files;
  SaveChangesQuestion& question;
  MessageBoxes& boxes;
  const TextMeasure& measure;
};

// Whether the project may be left: true when it is unchanged, when the user
// discards the changes, or when Save saved them; false on Cancel and when
// the Save dialog is cancelled. A failing save throws.
bool MayLeaveProject(Project& project, ProjectSession& session, FileMenuDialogs& dialogs);

// The File commands as the window runs them. New, Open, Reopen and an open
// of a given file ask first when the project is modified; each that
// completes leaves the project counted as unchanged, and Open and Save put
// their file first on the Reopen list.
void NewProjectCommand(Project& project, ProjectSession& session, WindowPosition& window, FileMenuDialogs& dialogs);
void OpenProjectCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs);
// Save: a project that has a file (opened, or saved once: not one of New)
// is saved into it without a question; one without asks in FirstSaveFolder().
// True when saved.
bool SaveProjectCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs);
// Save As: the Save dialog opened on the project's file (its directory, its
// name filled in); with no file yet, as Save's. Then as Save. True when saved.
bool SaveProjectAsCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs);
// Opens `file` as Open does with that file chosen (a project dropped on the
// window). Taken by value here and below: the Reopen entry it may come from
// can go while the command runs.
void OpenProjectFileCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs,
                            std::string file);
// File, Reopen, one of its entries: a file that is gone is taken off the list
// with a message box that says so; any other opens as OpenProjectFileCommand.
void ReopenCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs, std::string file);

// The message of Reopen for a project file that is gone.
Message ReopenGoneMessage(const std::string& file);

}  // namespace zq
