/*
 * Backs the commands' dialog services with Qt windows. Open and Save share one function, which
 * puts the filters into Qt's form, runs the dialog until the user answers and writes the chosen
 * name and filter position back into the request only on acceptance. Filter positions count from 1
 * in a request and from 0 in the dialog's box, so the request's filters, the Qt strings and the
 * box entries must stay in the same order. InstallQtServices puts one instance of each class into
 * services(), through which callers reach them.
 */
#include "ui/qt_dialogs.h"

#include "ui/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>

#include "platform/fs.h"
#include "ui/byte_text.h"
#include "ui/help.h"
#include "ui/select_dir_dialog.h"

namespace zq::ui {

namespace {

// Empty parts are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty part, so
// the result has at least one element.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(sep, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// A filter's patterns as Qt matches them: "*.*" matches every name, so it
// becomes "*".
QString QtPatterns(const FileFilter& filter) {
  QStringList qt_patterns;
  for (const std::string& p : Split(filter.patterns, ';')) {
    // A doubled or trailing ";" leaves empty parts: "*.txt;" splits into "*.txt" and "", and only
    // the first is a pattern.
    if (p.empty()) continue;
    qt_patterns << (p == "*.*" ? QStringLiteral("*") : ToQt(p));
  }
  // Without this, a filter that has no patterns would end in empty parentheses.
  if (qt_patterns.isEmpty()) qt_patterns << QStringLiteral("*");
  return qt_patterns.join(QLatin1Char(' '));
}

// While active, a file dialog's folders show only the files the user may
// run (Qt's own permission filter hides readable files instead), and every
// folder.
class ExecutableFilesOnly : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void SetActive(bool active) {
    // Testing the rows again can be slow in a large folder, so it happens only on a real change.
    if (active == active_) return;
    active_ = active;
    invalidateFilter();
  }

 protected:
  // Folders pass so that the user can still walk to a program inside one; a file is judged by its
  // full path. Without a file system model as source there is nothing to ask, and the row stays.
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    if (!active_) return true;
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QModelIndex index = files->index(row, 0, parent);
    return files->isDir(index) || IsExecutableFile(FromQt(files->filePath(index)));
  }

 private:
  bool active_ = false;
};

// An open modal dialog comes before the active window, so that a new dialog belongs to the one now
// taking input. Null when the program has neither.
QWidget* DialogParent() {
  return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

// On Cancel, or when nothing is chosen, returns false with `request` unchanged.
bool RunFileDialog(FileDialogRequest& request, bool save) {
  QFileDialog dialog(DialogParent(), save ? QCoreApplication::translate("FileDialog", "Save As")
                                          : QCoreApplication::translate("FileDialog", "Open"));
  // The type box found by name and the proxy model below work only in Qt's widget dialog, not in a
  // native one.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.initial_dir.empty()) dialog.setDirectory(ToQt(request.initial_dir));
  const QStringList filters = QtNameFilters(request.filters);
  QComboBox* filter_box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // With three filters, filter_index 2 selects filters[1]; 0 or 4 is out of range and falls back
    // to the first.
    const int index = request.filter_index >= 1 && request.filter_index <= filters.size() ? request.filter_index : 1;
    dialog.selectNameFilter(filters[index - 1]);
    // Each filter shows its description as designed ("All Files (*.*)"), not
    // the patterns Qt matches with ("*") that it would add; the dialog goes
    // by the position in the box, so only the shown text changes.
    if (filter_box && filter_box->count() == filters.size())
      for (int i = 0; i < filter_box->count(); ++i)
        filter_box->setItemText(i, TranslatedMessage(request.filters[static_cast<size_t>(i)].description));
  }
  // Counted from 1 like filter_index; 0 limits no filter to programs. The proxy is a child of the
  // dialog and goes with it.
  if (request.executable_filter > 0) {
    auto* programs = new ExecutableFilesOnly(&dialog);
    dialog.setProxyModel(programs);
    // By the position in the box: the texts shown there are not Qt's own.
    const auto show = [programs, filter_box, &dialog, &filters, wanted = request.executable_filter] {
      const qsizetype index = filter_box ? filter_box->currentIndex() : filters.indexOf(dialog.selectedNameFilter());
      programs->SetActive(index + 1 == wanted);
    };
    // The signals come only when the filter changes, so the initial choice is applied by hand.
    show();
    if (filter_box)
      QObject::connect(filter_box, &QComboBox::currentIndexChanged, &dialog, show);
    else
      QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, show);
  }
  if (!request.default_ext.empty()) dialog.setDefaultSuffix(ToQt(request.default_ext));
  if (!request.file_name.empty()) dialog.selectFile(ToQt(request.file_name));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  request.file_name = FromQt(chosen.first());
  if (!filters.isEmpty()) {
    const int index = filter_box ? filter_box->currentIndex() : static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    // Back to counting from 1; an index of -1, nothing selected, keeps the caller's value.
    if (index >= 0) request.filter_index = index + 1;
  }
  return true;
}

}  // namespace

