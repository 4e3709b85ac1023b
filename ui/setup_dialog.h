#pragma once
// The Setup dialog: application name, ZIP program, destination directory,
// the "Save as Defaults" choice and the project's "Include subdirectories".
#include <QDialog>
#include <QString>
#include <string>

#include "core/dialogs.h"
#include "core/project.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zq::ui {

class SetupWindow : public QDialog {
  Q_OBJECT

 public:
  // title_text: the caption prefix; the dialog shows it followed by "- Setup".
  explicit SetupWindow(std::string title_text, QWidget* parent = nullptr);
  ~SetupWindow() override;

  // Fills a box with bytes; BoxText gives those same bytes back while the
  // box still shows what was filled, so nothing is lost in the window.
  void SetBoxText(QLineEdit* box, const std::string& bytes);
  std::string BoxText(const QLineEdit* box) const;

  QLabel* appname_label;
  QLineEdit* appname_edit;
  QToolButton* appname_browse;
  QLabel* zip_program_label;
  QLineEdit* zip_program_edit;
  QToolButton* zip_program_browse;
  QLabel* dest_dir_label;
  QLineEdit* dest_dir_edit;
  QToolButton* dest_dir_browse;
  QPushButton* ok_button;
  QCheckBox* save_defaults_box;
  QPushButton* cancel_button;
  QCheckBox* subdirectories_box;  // "Include subdirectories", the project's option

  // The help topic of "Include subdirectories" in the dialog's help file.
  static constexpr int kSubdirectoriesHelp = 126;

  // The one open dialog that both file browses share within this Setup.
  FileDialogRequest open_dialog;

  void BrowseAppname();
  void BrowseZipProgram();
  void BrowseDestDir();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FirstShown();
  // Key preview: sees every key before the focused control. True when used.
  bool KeyPressed(QKeyEvent* event);

  struct Filled {
    QString shown;
    std::string bytes;
  };
  Filled filled_[3];
  const Filled* FilledFor(const QLineEdit* box) const;
  Filled* FilledFor(const QLineEdit* box);

  std::string title_text_;
};

// Set while a Setup dialog exists.
extern SetupWindow* Form2;

// The Setup dialog behind the SetupDialog interface.
class QtSetupDialog : public SetupDialog {
 public:
  bool Edit(SetupValues& values) override;
};

// The Setup command with the Setup dialog.
void Setup2Command(Project& project);

}  // namespace zq::ui

