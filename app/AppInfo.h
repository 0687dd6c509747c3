// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace sorvane {

// The program's identity and the few names the window and start-up share.
struct AppInfo {
    static QString name();            // "Sorvane": application name and error boxes' title
    static QString organization();    // "Quenvale"
    static QString version();         // file version, 1.0.2.5
    static QString productVersion();  // "1.0.2.0"
    static QString webAddress();      // the maker's page, shown on the about panel
};

// Where the shared files (feedback sounds, help) live for a program in `binaryFolder`:
// <binaryFolder>/data in the build tree, else <binaryFolder>/../share/sorvane once
// installed; empty when neither folder exists.
QString dataFolderFor(const QString& binaryFolder);

}  // namespace sorvane
