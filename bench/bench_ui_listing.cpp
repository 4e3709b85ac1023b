// A directory of 100,000 files appearing in the file list control (offscreen):
// FileList::ReadList with the window's model and list view attached, until
// the view has painted the new rows, against FileList::ReadList alone.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <cstdio>
#include <string>

#include "core/file_list.h"
#include "platform/fs.h"
#include "ui/QLNUnit.h"
#include "ui/list_model.h"
#include "util.h"

namespace {

// Counts the paints of the view's viewport.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string start = zq::CurrentDir();
  const int files = 100000;
  const std::string dir = zq::bench::ScratchDir("ui-listing");
  zq::bench::MakeFiles(dir, files);

  zq::FileList bare;
  bare.ApplyPath(dir);
  bare.ReadList();

  zq::FileList shown;
  zq::ui::NameListModel model(shown, 16);
  zq::ui::DragListView view;
  view.setModel(&model);
  view.setSelectionModel(model.selection());
  view.setGeometry(100, 100, 159, 260);
  PaintCounter counter;
  view.viewport()->installEventFilter(&counter);
  view.show();
  shown.ApplyPath(dir);
  shown.ReadList();
  QApplication::processEvents();
  if (bare.Count() != files || shown.Count() != files || model.rowCount() != files) {
    std::fprintf(stderr, "listed %d / %d of %d files\n", bare.Count(), model.rowCount(), files);
    return 1;
  }

  const int runs = 7;
  const double baseline = zq::bench::BestOf(runs, [&] { bare.ReadList(); });
  const double ours = zq::bench::BestOf(runs, [&] {
    const int before = counter.paints;
    shown.ReadList();
    view.viewport()->update();
    while (counter.paints == before) QApplication::processEvents(QEventLoop::AllEvents, 5);
  });
  zq::bench::Report("File list control shows " + std::to_string(files) + " files", ours, baseline);
  (void)::chdir(start.c_str());
  return 0;
}
