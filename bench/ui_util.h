#pragma once
// What the window benchmarks share: answers in place of the dialogs,
// waiting until a view has painted, a list filled against QListView, and the
// main window's memory with a directory shown.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/dialogs.h"
#include "core/file_list.h"
#include "ui/services.h"

namespace zq::bench {

class FixedDialogs : public FileDialogs, public DirectoryDialog, public ui::ErrorBox {
 public:
  std::string file, dir;
  bool Open(FileDialogRequest& request) override {
    request.file_name = file;
    return true;
  }
  bool Save(FileDialogRequest& request) override {
    request.file_name = file;
    return true;
  }
  bool SelectDirectory(std::string& chosen) override {
    chosen = dir;
    return true;
  }
  void Show(const std::string& text) override {
    std::fprintf(stderr, "error: %s\n", text.c_str());
    std::abort();
  }
  void Install() {
    ui::services().file_dialogs = this;
    ui::services().directory_dialog = this;
    ui::services().error_box = this;
  }
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  // Runs the events until the widget has painted again (asked to, if it must).
  void Wait() {
    const int before = paints_;
    widget_->update();
    while (paints_ == before) QApplication::processEvents(QEventLoop::AllEvents, 5);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
  }

 private:
  QWidget* widget_;
  int paints_ = 0;
};

// `shown`, applied to `dir`, read again by ReadList into the window's model
// and view until painted, against the names that `floor` lists handed to a
// QStringListModel under a QListView, the same paint; `runs` of each.
struct FillTimes {
  std::pair<double, double> times;
  int rows = 0, plain_rows = 0;  // what each model held at the end
};
FillTimes FillAgainstQListView(FileList& shown, const std::string& dir, int runs,
                               const std::function<std::vector<std::string>()>& floor);

// The main window, in a scratch directory of its own, after Select Dir of
// `source` with the list scrolled to its end (with subdirectories, then
// shown as a tree with its first folders open): the names listed and the
// peak memory before the listing and after.
struct WindowPeak {
  int names = 0;
  double before_mib = 0, peak_mib = 0;
};
WindowPeak ShowInWindow(const std::string& source, const std::string& tag, bool subdirectories);

}  // namespace zq::bench
