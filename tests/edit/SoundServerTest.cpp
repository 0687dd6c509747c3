// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Play heard on a real sound server (scripts/pulse-start): the editor's engine opens a
// stream there for the question's sound. Run in a ctest job of its own; without a server
// it skips, except under CI=true, where the server is part of the setup.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "EditorTestSupport.h"

namespace sorvane::edit::test {
namespace {

// The server's answer to `pactl ARGUMENTS`, or empty with `ok` false.
QString pactl(const QStringList& arguments, bool* ok) {
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    *ok = process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The sample format of each of the server's playing streams this process has open, as
// pactl writes it ("float32le 1ch 16000Hz").
QStringList streamsOfThisProcess() {
    bool ok = false;
    const QString list = pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &ok);
    EXPECT_TRUE(ok) << "pactl list sink-inputs failed";
    const QString mine =
        QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    // The one line of a stream's block that reads "<format> <n>ch <rate>Hz".
    static const QRegularExpression format(QStringLiteral(R"(:\s*(\S+ \d+ch \d+Hz)\s*$)"),
                                           QRegularExpression::MultilineOption);
    QStringList formats;
    for (const QString& stream : list.split(QStringLiteral("Sink Input #"))) {
        if (!stream.contains(mine)) continue;
        const QRegularExpressionMatch match = format.match(stream);
        formats << (match.hasMatch() ? match.captured(1) : QStringLiteral("?"));
    }
    return formats;
}

// A sound long enough to be still playing while the server is asked: `seconds` of a
// quiet tone, 16-bit mono PCM at a rate no feedback sound has, so its stream is known
// by its format.
constexpr quint32 kToneRate = 16000;

void writeTone(const QString& path, int seconds) {
    const quint32 rate = kToneRate;
    const quint32 samples = rate * static_cast<quint32>(seconds);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i) out << qint16((i / 25) % 2 ? 800 : -800);
}

TEST(EditorPlayServerTest, PlayOpensAStreamOnTheSoundServer) {
    bool reachable = false;
    pactl({QStringLiteral("info")}, &reachable);
    if (!reachable) {
        if (qgetenv("CI") == "true") FAIL() << "no sound server (source scripts/pulse-start)";
        GTEST_SKIP() << "no sound server (source scripts/pulse-start)";
    }
    QTemporaryDir folder;
    const QString quiz = folder.filePath("quiz.txt");
    writeAll(quiz, "T\r\nI\r\n\r\nq1.wav\r\ntext/\r\nanswer\r\n");
    writeTone(folder.filePath("q1.wav"), 4);

    EditorUnderTest editor;
    ASSERT_TRUE(editor.window().start(quiz));
    editor.window().selectQuestion(0);
    EXPECT_EQ(streamsOfThisProcess(), QStringList());

    editor.click("Play");
    EXPECT_TRUE(editor.told.isEmpty()) << editor.told.join("\n").toStdString();
    // The stream is made on the audio thread: ask until it is there (ctest's TIMEOUT is the
    // watchdog; this bound only keeps a failure from waiting for it).
    QDeadlineTimer bound(20000);
    QStringList streams;
    while ((streams = streamsOfThisProcess()).isEmpty() && !bound.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    // One stream, of the question's sound as decoded (float samples at the file's rate).
    EXPECT_EQ(streams, QStringList{QStringLiteral("float32le 1ch 16000Hz")});
}

}  // namespace
}  // namespace sorvane::edit::test
