// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppInfo.h"

#include <QDir>
#include <QFileInfo>

namespace sorvane {

// Hands out the program's identity strings, nearly all fixed by build macros, and finds the shared
// files' folder by probing the disk.
QString AppInfo::name() { return QStringLiteral("Sorvane"); }
QString AppInfo::organization() { return QStringLiteral(SORVANE_COMPANY); }
QString AppInfo::version() { return QStringLiteral(SORVANE_VERSION); }
QString AppInfo::productVersion() { return QStringLiteral(SORVANE_PRODUCT_VERSION); }
QString AppInfo::webAddress() { return QStringLiteral(SORVANE_WEB_ADDRESS); }

QString dataFolderFor(const QString& binaryFolder) {
    const QDir bin(binaryFolder);
    for (const QString& candidate :
         {bin.filePath(QStringLiteral("data")), bin.filePath(QStringLiteral("../share/sorvane"))}) {
        const QFileInfo info(candidate);
        // A plain file named data is passed over; cleanPath folds the "..", so /usr/bin can give
        // /usr/share/sorvane.
        if (info.isDir()) return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}

}  // namespace sorvane
