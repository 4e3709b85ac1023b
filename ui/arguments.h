#pragma once
// The program's command line, read with Qt's parser before any application
// object exists: the commands need no display, the window does.
#include <QStringList>
#include <string>

#include "commands/command_line.h"

namespace zq::ui {

struct Arguments {
  enum Mode { kWindow, kCommands, kHelp, kVersion, kUsageError };
  Mode mode = kWindow;
  CommandLineRequest request;  // request.project_file may be empty in kWindow
  std::string error;           // kUsageError: what was wrong
};

// `arguments` as main() received them, the program's path first; names are
// decoded with ToQt so that any bytes survive.
Arguments ParseArguments(const QStringList& arguments);

class MainWindow;

// Opens the project file named on the command line (an absolute path) exactly
// as File, Open would after choosing it; a failure shows in the error box.
void OpenProjectAtStart(MainWindow& form, const std::string& path);

std::string HelpText();
std::string VersionText();

}  // namespace zq::ui
