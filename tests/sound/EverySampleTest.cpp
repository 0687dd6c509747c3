// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the sound server really plays: the private null sink's monitor is recorded with
// parec while a question sound and then a feedback sound play, and each source must be
// found in the recording whole, from its first 10 ms to its end. The server runs with
// module-suspend-on-idle and no other stream, so the sink starts suspended or idle.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <random>

#include "SoundTestSupport.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"

namespace sorvane {
namespace {

constexpr int kRate = 44100;          // the null sink's own rate: no resampling on the way
constexpr int kWindow = kRate / 100;  // 10 ms
constexpr int kBoundMs = 10000;

// Noise with a slowly changing level: no two stretches alike, so the match is unique.
std::vector<float> noise(std::size_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const float level = 0.15f + 0.1f * float(std::sin(double(i) / kRate * 7.0));
        out[i] = level * uniform(random);
    }
    return out;
}

std::vector<float> readRecording(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> out(std::size_t(bytes.size()) / 2);
    const auto* s = reinterpret_cast<const qint16*>(bytes.constData());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = float(s[i]) / 32767.0f;
    return out;
}

double correlation(const float* a, const float* b, std::size_t n) {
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
Match locate(const std::vector<float>& source, const std::vector<float>& recording) {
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

qint64 fileSize(const QString& path) { return QFileInfo(path).size(); }

TEST(EverySample, QuestionThenFeedbackSoundAreHeardWholeFromAQuietSink) {
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    ASSERT_FALSE(parec.isEmpty()) << "parec (pulseaudio-utils) is needed";
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        << "run under scripts/pulse-start's private server";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    const std::vector<float> questionSound = noise(kRate, 1);           // 1 s
    const std::vector<float> feedbackSound = noise(kRate * 6 / 10, 2);  // 0.6 s
    ASSERT_TRUE(test::writeWav(dir.filePath(QStringLiteral("q.wav")), kRate, 1, questionSound));
    ASSERT_TRUE(
        test::writeWav(dir.filePath(QStringLiteral("seikai.wav")), kRate, 1, feedbackSound));

    // Nothing else plays: a keep-alive stream would hide a late start.
    QProcess list;
    list.start(QStringLiteral("pactl"),
               {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    ASSERT_TRUE(list.waitForFinished(kBoundMs));
    ASSERT_TRUE(list.readAllStandardOutput().trimmed().isEmpty())
        << "another stream is playing on the test server";

    const QString recordingPath = dir.filePath(QStringLiteral("monitor.raw"));
    QProcess recorder;
    recorder.setStandardOutputFile(recordingPath);
    recorder.start(parec, {QStringLiteral("--device=nullsink.monitor"), QStringLiteral("--raw"),
                           QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                           QStringLiteral("--rate=%1").arg(kRate)});
    ASSERT_TRUE(recorder.waitForStarted(kBoundMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileSize(recordingPath) > 0; }, kBoundMs))
        << "parec records nothing";

    MediaPlayer question;
    question.setFileName(dir.filePath(QStringLiteral("q.wav")).toStdString());
    question.Open();
    question.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !question.isPlaying(); }, kBoundMs));
    FeedbackPlayer feedback(folder.path());
    feedback.play("seikai.wav");
    // Whatever the server still holds reaches the monitor within a second of audio.
    const qint64 after = fileSize(recordingPath);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fileSize(recordingPath) >= after + kRate * 2; }, kBoundMs));
    recorder.terminate();
    ASSERT_TRUE(recorder.waitForFinished(kBoundMs));

    const std::vector<float> recording = readRecording(recordingPath);
    const struct {
        const char* name;
        const std::vector<float>& source;
    } rows[] = {{"question sound", questionSound}, {"feedback sound", feedbackSound}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Match match = locate(row.source, recording);
        ASSERT_GE(match.onset, 0) << "not found in " << recording.size() << " recorded frames";
        const double sourceMs = double(row.source.size()) * 1000 / kRate;
        const double matchedMs = double(match.matchedFrames) * 1000 / kRate;
        RecordProperty(std::string(row.name) + " onset_ms",
                       std::to_string(match.onset * 1000 / kRate));
        RecordProperty(std::string(row.name) + " matched_ms", std::to_string(matchedMs));
        // From the first 10 ms window on, to within 20 ms of the end.
        EXPECT_GE(match.matchedFrames, kWindow) << "the first 10 ms are missing";
        EXPECT_NEAR(matchedMs, sourceMs, 20.0);
    }
}

}  // namespace
}  // namespace sorvane
