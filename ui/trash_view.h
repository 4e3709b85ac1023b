#pragma once
// The trash view: the names in the trash, in the order they were thrown.
#include <QDialog>

#include "core/dialogs.h"
#include "core/project.h"

class QListWidget;

namespace zq::ui {

class TrashViewWindow : public QDialog {
  Q_OBJECT

 public:
  explicit TrashViewWindow(const Project& project, QWidget* parent = nullptr);
  ~TrashViewWindow() override;

  QListWidget* trash_list;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FirstShown();

  const Project& project_;
};

// The trash view behind the TrashView interface: shows it modally.
class QtTrashView : public TrashView {
 public:
  void Show(const Project& project) override;
};

}  // namespace zq::ui
