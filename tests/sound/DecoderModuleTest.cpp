// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The FFmpeg decoder module is loaded only when a file needs it, and a missing module
// costs only the files that need it. One test in its own program: what it checks is the
// history of this process.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QTemporaryDir>

#include "DecodeTestSupport.h"
#include "sound/FfmpegModule.h"
#include "sound/OpenAudioDecoder.h"

namespace sorvane {
namespace {

using test::decodeAll;
using test::decodeFixture;

// The FFmpeg libraries and our module, as they appear in the process's memory map.
std::string mappedFfmpeg() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::ostringstream found;
    for (const char* name :
         {"libavformat", "libavcodec", "libswresample", "libavutil", "sorvane-ffmpeg"}) {
        maps.clear();
        maps.seekg(0);
        while (std::getline(maps, line)) {
            if (line.find(name) != std::string::npos) {
                found << name << ' ';
                break;
            }
        }
    }
    return found.str();
}

std::string refusal(const std::string& path) {
    try {
        openAudioDecoder(path);
    } catch (const AudioDecodeError& e) {
        return e.what();
    }
    return {};
}

TEST(FfmpegModule, LoadsOnlyForAFileThatNeedsItAndIsMissedOnlyThere) {
    ASSERT_EQ(mappedFfmpeg(), "") << "loaded before any sound was opened";

    const test::Decoded wav = decodeAll(decodeFixture("pcm_s16.wav"));
    EXPECT_GT(wav.frames(), 0);
    EXPECT_EQ(mappedFfmpeg(), "") << "loaded for a WAV";
    EXPECT_FALSE(ffmpegModuleLoaded());

    QTemporaryDir emptyFolder;
    setFfmpegModuleFoldersForTesting({emptyFolder.path().toStdString()});
    std::string reason = refusal(decodeFixture("aac.m4a"));
    EXPECT_NE(reason.find("sorvane-ffmpeg.so"), std::string::npos) << reason;

    // Present but not loadable, as when one of FFmpeg's libraries is missing.
    QTemporaryDir brokenFolder;
    std::ofstream(brokenFolder.filePath(QStringLiteral("sorvane-ffmpeg.so")).toStdString())
        << "not a shared library";
    setFfmpegModuleFoldersForTesting({brokenFolder.path().toStdString()});
    reason = refusal(decodeFixture("aac.m4a"));
    EXPECT_NE(reason.find("sorvane-ffmpeg.so"), std::string::npos) << reason;
    EXPECT_NE(reason.find(brokenFolder.path().toStdString()), std::string::npos)
        << "the loader's own words name the file it tried: " << reason;

    // Files libsndfile reads do not notice.
    EXPECT_EQ(decodeAll(decodeFixture("vorbis.ogg")).format.channels, 2);
    EXPECT_EQ(mappedFfmpeg(), "");

    setFfmpegModuleFoldersForTesting({});
    const test::Decoded m4a = decodeAll(decodeFixture("aac.m4a"));
    EXPECT_EQ(m4a.format.sampleRate, 44100);
    EXPECT_GT(m4a.frames(), 44100 / 5);
    EXPECT_TRUE(ffmpegModuleLoaded());
    const std::string mapped = mappedFfmpeg();
    EXPECT_NE(mapped.find("sorvane-ffmpeg"), std::string::npos) << mapped;
    EXPECT_NE(mapped.find("libavcodec"), std::string::npos) << mapped;
}

}  // namespace
}  // namespace sorvane
