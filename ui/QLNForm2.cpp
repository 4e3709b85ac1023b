/*
 * Builds and runs the modal Setup dialog and carries its values in and out. QtSetupDialog::Edit
 * fills the three edit boxes and the subdirectories box from SetupValues, runs the dialog, and
 * writes the values back only when it was accepted. Text goes through SetBoxText and BoxText,
 * which share filled_, so a box the user left alone returns its original bytes. The browse buttons
 * use the dialogs in services() and put their results in by the same SetBoxText. An event filter
 * on the dialog and its children handles F1 and Enter first.
 */
#include "ui/QLNForm2.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "commands/setup.h"
#include "platform/names.h"
#include "ui/desktop.h"
#include "ui/help.h"
#include "ui/pictures.h"
#include "ui/services.h"
#include "ui/window_font.h"

namespace zq::ui {

TForm2* Form2 = nullptr;

namespace {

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
  button->setToolTip(TForm2::tr("Browse"));
  button->setGeometry(277, top, 23, 22);
  button->setFocusPolicy(Qt::NoFocus);  // speed buttons take no focus
  return button;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int left) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(left, 170, 75, 25);
  // Neither a default nor a cancel button: Enter in an edit box does nothing.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

// The file name without its directory and without its last extension.
std::string NameWithoutExtension(const std::string& path) {
  std::string name = BareName(path);
  // Only the last dot counts: setup.v2.bat becomes setup.v2. A name without a dot stays whole, and
  // one whose only dot comes first becomes empty.
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Shows the window's open dialog; what it hands back is kept only on OK, so
// a cancelled dialog changes nothing.
bool RunOpenDialog(FileDialogRequest& dialog) {
  // A missing file dialog service counts as a cancel.
  FileDialogs* dialogs = services().file_dialogs;
  if (!dialogs) return false;
  FileDialogRequest request = dialog;
  if (!dialogs->Open(request)) return false;
  dialog = request;
  return true;
}

}  // namespace

TForm2::TForm2(std::string title_text, QWidget* parent) : QDialog(parent), title_text_(std::move(title_text)) {
  setObjectName(QStringLiteral("Form2"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(316, 226);
  // Over the main window, wholly on the screen.
  PlaceOver(this, parent);
  setWindowIcon(SetupIcon());
  // Set before any control is made: MakeLabel's adjustSize and the check boxes' sizeHint measure
  // with the font in force at that moment.
  setFont(WindowFont());
  SetWindowHelpFile(this, "ZIPTARNWEX.HLP");

  Label1 = MakeLabel(this, "Label1", tr("Batch Filename"), 11, 11);
  Edit1 = MakeEdit(this, "Edit1", "Batch Filename", 30);
  SpeedButton1 = MakeBrowse(this, "SpeedButton1", 30);
  Label2 = MakeLabel(this, "Label2", tr("ZIP Program and Path"), 11, 64);
  Edit2 = MakeEdit(this, "Edit2", "ZIP Program amd Path", 85);
  SpeedButton2 = MakeBrowse(this, "SpeedButton2", 85);
  Label3 = MakeLabel(this, "Label3", tr("Destination Dir."), 11, 117);
  Edit3 = MakeEdit(this, "Edit3", "Destination Dir.", 135);
  SpeedButton3 = MakeBrowse(this, "SpeedButton3", 135);
  Button1 = MakeButton(this, "Button1", tr("OK"), 8);
  // The width below is held between 106 and 122 (226 - 102 - 2), so the right edge reaches 224 at
  // most, with Cancel starting at 226.
  CheckBox1 = new QCheckBox(tr("Save as Defaults"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // Wider than designed only when the font's caption would not fit; it
  // stays clear of Cancel.
  CheckBox1->setGeometry(102, 174, std::clamp(CheckBox1->sizeHint().width(), 106, 226 - 102 - 2), 17);
  CheckBox1->setChecked(false);
  Button2 = MakeButton(this, "Button2", tr("Cancel"), 226);
  // The project's own option, below the choice that belongs to the settings.
  CheckBox2 = new QCheckBox(tr("Include su&bdirectories"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setGeometry(102, 197, std::clamp(CheckBox2->sizeHint().width(), 130, 316 - 102 - 4), 17);

  // Each call puts its second widget right after its first, so the chain has to be built front to
  // back. The browse buttons are absent because they take no focus.
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, CheckBox1);
  setTabOrder(CheckBox1, CheckBox2);

  // The starting texts are recorded as if SetBoxText had put them in. The indexes must match those
  // in FilledFor.
  filled_[0] = {Edit1->text(), "Batch Filename"};
  filled_[1] = {Edit2->text(), "ZIP Program amd Path"};
  filled_[2] = {Edit3->text(), "Destination Dir."};

  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton2Click(); }); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton3Click(); }); });

