#pragma once
// A group box drawn the classic way: an etched frame whose top line runs
// through the middle of the caption, so that controls placed 15 pixels down
// (as the windows are laid out) lie wholly inside the frame, whatever the
// style would do with the caption.
#include <QGroupBox>

namespace zq::ui {

class CaptionGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit CaptionGroupBox(const QString& title, QWidget* parent = nullptr);

  // Left edge of the caption, from the frame's left line.
  static constexpr int kCaptionIndent = 8;
  // Width of the etched frame: a shadow line and a light line.
  static constexpr int kFrameWidth = 2;

  // The frame's outer edge; its top line crosses CaptionRect's middle.
  QRect FrameRect() const;
  QRect CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zq::ui
