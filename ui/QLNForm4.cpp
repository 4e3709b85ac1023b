/*
 * Shows the update report in a modal, editable window and saves it on request. The first
 * activation, or a zero timer where none comes, runs FormActivate, which loads kUpdateReportFile
 * once. Loading keeps the file's bytes beside the text as shown; on Save, ReportBytes returns
 * those bytes when the text is unchanged and otherwise rebuilds them with the line ends noted at
 * loading. Esc and Close end the window without saving.
 */
#include "ui/QLNForm4.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "output/update_report.h"
#include "platform/names.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"
#include "ui/desktop.h"
#include "ui/services.h"
#include "ui/window_font.h"

namespace zq::ui {

TForm4* Form4 = nullptr;

namespace {

const char kDesignText[] = "UpdateReport";

}  // namespace

// file_list_directory only tells the Save dialog where to start; the report itself is read from
// kUpdateReportFile.
TForm4::TForm4(std::string file_list_directory, QWidget* parent)
    : QDialog(parent), file_list_directory_(std::move(file_list_directory)) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(tr(" Update Report"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  resize(238, 348);
  setFont(WindowFont());

  UpdateReport = new QPlainTextEdit(this);
  UpdateReport->setObjectName(QStringLiteral("UpdateReport"));
  UpdateReport->setPlainText(QString::fromLatin1(kDesignText));
  UpdateReport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // As designed without scroll bars; the wheel and the caret still scroll.
  UpdateReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  UpdateReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab types a tab into the report instead of moving to Save.
  UpdateReport->setTabChangesFocus(false);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(31);

  Button1 = new QPushButton(tr("Save"), Panel1);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(14, 5, 62, 21);
  Button2 = new QPushButton(tr("Close"), Panel1);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(156, 7, 62, 20);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(UpdateReport, 1);
  layout->addWidget(Panel1);

  setTabOrder(UpdateReport, Button1);
  setTabOrder(Button1, Button2);
  UpdateReport->setFocus();

  SaveDialog1.default_ext = "txt";
  SaveDialog1.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
  SaveDialog1.filter_index = 1;

  loaded_bytes_ = kDesignText;
  // Taken through ShownText, as ReportBytes does later, so that both sides of its comparison have
  // the same line ends.
  loaded_text_ = ShownText();

  connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // Key preview: the window sees keys before its controls.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  // Over the main window, wholly on the screen.
  PlaceOver(this, parent);
}

TForm4::~TForm4() = default;

void TForm4::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // ActivationChange also arrives when the window loses activation, hence the isActiveWindow test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) FormActivate();
}

void TForm4::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first activation comes as the showing begins; where the window
  // system activates no window (no window manager), load all the same.
  if (!activated_) {
    // Runs once the event loop is reached, and not at all if the window is destroyed before; by
    // then an activation may have loaded the report already.
    QTimer::singleShot(0, this, [this] {
      if (!activated_ && isVisible()) FormActivate();
    });
  }
}

void TForm4::FormActivate() {
  // Set before the read, so a failed read is not tried again at the next activation.
  activated_ = true;  // later activations keep the user's edits
  std::string bytes;
  try {
    bytes = ReadWholeFile(kUpdateReportFile);
  } catch (const Error& e) {
    ShowError(e.what());
    return;
  }
  // An edited report is saved with CR LF if the file has one anywhere or has no LF at all: a file
  // of plain LF lines gives false, an empty one true.
  crlf_ = bytes.find("\r\n") != std::string::npos || bytes.find('\n') == std::string::npos;
  // The text box makes a block of every line; CR LF must not count twice.
  QString text = ToQt(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  UpdateReport->setPlainText(text);
  loaded_bytes_ = std::move(bytes);
  loaded_text_ = ShownText();
}

QString TForm4::ShownText() const {
  // Raw text keeps non-breaking spaces that toPlainText would turn into blanks.
  QString text = UpdateReport->document()->toRawText();
  // toRawText puts U+2029 between blocks, where the loop in ReportBytes looks for a line feed.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

std::string TForm4::ReportBytes() const {
  const QString text = ShownText();
  // An untouched report is returned byte for byte, even with mixed line ends; an edited one gets
  // the same line end throughout.
  if (text == loaded_text_) return loaded_bytes_;
  std::string bytes = FromQt(text);
  if (!crlf_) return bytes;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void TForm4::Button1Click() {
  // Set again at each save, since the accepted request copied below may carry another directory.
  SaveDialog1.initial_dir = file_list_directory_;
  if (FileDialogs* dialogs = services().file_dialogs) {
    FileDialogRequest request = SaveDialog1;
    if (dialogs->Save(request)) {
      SaveDialog1 = request;
      setWindowTitle(tr(" Update Report-%1").arg(ToQt(BareName(request.file_name))));
      try {
        ReplaceFile(request.file_name, ReportBytes());
      } catch (const std::exception& e) {
        ShowError(e.what());  // the focus stays where it was
        return;
      }
    }
  }
  UpdateReport->setFocus();
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

bool TForm4::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {  // whatever shift keys are held
    reject();
    return true;
  }
  return false;
}

void ShowUpdateReportWindow(const std::string& file_list_directory) {
  std::unique_ptr<TForm4> form(new TForm4(file_list_directory));
  Form4 = form.get();
  // Clears Form4 before form deletes the dialog, on exceptions too.
  struct Forget {
    ~Forget() { Form4 = nullptr; }
  } forget;
  form->exec();
}

}  // namespace zq::ui
