// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace sorvane {

QRect availableArea(const QWidget* owner, const QWidget* self) {
    // A null owner, or one with no screen, falls back to `self`, which is not touched otherwise.
    const QScreen* screen = owner && owner->screen() ? owner->screen() : self->screen();
    return screen->availableGeometry();
}

QRect centredOver(const QWidget* owner, QSize size, const QRect& area) {
    QRect placed(QPoint(), size);
    // `owner` may be a child widget; its top-level window is what counts.
    placed.moveCenter(owner ? owner->window()->geometry().center() : area.center());
    // QRect's right() is left + width - 1, hence the + 1: in an area spanning 0 to 1919, a
    // 400-wide window stops at left 1520.
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - size.width() + 1));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - size.height() + 1));
    return placed;
}

}  // namespace sorvane
