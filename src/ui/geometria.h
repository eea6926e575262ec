// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Layout is given in twips; 15 twips make one logical pixel.

#include <QRect>

namespace mirlavoz {

constexpr int px(int twips) { return (twips + 7) / 15; }
constexpr QRect Twips(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace mirlavoz
