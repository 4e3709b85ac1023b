#pragma once
// The dialogs, message boxes and help that the windows use, behind
// interfaces: the program installs the real ones (InstallQtServices), tests
// replace any member with a fake that records or answers.
#include <string>

#include "core/dialogs.h"

class QWidget;

namespace zq::ui {

// The standard error box: caption "ZIP Quillon", stop icon, one OK button.
// `text` is final: translated, ErrorBoxText and BoxMessage applied.
class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  virtual void Show(const std::string& text) = 0;
};

// WinHelp-like requests: the file chosen, the command, its data, the owner window.
enum HelpCommandId : unsigned {
  HELP_CONTEXT = 0x0001,
  HELP_FORCEFILE = 0x0009,
  HELP_FINDER = 0x000B,
  HELP_COMMAND = 0x0102,
};
class HelpSystem {
 public:
  virtual ~HelpSystem() = default;
  // data: the context number for HELP_CONTEXT, 0 for FORCEFILE and FINDER,
  // the macro text for HELP_COMMAND.
  virtual void Request(QWidget* owner, const std::string& file, unsigned command, const std::string& data) = 0;
};

// Opens a web address; failures are ignored.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

struct Services {
  FileDialogs* file_dialogs = nullptr;
  DirectoryDialog* directory_dialog = nullptr;
  MessageBoxes* message_boxes = nullptr;
  SaveChangesQuestion* save_changes = nullptr;
  ErrorBox* error_box = nullptr;
  HelpSystem* help = nullptr;
  UrlOpener* url_opener = nullptr;
};

Services& services();

}  // namespace zq::ui
