/*
 * Shows the project's settings in a window of fixed size, placed by coordinates, and hands the
 * edited values back when OK passes. QtSetupDialog::Edit carries them in and out: it fills the
 * boxes from SetupValues, runs the window and reads everything back after acceptance. The seven
 * line edits go through SetBoxText and BoxText, which pair each box with its entry in box_texts_
 * by BoxIndex. The constructor puts the window's event filter on itself and on its children, so
 * Enter and F1 are decided in one place. accept checks the archive settings first and keeps the
 * window open while they have a problem.
 */
#include "ui/setup_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "commands/setup.h"
#include "core/sections.h"
#include "platform/message_patterns.h"
#include "platform/names.h"
#include "ui/desktop.h"
#include "ui/error_box.h"
#include "ui/help.h"
#include "ui/help_contexts.h"
#include "ui/pictures.h"
#include "ui/services.h"
#include "ui/window_font.h"

namespace zq::ui {

namespace {

constexpr int kReleaseGroupWidth = 250;

// Sized to its caption at once, because no layout does it here and the constructor places the
// thread box and the ZIP warning by the right edges of their labels.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* stored_text, int top) {
  auto* edit = new QLineEdit(QString::fromLatin1(stored_text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(8, top, 270, 21);
  return edit;
}

QToolButton* MakeBrowse(QWidget* parent, const char* name, int top) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QStringLiteral("..."));
  button->setToolTip(SetupWindow::tr("Browse"));
  button->setGeometry(277, top, 23, 22);
  // Reached by Tab, so that no browse needs a mouse; a click leaves the focus in its box.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int left) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(left, 170, 75, 25);
  // Enter presses the focused button, or else OK, the default (see eventFilter).
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

// The file name without its directory and without its last extension.
std::string NameWithoutExtension(const std::string& path) {
  // "/x/my.app.bat" gives "my.app": the directory goes first, so a dot in a directory name is not
  // taken for the extension. A name such as ".bat" becomes empty.
  std::string name = BareName(path);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Shows the window's open dialog; what it hands back is kept only on OK, so
// a cancelled dialog changes nothing.
bool RunOpenDialog(FileDialogRequest& dialog) {
  FileDialogs* dialogs = services().file_dialogs;
  if (!dialogs) return false;
  FileDialogRequest request = dialog;
  if (!dialogs->Open(request)) return false;
  dialog = request;
  return true;
}

}  // namespace

SetupWindow::SetupWindow(std::string title_text, QWidget* parent) : QDialog(parent), title_text_(std::move(title_text)) {
  setObjectName(QStringLiteral("Form2"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // The release settings' group stands right of the design's controls.
  setFixedSize(316 + kReleaseGroupWidth + 6, 268);
  // Over the main window, wholly on the screen.
  PlaceOver(this, parent);
  setWindowIcon(SetupIcon());
  setFont(WindowFont());
  SetWindowHelpFile(this, "ZIPTARNWEX.HLP");

  appname_label = MakeLabel(this, "Label1", tr("Batch &Filename"), 11, 11);
  appname_edit = MakeEdit(this, "Edit1", "Batch Filename", 30);
  appname_browse = MakeBrowse(this, "SpeedButton1", 30);
  zip_program_label = MakeLabel(this, "Label2", tr("&ZIP Program and Path"), 11, 64);
  zip_program_edit = MakeEdit(this, "Edit2", "ZIP Program amd Path", 85);
  zip_program_browse = MakeBrowse(this, "SpeedButton2", 85);
  dest_dir_label = MakeLabel(this, "Label3", tr("&Destination Dir."), 11, 117);
  dest_dir_edit = MakeEdit(this, "Edit3", "Destination Dir.", 135);
  dest_dir_browse = MakeBrowse(this, "SpeedButton3", 135);
  ok_button = MakeButton(this, "Button1", tr("OK"), 8);
  save_defaults_box = new QCheckBox(tr("&Save as Defaults"), this);
  save_defaults_box->setObjectName(QStringLiteral("CheckBox1"));
  // Wider than designed only when the font's caption would not fit; it
  // stays clear of Cancel.
  save_defaults_box->setGeometry(102, 174, std::clamp(save_defaults_box->sizeHint().width(), 106, 226 - 102 - 2), 17);
  // Starts unticked each time the window is made: QtSetupDialog::Edit reads this box back but does
  // not set it.
  save_defaults_box->setChecked(false);
  cancel_button = MakeButton(this, "Button2", tr("Cancel"), 226);
  // The project's own option, below the choice that belongs to the settings.
  subdirectories_box = new QCheckBox(tr("Include su&bdirectories"), this);
  subdirectories_box->setObjectName(QStringLiteral("CheckBox2"));
  // At least 130 wide and at most 316 - 102 - 4 = 210, so it ends at 312, short of the release
  // group at 316.
  subdirectories_box->setGeometry(102, 197, std::clamp(subdirectories_box->sizeHint().width(), 130, 316 - 102 - 4), 17);
  // The machine's, kept in the settings file: how many cores packing may take.
  threads_label = MakeLabel(this, "ThreadsLabel", tr("Packing &threads"), 11, 223);
  threads_box = new QSpinBox(this);
  threads_box->setObjectName(QStringLiteral("ThreadsBox"));
  // 0 is a value of its own here: it is the minimum, and a spin box shows its special text, set
  // next, in place of the minimum.
  threads_box->setRange(0, kMaxPackThreads);
  threads_box->setSpecialValueText(tr("every core"));
  threads_box->setToolTip(tr("The most threads Pack Archives Now uses on this machine; kept in the settings file."));
  // Normally at 102, in line with the check boxes above, but pushed right when the translated
  // caption is longer. The width that follows is at least 90, yet cut to end at 300: from 102 that
  // leaves 198 at the most.
  const int threads_left = std::max(102, threads_label->geometry().right() + 8);
  threads_box->setGeometry(threads_left, 220, std::min(std::max(threads_box->sizeHint().width(), 90), 300 - threads_left), 21);
  threads_label->setBuddy(threads_box);

  // The project's release settings, each caption above its box as on the
  // left; each unset is what the program always did. The dialog stays
  // narrower than the main window, so that it opens over it.
  release_group = new QGroupBox(tr("Release archives"), this);
  release_group->setObjectName(QStringLiteral("ReleaseGroup"));
  release_group->setGeometry(316, 4, kReleaseGroupWidth, 256);
  release_group->setToolTip(tr("Set any of them and every archive carries a digest of what went in: "
                               "Pack Archives Now leaves one that is up to date."));
  // Places one caption and its box inside the group and stores both in the members passed by
  // reference. The coordinates are the group's own. With top 20 the caption stands at 20 and the
  // box from 37 to 58; the next row starts at 63, so each row takes 43.
  auto release_row = [&](const char* label_name, const QString& caption, const char* edit_name, int top,
                         const char* placeholder, QLabel*& label, QLineEdit*& edit) {
    label = MakeLabel(release_group, label_name, caption, 10, top);
    edit = new QLineEdit(release_group);
    edit->setObjectName(QString::fromLatin1(edit_name));
    edit->setGeometry(8, top + 17, kReleaseGroupWidth - 16, 21);
    // A placeholder is not text: while it shows, the box reads as empty, and Archives returns an
    // empty setting.
    edit->setPlaceholderText(QString::fromLatin1(placeholder));
  };
  release_row("VersionLabel", tr("&Version"), "VersionEdit", 20, "1.4.2", version_label, version_edit);
  release_row("ArchiveNameLabel", tr("Archive &name"), "ArchiveNameEdit", 63, "{app}-{version}-{category}.zip",
              archive_name_label, archive_name_edit);
  release_row("RootFolderLabel", tr("&Root folder"), "RootFolderEdit", 106, "{app}-{version}", root_folder_label,
              root_folder_edit);
  release_row("ChecksumsLabel", tr("Chec&ksums file"), "ChecksumsEdit", 149, "SHA256SUMS", checksums_label,
              checksums_edit);
  const QString placeholders = tr("{app} the application name, {version}, {letter} p, h, d or s, "
                                  "{category} program, help, data or source");
  archive_name_edit->setToolTip(tr("The archives' file names; empty: the application name and p.zip, h.zip, ...") +
                                QLatin1Char('\n') + placeholders);
  root_folder_edit->setToolTip(tr("The one folder that every entry stands in; empty: none") + QLatin1Char('\n') +
                               placeholders);
  checksums_edit->setToolTip(tr("A file beside the archives with their SHA-256 sums, as sha256sum -c reads it; "
                                "empty: none"));
  keep_links_box = new QCheckBox(tr("Keep symbolic &links"), release_group);
  keep_links_box->setObjectName(QStringLiteral("KeepLinksBox"));
  keep_links_box->setGeometry(10, 195, kReleaseGroupWidth - 20, 17);
  keep_links_box->setToolTip(tr("A link that stays in the source directory is packed as a link, links to folders "
                                "too; otherwise links to files are packed as the files they lead to"));

  // The formats in a row under their caption; ZIP alone when none is ticked.
  formats_label = MakeLabel(release_group, "FormatsLabel", tr("Formats"), 10, 214);
  // The order has to be that of kArchiveFormats, because Archives and SetArchives pair box i with
  // format i. The array needs a caption for every entry of format_boxes.
  const QString format_captions[] = {tr("Z&IP"), tr("tar.&gz"), tr("tar.&xz"), tr("t&ar.zst")};
  int format_left = 10;
  for (size_t i = 0; i < format_boxes.size(); ++i) {
    QCheckBox* box = new QCheckBox(format_captions[i], release_group);
    box->setObjectName(QStringLiteral("FormatBox") + QString::number(i + 1));
    box->setGeometry(format_left, 232, box->sizeHint().width(), 17);
    format_left += box->sizeHint().width() + 8;
    format_boxes[i] = box;
  }
  format_boxes[0]->setToolTip(tr("Each category is packed once in every format ticked; none ticked: ZIP alone"));
  for (size_t i = 1; i < format_boxes.size(); ++i)
    format_boxes[i]->setToolTip(tr("A tarball beside the ZIP archive, named as it is with this extension in place of .zip"));

  // A buddy gets the focus from its label's mnemonic, so Alt+F goes to the batch file name. Set
  // here because the labels were made before their boxes.
  appname_label->setBuddy(appname_edit);
  zip_program_label->setBuddy(zip_program_edit);
  dest_dir_label->setBuddy(dest_dir_edit);
  version_label->setBuddy(version_edit);
  archive_name_label->setBuddy(archive_name_edit);
  root_folder_label->setBuddy(root_folder_edit);
  checksums_label->setBuddy(checksums_edit);
  ok_button->setDefault(true);

  // Whether the ZIP program can be run here, said beside its caption as it
  // is typed; OK takes it all the same.
  zip_program_warning = new QLabel(this);
  zip_program_warning->setObjectName(QStringLiteral("ZipProgramWarning"));
  zip_program_warning->setTextFormat(Qt::PlainText);
  zip_program_warning->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int warning_left = zip_program_label->geometry().right() + 8;
  zip_program_warning->setGeometry(warning_left, 64, 300 - warning_left, zip_program_label->height());
  zip_program_warning->setToolTip(
      tr("The batch file and the shell script call this program. Pack Archives Now does not need it."));
  // textChanged comes for typing and for text set by the program, so the warning follows both. It
  // is connected after the design text went in; the first check comes with SetBoxText or an edit.
  connect(zip_program_edit, &QLineEdit::textChanged, this, &SetupWindow::CheckZipProgram);

  QWidget* order[] = {appname_edit,      appname_browse,     zip_program_edit, zip_program_browse,
                      dest_dir_edit,     dest_dir_browse,    ok_button,        cancel_button,
                      save_defaults_box, subdirectories_box, threads_box,      version_edit,
                      archive_name_edit, root_folder_edit,   checksums_edit,   keep_links_box,
                      format_boxes[0],   format_boxes[1],    format_boxes[2],  format_boxes[3]};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  // The same order as boxes in BoxIndex: the index found there selects the entry here. A new line
  // edit needs a place in both, and in kBoxes.
  box_texts_[0] = ShownBytes(appname_edit);
  box_texts_[1] = ShownBytes(zip_program_edit);
  box_texts_[2] = ShownBytes(dest_dir_edit);
  box_texts_[3] = ShownBytes(version_edit);
  box_texts_[4] = ShownBytes(archive_name_edit);
  box_texts_[5] = ShownBytes(root_folder_edit);
  box_texts_[6] = ShownBytes(checksums_edit);

  connect(ok_button, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
  connect(appname_browse, &QToolButton::clicked, this, [this] { Guarded([this] { BrowseAppname(); }); });
  connect(zip_program_browse, &QToolButton::clicked, this, [this] { Guarded([this] { BrowseZipProgram(); }); });
  connect(dest_dir_browse, &QToolButton::clicked, this, [this] { Guarded([this] { BrowseDestDir(); }); });

  // Key preview: the dialog sees keys before its controls.
  installEventFilter(this);
  // findChildren goes through all levels, so this reaches the boxes inside the release group and
  // the line inside the spin box. It has to come after the last control is made: keys of one added
  // later would be seen here only if it passed them on to its parent.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

SetupWindow::~SetupWindow() = default;

int SetupWindow::BoxIndex(const QLineEdit* box) const {
  const QLineEdit* boxes[kBoxes] = {appname_edit,      zip_program_edit, dest_dir_edit, version_edit,
                                    archive_name_edit, root_folder_edit, checksums_edit};
  const auto found = std::find(std::begin(boxes), std::end(boxes), box);
  return found == std::end(boxes) ? -1 : static_cast<int>(found - std::begin(boxes));
}

void SetupWindow::SetBoxText(QLineEdit* box, const std::string& bytes) {
  // A box with an entry gets both the bytes and their display text, so that BoxText asks the entry
  // for the bytes instead of converting the shown text. Any other line edit holds text alone.
  if (const int i = BoxIndex(box); i >= 0)
    box_texts_[i].Fill(bytes, ToQt(bytes));
  else
    box->setText(ToQt(bytes));
  // Checked again now that the box gives these bytes back.
  if (box == zip_program_edit) CheckZipProgram();
}

std::string SetupWindow::BoxText(const QLineEdit* box) const {
  const int i = BoxIndex(box);
  return i >= 0 ? box_texts_[i].Text() : FromQt(box->text());
}

void SetupWindow::showEvent(QShowEvent* event) {
  // A spontaneous event comes from the window system, for instance when a minimized window
  // returns. The others follow a show by the program, so despite its name FirstShown runs at each
  // of those; it just sets the same title again.
  if (!event->spontaneous()) FirstShown();
  QDialog::showEvent(event);
}

// No space is put between the parts: "Demo " gives "Demo - Setup", while "Demo" gives "Demo-
// Setup".
void SetupWindow::FirstShown() { setWindowTitle(ToQt(title_text_) + tr("- Setup")); }

void SetupWindow::CheckZipProgram() {
  QString warning;
  // The zq:: picks the free function; the plain name would find this member.
  switch (zq::CheckZipProgram(BoxText(zip_program_edit))) {
    case ZipProgramCheck::kFine:
      break;
    case ZipProgramCheck::kNotExecutable:
      warning = tr("Not an executable file");
      break;
    case ZipProgramCheck::kNotOnPath:
      warning = tr("Not found on PATH");
      break;
  }
  zip_program_warning->setText(warning);
  zip_program_edit->setAccessibleDescription(warning);
}

bool SetupWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter on a focused button presses it, as Space does; anywhere else it is OK.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched->isWidgetType()) {
      // Check boxes are left out, so Enter on one of them goes on to the default button, OK. For
      // the other buttons the press is consumed after click; passed on, it could press OK as well.
      if (auto* button = qobject_cast<QAbstractButton*>(watched); button && !qobject_cast<QCheckBox*>(button)) {
        button->click();
        return true;
      }
    }
    // The project's options and the machine's threads have topics of their own
    // (the spin box's keys reach its line first).
    if (key->key() == Qt::Key_F1 && watched == subdirectories_box) {
      HelpContext(kSubdirectoriesHelp);
      return true;
    }
    if (key->key() == Qt::Key_F1 && (watched == threads_box || watched->parent() == threads_box)) {
      HelpContext(kPackThreadsHelp);
      return true;
    }
    if (key->key() == Qt::Key_F1 && watched->isWidgetType() &&
        (watched == release_group || release_group->isAncestorOf(static_cast<QWidget*>(watched)))) {
      HelpContext(kReleaseArchivesHelp);
      return true;
    }
    // Comes after the special topics, since KeyPressed takes every F1 and would hide them.
    if (KeyPressed(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool SetupWindow::KeyPressed(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {  // with any shift state
    HelpContext(kSetupDialogHelp);
    return true;
  }
  return false;
}

void SetupWindow::BrowseAppname() {
  // Both file browses share open_dialog, so each sets its extension, filters and executable filter
  // anew before it opens.
  open_dialog.default_ext = "bat";
  open_dialog.filters = {{Message(msg::kBatchFiles), "*.bat"}};
  open_dialog.executable_filter = 0;
  if (RunOpenDialog(open_dialog)) SetBoxText(appname_edit, NameWithoutExtension(open_dialog.file_name));
}

void SetupWindow::BrowseZipProgram() {
  open_dialog.file_name = BoxText(zip_program_edit);
  // Programs here have no extension of their own: every file the user may run.
  open_dialog.default_ext.clear();
  open_dialog.filters = {{Message(msg::kExecutableFiles), "*"}, {Message(msg::kAllFilesAnyName), "*.*"}};
  open_dialog.executable_filter = 1;
  if (RunOpenDialog(open_dialog)) SetBoxText(zip_program_edit, open_dialog.file_name);
}

void SetupWindow::BrowseDestDir() {
  DirectoryDialog* dialog = services().directory_dialog;
  if (!dialog) return;
  // SelectDirectory works on a copy, and the box is written only when it returns true. With no
  // dialog installed nothing happens.
  std::string dir = BoxText(dest_dir_edit);
  if (dialog->SelectDirectory(dir)) SetBoxText(dest_dir_edit, dir);
}

ArchiveSettings SetupWindow::Archives() const {
  ArchiveSettings settings;
  settings.version = BoxText(version_edit);
  settings.archive_name = BoxText(archive_name_edit);
  settings.root_folder = BoxText(root_folder_edit);
  settings.checksums = BoxText(checksums_edit);
  settings.keep_links = keep_links_box->isChecked();
  for (size_t i = 0; i < format_boxes.size(); ++i)
    if (format_boxes[i]->isChecked()) settings.formats.push_back(kArchiveFormats[i]);
  // Decides how the choice is stored. An empty given_formats_ counts as ZIP, and the copy is
  // sorted because the ticks come in kArchiveFormats order. ZIP alone ticked with nothing given
  // returns an empty list; a project that listed tar.xz before ZIP gets its own order back if just
  // those two are still ticked; and if tar.xz is then unticked, ZIP alone empties the list. None
  // ticked leaves it empty as well.
  std::vector<ArchiveFormat> given = given_formats_.empty() ? std::vector<ArchiveFormat>{ArchiveFormat::kZip}
                                                            : given_formats_;
  std::sort(given.begin(), given.end());
  if (settings.formats == given)
    settings.formats = given_formats_;  // the same ones keep the project's order, or its key left out
  else if (settings.formats == std::vector<ArchiveFormat>{ArchiveFormat::kZip})
    settings.formats.clear();  // ZIP alone is the key left out, as it always was
  return settings;
}

void SetupWindow::SetArchives(const ArchiveSettings& settings) {
  SetBoxText(version_edit, settings.version);
  SetBoxText(archive_name_edit, settings.archive_name);
  SetBoxText(root_folder_edit, settings.root_folder);
  SetBoxText(checksums_edit, settings.checksums);
  keep_links_box->setChecked(settings.keep_links);
  // given_formats_ keeps the list as it came, empty or in its own order, for Archives to compare
  // with. The ticks are taken from Formats() instead, and each box is set either way, so ticks of
  // an earlier call do not remain.
  given_formats_ = settings.formats;
  const std::vector<ArchiveFormat> formats = settings.Formats();
  for (size_t i = 0; i < format_boxes.size(); ++i)
    format_boxes[i]->setChecked(std::find(formats.begin(), formats.end(), kArchiveFormats[i]) != formats.end());
}

void SetupWindow::accept() {
  const Message problem = ArchiveSettingsProblem(Archives(), BoxText(appname_edit));
  if (problem.empty()) {
    QDialog::accept();
    return;
  }
  // The message begins with the setting's key.
  const std::string key = problem.parts().empty() ? std::string() : problem.parts()[0].name();
  // Picks the box to mend by the key that opens the message. Any other key, and a message without
  // parts, leads to the version box.
  QLineEdit* box = key == kArchiveNameKey ? archive_name_edit
                   : key == kRootFolderKey ? root_folder_edit
                   : key == kChecksumsKey  ? checksums_edit
                                           : version_edit;
  ShowError(ArchiveSettingsError(problem));
  box->setFocus();
  box->selectAll();
}

bool QtSetupDialog::Edit(SetupValues& values) {
  // Released on every path out.
  auto form = std::make_unique<SetupWindow>(values.title_text);

  // The boxes are filled with SetBoxText, not setText, because BoxText reads them through
  // box_texts_ below.
  form->SetBoxText(form->appname_edit, values.appname);
  form->SetBoxText(form->zip_program_edit, values.zip_path);
  form->SetBoxText(form->dest_dir_edit, values.dest_path);
  form->subdirectories_box->setChecked(values.subdirectories);
  form->SetArchives(values.archives);
  // A spin box limits the value to its range, so a number above kMaxPackThreads comes back as
  // kMaxPackThreads on OK.
  form->threads_box->setValue(values.pack_threads);
  // values is written only after this test, so a cancelled dialog leaves the caller's settings as
  // they were.
  if (form->exec() != QDialog::Accepted) return false;

  values.appname = form->BoxText(form->appname_edit);
  values.zip_path = form->BoxText(form->zip_program_edit);
  values.dest_path = form->BoxText(form->dest_dir_edit);
  values.save_defaults = form->save_defaults_box->isChecked();
  values.subdirectories = form->subdirectories_box->isChecked();
  values.archives = form->Archives();
  values.pack_threads = form->threads_box->value();
  return true;
}

}  // namespace zq::ui
