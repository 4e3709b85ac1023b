// ZIP Quillon's main routine. The command line is read before any
// application object exists: command options run without a display under a
// QCoreApplication; otherwise the window opens, as File, Open would load a
// project file that is named.
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <iostream>

#include "platform/error.h"
#include "platform/fs.h"
#include "ui/main_window.h"
#include "ui/command_line_parser.h"
#include "commands/command_line.h"
#include "ui/help.h"
#include "ui/pictures.h"
#include "ui/qt_dialogs.h"
#include "platform/names.h"
#include "ui/byte_text.h"
#include "ui/translations.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << zq::ui::ToQt(argv[i]);
  const zq::ui::ParsedCommandLine parsed = zq::ui::ParseCommandLine(arguments);

  // Qt is given the program name only: the command line is ours.
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  switch (parsed.mode) {
    case zq::ui::ParsedCommandLine::kHelp:
      std::fputs(zq::ui::HelpText().c_str(), stdout);
      return zq::kExitDone;
    case zq::ui::ParsedCommandLine::kVersion:
      std::fputs(zq::ui::VersionText().c_str(), stdout);
      return zq::kExitDone;
    case zq::ui::ParsedCommandLine::kUsageError:
      std::cerr << zq::kProgramName << ": " << zq::EscapeControlChars(zq::ErrorBoxText(parsed.error)) << '\n'
                << "Try '" << zq::kProgramName << " --help' for more information.\n";
      return zq::kExitUsage;
    case zq::ui::ParsedCommandLine::kCommands: {
      QCoreApplication app(qt_argc, qt_argv);
      std::setlocale(LC_ALL, "");
      zq::CommandLineRequest request = parsed.request;
      request.show_progress = zq::StandardErrorIsTerminal();
      return zq::RunCommandLine(request, std::cerr, std::cout);
    }
    case zq::ui::ParsedCommandLine::kWindow:
      break;
  }

  // Named relative to where the program started, before anything moves the current directory.
  std::string project_file;
  if (!parsed.request.project_file.empty()) {
    try {
      project_file = zq::AbsolutePath(parsed.request.project_file);
    } catch (const zq::Error&) {
      project_file = parsed.request.project_file;
    }
  }

  QApplication app(qt_argc, qt_argv);
  // Date and time texts come from the C library's locale.
  std::setlocale(LC_ALL, "");
  zq::ui::InstallTranslations();
  QApplication::setWindowIcon(zq::ui::ApplicationIcon());
  zq::ui::SetApplicationHelpFile(zq::ui::DefaultHelpFilePath());
  zq::ui::InstallQtServices();

  zq::ui::MainWindow form;
  QApplication::setApplicationName(QString::fromLatin1(zq::kApplicationTitle));
  form.show();
  if (!project_file.empty())
    QTimer::singleShot(0, &form, [&form, project_file] { form.OpenProjectFile(project_file); });
  return app.exec();
}
