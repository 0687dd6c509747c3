// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop opener: what the link does when the desktop cannot open an address.
// A stand-in xdg-open on PATH plays the desktop, exiting as the real one does.

#include "controls/WebOpener.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "controls/URLLabel.h"

namespace sorvane {
namespace {

class WebOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bin.isValid());
        savedPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    // An xdg-open that records its arguments, then exits with `status`.
    void installOpener(int status) {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n")
                         .arg(argsFile(), QString::number(status))
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString argsFile() const { return bin.filePath(QStringLiteral("args")); }
    QByteArray recordedArgs() const {
        QFile f(argsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir bin;
    QByteArray savedPath;
};

TEST_F(WebOpenerTest, FailureIsReportedOnlyWhenTheDesktopSaysSo) {
    struct Row {
        const char* name;
        int status;
        bool fails;
    };
    // 3: no tool to open it with; 4: the tool failed; 0: a browser took it.
    const Row rows[] = {{"no browser", 3, true}, {"action failed", 4, true}, {"opened", 0, false}};
    const QUrl url(QStringLiteral("https://example.org/sorvane/?a=1&b=$(touch x)"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(argsFile());
        installOpener(row.status);
        QObject context;
        bool failed = false;
        openWithDesktop(url, &context, [&] { failed = true; });
        // The opener's process lives under `context` until its exit status has been
        // read; once it is gone, whether a failure was reported is final.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return context.findChild<QProcess*>() == nullptr; }, 10000));
        EXPECT_EQ(failed, row.fails);
        // One argument, the address itself, with nothing interpreted by a shell.
        EXPECT_EQ(recordedArgs(), url.toString(QUrl::FullyEncoded).toUtf8() + '\n');
    }
}

TEST_F(WebOpenerTest, TheLinkSaysWhichAddressFailed) {
    installOpener(3);
    TURLLabel label;
    label.setExecutable(true);
    label.setText(QStringLiteral("https://example.org/sorvane/"));
    label.resize(200, 20);
    QUrl failedUrl;
    QObject::connect(&label, &TURLLabel::openFailed, [&](const QUrl& url) { failedUrl = url; });
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failedUrl.isEmpty(); }, 10000));
    EXPECT_EQ(failedUrl, QUrl(QStringLiteral("https://example.org/sorvane/")));
}

TEST_F(WebOpenerTest, NoOpenerAtAllIsAFailure) {
    // PATH holds only the empty temporary folder: there is no xdg-open.
    QObject context;
    bool failed = false;
    openWithDesktop(QUrl(QStringLiteral("https://example.org/")), &context, [&] { failed = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed; }, 10000));
}

}  // namespace
}  // namespace sorvane
