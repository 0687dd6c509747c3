// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/AudioEngine.h"
#include "sound/FeedbackPlayer.h"
#include "sound/SoundOutput.h"

namespace sorvane::test {

inline QString dataFile(const QString& name) {
    return QDir(QStringLiteral(SORVANE_SOUND_TEST_DATA)).filePath(name);
}

// The test program's sound engine: its main makes it before any test and sets it here;
// every player of a test is given it.
inline AudioEngine*& madeEngine() {
    static AudioEngine* engine = nullptr;
    return engine;
}
inline AudioEngine& engine() { return *madeEngine(); }

inline QString shippedSounds() { return QStringLiteral(SORVANE_SHIPPED_SOUNDS); }

inline bool writeText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Writes interleaved samples in [-1, 1] as a 16-bit PCM WAV file.
inline bool writeWav(const QString& path, int rate, int channels,
                     const std::vector<float>& samples) {
    QByteArray data;
    data.reserve(qsizetype(samples.size() * 2));
    for (const float v : samples) {
        const auto s = qint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        data.append(char(s & 0xFF)).append(char((s >> 8) & 0xFF));
    }
    const auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const QByteArray wav = "RIFF" + le32(quint32(36 + data.size())) + "WAVEfmt " + le32(16) +
                           le16(1) + le16(quint16(channels)) + le32(quint32(rate)) +
                           le32(quint32(rate * channels * 2)) + le16(quint16(channels * 2)) +
                           le16(16) + "data" + le32(quint32(data.size())) + data;
    return writeText(path, wav);
}

// Runs scripts/pulse-server: "kill" takes the private sound server away as a crash
// would, "start" brings a new one up on the same socket. True when it did.
inline bool pulseServer(const QString& command) {
    if (qEnvironmentVariableIsEmpty("SORVANE_PULSE_DIR")) return false;
    QProcess script;
    script.start(QStringLiteral(SORVANE_PULSE_SERVER_SCRIPT), {command});
    return script.waitForFinished(30000) && script.exitStatus() == QProcess::NormalExit &&
           script.exitCode() == 0;
}

// Makes `folder` the current directory for the life of the object.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& folder) : previous_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~CurrentDirectory() { QDir::setCurrent(previous_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    QString previous_;
};

// A feedback sound played to its end: how long play() blocked, and the files it started.
struct Timed {
    qint64 elapsedMs;
    QStringList started;
};

inline Timed playTimed(FeedbackPlayer& player, const QString& name) {
    QSignalSpy spy(&player.watch(), &OutputWatch::started);
    QElapsedTimer clock;
    clock.start();
    player.play(name.toStdString());
    Timed result{clock.elapsed(), {}};
    for (const auto& args : spy) {
        result.started << args.at(0).toString();
    }
    return result;
}

}  // namespace sorvane::test
