// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The sample quiz shipped in examples/ must open and play: both encodings give the same
// quiz, it has both kinds of question, and every sound it names is there as OGG Vorbis.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "quiz/LineStore.h"
#include "quiz/QuizRules.h"
#include "quiz/SlashSplit.h"
#include "quiz/TextDecoding.h"

namespace sorvane {
namespace {

// SORVANE_EXAMPLES_DIR has to expand to a string when this is compiled. The callers add the "/"
// before a file name themselves.
const std::string kExamples = SORVANE_EXAMPLES_DIR;

// A file that cannot be opened comes back as an empty string with no error, so the tests check for
// emptiness before they look at the bytes. Binary mode keeps CR LF as two bytes on Windows, where
// text mode would turn it into a lone LF.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each line is copied into a string of its own, so the result stays valid after the store is gone
// at the end of the function.
std::vector<std::string> loadLines(const std::string& path) {
    LineStore store;
    store.ReadFile(path);
    std::vector<std::string> lines;
    for (int i = 0; i < store.Count(); ++i) lines.emplace_back(store.Get(i));
    return lines;
}

bool hasNonAscii(const std::string& s) {
    // The loop variable must be unsigned: where plain char is signed, a byte such as 0xE3 would be
    // negative and never reach 0x80.
    for (unsigned char c : s) {
        if (c >= 0x80) return true;
    }
    return false;
}

TEST(SampleQuiz, BothEncodingsGiveTheSameQuiz) {
    const std::vector<std::string> utf8 = loadLines(kExamples + "/sample.txt");
    const std::vector<std::string> sjis = loadLines(kExamples + "/sample-sjis.txt");
    EXPECT_EQ(utf8, sjis);
    // An ASSERT, since the indexing below would run past the end of a shorter list; the comparison
    // above it only records a failure and goes on.
    ASSERT_GE(utf8.size(), 3u);
    EXPECT_TRUE(hasNonAscii(utf8[kTitleLine]));
    EXPECT_TRUE(hasNonAscii(utf8[kIntroductionLine]));
    // EF BF BD is U+FFFD, the replacement character. Two lists that both held it would still
    // compare equal, so it is looked for separately.
    for (const std::string& line : sjis) {
        EXPECT_EQ(line.find("\xEF\xBF\xBD"), std::string::npos) << "undecodable: " << line;
    }
}

TEST(SampleQuiz, FilesAreInTheirDeclaredEncodings) {
    const std::string utf8 = readBytes(kExamples + "/sample.txt");
    const std::string sjis = readBytes(kExamples + "/sample-sjis.txt");
    // An empty file stops the test here, because size() - 2 in the last check would wrap around
    // for it.
    ASSERT_FALSE(utf8.empty());
    ASSERT_FALSE(sjis.empty());
    EXPECT_EQ(detectQuizEncoding(utf8), QuizEncoding::Utf8);
    EXPECT_EQ(detectQuizEncoding(sjis), QuizEncoding::ShiftJis);
    // Every line of the Shift-JIS file ends with CR LF, as Windows editors write it.
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        // Looking at single bytes is enough in Shift-JIS: the second byte of a two-byte character
        // is 0x40 or higher, so it cannot be mistaken for CR or LF.
        if (sjis[i] == '\n') {
            EXPECT_TRUE(i > 0 && sjis[i - 1] == '\r') << "bare LF at " << i;
        }
        if (sjis[i] == '\r') {
            EXPECT_TRUE(i + 1 < sjis.size() && sjis[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    EXPECT_EQ(sjis.substr(sjis.size() - 2), "\r\n");
}

TEST(SampleQuiz, HasWholeBlocksOfBothKinds) {
    const std::vector<std::string> lines = loadLines(kExamples + "/sample.txt");
    const int count = static_cast<int>(lines.size());
    EXPECT_EQ(count % 3, 0) << "stray lines after the last question";
    const int total = questionTotal(count);
    EXPECT_GE(total, 3);
    EXPECT_TRUE(isAppliedFontSize(atolRule(lines[kFontSizeLine])));

    int choice = 0;
    int typed = 0;
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE("question " + std::to_string(k));
        const std::string& text = lines[3 * k + 1];
        std::vector<std::string> shown;
        // The callback receives the pieces shown while listening, and what the call returns is the
        // hint.
        const std::string hint =
            splitSlashes(text, [&](std::string_view piece) { shown.emplace_back(piece); });
        EXPECT_FALSE(shown.empty()) << "nothing to show while listening";
        EXPECT_FALSE(hint.empty());

        std::string answer;
        // Every piece overwrites the one before, so the last one stays. If it is empty, or there
        // was none, the question counts as typed and the returned tail is its answer; otherwise it
        // is a choice between two buttons.
        const std::string tail =
            splitSlashes(lines[3 * k + 2], [&](std::string_view piece) { answer = piece; });
        if (answer.empty()) {
            ++typed;
            EXPECT_FALSE(tail.empty()) << "typed question without an answer";
        } else {
            ++choice;
            EXPECT_NE(answer, tail) << "both buttons would be correct";
        }
    }
    EXPECT_GE(choice, 1);
    EXPECT_GE(typed, 1);
}

// Reads the identification header in the first Ogg page: "\x01vorbis", version,
// channels, sample rate (little-endian).
TEST(SampleQuiz, EverySoundIsSmallMonoVorbis) {
    const std::vector<std::string> lines = loadLines(kExamples + "/sample.txt");
    const int total = questionTotal(static_cast<int>(lines.size()));
    // Without this a quiz with no questions would pass, as the loop would check nothing.
    ASSERT_GT(total, 0);
    for (int k = 1; k <= total; ++k) {
        const std::string& name = lines[3 * k];
        SCOPED_TRACE(name);
        const std::string bytes = readBytes(kExamples + "/" + name);
        ASSERT_GT(bytes.size(), 1000u) << "missing or empty";
        EXPECT_LT(bytes.size(), 100u * 1024u) << "keep the shipped sounds small";
        ASSERT_EQ(bytes.substr(0, 4), "OggS");
        const std::size_t id = bytes.find("\x01vorbis");
        ASSERT_NE(id, std::string::npos) << "not Vorbis";
        // The seven signature bytes are followed by a four-byte version, which puts the channel
        // count at id + 11 and the sample rate at id + 12 to id + 15.
        ASSERT_LT(id + 16, bytes.size());
        // The cast stops a byte of 0x80 or more from being sign-extended, which would set all the
        // higher bits of the rate.
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
        EXPECT_EQ(byte(id + 11), 1) << "channels";
        // A rate of 16000 is stored as 80 3E 00 00: 0x80 + 0x3E00 = 128 + 15872. The top byte is
        // widened to unsigned first so that the shift by 24 cannot reach the sign bit of an int.
        const std::uint32_t rate = byte(id + 12) | byte(id + 13) << 8 | byte(id + 14) << 16 |
                                   static_cast<std::uint32_t>(byte(id + 15)) << 24;
        EXPECT_EQ(rate, 16000u);
    }
}

}  // namespace
}  // namespace sorvane
