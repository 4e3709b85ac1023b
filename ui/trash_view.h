#pragma once
// The trash view: the names in the trash, in the order they were thrown,
// and Restore, which takes the selected ones back into the unused list.
#include <QDialog>

#include "core/dialogs.h"
#include "core/project.h"

class QListWidget;
class QPushButton;

namespace zq::ui {

class TrashViewWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TrashViewWindow(Project& project, QWidget* parent = nullptr);
  ~TrashViewWindow() override;

  QListWidget* trash_list;
  QPushButton* restore_button;

  // The Restore button: the selected names go back, the rest stay.
  void RestoreClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FirstShown();

  Project& project_;
};

// The trash view behind the TrashView interface: shows it modally.
class QtTrashView : public TrashView {
 public:
  void Show(Project& project) override;
};

}  // namespace zq::ui
