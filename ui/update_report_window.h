#pragma once
// The update report window: shows "qlnupdate.txt", lets the user edit it and
// save a copy under another name.
#include <QDialog>
#include <QString>
#include <string>

#include "core/dialogs.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zq::ui {

class UpdateReportWindow : public QDialog {
  Q_OBJECT

 public:
  // file_list_directory: where the Save dialog starts (the unused list's directory).
  explicit UpdateReportWindow(std::string file_list_directory, QWidget* parent = nullptr);
  ~UpdateReportWindow() override;

  QPlainTextEdit* report_text;
  QWidget* button_panel;
  QPushButton* save_button;
  QPushButton* close_button;

  FileDialogRequest save_dialog;

  // The Save command.
  void SaveClicked();
  // Whether the report file has been read in (once per window).
  bool Activated() const { return activated_; }

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadReport();
  bool KeyPressed(QKeyEvent* event);
  // The bytes Save writes: the file as read while the text is unedited,
  // otherwise the text with the line ends the file used.
  std::string ReportBytes() const;
  QString ShownText() const;

  std::string file_list_directory_;
  bool activated_ = false;
  bool crlf_ = true;
  std::string loaded_bytes_;
  QString loaded_text_;
};

// Shows the update report modally; the Save dialog starts in file_list_directory.
void ShowUpdateReportWindow(const std::string& file_list_directory);

}  // namespace zq::ui
