/*
 * Shows the names in a project's trash in a modal dialog. View1Command hands a QtTrashView to
 * ViewCommand; its Show builds a TForm3 and blocks in exec, and the show event fills the list from
 * the project. The dialog keeps a reference to the project, which must outlive it.
 */
#include "ui/QLNForm3.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>
#include <memory>

#include "commands/trash_menu.h"
#include "ui/list_model.h"
#include "ui/services.h"
#include "ui/window_font.h"

namespace zq::ui {

TForm3* Form3 = nullptr;

TForm3::TForm3(const Project& project, QWidget* parent) : QDialog(parent), project_(project) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(tr(" Trascan"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(191, 186);
  move(242, 196);
  setFont(WindowFont());

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  // Sorting would break the order of TrashList, which the view repeats.
  ListBox1->setSortingEnabled(false);
  ListBox1->setUniformItemSizes(true);
  ShowNamesReadably(ListBox1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ListBox1);
}

TForm3::~TForm3() = default;

void TForm3::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FormShow();
  QDialog::showEvent(event);
}

void TForm3::FormShow() {
  // Emptied first, so a second show does not list the names twice.
  ListBox1->clear();
  const NameList& trash = project_.TrashList;
  for (int i = 0; i < trash.Count(); ++i) ListBox1->addItem(ToQt(trash.At(i)));
}

void TForm3::keyPressEvent(QKeyEvent* event) {
  // No key handling and no cancel button: Esc leaves the view open.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void QtTrashView::Show(const Project& project) {
  std::unique_ptr<TForm3> form(new TForm3(project));
  Form3 = form.get();
  // Declared after form and so destroyed before it: Form3 is null by the time the dialog is
  // deleted.
  struct Forget {
    ~Forget() { Form3 = nullptr; }
  } forget;
  form->exec();
}

void View1Command(const Project& project) {
  QtTrashView view;
  ViewCommand(project, view);
}

}  // namespace zq::ui
