// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The checker over lines held in memory, as the quiz editor calls it after each edit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "check/QuizCheck.h"
#include "quiz/LineStore.h"
#include "support/fakes/QuizFolder.h"

namespace {

namespace fs = std::filesystem;
using sorvane::check::checkQuizFile;
using sorvane::check::checkQuizLines;
using sorvane::check::Finding;
using sorvane::check::QuizReport;
using sorvane::check::Severity;
using sorvane::check::SoundFacts;
using sorvane::check::SoundFactsCache;

// SORVANE_CHECK_DATA must be defined by the build as a string literal. The fixtures and both wave
// files are read from this folder, and the tests copy a wave file elsewhere before changing it.
const fs::path kData = SORVANE_CHECK_DATA;

// The lines as the player's line store holds them.
std::vector<std::string> linesOf(const fs::path& file) {
    // Reading through the store rather than straight from the file gives checkQuizLines the text
    // as the store splits and holds it, so the comparison with checkQuizFile is between the two
    // checks and not two ways of reading.
    sorvane::LineStore store;
    store.ReadFile(file.string());
    std::vector<std::string> lines;
    for (int i = 0; i < store.Count(); ++i) lines.emplace_back(store.Get(i));
    return lines;
}

// Puts one finding on each line as "line code: message". Comparing two such texts covers the order
// as well as the content, and a mismatch prints in readable form.
std::string describe(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings) out += std::to_string(f.line) + " " + f.code + ": " + f.message + "\n";
    return out;
}

bool hasFinding(const QuizReport& report, const std::string& code) {
    for (const Finding& f : report.findings)
        if (f.code == code) return true;
    return false;
}

// Fixtures whose only load finding is the encoding note.
TEST(CheckQuizLines, FindsWhatTheFileCheckFindsBesidesLoading) {
    for (const char* name : {"clean.txt", "sjis-backslash.txt", "sound-missing.txt",
                             "answer-empty.txt", "font-size-word.txt", "too-few-lines.txt",
                             "extra-line.txt", "answer-ignored-piece.txt"}) {
        SCOPED_TRACE(name);
        const QuizReport fromFile = checkQuizFile((kData / name).string());
        // Lines in memory carry no encoding, so that note is dropped from the file's findings. The
        // others keep their order, which the text comparison below depends on.
        std::vector<Finding> expected;
        for (const Finding& f : fromFile.findings)
            if (f.code != "encoding") expected.push_back(f);
        // A new cache for each fixture keeps sound facts from one name out of the next.
        SoundFactsCache sounds;
        const QuizReport fromLines = checkQuizLines(linesOf(kData / name), kData.string(), sounds);
        EXPECT_EQ(describe(fromLines.findings), describe(expected));
        EXPECT_EQ(fromLines.summary.questions, fromFile.summary.questions);
        // The counts are compared without adjusting for the dropped note, so they match only while
        // that note counts as neither an error nor a warning.
        EXPECT_EQ(fromLines.summary.errors, fromFile.summary.errors);
        EXPECT_EQ(fromLines.summary.warnings, fromFile.summary.warnings);
        EXPECT_DOUBLE_EQ(fromLines.summary.soundSeconds, fromFile.summary.soundSeconds);
        EXPECT_TRUE(fromLines.encoding.empty());
    }
}

// Wraps the real decoder in a counter, so a test can tell a cached answer from a fresh decode.
// Each test gets its own folder and cache.
class SoundFactsCacheTest : public ::testing::Test {
protected:
    SoundFactsCacheTest()
        : sounds_([this](const std::string& path) {
              ++decodes_;
              return sorvane::check::decodeSoundFacts(path);
          }) {
        fs::copy_file(kData / "tone.wav", sound());
    }

    fs::path sound() const { return folder_.path() / "q.wav"; }

    QuizReport check() {
        // Two questions on the same sound: one decode for both.
        const std::vector<std::string> lines = {"Title", "Listen./Hint", "14",
                                                "q.wav", "One?/", "one",
                                                "q.wav", "Two?/", "two"};
        return checkQuizLines(lines, folder_.path().string(), sounds_);
    }

    sorvane::fakes::QuizFolder folder_;
    // Declared before sounds_, whose callback increments it, so the counter exists before the
    // cache is built and outlives it.
    int decodes_ = 0;
    SoundFactsCache sounds_;
};

TEST_F(SoundFactsCacheTest, ASecondCheckWithAnUnchangedSoundDecodesNothing) {
    const QuizReport first = check();
    EXPECT_EQ(decodes_, 1);
    const QuizReport second = check();
    EXPECT_EQ(decodes_, 1);
    EXPECT_EQ(describe(second.findings), describe(first.findings));
    EXPECT_DOUBLE_EQ(second.summary.soundSeconds, first.summary.soundSeconds);
    // Without this, two lengths of zero would satisfy the equality above.
    EXPECT_GT(first.summary.soundSeconds, 0);
}

TEST_F(SoundFactsCacheTest, AFileWhoseContentChangedIsDecodedAgain) {
    EXPECT_FALSE(hasFinding(check(), "sound-silent"));
    fs::copy_file(kData / "quiet.wav", sound(), fs::copy_options::overwrite_existing);
    EXPECT_TRUE(hasFinding(check(), "sound-silent"));
    EXPECT_EQ(decodes_, 2);
}

TEST_F(SoundFactsCacheTest, AFileTouchedWithTheSameSizeIsDecodedAgain) {
    check();
    // Size and content stay the same, so only the time stamp can reveal the change. Two seconds is
    // enough to show even on file systems that store times coarsely.
    fs::last_write_time(sound(), fs::last_write_time(sound()) + std::chrono::seconds(2));
    check();
    EXPECT_EQ(decodes_, 2);
}

TEST_F(SoundFactsCacheTest, AMissingFileIsLookedForAgainOnceItIsThere) {
    fs::remove(sound());
    EXPECT_TRUE(hasFinding(check(), "sound-missing"));
    fs::copy_file(kData / "tone.wav", sound());
    const QuizReport found = check();
    EXPECT_FALSE(hasFinding(found, "sound-missing")) << describe(found.findings);
    // One decode in total: the check without the file never reached the decoder, and its result
    // was not kept as the answer for the later check.
    EXPECT_EQ(decodes_, 1);
}

}  // namespace
