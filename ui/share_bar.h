#pragma once
// The thin bar across the bottom of the main window: the source directory's
// bytes shared out among the four categories, the trash and the unused
// files, each part as wide as its share and in its own colour, with a
// tooltip that says what it holds; the parts and the counts under the lists
// share their colours. A screen reader hears the bar as a chart of parts.
#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <vector>

#include "core/name_list.h"

namespace zq::ui {

// The colours of the bar's parts, in its order: "P", "H", "D", "S", the
// trash, the unused files.
inline constexpr int kShareParts = 6;
QColor ShareColour(int part, const QPalette& palette);

class ShareBar : public QWidget {
  Q_OBJECT

 public:
  explicit ShareBar(QWidget* parent = nullptr);

  // A part's name as a tooltip says it ("\"P\" ZIP File"), set once.
  void SetPartName(int part, const QString& name);
  // What a part holds now: its width follows at the next paint.
  void SetTotals(int part, const ListTotals& totals);
  const ListTotals& Totals(int part) const { return totals_[part]; }

  // What the bar shares out: the parts' bytes, or their files while no
  // byte is known.
  bool ByFiles() const;
  // A part's place in the bar (empty for a part of nothing).
  QRect PartRect(int part) const;
  // "\"P\" ZIP File: 12 files, 3.4 MB (23%)".
  QString PartText(int part) const;
  int PartAt(const QPoint& point) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  uint64_t Amount(int part) const;
  uint64_t Whole() const;

  QString names_[kShareParts];
  ListTotals totals_[kShareParts];
};

// A line of counts under a list, after a square of its part's colour, which
// ties the list to its part of the bar. A text longer than the line (another
// language, a large count) ends in "..." and shows whole as its tooltip.
class CountLine : public QLabel {
  Q_OBJECT

 public:
  CountLine(int part, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int part_;
};

}  // namespace zq::ui
