/*
 * Lets the user pick a directory by walking a tree, choosing a mounted file system or typing a
 * path. Every route ends in ShowDirectory, which changes the process's directory, reads the
 * resulting name back into directory_ and has Fill rebuild the path box, tree, greyed file list
 * and drive box from it. Tree items carry their full path as bytes beside the shown text, and
 * drives_ runs parallel to the rows of the drive box. SelectDirectory drives the whole: it
 * constructs the dialog, calls Start before exec, and copies the result out when the user accepts.
 */
#include "ui/select_dir_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "platform/error.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "ui/byte_text.h"
#include "ui/error_box.h"
#include "ui/list_model.h"
#include "ui/messages.h"
#include "ui/window_font.h"

namespace zq::ui {

namespace {

constexpr int kPathRole = Qt::UserRole;

std::string ItemPath(const QTreeWidgetItem* item) {
  const QByteArray bytes = item->data(0, kPathRole).toByteArray();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void SetItemPath(QTreeWidgetItem* item, const std::string& path) {
  item->setData(0, kPathRole, QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// A path typed into the name box: "~" starts at the home directory, a
// relative path at the shown directory, and nothing typed is the shown one.
std::string TypedPath(const std::string& typed, const std::string& shown) {
  // With "/srv" shown and "/home/u" as home, "~/a" gives "/home/u/a", "b" gives "/srv/b" and
  // "/etc" stays. "~x/a" is not a home reference here and becomes a name below the shown
  // directory, as does "~" itself when no home directory is known.
  if (typed.empty()) return shown;
  if (typed == "~" || typed.rfind("~/", 0) == 0) {
    const std::string home = HomeDir();
    if (!home.empty()) return home + typed.substr(1);
  }
  return typed[0] == kSeparator ? typed : JoinPath(shown, typed);
}

// True when dir is drive or lies below it. The character after the prefix must be a separator:
// "/mnt/a" holds "/mnt/a/b" but not "/mnt/ab". The root needs its own case because it already ends
// in the separator, and the character after it in "/usr" is 'u'.
bool Contains(const std::string& drive, const std::string& dir) {
  if (drive == "/") return !dir.empty() && dir[0] == '/';
  return dir == drive || (dir.size() > drive.size() && dir.compare(0, drive.size(), drive) == 0 && dir[drive.size()] == '/');
}

}  // namespace

void DirectoryContents(const std::string& dir, std::vector<std::string>& files, std::vector<std::string>& subdirs) {
  files.clear();
  subdirs.clear();
  try {
    ListDirectory(dir, files, subdirs);
  } catch (const Error&) {
    // An unreadable directory shows neither.
    files.clear();
    subdirs.clear();
  }
  SortNames(files);
  SortNames(subdirs);
}

// The greyed files: the names of the listing, each made into text only when
// the view asks for it.
class SelectDirDialog::FileModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  // The names change between the begin and end calls, so that the view drops its old rows and asks
  // for rowCount and data afresh.
  void Set(std::vector<std::string> names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
      return {};
    return ToQt(names_[static_cast<size_t>(index.row())]);
  }

 private:
  std::vector<std::string> names_;
};

SelectDirDialog::SelectDirDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SelectDirDlg"));
  setWindowTitle(tr("Select Directory"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont());

  DirLabel = new QLabel(tr("Directory &Name:"), this);
  DirLabel->setObjectName(QStringLiteral("DirLabel"));
  DirEdit = new QLineEdit(this);
  DirEdit->setObjectName(QStringLiteral("DirEdit"));
  DirLabel->setBuddy(DirEdit);
  dir_text_ = ShownBytes(DirEdit);
  DirError = new QLabel(this);
  DirError->setObjectName(QStringLiteral("DirError"));
  DirError->setWordWrap(true);
  DirError->setTextFormat(Qt::PlainText);
  DirError->hide();
  // textEdited is sent for the user's edits and not for setText, so a refusal disappears as soon
  // as the user starts to mend the path.
  connect(DirEdit, &QLineEdit::textEdited, DirError, &QWidget::hide);

  DirListLabel = new QLabel(tr("&Directories:"), this);
  DirListLabel->setObjectName(QStringLiteral("DirListLabel"));
  DirList = new QTreeWidget(this);
  DirList->setObjectName(QStringLiteral("DirList"));
  DirList->setHeaderHidden(true);
  DirList->setRootIsDecorated(false);
  DirList->setItemsExpandable(false);
  DirList->setIndentation(10);
  DirList->setUniformRowHeights(true);
  // Lets eventFilter take Enter from the tree before it gets to the default button.
  DirList->installEventFilter(this);
  ShowNamesReadably(DirList);
  DirListLabel->setBuddy(DirList);
  connect(DirList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OpenItem(item); });

  FileListLabel = new QLabel(tr("&Files: (*.*)"), this);
  FileListLabel->setObjectName(QStringLiteral("FileListLabel"));
  files_ = new FileModel(this);
  FileList = new QListView(this);
  FileList->setObjectName(QStringLiteral("FileList"));
  FileList->setModel(files_);
  FileList->setUniformItemSizes(true);
  ShowNamesReadably(FileList);
  FileList->setEnabled(false);
  FileListLabel->setBuddy(FileList);
  FileListLabel->setEnabled(false);

  DriveLabel = new QLabel(tr("D&rives:"), this);
  DriveLabel->setObjectName(QStringLiteral("DriveLabel"));
  DriveList = new QComboBox(this);
  DriveList->setObjectName(QStringLiteral("DriveList"));
  DriveLabel->setBuddy(DriveList);
  connect(DriveList, &QComboBox::activated, this, [this](int index) { DriveChosen(index); });

  OKButton = new QPushButton(tr("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  CancelButton->setAutoDefault(false);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(DirLabel, 0, 0, 1, 2);
  grid->addWidget(DirEdit, 1, 0, 1, 2);
  grid->addWidget(DirError, 2, 0, 1, 2);
  grid->addWidget(DirListLabel, 3, 0);
  grid->addWidget(FileListLabel, 3, 1);
  grid->addWidget(DirList, 4, 0);
  grid->addWidget(FileList, 4, 1);
  grid->addWidget(DriveLabel, 5, 0);
  grid->addWidget(DriveList, 6, 0);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  buttons->addStretch(1);
  grid->addLayout(buttons, 1, 2, 6, 1);
  grid->setColumnMinimumWidth(0, 170);
  grid->setColumnMinimumWidth(1, 130);
  grid->setRowMinimumHeight(4, 170);

  resize(minimumSizeHint().expandedTo(QSize(440, 330)));

  setTabOrder(DirEdit, DirList);
  setTabOrder(DirList, DriveList);
  setTabOrder(DriveList, OKButton);
  setTabOrder(OKButton, CancelButton);

  // Read once for the dialog's life. Row i of the box is drives_[i], which DriveChosen and Fill
  // rely on, so neither may be sorted or filtered alone.
  drives_ = MountedDrives();
  for (const std::string& d : drives_) DriveList->addItem(ToQt(d));
}

SelectDirDialog::~SelectDirDialog() = default;

void SelectDirDialog::Start(const std::string& start) {
  const std::string current = CurrentDirOrRoot();
  std::string target = current;
  // "sub" under "/home/u" becomes "/home/u/sub"; an empty start and the root leave target at the
  // current directory.
  if (!start.empty() && start != kRootDir) target = start[0] == kSeparator ? start : JoinPath(current, start);
  // The first candidate that can be entered ends the loop; a failure just moves on to the next,
  // down to the root.
  for (const std::string& dir : {target, current, std::string(kRootDir)}) {
    try {
      ShowDirectory(dir);
      break;
    } catch (const Error&) {
    }
  }
  DirList->setFocus();
}

void SelectDirDialog::ShowDirectory(const std::string& dir) {
  // ChangeDir comes first because it can throw: directory_ and the widgets are then still those of
  // the old directory. CurrentDir is asked afterwards, so a path typed with ".." is shown by the
  // name the system gives it.
  ChangeDir(dir);
  directory_ = CurrentDir();
  Fill();
}

void SelectDirDialog::Fill() {
  filling_ = true;
  dir_text_.Fill(directory_, ShownText(directory_));
  DirError->hide();

  // Deletes the old items, so no item pointer from before this call may be used afterwards.
  DirList->clear();
  const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  auto* shown = new QTreeWidgetItem(DirList, QStringList(QString::fromLatin1(kRootDir)));
  SetItemPath(shown, kRootDir);
  shown->setIcon(0, open_icon);
  std::string path;
  // Walks the path one name at a time, starting after the leading separator. "/usr/lib" gives
  // "usr" with path "/usr", then "lib" with "/usr/lib"; start is then 9, past the 8 characters,
  // and the loop ends. For "/" it does not run and the root item stays the shown one.
  size_t start = 1;
  while (start < directory_.size()) {
    size_t end = directory_.find(kSeparator, start);
    if (end == std::string::npos) end = directory_.size();
    const std::string part = directory_.substr(start, end - start);
    path += kSeparator;
    path += part;
    auto* item = new QTreeWidgetItem(shown, QStringList(ToQt(part)));
    SetItemPath(item, path);
    item->setIcon(0, open_icon);
    shown = item;
    start = end + 1;
  }
  std::vector<std::string> files, subdirs;
  DirectoryContents(directory_, files, subdirs);
  for (const std::string& sub : subdirs) {
    auto* item = new QTreeWidgetItem(shown, QStringList(ToQt(sub)));
    SetItemPath(item, JoinPath(directory_, sub));
    item->setIcon(0, closed_icon);
  }
  DirList->expandAll();
  DirList->setCurrentItem(shown);
  DirList->scrollToItem(shown);

  files_->Set(std::move(files));

  int drive = 0;
  for (size_t i = 0; i < drives_.size(); ++i)
    if (Contains(drives_[i], directory_) && drives_[i].size() >= drives_[static_cast<size_t>(drive)].size())
      drive = static_cast<int>(i);
  DriveList->setCurrentIndex(drive);
  filling_ = false;
}

void SelectDirDialog::OpenItem(QTreeWidgetItem* item) {
  if (!item) return;
  // A copy of the path, since ShowDirectory clears the tree and deletes item with it.
  const std::string path = ItemPath(item);
  if (path == directory_) return;
  Guarded([&] { ShowDirectory(path); });
}

void SelectDirDialog::DriveChosen(int index) {
  if (filling_ || index < 0 || index >= static_cast<int>(drives_.size())) return;
  Guarded([&] { ShowDirectory(drives_[static_cast<size_t>(index)]); });
}

void SelectDirDialog::accept() {
  const std::string typed = dir_text_.Text();
  // An untouched box gives directory_ back, so OK then closes without changing directory again.
  if (typed != directory_) {
    const std::string path = TypedPath(typed, directory_);
    try {
      ShowDirectory(path);
    } catch (const Error& e) {
      // Nothing changed: the typed text stays, to be mended.
      DirError->setText(tr("Cannot open %1: %2").arg(ShownText(path), FailureText(e)));
      DirError->show();
      DirEdit->setFocus();
      DirEdit->selectAll();
      return;
    }
  }
  QDialog::accept();
}

bool SelectDirDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter on another directory opens it; on the shown one it is OK.
  if (watched == DirList && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      QTreeWidgetItem* item = DirList->currentItem();
      if (item && ItemPath(item) != directory_) {
        OpenItem(item);
        // Consumed, so that the same Enter does not go on to press OK.
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool SelectDirectory(std::string& dir, QWidget* parent) {
  SelectDirDialog dialog(parent ? parent : QApplication::activeWindow());
  dialog.Start(dir);
  // dir keeps its value on Cancel, although the process's current directory may have moved.
  if (dialog.exec() != QDialog::Accepted) return false;
  dir = dialog.Directory();
  return true;
}

bool QtDirectoryDialog::SelectDirectory(std::string& dir) {
  // Qualified because the plain name would find this member function first.
  return zq::ui::SelectDirectory(dir, nullptr);
}

}  // namespace zq::ui