  // Key preview: the dialog sees keys before its controls.
  installEventFilter(this);
  // Has to follow the creation of all controls, since findChildren returns just those that exist
  // now; one added later would bypass eventFilter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TForm2::~TForm2() = default;

// Gives the record that belongs to a box, or null for a box that is not one of the three;
// SetBoxText then records nothing and BoxText converts the visible text.
const TForm2::Filled* TForm2::FilledFor(const QLineEdit* box) const {
  if (box == Edit1) return &filled_[0];
  if (box == Edit2) return &filled_[1];
  if (box == Edit3) return &filled_[2];
  return nullptr;
}

TForm2::Filled* TForm2::FilledFor(const QLineEdit* box) {
  return const_cast<Filled*>(static_cast<const TForm2*>(this)->FilledFor(box));
}

void TForm2::SetBoxText(QLineEdit* box, const std::string& bytes) {
  box->setText(ToQt(bytes));
  // The text is read back from the box after setting, so that BoxText later compares with what the
  // box holds rather than with what was passed in.
  if (Filled* filled = FilledFor(box)) *filled = {box->text(), bytes};
}

std::string TForm2::BoxText(const QLineEdit* box) const {
  const QString text = box->text();
  // Only the text is compared: an edit that is typed back to the same text yields the recorded
  // bytes again, while any difference sends the whole text through FromQt.
  if (const Filled* filled = FilledFor(box); filled && filled->shown == text) return filled->bytes;
  return FromQt(text);
}

void TForm2::showEvent(QShowEvent* event) {
  // Spontaneous show events come from the window system, such as a restore after minimizing, and
  // need no new title.
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TForm2::FormShow() { setWindowTitle(ToQt(title_text_) + tr("- Setup")); }

void TForm2::keyPressEvent(QKeyEvent* event) {
  // No cancel button: Esc must not close the dialog (QDialog would reject).
  if (event->key() == Qt::Key_Escape) {
    // Accepting ends the key here. Cancel and the window's close button still reject.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter on a focused button presses it, as Space does.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (watched == Button1 || watched == Button2)) {
      static_cast<QPushButton*>(watched)->click();
      return true;
    }
    // The project's option has a topic of its own.
    if (key->key() == Qt::Key_F1 && watched == CheckBox2) {
      // Must come before FormKeyDown, which would take this F1 for topic 120.
      HelpContext(kSubdirectoriesHelp);
      return true;
    }
    if (FormKeyDown(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

bool TForm2::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {  // with any shift state
    HelpContext(120);
    return true;
  }
  return false;
}

void TForm2::SpeedButton1Click() {
  // Both file browses set extension and filter on every click, because the other one may have left
  // its own in the shared request.
  OpenDialog1.default_ext = "bat";
  OpenDialog1.filter = "Batch Files (*.bat)|*.bat";
  if (RunOpenDialog(OpenDialog1)) SetBoxText(Edit1, NameWithoutExtension(OpenDialog1.file_name));
}

void TForm2::SpeedButton2Click() {
  OpenDialog1.file_name = BoxText(Edit2);
  OpenDialog1.default_ext = "exe";
  OpenDialog1.filter = "ZIP Program, like PKZip (*.exe)|*.exe";
  if (RunOpenDialog(OpenDialog1)) SetBoxText(Edit2, OpenDialog1.file_name);
}

void TForm2::SpeedButton3Click() {
  DirectoryDialog* dialog = services().directory_dialog;
  if (!dialog) return;
  std::string dir = BoxText(Edit3);
  if (dialog->SelectDirectory(dir)) SetBoxText(Edit3, dir);
}

bool QtSetupDialog::Edit(SetupValues& values) {
  // Released on every path out, and forgotten first.
  std::unique_ptr<TForm2> form(new TForm2(values.title_text));
  Form2 = form.get();
  // Locals die in reverse order, so this clears Form2 before form deletes the dialog, also when an
  // exception leaves the function.
  struct Forget {
    ~Forget() { Form2 = nullptr; }
  } forget;

  form->SetBoxText(form->Edit1, values.appname);
  form->SetBoxText(form->Edit2, values.zip_path);
  form->SetBoxText(form->Edit3, values.dest_path);
  // CheckBox1 is not filled from values: it starts unchecked in each new dialog.
  form->CheckBox2->setChecked(values.subdirectories);
  if (form->exec() != QDialog::Accepted) return false;

  values.appname = form->BoxText(form->Edit1);
  values.zip_path = form->BoxText(form->Edit2);
  values.dest_path = form->BoxText(form->Edit3);
  values.save_defaults = form->CheckBox1->isChecked();
  values.subdirectories = form->CheckBox2->isChecked();
  return true;
}

void Setup2Command(Project& project) {
  QtSetupDialog dialog;
  SetupCommand(project, dialog);
}

}  // namespace zq::ui
