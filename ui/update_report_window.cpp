/*
 * Shows the update report in an editable box and saves it to a file the user picks. LoadReport
 * runs once, on the first activation or from a timer set by showEvent, and remembers both the
 * file's bytes and the text the box made of them. ReportBytes compares the box with that text to
 * decide between the original bytes and converted ones. An event filter on the window and its
 * controls lets Esc close it from anywhere.
 */
#include "ui/update_report_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "output/update_report.h"
#include "platform/message_patterns.h"
#include "platform/names.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"
#include "ui/byte_text.h"
#include "ui/desktop.h"
#include "ui/error_box.h"
#include "ui/services.h"
#include "ui/window_font.h"

namespace zq::ui {

namespace {

const char kDesignText[] = "UpdateReport";

}  // namespace

UpdateReportWindow::UpdateReportWindow(std::string file_list_directory, QWidget* parent)
    : QDialog(parent), file_list_directory_(std::move(file_list_directory)) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(tr(" Update Report"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  resize(238, 348);
  setFont(WindowFont());

  report_text = new QPlainTextEdit(this);
  report_text->setObjectName(QStringLiteral("UpdateReport"));
  report_text->setPlainText(QString::fromLatin1(kDesignText));
  report_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // As designed without scroll bars; the wheel and the caret still scroll.
  report_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  report_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab types a tab into the report instead of moving the focus.
  report_text->setTabChangesFocus(false);

  button_panel = new QWidget(this);
  button_panel->setObjectName(QStringLiteral("Panel1"));
  button_panel->setFixedHeight(31);

  save_button = new QPushButton(tr("&Save"), button_panel);
  save_button->setObjectName(QStringLiteral("Button1"));
  save_button->setGeometry(14, 5, 62, 21);
  close_button = new QPushButton(tr("&Close"), button_panel);
  close_button->setObjectName(QStringLiteral("Button2"));
  close_button->setGeometry(156, 7, 62, 20);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(report_text, 1);
  layout->addWidget(button_panel);

  setTabOrder(report_text, save_button);
  setTabOrder(save_button, close_button);
  report_text->setFocus();

  save_dialog.default_ext = "txt";
  save_dialog.filters = {{Message(msg::kTextFiles), "*.txt"}, {Message(msg::kAllFilesAnyName), "*.*"}};
  save_dialog.filter_index = 1;

  // A baseline for the placeholder, so ReportBytes has a matching pair even when no report could
  // be loaded.
  loaded_bytes_ = kDesignText;
  loaded_text_ = ShownText();

  connect(save_button, &QPushButton::clicked, this, [this] { Guarded([this] { SaveClicked(); }); });
  connect(close_button, &QPushButton::clicked, this, &QDialog::reject);

  // Key preview: the window sees keys before its controls.
  installEventFilter(this);
  // Reaches only the children that exist by now, so it must follow the making of the controls.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  // Over the main window, wholly on the screen.
  PlaceOver(this, parent);
}

UpdateReportWindow::~UpdateReportWindow() = default;

void UpdateReportWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The same event also comes when the window loses activation, hence the isActiveWindow test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) LoadReport();
}

void UpdateReportWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first activation comes as the showing begins; where the window
  // system activates no window (no window manager), load all the same.
  if (!activated_) {
    // Runs from the event loop, after any activation that comes with the showing. With this as its
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
      if (!activated_ && isVisible()) LoadReport();
    });
  }
}

// The flag is set before the read, so a read that fails is not tried again at the next activation;
// the box then keeps its placeholder.
void UpdateReportWindow::LoadReport() {
  activated_ = true;  // later activations keep the user's edits
  std::string bytes;
  try {
    bytes = ReadWholeFile(kUpdateReportFile);
  } catch (const Error& e) {
    ShowError(e);
    return;
  }
  // One CR LF is enough to choose CR LF for the whole text, and so is a text with no line end at
  // all; only bare LFs give false. An edited report with mixed line ends is thus saved with CR LF
  // throughout.
  crlf_ = bytes.find("\r\n") != std::string::npos || bytes.find('\n') == std::string::npos;
  // The text box makes a block of every line; CR LF must not count twice.
  QString text = ToQt(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  report_text->setPlainText(text);
  loaded_bytes_ = std::move(bytes);
  // Read back from the box rather than copied from text, because the box may alter what it is
  // given and that must not look like an edit.
  loaded_text_ = ShownText();
}

QString UpdateReportWindow::ShownText() const {
  // Raw text keeps non-breaking spaces that toPlainText would turn into blanks.
  QString text = report_text->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

// An unchanged text returns the loaded bytes exactly, whatever the conversion to text would lose.
// An edited one is converted, and with crlf_ set "a\nb" becomes "a\r\nb".
std::string UpdateReportWindow::ReportBytes() const {
  const QString text = ShownText();
  if (text == loaded_text_) return loaded_bytes_;
  std::string bytes = FromQt(text);
  if (!crlf_) return bytes;
  std::string out;
  // Room for one added CR in 16 bytes, so 1600 bytes reserve 1700; a text of shorter lines simply
  // grows the string.
  out.reserve(bytes.size() + bytes.size() / 16);
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void UpdateReportWindow::SaveClicked() {
  save_dialog.initial_dir = file_list_directory_;
  if (FileDialogs* dialogs = services().file_dialogs) {
    // The dialog works on a copy, so cancelling leaves save_dialog as it was, while an accepted
    // choice is kept for the next save.
    FileDialogRequest request = save_dialog;
    if (dialogs->Save(request)) {
      save_dialog = request;
      setWindowTitle(tr(" Update Report-%1").arg(ToQt(BareName(request.file_name))));
      try {
        ReplaceFile(request.file_name, ReportBytes());
      } catch (const std::exception& e) {
        ShowError(e);  // the focus stays where it was
        return;
      }
    }
  }
  report_text->setFocus();
}

bool UpdateReportWindow::eventFilter(QObject* watched, QEvent* event) {
  // True stops the key before the focused control gets it.
  if (event->type() == QEvent::KeyPress && KeyPressed(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

bool UpdateReportWindow::KeyPressed(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {  // whatever shift keys are held
    reject();
    return true;
  }
  return false;
}

void ShowUpdateReportWindow(const std::string& file_list_directory) {
  UpdateReportWindow(file_list_directory).exec();
}

}  // namespace zq::ui
