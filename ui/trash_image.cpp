/*
 * Keeps a small picture as indexes into 16 colours and paints it to suit the palette and the
 * screen. Draw changes the surface and drops the cached image; the next paint builds that image
 * again from the surface, ink and scale. The surface itself is not touched by painting, so a
 * change of palette or screen loses nothing. Keys and accepted drops leave as signals, for the
 * owner to act on.
 */
#include "ui/trash_image.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <iterator>

#include "ui/list_drag.h"

namespace zq::ui {

namespace {

// The 16 standard colours of a 16-colour drawing surface.
const QRgb kStandardColours[16] = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00), qRgb(0x80, 0x80, 0x00),
    qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0),
    qRgb(0x80, 0x80, 0x80), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
};
// Indexes into the table above, which is also the surface's colour table.
constexpr int kBlack = 0;
constexpr int kWhite = 15;

// Takes the smallest squared distance in red, green and blue; a fully transparent pixel counts as
// white. On a tie the lower index wins: grey A0 is equally far from C0 (index 7) and 80 (index 8),
// and becomes C0.
int NearestStandardColour(QRgb colour) {
  if (qAlpha(colour) == 0) return kWhite;
  int best = 0;
  int best_distance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const int dr = qRed(colour) - qRed(kStandardColours[i]);
    const int dg = qGreen(colour) - qGreen(kStandardColours[i]);
    const int db = qBlue(colour) - qBlue(kStandardColours[i]);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

TrashImage::TrashImage(QWidget* parent) : QWidget(parent), surface_(kSurfaceSize, kSurfaceSize, QImage::Format_Indexed8) {
  QList<QRgb> table(std::begin(kStandardColours), std::end(kStandardColours));
  surface_.setColorTable(table);
  surface_.fill(kWhite);
  setAcceptDrops(true);
  Draw(QImage());
}

// Pixels beyond the picture's size keep what they held, so a smaller picture does not clear the
// rest. A null picture has size 0 and copies nothing.
void TrashImage::Draw(const QImage& picture) {
  const int width = std::min(picture.width(), kSurfaceSize);
  const int height = std::min(picture.height(), kSurfaceSize);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) surface_.setPixel(x, y, static_cast<uint>(NearestStandardColour(picture.pixel(x, y))));
  shown_ = QImage();
  update();
}

void TrashImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const qreal ratio = painter.device()->devicePixelRatioF();
  const QColor text = palette().color(QPalette::WindowText);
  const QColor ground = palette().color(backgroundRole());
  // Only text lighter than the ground replaces black; otherwise the can stays black whatever the
  // text's colour.
  const QRgb ink = qGray(text.rgb()) > qGray(ground.rgb()) ? text.rgb() : kStandardColours[kBlack];
  if (shown_.isNull() || shown_ink_ != ink || shown_ratio_ != ratio) {
    QImage shown = surface_;
    // Changes the colour table of a copy. Every pixel with the white index becomes see-through,
    // including those that were transparent in the picture given to Draw.
    shown.setColor(kWhite, qRgba(0xFF, 0xFF, 0xFF, 0));
    shown.setColor(kBlack, ink);
    shown = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (ratio != 1.0) {
      // Nearest neighbour to the device's pixels: each surface pixel stays one
      // flat colour, and the painter then copies the image without resampling.
      const int side = qRound(kSurfaceSize * ratio);
      shown = shown.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      shown.setDevicePixelRatio(ratio);
    }
    shown_ = shown;
    shown_ink_ = ink;
    shown_ratio_ = ratio;
  }
  painter.drawImage(QPointF(0, 0), shown_);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void TrashImage::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Without the custom menu policy nobody would answer the signal, so the key goes to QWidget.
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && contextMenuPolicy() == Qt::CustomContextMenu) {
    emit customContextMenuRequested(QPoint(0, height()));  // the menu opens under the can
    return;
  }
  QWidget::keyPressEvent(event);
}

void TrashImage::dragEnterEvent(QDragEnterEvent* event) { AnswerDragOver(event, acceptDrops()); }

void TrashImage::dragMoveEvent(QDragMoveEvent* event) { AnswerDragOver(event, acceptDrops()); }

void TrashImage::dropEvent(QDropEvent* event) {
  if (AcceptOwnDrop(event, acceptDrops())) emit dropped(DropSource(event, window()));
}

}  // namespace zq::ui
