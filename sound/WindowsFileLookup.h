// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "quiz/WindowsNames.h"

namespace sorvane {

// The absolute path of the file `name` stands for in `folder` (empty: the current
// directory): as written when that names a file, else as Windows would find it ("\"
// between folders, case ignored). Empty when neither finds one. Quiz folders made on
// Windows play as they are.
inline QString findFileWindowsStyle(const QString& name, const QString& folder = QString()) {
    const NameLookup found = lookUpWindowsName(name.toStdString(), folder.toStdString());
    if (found.how == NameMatch::NotFound) return {};
    const QString file = QString::fromStdString(found.file);
    return QFileInfo(QFileInfo(file).isAbsolute() || folder.isEmpty() ? file
                                                                      : QDir(folder).filePath(file))
        .absoluteFilePath();
}

}  // namespace sorvane
