/*
 * Paints the bar of six shares, answers its tooltips, presents it to screen readers, and draws the
 * count lines whose squares carry the same colours. SetTotals stores a part's figures and asks for
 * a repaint; Amount and Whole turn them into bytes or file counts, and PartRect turns those into
 * pixels. No geometry is kept: painting, hit testing, tooltips and the accessible parts ask
 * PartRect afresh, so they agree on where a part lies. CountLine shares only ShareColour with the
 * bar.
 */
#include "ui/share_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <cmath>

#include "output/sizes.h"
#include "ui/messages.h"

namespace zq::ui {

namespace {

// One part of the bar for a screen reader: its text, where it lies.
class SharePartAccessible : public QAccessibleInterface {
 public:
  // A screen reader may still hold this interface after the bar is gone. QPointer then turns null,
  // which is why the methods that use the bar test bar_ first.
  SharePartAccessible(ShareBar* bar, int part) : bar_(bar), part_(part) {}
  bool isValid() const override { return bar_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return bar_ ? QAccessible::queryAccessibleInterface(bar_) : nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    return bar_ && t == QAccessible::Name ? bar_->PartText(part_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!bar_) return {};
    const QRect at = bar_->PartRect(part_);
    return QRect(bar_->mapToGlobal(at.topLeft()), at.size());
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!bar_) s.invalid = true;
    if (bar_ && bar_->PartRect(part_).isEmpty()) s.invisible = true;
    return s;
  }
  int part() const { return part_; }

