// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>

namespace sorvane {

// The proportional Japanese Gothic face every control uses: IPAPGothic when installed,
// else another installed face that covers Japanese, else the application's font.
QString gothicFamily();

// A design font: the Gothic face, `pixels` high.
QFont designFont(int pixels, bool bold = false, bool italic = false);

}  // namespace sorvane
