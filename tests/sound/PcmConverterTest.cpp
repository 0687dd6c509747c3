// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/PcmConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sorvane {
namespace {

// Builds the device side of a conversion. The source side is given to the converter as a {rate,
// channels} pair, so each test varies just the property it is about and keeps the others equal.
QAudioFormat sinkFormat(int rate, int channels, QAudioFormat::SampleFormat sample) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(sample);
    return format;
}

// Copies the bytes out instead of casting the pointer, so T's alignment and aliasing rules don't
// matter. The division rounds down: trailing bytes too few for a whole T are dropped without a
// failure.
template <typename T>
std::vector<T> samplesOf(const QByteArray& bytes) {
    std::vector<T> out(std::size_t(bytes.size()) / sizeof(T));
    std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(T));
    return out;
}

// Rate and channel count match on both sides, which leaves only the sample type to change. The
// last two inputs lie outside -1..1 and must clip to the same values as 1.0 and -1.0.
TEST(PcmConverter, SampleTypesScaleAndClip) {
    const std::vector<float> in = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f, -2.0f};
    const auto frames = std::int64_t(in.size());
    {
        SCOPED_TRACE("16-bit");
        PcmConverter converter({8000, 1}, sinkFormat(8000, 1, QAudioFormat::Int16));
        QByteArray out;
        converter.convert(in.data(), frames, out);
        // Full scale is 32767 both ways, so -2.0 ends at -32767 and -32768 never appears. Halves
        // round away from zero: -0.5 * 32767 = -16383.5 becomes -16384.
        EXPECT_EQ(samplesOf<qint16>(out),
                  (std::vector<qint16>{-32767, -16384, 0, 16384, 32767, 32767, -32767}));
    }
    {
        SCOPED_TRACE("8-bit unsigned");
        PcmConverter converter({8000, 1}, sinkFormat(8000, 1, QAudioFormat::UInt8));
        QByteArray out;
        converter.convert(in.data(), frames, out);
        // Silence sits at 128 with 127 steps to either side: 0.5 gives 63.5, rounded to 64, hence
        // 192, and -1.0 gives 1, not 0.
        EXPECT_EQ(samplesOf<quint8>(out), (std::vector<quint8>{1, 64, 128, 192, 255, 255, 1}));
    }
    {
        SCOPED_TRACE("float");
        PcmConverter converter({8000, 1}, sinkFormat(8000, 1, QAudioFormat::Float));
        QByteArray out;
        converter.convert(in.data(), frames, out);
        EXPECT_EQ(samplesOf<float>(out),
                  (std::vector<float>{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.0f, -1.0f}));
    }
}

TEST(PcmConverter, ChannelsAreSpreadOrMixedWhenTheDeviceWantsOtherCounts) {
    struct Row {
        const char* label;
        int fromChannels;
        int toChannels;
        std::vector<float> in;
        std::vector<float> expected;
    };
    // Mixing down averages, (0.5 + 0.0) / 2 = 0.25, and extra channels repeat the source's in
    // order. The values are exact in binary, so the float results can be compared with ==.
    const Row rows[] = {
        {"mono to stereo", 1, 2, {0.25f, -0.5f}, {0.25f, 0.25f, -0.5f, -0.5f}},
        {"stereo to mono", 2, 1, {0.5f, 0.0f, -0.25f, -0.75f}, {0.25f, -0.5f}},
        {"stereo kept", 2, 2, {0.5f, 0.0f}, {0.5f, 0.0f}},
        {"stereo to four", 2, 4, {0.5f, -0.5f}, {0.5f, -0.5f, 0.5f, -0.5f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        PcmConverter converter({8000, row.fromChannels},
                               sinkFormat(8000, row.toChannels, QAudioFormat::Float));
        QByteArray out;
        // The count is in frames, not samples: four stereo values are two frames.
        converter.convert(row.in.data(), std::int64_t(row.in.size()) / row.fromChannels, out);
        EXPECT_EQ(samplesOf<float>(out), row.expected);
    }
}

TEST(PcmConverter, ResamplesAcrossBlocksAsInOne) {
    // A ramp, so every interpolated value is known.
    std::vector<float> ramp(400);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 1000.0f;
    const QAudioFormat doubled = sinkFormat(16000, 1, QAudioFormat::Float);

    PcmConverter whole({8000, 1}, doubled);
    QByteArray once;
    whole.convert(ramp.data(), std::int64_t(ramp.size()), once);

    PcmConverter pieces({8000, 1}, doubled);
    QByteArray split;
    // 37 does not divide 400, so the last block has 30 frames. An output halfway between frames 36
    // and 37 needs both blocks, so the converter must carry its position and last frame over. Each
    // call must also append to the same array.
    for (std::size_t at = 0; at < ramp.size(); at += 37) {
        pieces.convert(ramp.data() + at, std::int64_t(std::min<std::size_t>(37, ramp.size() - at)),
                       split);
    }
    const auto a = samplesOf<float>(once);
    const auto b = samplesOf<float>(split);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-6) << "at " << i;
    }
    // Twice the frames (less the last half step), starting on the first sample and
    // halfway between neighbours in between.
    ASSERT_GE(a.size(), 2 * ramp.size() - 2);
    EXPECT_FLOAT_EQ(a[0], 0.0f);
    EXPECT_NEAR(a[1], 0.0005f, 1e-6);
    EXPECT_NEAR(a[2], 0.001f, 1e-6);
    // Output 101 lies at source position 50.5, between 0.050 and 0.051.
    EXPECT_NEAR(a[101], 0.0505f, 1e-6);
}

TEST(PcmConverter, DownsamplingKeepsTheDuration) {
    std::vector<float> silence(48000 * 2, 0.0f);  // one second of stereo at 48 kHz
    PcmConverter converter({48000, 2}, sinkFormat(44100, 2, QAudioFormat::Int16));
    QByteArray out;
    converter.convert(silence.data(), 48000, out);
    // Four bytes a frame: two channels of 16 bits.
    const qint64 frames = out.size() / 4;
    EXPECT_NEAR(double(frames), 44100.0, 2.0);
}

}  // namespace
}  // namespace sorvane
