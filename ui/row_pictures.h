#pragma once
// Pictures of the rows a list view drew, kept while a row's text and look
// stay the same: names that only moved up or down a row, or a list filled
// again with much the same names, are copied instead of laid out and drawn
// once more.
#include <QHash>
#include <QImage>
#include <QString>
#include <QStyleOptionViewItem>

class QAbstractItemDelegate;
class QModelIndex;
class QPainter;
class QWidget;

namespace zq::ui {

class RowPictures {
 public:
  // Before the rows of one paint of `viewport` through `painter`.
  void Start(QPainter& painter, const QWidget& viewport, const QStyleOptionViewItem& base);
  // Draws one row as `delegate` would, from a kept picture where one matches.
  void Paint(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
             QAbstractItemDelegate* delegate);
  // After the paint: the oldest pictures go until `most` are left.
  void Finish(qsizetype most);
  void Clear() { pictures_.clear(); }

 private:
  // What a row's picture depends on.
  struct Key {
    QString text;
    qint64 look;  // what else the delegate draws from (a tree row's depth, mark, count)
    int state;
    int width, height;
    qint64 palette;
    int group;
    QString font;
    const void* delegate;
    bool operator==(const Key&) const = default;
  };
  friend size_t qHash(const Key& key, size_t seed);
  struct Picture {
    QImage picture;
    quint64 painted;  // the paint that last showed it
  };

  QHash<Key, Picture> pictures_;
  quint64 paints_ = 0;
  // For the paint under way.
  bool keep_ = false;
  QImage::Format format_ = QImage::Format_Invalid;
  QColor background_;
  qreal ratio_ = 1;
  QString font_key_;
};

}  // namespace zq::ui
