// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The help page as the help viewer reads it: every link of the contents must land on an
// anchor, and the page must cover what a learner and a quiz author look for.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

QString helpHtml() {
    QFile file(QStringLiteral(SORVANE_HELP_FILE));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

struct Links {
    QSet<QString> anchors;  // names a link can jump to
    QSet<QString> targets;  // "#name" links found on the page
};

Links linksOf(const QTextDocument& doc) {
    Links links;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // An empty named anchor before a heading ends up in the block's own format.
        for (const QString& name : block.charFormat().anchorNames()) links.anchors.insert(name);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames()) links.anchors.insert(name);
            const QString href = format.anchorHref();
            if (href.startsWith(QLatin1Char('#'))) links.targets.insert(href.mid(1));
        }
    }
    return links;
}

TEST(HelpPage, EveryInternalLinkHasItsAnchor) {
    const QString html = helpHtml();
    ASSERT_FALSE(html.isEmpty()) << "cannot read " << SORVANE_HELP_FILE;
    QTextDocument doc;
    doc.setHtml(html);
    const Links links = linksOf(doc);
    EXPECT_GE(links.targets.size(), 10);
    for (const QString& target : links.targets) {
        EXPECT_TRUE(links.anchors.contains(target)) << "dangling link #" << target.toStdString();
    }
}

TEST(HelpPage, CoversEveryControlAndTheFileFormat) {
    QTextDocument doc;
    doc.setHtml(helpHtml());
    const QString text = doc.toPlainText();
    const char* topics[] = {
        "OPEN",      "LISTEN",     "NEXT",   "SHOW ANS", "SHOW HINT",  "RANDOM",    "HELP",
        "MODE",      "web site",   "number", "num",      "seikai.wav", "gotou.wav", "UTF-8",
        "Shift-JIS", "OGG Vorbis", "FLAC",   "MP3",      "WAV",        "正解",      "残念"};
    for (const char* topic : topics) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << "no mention of " << topic;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Laying out the page needs fonts, and so an application; never a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
