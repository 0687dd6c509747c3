// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/DesignFont.h"

#include <QApplication>
#include <QFontDatabase>

namespace sorvane {

// Chooses one font family on the first call and keeps it for the rest of the run; designFont()
// builds its fonts on that name. The first call needs the application object to exist, and a face
// installed later goes unnoticed.
QString gothicFamily() {
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* preferred : {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "Noto Sans JP",
                                      "VL PGothic", "TakaoPGothic", "Droid Sans Fallback"}) {
            if (families.contains(QString::fromLatin1(preferred), Qt::CaseInsensitive))
                return QString::fromLatin1(preferred);
        }
        // Returns on the first pass; the loop only guards against an empty list.
        for (const QString& f : QFontDatabase::families(QFontDatabase::Japanese)) return f;
        return QApplication::font().family();
    }();
    return family;
}

QFont designFont(int pixels, bool bold, bool italic) {
    QFont font(gothicFamily());
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace sorvane
