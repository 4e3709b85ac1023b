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

class TForm2 : public QDialog {
  Q_OBJECT

 public:
  // title_text: the caption prefix; the dialog shows it followed by "- Setup".
  explicit TForm2(std::string title_text, QWidget* parent = nullptr);
  ~TForm2() override;

  // Fills a box with bytes; BoxText gives those same bytes back while the
  // box still shows what was filled, so nothing is lost in the window.
  void SetBoxText(QLineEdit* box, const std::string& bytes);
  std::string BoxText(const QLineEdit* box) const;

  QLabel* Label1;
  QLineEdit* Edit1;
  QToolButton* SpeedButton1;
  QLabel* Label2;
  QLineEdit* Edit2;
  QToolButton* SpeedButton2;
  QLabel* Label3;
  QLineEdit* Edit3;
  QToolButton* SpeedButton3;
  QPushButton* Button1;
  QCheckBox* CheckBox1;
  QPushButton* Button2;
  QCheckBox* CheckBox2;  // "Include subdirectories", the project's option

  // The help topic of "Include subdirectories" in the dialog's help file.
  static constexpr int kSubdirectoriesHelp = 126;

  // The one open dialog that both file browses share within this Setup.
  FileDialogRequest OpenDialog1;

  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  // Key preview: sees every key before the focused control. True when used.
  bool FormKeyDown(QKeyEvent* event);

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
extern TForm2* Form2;

// The Setup dialog behind the SetupDialog interface.
class QtSetupDialog : public SetupDialog {
 public:
  bool Edit(SetupValues& values) override;
};

// The Setup command with the Setup dialog.
void Setup2Command(Project& project);

}  // namespace zq::ui

