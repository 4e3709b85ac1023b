/*
 * Runs one packing job on a worker thread while a modal window reports on it. Run starts the
 * thread and a timer, then sits in exec(); each tick Poll copies the shared progress into the
 * labels and the bar. Cancelling only sets a flag that the packing is given, so the window closes
 * through Ended, which the worker queues to the window's thread as its last step. The result is
 * handed back after the worker has been joined.
 */
#include "ui/pack_dialog.h"

#include "ui/messages.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/names.h"
#include "ui/byte_text.h"

namespace zq::ui {

PackDialog::PackDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PackDialog"));
  setWindowTitle(tr("Pack Archives Now"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  for (int c = 0; c < 4; ++c) {
    ArchiveLabels[c] = new QLabel(this);
    ArchiveLabels[c]->setObjectName(QStringLiteral("ArchiveLabel%1").arg(c + 1));
    // Names are shown as they are, never read as markup.
    ArchiveLabels[c]->setTextFormat(Qt::PlainText);
    ArchiveLabels[c]->setMinimumWidth(420);
    layout->addWidget(ArchiveLabels[c]);
  }
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  // The bar counts thousandths of the bytes, whatever the size of the job.
  ProgressBar1->setRange(0, 1000);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);
  BytesLabel = new QLabel(this);
  BytesLabel->setObjectName(QStringLiteral("BytesLabel"));
  BytesLabel->setTextFormat(Qt::PlainText);
  layout->addWidget(BytesLabel);
  CancelButton = new QPushButton(tr("Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(CancelButton, 0, Qt::AlignHCenter);
  connect(CancelButton, &QPushButton::clicked, this, &PackDialog::CancelButtonClick);
  // The interval is only set here; Run starts the timer once there is a worker to watch.
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, &PackDialog::Poll);
}

// Destroying a std::thread that is still joinable ends the program, so a running packing is told
// to stop and waited for.
PackDialog::~PackDialog() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

PackResult PackDialog::Run(const PackJob& job) {
  // An empty name marks a category with nothing to pack, and Poll hides its label.
  for (int c = 0; c < 4; ++c)
    archive_names_[c] = job.names[c].empty() ? QString() : ShownText(BareName(job.archives[c]));
  // Fills the labels before the window first appears, not a tick later.
  Poll();
  // The job is captured by value, so the worker reads its own copy.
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
  exec();
  timer_.stop();
  // Ended has normally joined already; this covers an exec() that returned some other way. Reading
  // result_ is sound only after the join.
  if (thread_.joinable()) thread_.join();
  return result_;
}

void PackDialog::CancelButtonClick() {
  cancel_ = true;
  CancelButton->setEnabled(false);
  BytesLabel->setText(tr("Cancelling..."));
}

void PackDialog::reject() {
  // The window stays until the threads have stopped, so that nothing is left behind.
  CancelButtonClick();
}

void PackDialog::Poll() {
  const PackProgress::Snapshot now = progress_.Now();
  for (int c = 0; c < 4; ++c) {
    if (archive_names_[c].isEmpty()) {
      ArchiveLabels[c]->setText(QString());
      ArchiveLabels[c]->setVisible(false);
      continue;
    }
    ArchiveLabels[c]->setVisible(true);
    ArchiveLabels[c]->setText(archive_names_[c] + QStringLiteral(": ") +
                              (now.current[c].empty() ? QStringLiteral("...") : ShownText(now.current[c])));
  }
  // 512 of 2048 bytes gives 250. A total of zero shows an empty bar instead of dividing by zero.
  ProgressBar1->setValue(now.bytes_total == 0
                             ? 0
                             : static_cast<int>(static_cast<double>(now.bytes_done) * 1000.0 /
                                                static_cast<double>(now.bytes_total)));
  // After a cancel the counts stay away, or the next tick would overwrite "Cancelling...".
  if (!cancel_)
    BytesLabel->setText(tr("%1 of %2, %3 of %4 files")
                            .arg(TranslatedMessage(ByteSizeText(now.bytes_done)),
                                 TranslatedMessage(ByteSizeText(now.bytes_total)),
                                 QString::fromStdString(GroupedNumber(now.files_done)),
                                 QString::fromStdString(GroupedNumber(now.files_total))));
}

// Must run on the window's thread: the worker cannot join itself, and accept() touches widgets.
void PackDialog::Ended() {
  if (thread_.joinable()) thread_.join();
  timer_.stop();
  accept();
}

}  // namespace zq::ui
