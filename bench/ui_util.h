#pragma once
// What the window benchmarks share: answers in place of the dialogs, and
// waiting until a view has painted.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <string>

#include "core/dialogs.h"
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

}  // namespace zq::bench
