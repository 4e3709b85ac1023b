#pragma once
#include <QFont>

namespace zq::ui {

// The windows' common font: their pixel layout is for an 11-pixel font
// (8 points at 96 dpi); Qt scales the whole window on denser screens.
QFont WindowFont();

}  // namespace zq::ui
