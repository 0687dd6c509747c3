// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Recording what the private sound server really plays: its null sink's monitor, with
// parec, and finding a known sound in the recording.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/testing/HangBound.h"

namespace sorvane::test {

constexpr int kRate = 44100;          // the null sink's own rate: no resampling on the way
constexpr int kWindow = kRate / 100;  // 10 ms

// Noise with a slowly changing level: no two stretches alike, so the match is unique.
inline std::vector<float> noise(std::size_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float level = 0.15f + 0.1f * float(std::sin(double(i) / kRate * 7.0));
        out[i] = level * uniform(random);
    }
    return out;
}

inline std::vector<float> readRecording(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> out(std::size_t(bytes.size()) / 2);
    const auto* s = reinterpret_cast<const qint16*>(bytes.constData());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = float(s[i]) / 32767.0f;
    return out;
}

inline double correlation(const float* a, const float* b, std::size_t n) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

struct Match {
    std::int64_t onset = -1;         // where the source's first sample lies in the recording
    std::int64_t matchedFrames = 0;  // matching from the onset on, in whole windows
};

// Finds a stretch from the middle of the source in the recording by cross-correlation,
// steps back to where the source must begin there, and counts how far the recording
// matches the source window by window from that first sample on.
inline Match locate(const std::vector<float>& source, const std::vector<float>& recording) {
    Match match;
    const std::size_t probeAt = source.size() / 2;
    const std::size_t probe = 4096;
    if (recording.size() < probe || source.size() < probeAt + probe) return match;
    double best = 0;
    std::int64_t bestAt = -1;
    for (std::size_t at = 0; at + probe <= recording.size(); ++at) {
        // Cheap first look at every position, full sum only where it looks promising.
        if (std::abs(recording[at]) < 1e-4f && std::abs(recording[at + 1]) < 1e-4f) continue;
        const double c = correlation(source.data() + probeAt, recording.data() + at, 256);
        if (c < 0.8) continue;
        const double full = correlation(source.data() + probeAt, recording.data() + at, probe);
        if (full > best) {
            best = full;
            bestAt = std::int64_t(at);
        }
    }
    if (best < 0.95) return match;
    match.onset = bestAt - std::int64_t(probeAt);
    if (match.onset < 0) return match;
    for (std::size_t w = 0; w + kWindow <= source.size(); w += kWindow) {
        const std::size_t at = std::size_t(match.onset) + w;
        if (at + kWindow > recording.size() ||
            correlation(source.data() + w, recording.data() + at, kWindow) < 0.95) {
            break;
        }
        match.matchedFrames += kWindow;
    }
    return match;
}

inline qint64 fileSize(const QString& path) { return QFileInfo(path).size(); }

// Records a null sink's monitor (the default sink's unless `sink` is given) into `path`
// (16-bit mono at kRate) while it lives.
class MonitorRecorder {
public:
    explicit MonitorRecorder(const QString& path, const QString& sink = QStringLiteral("nullsink"))
        : path_(path) {
        recorder_.setStandardOutputFile(path);
        recorder_.start(QStandardPaths::findExecutable(QStringLiteral("parec")),
                        {QStringLiteral("--device=%1.monitor").arg(sink), QStringLiteral("--raw"),
                         QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                         QStringLiteral("--rate=%1").arg(kRate)});
    }
    ~MonitorRecorder() { stop(); }
    // True once the recorder runs and has written its first samples.
    bool started() {
        return recorder_.waitForStarted(testing::kHangBoundMs) &&
               QTest::qWaitFor([&] { return fileSize(path_) > 0; }, testing::kHangBoundMs);
    }
    // Waits until `ms` more of the monitor have been recorded (what the server still
    // holds has reached it by then); false if that never happens.
    bool recordMore(int ms) {
        const qint64 after = fileSize(path_);
        return QTest::qWaitFor(
            [&] { return fileSize(path_) >= after + qint64(kRate) * 2 * ms / 1000; },
            testing::kHangBoundMs + ms);
    }
    std::vector<float> stop() {
        if (recorder_.state() != QProcess::NotRunning) {
            recorder_.terminate();
            recorder_.waitForFinished(testing::kHangBoundMs);
        }
        return readRecording(path_);
    }

private:
    QString path_;
    QProcess recorder_;
};

// Expects `source` in `recording` whole: from its first 10 ms window on, to within 20 ms
// of its end. A hole anywhere (silence, or a stretch played twice) moves what follows
// away from the source and ends the match there. Records the onset and match.
inline void expectHeardWhole(const std::vector<float>& source, const std::vector<float>& recording,
                             const std::string& name) {
    SCOPED_TRACE(name);
    const Match match = locate(source, recording);
    ASSERT_GE(match.onset, 0) << "not found in " << recording.size() << " recorded frames";
    const double sourceMs = double(source.size()) * 1000 / kRate;
    const double matchedMs = double(match.matchedFrames) * 1000 / kRate;
    ::testing::Test::RecordProperty(name + " onset_ms", std::to_string(match.onset * 1000 / kRate));
    ::testing::Test::RecordProperty(name + " matched_ms", std::to_string(matchedMs));
    EXPECT_GE(match.matchedFrames, kWindow) << "the first 10 ms are missing";
    EXPECT_NEAR(matchedMs, sourceMs, 20.0) << "heard up to " << matchedMs << " ms only";
}

// The checks every recording test starts with.
inline void expectPrivateServer() {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        << "parec (pulseaudio-utils) is needed";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        << "run under scripts/pulse-start's private server";
}

}  // namespace sorvane::test
