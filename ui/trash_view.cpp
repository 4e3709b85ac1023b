#include "ui/trash_view.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "commands/rules_menu.h"
#include "ui/byte_text.h"
#include "ui/desktop.h"
#include "ui/list_model.h"
#include "ui/messages.h"
#include "ui/window_font.h"

namespace zq::ui {

TrashViewWindow::TrashViewWindow(const Project& project, QWidget* parent) : QDialog(parent), project_(project) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(tr(" Trascan"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(191, 186);
  setFont(WindowFont());

  trash_list = new QListWidget(this);
  trash_list->setObjectName(QStringLiteral("ListBox1"));
  trash_list->setSortingEnabled(false);
  trash_list->setUniformItemSizes(true);
  ShowNamesReadably(trash_list);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(trash_list);
  // Over the main window, wholly on the screen, as every other window opens.
  PlaceOver(this, parent);
}

TrashViewWindow::~TrashViewWindow() = default;

void TrashViewWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) FirstShown();
  QDialog::showEvent(event);
}

void TrashViewWindow::FirstShown() {
  trash_list->clear();
  const NameList& trash = project_.TrashList;
  for (int i = 0; i < trash.Count(); ++i) {
    trash_list->addItem(ToQt(trash.At(i)));
    // Why it is there, once the project has rules.
    if (const Message why = WhyHere(project_, trash, i); !why.empty())
      trash_list->item(i)->setToolTip(TranslatedMessage(why));
  }
}

void TrashViewWindow::keyPressEvent(QKeyEvent* event) {
  // No key handling and no cancel button: Esc leaves the view open.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void QtTrashView::Show(const Project& project) {
  TrashViewWindow(project).exec();
}

}  // namespace zq::ui
