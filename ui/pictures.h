#pragma once
// The program's bitmap resources: the two trash pictures, the trash
// picture's start picture and the window icons.
#include <QIcon>
#include <QImage>

namespace zq::ui {

// 0: "LEEG", the empty can; 1: "VOL", the full can (25 x 32, 8-bit palette).
// Any other index gives a null image.
QImage TrashPicture(int index);
// The trash picture's start picture: 32 x 32, 16 colours, the empty can.
QImage DesignPicture();
// The application's icon (ZIP above QLN) at each size of the icon theme.
inline constexpr int kApplicationIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
QIcon ApplicationIcon();
// The Setup dialog's own icon, 32 x 32 and larger copies made of whole-pixel
// blocks for denser screens.
QIcon SetupIcon();

}  // namespace zq::ui
