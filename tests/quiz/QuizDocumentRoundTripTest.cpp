// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every quiz file the project ships or tests with, through the document: read as the
// player reads it, written back byte for byte, and edited in one place only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayerReading.h"
#include "quiz/LineCutting.h"
#include "quiz/QuestionBlock.h"
#include "quiz/QuizDocument.h"
#include "quiz/QuizRules.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

// Collects the .txt files under examples and under the data folder of each direct subfolder of
// tests, then runs two tests on each file found. The first loads the file, compares the document
// with the player's reading of the same bytes, and expects saving to return those bytes. The
// second changes the hint of one question at a time and checks that the bytes before and after
// that line stay put. Paths are kept relative to the source root, which keeps test names free of
// the checkout's location, and pathOf() adds the root again for reading.
std::vector<std::string> quizFixtures() {
    const fs::path root(SORVANE_SOURCE_DIR);
    std::vector<std::string> files;
    auto collect = [&](const fs::path& folder) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".txt" &&
                entry.path().filename() != "CMakeLists.txt") {
                files.push_back(fs::relative(entry.path(), root).string());
            }
        }
    };
    collect(root / "examples");
    for (const auto& entry : fs::directory_iterator(root / "tests")) {
        // The check comes first because a recursive iterator throws on a folder that does not
        // exist, and a subfolder of tests need not have one named data.
        if (fs::is_directory(entry.path() / "data")) collect(entry.path() / "data");
    }
    // Directory iteration has no specified order; sorting gives the cases a stable one.
    std::sort(files.begin(), files.end());
    return files;
}

std::string pathOf(const std::string& fixture) {
    return std::string(SORVANE_SOURCE_DIR) + "/" + fixture;
}

// Works the expected line end out from the player's counts, apart from the document's own choice.
// A tie of LF and CR above CR LF goes to LF: counts of 2, 2 and 1 give LF. With no line end at all
// the result is CR LF.
std::string endBytesOf(const LoadReport& report) {
    // The most common line end; CR LF on a tie.
    if (report.lf.count > report.crLf.count && report.lf.count >= report.cr.count) return "\n";
    if (report.cr.count > report.crLf.count && report.cr.count > report.lf.count) return "\r";
    return "\r\n";
}

class EveryFixture : public testing::TestWithParam<std::string> {};