 private:
  QPointer<ShareBar> bar_;
  int part_;
};

class ShareBarAccessible : public QAccessibleWidget {
 public:
  explicit ShareBarAccessible(ShareBar* bar) : QAccessibleWidget(bar, QAccessible::Chart) {}
  // The parts have no QObject whose end would remove them from Qt's registry, so their ids are
  // deleted here. An id of 0 marks a part that was not asked for.
  ~ShareBarAccessible() override {
    for (QAccessible::Id id : ids_)
      if (id) QAccessible::deleteAccessibleInterface(id);
  }
  int childCount() const override { return kShareParts; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= kShareParts) return nullptr;
    if (!ids_[index]) ids_[index] = QAccessible::registerAccessibleInterface(new SharePartAccessible(Bar(), index));
    return QAccessible::accessibleInterface(ids_[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* part = dynamic_cast<const SharePartAccessible*>(child);
    return part ? part->part() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const int part = Bar()->PartAt(Bar()->mapFromGlobal(QPoint(x, y)));
    return part >= 0 ? child(part) : nullptr;
  }

 private:
  ShareBar* Bar() const { return static_cast<ShareBar*>(widget()); }
  mutable QAccessible::Id ids_[kShareParts] = {};
};

// Qt offers the factory objects of other classes too; null leaves those to the other factories.
QAccessibleInterface* MakeShareBarAccessible(const QString& key, QObject* object) {
  if (key != QLatin1String(ShareBar::staticMetaObject.className())) return nullptr;
  auto* bar = qobject_cast<ShareBar*>(object);
  return bar ? new ShareBarAccessible(bar) : nullptr;
}

}  // namespace

// Parts 0 to 4 have fixed colours; any other number, the last part's included, gets the grey.
QColor ShareColour(int part, const QPalette& palette) {
  // Apart in hue and in lightness, so that neighbours stay apart on either ground.
  static const QColor kColours[] = {QColor(0x35, 0x74, 0xc9), QColor(0x3c, 0x9a, 0x52), QColor(0xe0, 0x8e, 0x1b),
                                    QColor(0x94, 0x5c, 0xc2), QColor(0xc0, 0x39, 0x2b)};
  if (part >= 0 && part < kShareParts - 1) return kColours[part];
  // The unused files: a grey a step off the window's own, light or dark.
  const QColor window = palette.color(QPalette::Window);
  return window.lightness() < 128 ? window.lighter(180) : window.darker(125);
}

ShareBar::ShareBar(QWidget* parent) : QWidget(parent) {
  // The static is initialised once, so a second bar does not install the factory again. The comma
  // gives it a value, as installFactory returns none.
  static const bool installed = (QAccessible::installFactory(&MakeShareBarAccessible), true);
  (void)installed;
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ShareBar::SetPartName(int part, const QString& name) { names_[part] = name; }

void ShareBar::SetTotals(int part, const ListTotals& totals) {
  if (totals_[part] == totals) return;
  totals_[part] = totals;
  update();
}

// One part with bytes switches the whole bar to bytes, and a part with files but no bytes then has
// no width. True also when every part is empty.
bool ShareBar::ByFiles() const {
  for (const ListTotals& t : totals_)
    if (t.bytes > 0) return false;
  return true;
}

uint64_t ShareBar::Amount(int part) const {
  return ByFiles() ? static_cast<uint64_t>(totals_[part].files) : totals_[part].bytes;
}

uint64_t ShareBar::Whole() const {
  uint64_t whole = 0;
  for (int part = 0; part < kShareParts; ++part) whole += Amount(part);
  return whole;
}

QRect ShareBar::PartRect(int part) const {
  const uint64_t whole = Whole();
  if (whole == 0 || Amount(part) == 0) return {};
  // Each edge rounded on its own, so that the parts meet and fill the bar.
  uint64_t before = 0;
  for (int p = 0; p < part; ++p) before += Amount(p);
  // With three parts of 1 in a bar 100 wide, the edges fall at 0, 33, 67 and 100, so the widths
  // are 33, 34 and 33. Rounding widths instead would give 99 and leave a gap.
  const auto edge = [&](uint64_t amount) {
    return static_cast<int>(std::llround(static_cast<double>(amount) * width() / static_cast<double>(whole)));
  };
  const int left = edge(before), right = edge(before + Amount(part));
  // A part of anything is at least a pixel wide.
  return QRect(left, 0, std::max(1, right - left), height());
}

int ShareBar::PartAt(const QPoint& point) const {
  for (int part = 0; part < kShareParts; ++part)
    if (PartRect(part).contains(point)) return part;
  return -1;
}

// A share of 3 in 400 is 0.75 and reads "under 1", while a part of nothing reads 0. The three
// values go into one arg call, so a "%1" inside a name is not replaced in its turn.
QString ShareBar::PartText(int part) const {
  const uint64_t whole = Whole();
  const double share = whole ? 100.0 * static_cast<double>(Amount(part)) / static_cast<double>(whole) : 0;
  const QString percent = share > 0 && share < 1 ? tr("under 1") : QString::number(std::lround(share));
  const Message what = ListSummary(totals_[part]);
  return tr("%1: %2 (%3%)").arg(names_[part], TranslatedMessage(what), percent);
}

void ShareBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The last part's grey goes under everything, so the loop can leave that part out, and a bar
  // with nothing to share shows plain grey.
  painter.fillRect(rect(), ShareColour(kShareParts - 1, palette()));
  for (int part = 0; part < kShareParts - 1; ++part) {
    const QRect at = PartRect(part);
    if (!at.isEmpty()) painter.fillRect(at, ShareColour(part, palette()));
  }
}

// The tooltip is built from the current totals when asked for. Passing PartRect makes it vanish
// once the pointer leaves that part.
bool ShareBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int part = PartAt(help->pos());
    if (part < 0) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), PartText(part), this, PartRect(part));
    }
    return true;
  }
  return QWidget::event(event);
}

// The square, about as high as the window font's capitals, in the margin left of the text.
namespace {
constexpr int kSquareSide = 7;
}  // namespace

CountLine::CountLine(int part, QWidget* parent) : QLabel(parent), part_(part) {
  // The text starts at 7 + 4 = 11; the square covers columns 1 to 7, which leaves three free
  // between them.
  setContentsMargins(kSquareSide + 4, 0, 0, 0);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CountLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = contentsRect();
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(area, static_cast<int>(alignment()),
                   fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
  const QRect square(1, (height() - kSquareSide) / 2, kSquareSide, kSquareSide);
  painter.fillRect(square, ShareColour(part_, palette()));
  painter.setPen(palette().color(QPalette::Shadow));
  painter.drawRect(square.adjusted(0, 0, -1, -1));
}

bool CountLine::event(QEvent* event) {
  // Worked out when asked for: the text and the width change often, the tooltip seldom.
  if (event->type() == QEvent::ToolTip)
    setToolTip(fontMetrics().horizontalAdvance(text()) > contentsRect().width() ? text() : QString());
  return QLabel::event(event);
}

}  // namespace zq::ui
