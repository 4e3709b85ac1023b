#pragma once
// Help requests: the choice of help file and owner window, F1 on a
// highlighted menu item, and the real help system and URL opener.
#include <QString>
#include <string>

#include "ui/services.h"

class QWidget;

namespace zq::ui {

// The application help file (the absolute path of "ZIPQLN.HLP"); empty: none.
void SetApplicationHelpFile(const std::string& file);
const std::string& ApplicationHelpFile();
// "ZIPQLN.HLP" where an installation keeps it, found from the program's own
// directory (ZQ_HELP_FROM_BIN, "../share/zipquillon/help"), so the whole
// installation can be moved; when that file does not exist, the source
// tree's copy, so that a run from the build tree finds its help too.
std::string DefaultHelpFilePath();

// The window that owns requests sent to the application help file, and
// over which the other windows open.
void SetMainWindow(QWidget* window);
QWidget* MainWindowWidget();
// A window's own help file (the Setup dialog's "ZIPTARNWEX.HLP"); empty: none.
void SetWindowHelpFile(QWidget* window, const std::string& file);
// A bare file name is looked for beside the application help file.
std::string ResolveHelpFile(const std::string& file);

// The two help operations. The request goes to the active window's own help
// file with that window as owner; failing that to the application help file
// with the main window as owner; failing that nowhere.
void HelpContext(int context);
void HelpCommand(unsigned command, const std::string& data);

// F1 (any modifiers) while a menu item is highlighted asks for the item's
// QAction property "helpContext", or that of the nearest menu above it that
// has one; 0 when none has. A menu bar title highlighted from the keyboard
// asks for its menu's context. One filter on the application; call this
// after installing any other application event filter (a key preview), as
// the filter installed last sees the key first and consumes it.
void InstallMenuHelp(QWidget* main_window);
// The QAction property that holds a menu item's help context.
inline constexpr const char kHelpContextProperty[] = "helpContext";

// The program's own help viewer behind the HelpSystem interface.
HelpSystem* DefaultHelpSystem();
// QDesktopServices::openUrl; a failure is ignored.
UrlOpener* DefaultUrlOpener();
// The maker's home page, fixed at build time.
std::string HomePageUrl();
// What Help, About ZIP Quillon says (rich text): the name and version of the
// build, what the program is for, its licence and the home page as a link.
QString AboutText();

}  // namespace zq::ui
