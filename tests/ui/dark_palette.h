#pragma once
// A dark desktop as many users have one: the Fusion style with a dark
// palette, set on the whole application.
#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace zq::ui::palettes {

inline QPalette DarkPalette() {
  const QColor window(53, 53, 53);
  const QColor base(35, 35, 35);
  const QColor text(230, 230, 230);
  const QColor accent(42, 130, 218);
  QPalette p(window);  // derives Light, Dark, Mid and Shadow from the window colour
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, base);
    p.setColor(group, QPalette::AlternateBase, window);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Button, window);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::BrightText, Qt::red);
    p.setColor(group, QPalette::ToolTipBase, base);
    p.setColor(group, QPalette::ToolTipText, text);
    p.setColor(group, QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(group, QPalette::Link, accent.lighter(130));
    p.setColor(group, QPalette::LinkVisited, QColor(170, 130, 230));
    p.setColor(group, QPalette::Highlight, accent);
    p.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  return p;
}

// Puts the whole application into the Fusion style, dark or light.
inline void UseFusion(bool dark) {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
}

}  // namespace zq::ui::palettes
