/*
 * Paints a group box as a sunken shaded rectangle that breaks off around its caption, if it has
 * one, with both rectangles taken from CaptionRect and FrameRect.
 */
#include "ui/group_box.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace zq::ui {

CaptionGroupBox::CaptionGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect CaptionGroupBox::CaptionRect() const {
  const QFontMetrics metrics = fontMetrics();
  // In a box 100 pixels wide the caption gets at most 100 - 2 * 8 = 84 pixels; below 16 the max
  // keeps the width from going negative.
  const int width = std::min(metrics.horizontalAdvance(title()), std::max(0, this->width() - 2 * kCaptionIndent));
  return {kCaptionIndent, 0, width, metrics.height()};
}

QRect CaptionGroupBox::FrameRect() const {
  const int top = title().isEmpty() ? 0 : CaptionRect().center().y();
  return rect().adjusted(0, top, 0, 0);
}

void CaptionGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect caption = CaptionRect();
  if (!title().isEmpty()) {
    // The frame stops either side of the caption.
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(caption)));
  }
  qDrawShadeRect(&painter, FrameRect(), palette(), /*sunken=*/true, kFrameWidth / 2, 0);
  // The text lies in the very area cut from the clip region.
  painter.setClipping(false);
  style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(),
                        title(), QPalette::WindowText);
}

}  // namespace zq::ui
