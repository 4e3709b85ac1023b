#pragma once
// The trash view: the names in the trash, in the order they were thrown.
#include <QDialog>

#include "core/dialogs.h"
#include "core/project.h"

class QListWidget;

namespace zq::ui {

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(const Project& project, QWidget* parent = nullptr);
  ~TForm3() override;

  QListWidget* ListBox1;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();

  const Project& project_;
};

// Set while a trash view exists.
extern TForm3* Form3;

// The trash view behind the TrashView interface: shows it modally.
class QtTrashView : public TrashView {
 public:
  void Show(const Project& project) override;
};

// The trash picture's "View" command with the trash view.
void View1Command(const Project& project);

}  // namespace zq::ui
