// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <vector>

namespace sorvane {

// One image file of an icon: its size and the mode it is drawn for.
struct IconFile {
    QString path;
    QSize size;
    QIcon::Mode mode = QIcon::Normal;
};

// An icon drawn from image files that are read when a size is first drawn, not when
// the icon is made: QIcon::addFile decodes every file up front, which for the program
// icon's five sizes is a good part of start-up, though an offscreen or Wayland window
// never draws one. The size chosen and the greying of a mode without a file of its own
// are as QIcon's.
QIcon fileIcon(const std::vector<IconFile>& files);
// The same for one normal image per size: `pattern`'s %1 is the size in pixels.
QIcon fileIcon(const QString& pattern, std::initializer_list<int> sizes);

}  // namespace sorvane
