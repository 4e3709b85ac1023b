#include "ui/row_pictures.h"

#include <QAbstractItemDelegate>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "ui/list_model.h"

namespace zq::ui {

size_t qHash(const RowPictures::Key& key, size_t seed) {
  return qHashMulti(seed, key.text, key.look, key.state, key.width, key.height, key.palette, key.group, key.font, key.delegate);
}

void RowPictures::Start(QPainter& painter, const QWidget& viewport, const QStyleOptionViewItem& base) {
  // Only over a plain background at a whole pixel ratio, where a picture
  // drawn apart is exactly what would be drawn in place.
  const QBrush background = viewport.palette().brush(viewport.backgroundRole());
  ratio_ = viewport.devicePixelRatioF();
  // Drawn in the format of the image painted on, as blending differs by a
  // shade between formats.
  const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
  format_ = device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)->format()
                                                            : QImage::Format_Invalid;
  keep_ = format_ != QImage::Format_Invalid && viewport.autoFillBackground() &&
          background.style() == Qt::SolidPattern && background.color().alpha() == 255 && ratio_ == std::round(ratio_);
  if (!keep_) pictures_.clear();
  background_ = background.color();
  font_key_ = keep_ ? base.font.key() : QString();
  ++paints_;
}

void RowPictures::Paint(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                        QAbstractItemDelegate* delegate) {
  // The selected row is drawn in place: the style shades it with a gradient
  // that comes out a shade apart when drawn at another height.
  if (!keep_ || (option.state & QStyle::State_Selected)) {
    delegate->paint(&painter, option, index);
    return;
  }
  const Key key{index.data(Qt::DisplayRole).toString(),
                index.data(kLookRole).toLongLong(),
                static_cast<int>(option.state),
                option.rect.width(),
                option.rect.height(),
                option.palette.cacheKey(),
                static_cast<int>(option.palette.currentColorGroup()),
                font_key_,
                delegate};
  auto found = pictures_.find(key);
  if (found == pictures_.end()) {
    QImage picture(option.rect.size() * ratio_, format_);
    picture.setDevicePixelRatio(ratio_);
    picture.fill(background_);
    QPainter row_painter(&picture);
    QStyleOptionViewItem apart = option;
    apart.rect.moveTo(0, 0);
    delegate->paint(&row_painter, apart, index);
    found = pictures_.insert(key, {picture, 0});
  }
  found->painted = paints_;
  painter.drawImage(option.rect.topLeft(), found->picture);
}

void RowPictures::Finish(qsizetype most) {
  while (pictures_.size() > most) {
    auto oldest = pictures_.begin();
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
      if (it->painted < oldest->painted) oldest = it;
    pictures_.erase(oldest);
  }
}

}  // namespace zq::ui
