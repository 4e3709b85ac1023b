/*
 * Shows the trash as a list and puts selected names back through RestoreNamesCommand. The widget
 * holds only a copy: FirstShown fills it from the project when the window is shown and again after
 * each restore. Row numbers serve as indexes into the project's trash list, so both must keep the
 * same order.
 */
#include "ui/trash_view.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "commands/list_moves.h"
#include "commands/rules_menu.h"
#include "ui/byte_text.h"
#include "ui/desktop.h"
#include "ui/error_box.h"
#include "ui/list_model.h"
#include "ui/messages.h"
#include "ui/window_font.h"

namespace zq::ui {

TrashViewWindow::TrashViewWindow(Project& project, QWidget* parent) : QDialog(parent), project_(project) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(tr(" Trascan"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // The list as designed, and under it a panel for Restore.
  setFixedSize(191, 186 + 31);
  setFont(WindowFont());

  trash_list = new QListWidget(this);
  trash_list->setObjectName(QStringLiteral("ListBox1"));
  // Sorting would break the match between rows and trash indexes.
  trash_list->setSortingEnabled(false);
  trash_list->setUniformItemSizes(true);
  trash_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  trash_list->setGeometry(0, 0, 191, 186);
  ShowNamesReadably(trash_list);
  restore_button = new QPushButton(tr("&Restore"), this);
  restore_button->setObjectName(QStringLiteral("RestoreButton"));
  restore_button->setGeometry(14, 186 + 5, 62, 21);
  // Keeps Enter in the list from pressing Restore.
  restore_button->setAutoDefault(false);
  connect(restore_button, &QPushButton::clicked, this, &TrashViewWindow::RestoreClicked);
  // Over the main window, wholly on the screen, as every other window opens.
  PlaceOver(this, parent);
}

void TrashViewWindow::RestoreClicked() {
  // Qt promises no order for the selected items, hence the sort. The numbers are taken before
  // FirstShown clears the list and deletes its items.
  std::vector<int> rows;
  for (const QListWidgetItem* item : trash_list->selectedItems()) rows.push_back(trash_list->row(item));
  std::sort(rows.begin(), rows.end());
  Guarded([&] { RestoreNamesCommand(project_, rows); });
  FirstShown();
}

TrashViewWindow::~TrashViewWindow() = default;

void TrashViewWindow::showEvent(QShowEvent* event) {
  // A spontaneous show comes from the window system, as after minimising; refilling then would
  // lose the selection.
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
    // Passed on to QDialog, Esc would close the view.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// exec returns once the view is closed, and the temporary window is then destroyed.
void QtTrashView::Show(Project& project) {
  TrashViewWindow(project).exec();
}

}  // namespace zq::ui
