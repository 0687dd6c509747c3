// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/OpenAudioDecoder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <QTemporaryDir>

#include "DecodeTestSupport.h"

namespace sorvane {
namespace {

using test::decodeAll;
using test::decodeFixture;
using test::fitTone;

// Bounds a hang only; a refusal or a decode normally takes milliseconds.
constexpr auto kWatchdog = std::chrono::seconds(20);

// ---------------------------------------------------------------------------------------
// Every format decodes to the tones it was made from: channel k holds a sine of
// 350 + 250·k Hz at half of full scale (scripts/make-decode-fixtures).

struct Decodable {
    const char* file;
    int sampleRate;
    int channels;
    double seconds;
    // ADPCM fills its last block with silence: the file holds whole blocks of this size.
    int blockFrames = 0;
};

void PrintTo(const Decodable& row, std::ostream* os) { *os << row.file; }

class DecodesFormat : public ::testing::TestWithParam<Decodable> {};

TEST_P(DecodesFormat, GivesTheSourceTonesAtTheFilesRateAndChannels) {
    const Decodable& row = GetParam();
    const test::Decoded d = decodeAll(decodeFixture(row.file));

    EXPECT_EQ(d.format.sampleRate, row.sampleRate);
    ASSERT_EQ(d.format.channels, row.channels);

    // Lossy coders pad to whole blocks; 20 ms is far less than any block-level fault.
    const double tolerance = 0.020 * row.sampleRate;
    double expected = row.seconds * row.sampleRate;
    if (row.blockFrames > 0) {
        expected = std::ceil(expected / row.blockFrames) * row.blockFrames;
    }
    EXPECT_NEAR(static_cast<double>(d.frames()), expected, tolerance);
    if (d.frameCount != -1) {
        EXPECT_NEAR(static_cast<double>(d.frameCount), expected, tolerance);
    }

    // Skip the fades and any coder delay at both ends.
    const std::int64_t edge = row.sampleRate * 3 / 100;
    ASSERT_GT(d.frames(), 4 * edge);
    for (int channel = 0; channel < row.channels; ++channel) {
        const double hz = 350.0 + 250.0 * channel;
        const test::ToneFit fit = fitTone(d, channel, hz, edge, d.frames() - edge);
        EXPECT_GT(fit.purity, 0.9) << "channel " << channel << " is not a " << hz << " Hz tone";
        EXPECT_NEAR(fit.amplitude, 0.5, 0.075) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DecodesFormat,
    ::testing::Values(
        Decodable{"pcm_u8.wav", 11025, 1, 0.25}, Decodable{"pcm_s16.wav", 44100, 2, 0.25},
        Decodable{"pcm_s16_37800_3ch.wav", 37800, 3, 0.25},
        Decodable{"pcm_s24.wav", 96000, 1, 0.25}, Decodable{"pcm_s32.wav", 48000, 2, 0.25},
        Decodable{"float.wav", 32000, 1, 0.25}, Decodable{"mulaw.wav", 8000, 1, 0.25},
        Decodable{"alaw.wav", 8000, 1, 0.25}, Decodable{"ima_adpcm.wav", 22050, 1, 0.25, 2041},
        Decodable{"ms_adpcm.wav", 22050, 2, 0.25, 2024}, Decodable{"vorbis.ogg", 44100, 2, 0.25},
        Decodable{"opus.opus", 48000, 2, 0.25}, Decodable{"flac_6ch.flac", 16000, 6, 0.25},
        Decodable{"mp3.mp3", 22050, 1, 0.25}, Decodable{"aac.m4a", 44100, 2, 0.25},
        Decodable{"aac_mono.mp4", 16000, 1, 0.25}),
    [](const auto& info) {
        std::string name = info.param.file;
        for (char& c : name) {
            if (c == '.') {
                c = '_';
            }
        }
        return name;
    });

TEST(AudioDecoder, FileCutInItsSoundDataGivesWhatIsThere) {
    struct Cut {
        const char* file;
        std::int64_t atLeast;  // frames wholly inside the kept bytes
        std::int64_t whole;    // frames of the uncut file
    };
    for (const Cut& cut : {Cut{"cut_data.wav", 4900, 11025}, Cut{"cut_data.m4a", 4096, 11025}}) {
        const test::Decoded d = decodeAll(decodeFixture(cut.file));
        EXPECT_GE(d.frames(), cut.atLeast) << cut.file;
        EXPECT_LT(d.frames(), cut.whole) << cut.file;
        const test::ToneFit fit = fitTone(d, 0, 350, d.format.sampleRate / 50, d.frames());
        EXPECT_GT(fit.purity, 0.9) << cut.file;
    }
}

TEST(AudioDecoder, AWavCutShortStillDeclaresItsWholeLength) {
    // Its header declares 11025 frames; 4989 are there. What is there is what plays.
    auto cut = openAudioDecoder(decodeFixture("cut_data.wav"));
    EXPECT_EQ(cut->frameCount(), 4989);
    EXPECT_EQ(cut->declaredFrameCount(), 11025);
    EXPECT_EQ(decodeAll(decodeFixture("cut_data.wav")).frames(), 4989);
    // A whole file declares what it holds.
    for (const char* file : {"pcm_s16.wav", "ima_adpcm.wav", "aac.m4a"}) {
        auto whole = openAudioDecoder(decodeFixture(file));
        EXPECT_EQ(whole->declaredFrameCount(), whole->frameCount()) << file;
    }
}

TEST(AudioDecoder, PullSizeDoesNotChangeTheSamples) {
    // One frame at a time against large pulls, in a block-coded format from each decoder.
    for (const char* file : {"ima_adpcm.wav", "aac.m4a"}) {
        const test::Decoded small = decodeAll(decodeFixture(file), 1);
        const test::Decoded large = decodeAll(decodeFixture(file), 65536);
        EXPECT_EQ(small.samples, large.samples) << file;
    }
}

TEST(AudioDecoder, KeepsReturningZeroAtTheEnd) {
    for (const char* file : {"pcm_s16.wav", "aac.m4a"}) {
        auto decoder = openAudioDecoder(decodeFixture(file));
        std::vector<float> buffer(4096 * 2);
        while (decoder->read(buffer.data(), 4096) > 0) {
        }
        EXPECT_EQ(decoder->read(buffer.data(), 4096), 0) << file;
        EXPECT_EQ(decoder->read(buffer.data(), 0), 0) << file;
    }
}

// ---------------------------------------------------------------------------------------
// Files that must be refused, quickly, without opening anything else.

// A folder with a named pipe that nothing writes to (a reader that opens it would block)
// and a TCP port that nothing should connect to.
class Traps {
public:
    Traps() {
        pipe_ = dir_.filePath(QStringLiteral("trap.fifo")).toStdString();
        if (::mkfifo(pipe_.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo failed");
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no listening socket");
        }
        url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/a";
    }
    ~Traps() { ::close(listener_); }

    std::string folder() const { return dir_.path().toStdString(); }
    const std::string& pipe() const { return pipe_; }
    const std::string& url() const { return url_; }
    std::string port() const { return url_.substr(17, url_.find('/', 17) - 17); }

    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = folder() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Whether something has the pipe open for reading now: only then can a writer open
    // it without blocking.
    bool pipeHasReader() const {
        const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        return false;
    }
    // A blocked reader gets the end of the pipe.
    void releasePipe() const {
        const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    bool someoneConnected() const {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        return false;
    }

private:
    QTemporaryDir dir_;
    std::string pipe_;
    std::string url_;
    int listener_ = -1;
};

struct Hostile {
    const char* label;
    // Returns the path to open, made in the traps' folder when need be.
    std::function<std::string(const Traps&)> make;
    // Part of the reason that shows the refusal came for the right cause; empty: any.
    const char* reason;
};

void PrintTo(const Hostile& row, std::ostream* os) { *os << row.label; }

class RefusesHostileFile : public ::testing::TestWithParam<Hostile> {};

TEST_P(RefusesHostileFile, WithAReasonAndWithoutOpeningAnythingElse) {
    const Hostile& row = GetParam();
    Traps traps;
    const std::string path = row.make(traps);

    struct Outcome {
        bool refused = false;
        std::string reason;
    };
    auto task = std::make_shared<std::packaged_task<Outcome()>>([path] {
        Outcome outcome;
        try {
            openAudioDecoder(path);
        } catch (const AudioDecodeError& e) {
            outcome.refused = true;
            outcome.reason = e.what();
        }
        return outcome;
    });
    std::future<Outcome> result = task->get_future();
    std::thread worker([task] { (*task)(); });

    if (result.wait_for(kWatchdog) != std::future_status::ready) {
        ADD_FAILURE() << "opening hung; pipe opened by the decoder: " << traps.pipeHasReader();
        traps.releasePipe();
        if (result.wait_for(kWatchdog) != std::future_status::ready) {
            worker.detach();  // stuck for good; the process ends with the test run
            return;
        }
    }
    worker.join();
    const Outcome outcome = result.get();
    EXPECT_TRUE(outcome.refused) << "was decoded";
    EXPECT_FALSE(outcome.reason.empty());
    if (row.reason[0] != '\0') {
        EXPECT_NE(outcome.reason.find(row.reason), std::string::npos) << outcome.reason;
    }
    EXPECT_FALSE(traps.pipeHasReader()) << "the named pipe is held open";
    EXPECT_FALSE(traps.someoneConnected()) << "something connected to " << traps.url();
}

std::string fixture(const char* name) { return decodeFixture(name); }

INSTANTIATE_TEST_SUITE_P(
    Files, RefusesHostileFile,
    ::testing::Values(
        Hostile{"HlsPlaylistNamedWav",
                [](const Traps& t) {
                    return t.write("q.wav",
                                   "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n"
                                   "#EXTINF:1,\n" +
                                       t.pipe() + "\n#EXTINF:1,\n" + t.url() +
                                       "\n#EXT-X-ENDLIST\n");
                },
                "(hls)"},
        Hostile{"HlsMasterPlaylistNamedWav",
                [](const Traps& t) {
                    return t.write("q.wav", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\n" +
                                                t.url() + "\n#EXT-X-STREAM-INF:BANDWIDTH=900\n" +
                                                t.pipe() + "\n");
                },
                "(hls)"},
        Hostile{"FfconcatNamedWav",
                [](const Traps& t) {
                    return t.write("q.wav", "ffconcat version 1.0\nfile '" + t.pipe() +
                                                "'\nfile '" + t.url() + "'\n");
                },
                "(concat)"},
        Hostile{"SdpNamedWav",
                [](const Traps& t) {
                    return t.write("q.wav",
                                   "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=q\nc=IN IP4 127.0.0.1\n"
                                   "t=0 0\nm=audio " +
                                       t.port() + " RTP/AVP 0\n");
                },
                "(sdp)"},
        Hostile{"PictureNamedMp3", [](const Traps&) { return fixture("picture.mp3"); }, ""},
        Hostile{"TextNamedWav",
                [](const Traps& t) { return t.write("q.wav", "This is not a sound.\n"); }, ""},
        Hostile{"Mp4CutBeforeItsIndex", [](const Traps&) { return fixture("truncated.m4a"); }, ""},
        Hostile{"WavCutInsideItsHeader",
                [](const Traps&) { return fixture("truncated_header.wav"); },
                "WAV"},  // libsndfile knew the format: its reason, not FFmpeg's
        Hostile{"ZeroBytes", [](const Traps& t) { return t.write("q.wav", ""); },
                "the file is empty"},
        Hostile{"Folder", [](const Traps& t) { return t.folder(); }, "not a regular file"},
        Hostile{"NamedPipe", [](const Traps& t) { return t.pipe(); }, "not a regular file"},
        Hostile{"Device", [](const Traps&) { return std::string("/dev/zero"); },
                "not a regular file"},
        Hostile{"Missing", [](const Traps& t) { return t.folder() + "/none.wav"; },
                "file not found"},
        Hostile{"NoName", [](const Traps&) { return std::string(); }, "no file name"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace sorvane