// Gives one string per filter, in order, which lets RunFileDialog go by position. "All Files
// (*.*)" with "*.*" does not end in "(*)", so it becomes "All Files (*.*) (*)"; the dialog's box
// then shows the plain description instead.
QStringList QtNameFilters(const std::vector<FileFilter>& filters) {
  QStringList result;
  for (const FileFilter& filter : filters) {
    const QString joined = QtPatterns(filter);
    const QString text = ToQt(filter.description.English());
    // Qt reads the patterns from the description's last parentheses.
    if (text.endsWith(QLatin1Char('(') + joined + QLatin1Char(')')))
      result << text;
    else
      result << text + QStringLiteral(" (") + joined + QLatin1Char(')');
  }
  return result;
}

bool QtFileDialogs::Open(FileDialogRequest& request) {
  return RunFileDialog(request, false);
}

bool QtFileDialogs::Save(FileDialogRequest& request) {
  return RunFileDialog(request, true);
}

void QtMessageBoxes::Stop(const Message& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Critical, ToQt(caption), TranslatedMessage(text), QMessageBox::Ok, DialogParent());
  box.setObjectName(QStringLiteral("MessageBox"));
  box.setTextFormat(Qt::PlainText);  // a name such as "<i>x</i>" is shown as it is
  box.exec();
}

SaveChangesAnswer QtSaveChangesQuestion::Ask(const std::string& name) {
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle),
                  QCoreApplication::translate("SaveChanges", "Save changes to %1?").arg(ShownText(name)),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, DialogParent());
  box.setObjectName(QStringLiteral("SaveChangesBox"));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  // Save is Enter and Cancel Esc; Discard needs a key of its own.
  box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("SaveChanges", "&Discard"));
  // Esc and the close box answer with the escape button, so they end in the default branch as
  // Cancel does.
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChangesAnswer::kSave;
    case QMessageBox::Discard:
      return SaveChangesAnswer::kDiscard;
    default:
      return SaveChangesAnswer::kCancel;
  }
}

void QtErrorBox::Show(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), ToQt(text), QMessageBox::Ok,
                  DialogParent());
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void InstallQtServices() {
  // services() keeps bare pointers, so the objects are static and last until the program ends; a
  // second call stores the same addresses again.
  static QtFileDialogs file_dialogs;
  static QtDirectoryDialog directory_dialog;
  static QtMessageBoxes message_boxes;
  static QtSaveChangesQuestion save_changes;
  static QtErrorBox error_box;
  Services& s = services();
  s.file_dialogs = &file_dialogs;
  s.directory_dialog = &directory_dialog;
  s.message_boxes = &message_boxes;
  s.save_changes = &save_changes;
  s.error_box = &error_box;
  s.help = DefaultHelpSystem();
  s.url_opener = DefaultUrlOpener();
}

}  // namespace zq::ui
