#pragma once
// The Setup dialog: application name, ZIP program, destination directory,
// the "Save as Defaults" choice, the project's "Include subdirectories", the
// machine's packing threads, and in a group of their own the project's
// settings of release archives.
#include <QDialog>
#include <array>
#include <vector>
#include <QString>
#include <string>

#include "core/dialogs.h"
#include "core/project.h"
#include "ui/byte_text.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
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
  QLabel* zip_program_warning;    // why the ZIP program may not run here; empty when it can
  QLabel* threads_label;
  QSpinBox* threads_box;          // the machine's most packing threads; 0 shows "every core"

  // The project's settings of release archives ([Archives]).
  QGroupBox* release_group;
  QLabel* version_label;
  QLineEdit* version_edit;
  QLabel* archive_name_label;
  QLineEdit* archive_name_edit;
  QLabel* root_folder_label;
  QLineEdit* root_folder_edit;
  QLabel* checksums_label;
  QLineEdit* checksums_edit;
  QCheckBox* keep_links_box;
  QLabel* formats_label;
  // The formats each category is packed in: ZIP, tar.gz, tar.xz, tar.zst,
  // as kArchiveFormats orders them.
  std::array<QCheckBox*, std::size(kArchiveFormats)> format_boxes;

  // The release settings as the boxes hold them.
  ArchiveSettings Archives() const;
  void SetArchives(const ArchiveSettings& settings);

  // The formats as the project gave them: the same ones ticked keep their order.
  std::vector<ArchiveFormat> given_formats_;

  // The one open dialog that both file browses share within this Setup.
  FileDialogRequest open_dialog;

  // OK takes the values only when the release settings make names; else it
  // says why and shows the box of the setting named.
  void accept() override;

  void BrowseAppname();
  void BrowseZipProgram();
  void BrowseDestDir();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FirstShown();
  void CheckZipProgram();
  // Key preview: sees every key before the focused control. True when used.
  bool KeyPressed(QKeyEvent* event);

  // The bytes behind the edit boxes; BoxIndex gives -1 for another box.
  static constexpr int kBoxes = 7;
  ShownBytes box_texts_[kBoxes];
  int BoxIndex(const QLineEdit* box) const;

  std::string title_text_;
};

// The Setup dialog behind the SetupDialog interface: each Edit shows a
// SetupWindow modally.
class QtSetupDialog : public SetupDialog {
 public:
  bool Edit(SetupValues& values) override;
};

}  // namespace zq::ui

