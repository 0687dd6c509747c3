// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/SlashSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestLines.h"
#include "quiz/LineStore.h"

namespace sorvane {
namespace {

// Runs splitSlashes over lines written here and over lines that LineStore loads from Shift-JIS
// files. The function hands each finished piece to a callback and returns what follows the last
// cut, and split gathers both into one value that the tests compare.
struct SplitRow {
    std::string line;
    std::vector<std::string> pieces;
    std::string tail;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitRow. Without it a failure would not show the line in this short form.
void PrintTo(const SplitRow& row, std::ostream* os) { *os << '"' << row.line << '"'; }

struct Split {
    std::vector<std::string> pieces;
    std::string tail;
};

// The pieces arrive as views, so they are copied into strings here and the result can outlive the
// line.
Split split(std::string_view line) {
    Split result;
    result.tail = splitSlashes(
        line, [&result](std::string_view piece) { result.pieces.emplace_back(piece); });
    return result;
}

class SplitSlashes : public testing::TestWithParam<SplitRow> {};

// Take "a///b": the first cut gives "a" and leaves "//b". The scan skips that first slash, cuts at
// the second, gives "/" and leaves "b" as the tail.
TEST_P(SplitSlashes, PiecesInOrderAndTail) {
    const SplitRow& row = GetParam();
    const Split result = split(row.line);
    EXPECT_EQ(result.pieces, row.pieces);
    EXPECT_EQ(result.tail, row.tail);
}

// After a cut the scan resumes at the remainder's second byte, so "/" right after a
// separator is text.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitSlashes,
    testing::Values(SplitRow{"abc", {}, "abc"}, SplitRow{"a/b", {"a"}, "b"},
                    SplitRow{"a/b/c", {"a", "b"}, "c"}, SplitRow{"a/", {"a"}, ""},
                    SplitRow{"/a", {""}, "a"}, SplitRow{"a//b", {"a"}, "/b"},
                    SplitRow{"a//b/c", {"a", "/b"}, "c"}, SplitRow{"//a", {""}, "/a"},
                    SplitRow{"/", {""}, ""}, SplitRow{"//", {""}, "/"},
                    SplitRow{"/a/b", {"", "a"}, "b"}, SplitRow{"a///b", {"a", "/"}, "b"},
                    SplitRow{"a//", {"a"}, "/"}, SplitRow{"", {}, ""},
                    SplitRow{"a////b", {"a", "/"}, "/b"}, SplitRow{"///", {"", "/"}, ""},
                    SplitRow{" a / b ", {" a "}, " b "}, SplitRow{"表/ソ/ポ", {"表", "ソ"}, "ポ"}));

struct FileSplitRow {
    const char* name;
    const char* file;
    // Counted from 0, as LineStore::Get takes it.
    int line;
    std::vector<std::string> pieces;
    std::string tail;
};

// In Shift-JIS 表 is 0x95 0x5C, so its second byte looks like a backslash. The expected pieces are
// UTF-8, which shows that the store has converted the line before it is split. A lead byte that
// took the slash as its second byte leaves one U+FFFD and no cut.
TEST(SplitSlashesInShiftJisFile, SecondBytesAreNeverSeparators) {
    const std::string bad = "\xEF\xBF\xBD";
    const std::vector<FileSplitRow> rows = {
        {"kanji ending in 0x5C before the slash", "quiz-cp932.txt", 5, {"表"}, "ソ"},
        {"circled digit and 0x5C kanji, then a hint",
         "quiz-cp932.txt",
         4,
         {"①表"},
         "ヒント：Ⅱ～髙"},
        {"slash after a separator stays", "quiz-cp932.txt", 7, {"能"}, "/力"},
        {"kanji ending in 0x7C before the slash", "quiz-cp932.txt", 8, {"ポ"}, "みどり"},
        {"lone lead byte swallows the slash", "cp932-broken.txt", 0, {}, bad + "b"},
    };
    for (const FileSplitRow& row : rows) {
        SCOPED_TRACE(row.name);
        LineStore store;
        store.ReadFile(test::dataPath(row.file));
        // Get needs an index below Count, so a data file that is too short stops the test here.
        ASSERT_GT(store.Count(), row.line);
        const Split result = split(store.Get(row.line));
        EXPECT_EQ(result.pieces, row.pieces);
        EXPECT_EQ(result.tail, row.tail);
    }
}

TEST(SplitSlashesLongLine, EveryCutSeen) {
    // Many separators in one line: each piece arrives once and in order.
    std::string line;
    std::vector<std::string> expected;
    // The line becomes "0/1/2/" and so on up to "999/end": a thousand slashes, a thousand pieces
    // and one tail.
    for (int i = 0; i < 1000; ++i) {
        expected.push_back(std::to_string(i));
        line += std::to_string(i) + "/";
    }
    line += "end";
    const Split result = split(line);
    EXPECT_EQ(result.pieces, expected);
    EXPECT_EQ(result.tail, "end");
}

}  // namespace
}  // namespace sorvane