// A search that missed a folder would merely run fewer cases, with none of them failing. The
// minimum count and the named files from different folders make that visible.
TEST(QuizFixtures, AreFound) {
    const std::vector<std::string> files = quizFixtures();
    EXPECT_GT(files.size(), 40u);
    for (const char* expected :
         {"examples/sample.txt", "examples/sample-sjis.txt", "tests/check/data/nul-byte.txt",
          "tests/quiz/data/cp932-broken.txt", "tests/run/data/bad/invalid-utf8.txt"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected;
    }
}

TEST_P(EveryFixture, ReadsAsThePlayerAndSavesTheSameBytes) {
    const std::string bytes = test::readBytes(pathOf(GetParam()));
    const test::PlayerReading player = test::readAsPlayer(bytes);
    const DocumentLoad load = loadQuizDocument(bytes);

    EXPECT_EQ(load.start.kind, player.report.start.kind);
    EXPECT_EQ(load.start.englishName, player.report.start.englishName);
    // A file with fewer lines than the header needs must be refused without a document, so there
    // is nothing further to compare.
    if (player.lines.size() < static_cast<std::size_t>(kHeaderLines)) {
        EXPECT_EQ(load.refusal, LoadRefusal::TooFewLines);
        EXPECT_FALSE(load.document);
        return;
    }
    ASSERT_EQ(load.refusal, LoadRefusal::None);
    ASSERT_TRUE(load.document);
    const QuizDocument& document = *load.document;
    EXPECT_EQ(document.playerLines(), player.lines);
    EXPECT_EQ(document.questionCount(), questionTotal(static_cast<int>(player.lines.size())));
    for (int i = 0; i < document.questionCount(); ++i) {
        const auto line = static_cast<std::size_t>(soundLineOf(i + 1));
        EXPECT_EQ(document.question(i),
                  parseBlock(player.lines[line], player.lines[line + 1], player.lines[line + 2]));
        EXPECT_FALSE(document.rawReason(i).refused()) << "question " << i;
    }

    const SavedBytes saved = document.bytesToSave();
    ASSERT_TRUE(saved.ok());
    // Compares raw bytes, not decoded lines, so mixed line ends, a byte-order mark and undecodable
    // bytes must survive as well.
    EXPECT_EQ(saved.bytes, bytes);
}

// The hint of one question changes; so does that one line, and nothing else.
TEST_P(EveryFixture, AnEditChangesOnlyItsLine) {
    const std::string bytes = test::readBytes(pathOf(GetParam()));
    const DocumentLoad load = loadQuizDocument(bytes);
    if (!load.document || load.document->questionCount() == 0) GTEST_SKIP() << "no question";
    const test::PlayerReading player = test::readAsPlayer(bytes);
    // Line offsets as the player cuts the file (a byte-order mark belongs to line 0).
    const std::vector<LineSpan> spans = cutLines(bytes);

    for (int i = 0; i < load.document->questionCount(); ++i) {
        SCOPED_TRACE("question " + std::to_string(i));
        // Each round edits a fresh copy, so the surrounding bytes can be compared with the file
        // itself and not with the result of earlier rounds.
        QuizDocument document = *load.document;
        QuestionBlock block = document.question(i);
        block.hint = "ヒント " + std::to_string(i);
        ASSERT_FALSE(document.setQuestion(i, block).refused());
        const SavedBytes saved = document.bytesToSave();
        ASSERT_TRUE(saved.ok());

        // Around the edited line the bytes are the file's own; the line takes the file's
        // most common line end.
        const auto at = static_cast<std::size_t>(questionLineOf(i + 1));
        const std::string ahead = bytes.substr(0, spans[at].offset);
        // spans[at + 1] exists because the answer line follows the question line in every whole
        // block.
        const std::string behind = bytes.substr(spans[at + 1].offset);
        // Keeps the unsigned subtraction below from wrapping round if the saved file came out too
        // short.
        ASSERT_GE(saved.bytes.size(), ahead.size() + behind.size());
        EXPECT_EQ(saved.bytes.substr(0, ahead.size()), ahead);
        EXPECT_EQ(saved.bytes.substr(saved.bytes.size() - behind.size()), behind);
        // With both ends matched, what remains between them is the edited line together with its
        // line end.
        const std::string line =
            saved.bytes.substr(ahead.size(), saved.bytes.size() - ahead.size() - behind.size());
        EXPECT_TRUE(line.ends_with(endBytesOf(player.report)));

        const test::PlayerReading after = test::readAsPlayer(saved.bytes);
        ASSERT_EQ(after.lines.size(), player.lines.size());
        EXPECT_EQ(after.lines[at], composeBlock(block).lines->question);
        const auto base = at - 1;
        EXPECT_EQ(parseBlock(after.lines[base], after.lines[base + 1], after.lines[base + 2]),
                  block);
        // Plain ASCII becomes Shift-JIS with its first Japanese text.
        EXPECT_EQ(after.report.encoding, document.encoding() == DocumentEncoding::Cp932
                                             ? QuizEncoding::ShiftJis
                                             : QuizEncoding::Utf8);
    }
}

// Slashes, dots and hyphens all become underscores: examples/sample.txt is shown as
// examples_sample_txt. Two paths that differ in punctuation alone would collide, and GoogleTest
// rejects duplicate names.
INSTANTIATE_TEST_SUITE_P(Files, EveryFixture, testing::ValuesIn(quizFixtures()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace sorvane
