#pragma once
// The real dialogs behind the services the commands use: Qt's own file
// dialogs (not the desktop's, so they behave the same everywhere), the
// directory selection dialog, the stop message box and the standard error box.
#include <QStringList>
#include <string>

#include "core/dialogs.h"
#include "ui/services.h"

namespace zq::ui {

// The filters "Text files" with "*.txt;*.text" and "All Files" with "*.*" in
// Qt's form, by their English descriptions: "Text files (*.txt *.text)",
// "All Files (*)". A description that already ends in its own patterns is
// kept; "*.*" matches every name, so it becomes "*".
QStringList QtNameFilters(const std::vector<FileFilter>& filters);

class QtFileDialogs : public FileDialogs {
 public:
  // Open accepts the name of a file that does not exist; Save replaces an
  // existing file without asking. Both add default_ext to a name without one.
  bool Open(FileDialogRequest& request) override;
  bool Save(FileDialogRequest& request) override;
};

class QtMessageBoxes : public MessageBoxes {
 public:
  void Stop(const Message& text, const std::string& caption) override;
};

// "Save changes to <name>?": caption "ZIP Quillon", question icon, Save
// (the default), Discard and Cancel (also Esc and the close box).
class QtSaveChangesQuestion : public SaveChangesQuestion {
 public:
  SaveChangesAnswer Ask(const std::string& name) override;
};

// Caption "ZIP Quillon", stop icon, one OK button.
class QtErrorBox : public ErrorBox {
 public:
  void Show(const std::string& text) override;
};

// Fills services() with the real dialogs, the help viewer and the URL opener.
void InstallQtServices();

}  // namespace zq::ui
