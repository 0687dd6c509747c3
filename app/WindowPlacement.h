// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace sorvane {

// The screen area a window of `owner` (or `self`, without an owner) may use.
QRect availableArea(const QWidget* owner, const QWidget* self);

// Where a window of `size` goes: centred over `owner`'s client area (the area's centre
// without an owner) and kept inside `area`. Client areas are used because the window
// manager's frames do not shift them, so a window opened again lands in the same place.
QRect centredOver(const QWidget* owner, QSize size, const QRect& area);

}  // namespace sorvane
