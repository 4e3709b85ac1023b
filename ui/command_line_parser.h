#pragma once
// The program's command line, read with Qt's parser before any application
// object exists: the commands need no display, the window does.
#include <QStringList>
#include <string>

#include "commands/command_line.h"

namespace zq::ui {

struct ParsedCommandLine {
  enum Mode { kWindow, kCommands, kHelp, kVersion, kUsageError };
  Mode mode = kWindow;
  CommandLineRequest request;  // request.project_file may be empty in kWindow
  std::string error;           // kUsageError: what was wrong
};

// `arguments` as main() received them, the program's path first; names are
// decoded with ToQt so that any bytes survive.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);

std::string HelpText();
std::string VersionText();

}  // namespace zq::ui
