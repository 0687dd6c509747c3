// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The help's keyboard section lists every key the window has, as the window writes it.

#include <gtest/gtest.h>

#include <QFile>
#include <QTextDocument>

#include "app/KeyboardAccess.h"

namespace sorvane::test {
namespace {

// The plain text of the help from the keyboard section's heading to the next heading.
QString keyboardSection() {
    QFile file(QStringLiteral(SORVANE_HELP_FILE));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(file.readAll()));
    const QString text = doc.toPlainText();
    const qsizetype start = text.indexOf(QStringLiteral("Keyboard and screen readers\n"));
    if (start < 0) return {};
    const qsizetype end = text.indexOf(QStringLiteral("Writing a quiz file\n"), start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

TEST(HelpKeys, TheKeyboardSectionListsEveryKey) {
    const QString section = keyboardSection();
    ASSERT_FALSE(section.isEmpty()) << "no keyboard section in " << SORVANE_HELP_FILE;
    for (const DesignRow& row : kDesignTable) {
        for (const QKeySequence& keys : sequencesOf(row.keys)) {
            const QString written = keys.toString(QKeySequence::NativeText);
            EXPECT_TRUE(section.contains(written))
                << designName(row) << ": " << written.toStdString() << " is not in the help";
        }
    }
}

}  // namespace
}  // namespace sorvane::test
