#pragma once
// The trash picture: a 32 x 32 drawing surface in the 16 standard colours,
// shown from its top-left corner, unscaled, clipped to the control, with
// white shown as the window's background. On a screen with more pixels per
// point each surface pixel becomes a block of whole device pixels, never a
// smoothed one; where the window's text is lighter than its background (a
// dark desktop), black is drawn in the text's colour so the can stays visible.
// It takes the program's own drags. Reached by Tab, it shows the focus, and
// Space or Enter asks for its menu as the Menu key does.
#include <QImage>
#include <QWidget>

namespace zq::ui {

class TrashImage : public QWidget {
  Q_OBJECT

 public:
  explicit TrashImage(QWidget* parent = nullptr);

  static constexpr int kSurfaceSize = 32;
  // The surface itself: 8-bit, the 16 standard colours.
  const QImage& Surface() const { return surface_; }
  // Copies `picture` onto the surface, top-left corner at the surface's,
  // unscaled; each colour becomes the nearest of the 16.
  void Draw(const QImage& picture);

 signals:
  // One of the program's own drags was dropped here.
  void dropped(QObject* source);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QImage surface_;
  QImage shown_;  // as last painted: white made transparent, ink and scale applied
  QRgb shown_ink_ = 0;
  qreal shown_ratio_ = 0;
};

}  // namespace zq::ui
