#pragma once
// The directory selection dialog: the path of the shown directory, which the
// user may also type or paste, the directories from the root down with the
// shown one's subdirectories, the mounted file systems as "drives" and the
// shown directory's files, greyed.
// Every directory it shows becomes the process's current directory, and it
// stays at the last one shown when the dialog closes, on OK and Cancel alike.
#include <QDialog>
#include <string>
#include <vector>

#include "core/dialogs.h"  // DirectoryDialog
#include "ui/byte_text.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zq::ui {

class SelectDirDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SelectDirDialog(QWidget* parent = nullptr);
  ~SelectDirDialog() override;

  // Shows `start`, made absolute against the current directory. Empty text,
  // the root alone (which stands for "the current directory of the drive")
  // or a directory that cannot be entered start at the current directory.
  void Start(const std::string& start);
  // Changes into `dir` and shows it; throws IoError (nothing changes then).
  void ShowDirectory(const std::string& dir);
  // The shown directory as the system names it (getcwd).
  const std::string& Directory() const { return directory_; }

  QLabel* DirLabel;
  QLineEdit* DirEdit;      // the shown path; a path typed there is taken on OK
  QLabel* DirError;        // why a typed path was refused; hidden otherwise
  QLabel* DirListLabel;
  QTreeWidget* DirList;    // root down to the shown directory, then its subdirectories
  QLabel* DriveLabel;
  QComboBox* DriveList;
  QLabel* FileListLabel;
  QListView* FileList;     // greyed, over the names of the one listing
  QPushButton* OKButton;
  QPushButton* CancelButton;

  // OK (also Enter): a path typed into DirEdit is shown and chosen when it
  // can be entered; otherwise the dialog stays open and says why.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenItem(QTreeWidgetItem* item);
  void DriveChosen(int index);
  void Fill();

  std::string directory_;
  ShownBytes dir_text_;
  std::vector<std::string> drives_;
  bool filling_ = false;
  class FileModel;
  FileModel* files_;
};

// The files and the subdirectories (no names beginning with ".") of `dir`
// from one listing, each in the lists' order; empty when `dir` cannot be listed.
void DirectoryContents(const std::string& dir, std::vector<std::string>& files, std::vector<std::string>& subdirs);

// The select-directory function: true on OK, with `dir` set to the chosen one.
bool SelectDirectory(std::string& dir, QWidget* parent = nullptr);

class QtDirectoryDialog : public DirectoryDialog {
 public:
  bool SelectDirectory(std::string& dir) override;
};

}  // namespace zq::ui
