#pragma once
// The progress window of Pack Archives Now: the packing runs on threads of
// its own while this window shows the files and bytes, and Cancel stops it.
#include <QDialog>
#include <QTimer>
#include <array>
#include <atomic>
#include <thread>

#include "commands/pack_command.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace zq::ui {

class PackProgressWindow : public QDialog, public PackRunner {
  Q_OBJECT

 public:
  explicit PackProgressWindow(QWidget* parent = nullptr);
  ~PackProgressWindow() override;

  // Shows the window modally until the packing has ended.
  PackResult Run(const PackJob& job) override;

  // One line per archive: its name and the file it is packing.
  QLabel* archive_labels[kCategoryCount];
  QProgressBar* progress_bar;
  QLabel* bytes_label;
  QPushButton* cancel_button;

  // Asks the packing to stop; the window closes once it has.
  void CancelClicked();

 protected:
  void reject() override;  // Esc and the close button cancel too

 private:
  void Poll();
  void Ended();

  PackProgress progress_;
  std::atomic<bool> cancel_{false};
  std::thread thread_;
  PackResult result_;
  std::array<QString, kCategoryCount> archive_names_;
  QTimer timer_;
};

}  // namespace zq::ui
