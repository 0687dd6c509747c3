// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A take written beside the quiz: under the first free name, never over a file.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quiz/PlatformError.h"
#include "sound/TakeFile.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

class TakeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sorvane-take-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    void place(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder_;
    const std::vector<float> take_ = {0.0f, 0.5f, -0.5f, 0.25f, -0.891f};
};

TEST_F(TakeFileTest, WritesSixteenBitMonoAtTheTakesRate) {
    const fs::path written = writeTake(folder_, take_, 22050);
    EXPECT_EQ(written, folder_ / "q001.wav");

    SF_INFO info{};
    SNDFILE* in = sf_open(written.c_str(), SFM_READ, &info);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 22050);
    std::vector<float> back(take_.size() + 1);
    ASSERT_EQ(sf_read_float(in, back.data(), sf_count_t(back.size())), sf_count_t(take_.size()));
    sf_close(in);
    for (std::size_t i = 0; i < take_.size(); ++i) EXPECT_NEAR(back[i], take_[i], 1.0 / 32768);
}

// Names already in the folder, and the name the take must get.
TEST_F(TakeFileTest, TakesTheFirstFreeNameAndLeavesOthersAlone) {
    const struct {
        std::vector<std::string> present;
        std::string expected;
    } cases[] = {
        {{"q001.wav"}, "q002.wav"},
        {{"q001.wav", "q003.wav"}, "q002.wav"},
        // The quiz finds sounds ignoring case, so Q001.WAV already answers to q001.wav.
        {{"Q001.WAV"}, "q002.wav"},
        {{"q001.ogg", "q1.wav"}, "q001.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        for (const auto& name : c.present) place(name, "not a take: " + name);

        EXPECT_EQ(writeTake(folder_, take_, 16000).filename(), c.expected);
        for (const auto& name : c.present) EXPECT_EQ(bytesOf(name), "not a take: " + name);

        fs::remove_all(folder_);
        fs::create_directory(folder_);
    }
}

// A link that points nowhere holds its name: writing through it would create a file
// somewhere else under a name no one chose.
TEST_F(TakeFileTest, NeverWritesThroughANameThatIsTaken) {
    const fs::path elsewhere = folder_ / "elsewhere.wav";
    fs::create_symlink(elsewhere, folder_ / "q001.wav");

    EXPECT_EQ(writeTake(folder_, take_, 16000).filename(), "q002.wav");
    EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(TakeFileTest, AFolderThatCannotTakeItSaysSoAndLeavesNothing) {
    const fs::path missing = folder_ / "gone";
    try {
        writeTake(missing, take_, 16000);
        FAIL() << "written into a missing folder";
    } catch (const PlatformError& error) {
        EXPECT_NE(std::string(error.what()).find((missing / "q001.wav").string()),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::is_empty(folder_));
}

// A file size limit stands in for a full disk (the tests run as root, whom a full
// folder would not stop): the write fails part-way.
TEST_F(TakeFileTest, AWriteThatFailsPartWaySaysSoAndLeavesNothing) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    const std::vector<float> long_take(48000, 0.25f);
    bool refused = false;
    try {
        writeTake(folder_, long_take, 48000);
    } catch (const PlatformError& error) {
        refused = std::string(error.what()).find("q001.wav") != std::string::npos;
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(refused);
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace sorvane
