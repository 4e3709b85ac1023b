/*
 * Packs in the background for callers that want a PackResult back from one blocking call. Run
 * hands the work to a worker thread and keeps the window responsive in a nested event loop, with a
 * timer that calls Poll. The two threads share the progress object and the atomic cancel flag,
 * while the result belongs to the worker until it is joined. Every request to close is turned into
 * a cancel, and the window goes away when the worker's queued call reaches Ended.
 */
#include "ui/pack_progress_window.h"

#include "ui/messages.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "output/sizes.h"
#include "platform/names.h"
#include "ui/byte_text.h"

namespace zq::ui {

PackProgressWindow::PackProgressWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PackDialog"));
  setWindowTitle(tr("Pack Archives Now"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  for (int c = 0; c < kCategoryCount; ++c) {
    archive_labels[c] = new QLabel(this);
    archive_labels[c]->setObjectName(QStringLiteral("ArchiveLabel%1").arg(c + 1));
    // Names are shown as they are, never read as markup.
    archive_labels[c]->setTextFormat(Qt::PlainText);
    archive_labels[c]->setMinimumWidth(420);
    layout->addWidget(archive_labels[c]);
  }
  progress_bar = new QProgressBar(this);
  progress_bar->setObjectName(QStringLiteral("ProgressBar1"));
  // A fixed scale of thousandths keeps byte counts, which may not fit the bar's int, out of it.
  progress_bar->setRange(0, 1000);
  progress_bar->setValue(0);
  layout->addWidget(progress_bar);
  bytes_label = new QLabel(this);
  bytes_label->setObjectName(QStringLiteral("BytesLabel"));
  bytes_label->setTextFormat(Qt::PlainText);
  layout->addWidget(bytes_label);
  cancel_button = new QPushButton(tr("Cancel"), this);
  cancel_button->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(cancel_button, 0, Qt::AlignHCenter);
  connect(cancel_button, &QPushButton::clicked, this, &PackProgressWindow::CancelClicked);
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, &PackProgressWindow::Poll);
}

// The flag is set before the join so that the wait lasts only until the packing notices it. After
// a finished Run there is nothing left to join.
PackProgressWindow::~PackProgressWindow() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

PackResult PackProgressWindow::Run(const PackJob& job) {
  // The names are worked out once here, since Poll needs them on each tick; an empty one means
  // that the category gets no line.
  for (int c = 0; c < kCategoryCount; ++c)
    archive_names_[c] = job.names[c].empty() ? QString() : ShownText(BareName(job.archives[c]));
  Poll();
  thread_ = std::thread([this, job] {
    // The window waits for Ended(): whatever happens here must end in it.
    try {
      result_ = PackArchives(job, &progress_, &cancel_);
    } catch (const std::exception& e) {
      result_ = FailedPacking(job, e);
    }
    // Back on the window's thread, whose event loop is running exec().
    QMetaObject::invokeMethod(this, [this] { Ended(); }, Qt::QueuedConnection);
  });
  timer_.start();
  // Blocks here while still handling events, which is what lets the timer, the Cancel button and
  // the queued Ended run.
  exec();
  timer_.stop();
  // Does nothing after Ended. Should the event loop end early, it still holds Run back until the
  // worker has written result_.
  if (thread_.joinable()) thread_.join();
  return result_;
}

// Returns at once without waiting for the worker. The disabled button shows that the request was
// taken; a repeat by way of reject() changes nothing more.
void PackProgressWindow::CancelClicked() {
  cancel_ = true;
  cancel_button->setEnabled(false);
  bytes_label->setText(tr("Cancelling..."));
}

// The base class's reject() is deliberately not called, because it would end exec() while the
// worker is still packing.
void PackProgressWindow::reject() {
  // The window stays until the threads have stopped, so that nothing is left behind.
  CancelClicked();
}

void PackProgressWindow::Poll() {
  // One snapshot serves the whole pass, so labels, bar and counts come from the same reading.
  const PackProgress::Snapshot now = progress_.Now();
  for (int c = 0; c < kCategoryCount; ++c) {
    if (archive_names_[c].isEmpty()) {
      archive_labels[c]->setText(QString());
      archive_labels[c]->setVisible(false);
      continue;
    }
    archive_labels[c]->setVisible(true);
    archive_labels[c]->setText(archive_names_[c] + QStringLiteral(": ") +
                              (now.current[c].empty() ? QStringLiteral("...") : ShownText(now.current[c])));
  }
  // Worked in double, so the multiplication by 1000 cannot overflow an integer: 3,000,000,000 of
  // 4,000,000,000 bytes gives 750. The cast drops the fraction, so 1 of 3 gives 333.
  progress_bar->setValue(now.bytes_total == 0
                             ? 0
                             : static_cast<int>(static_cast<double>(now.bytes_done) * 1000.0 /
                                                static_cast<double>(now.bytes_total)));
  if (!cancel_)
    bytes_label->setText(tr("%1 of %2, %3 of %4 files")
                            .arg(TranslatedMessage(ByteSize(now.bytes_done)),
                                 TranslatedMessage(ByteSize(now.bytes_total)),
                                 QString::fromStdString(GroupedNumber(now.files_done)),
                                 QString::fromStdString(GroupedNumber(now.files_total))));
}

// The worker has already queued this call as its last act, so the join is short. Joining before
// accept() means the thread is gone by the time exec() returns.
void PackProgressWindow::Ended() {
  if (thread_.joinable()) thread_.join();
  timer_.stop();
  accept();
}

}  // namespace zq::ui
