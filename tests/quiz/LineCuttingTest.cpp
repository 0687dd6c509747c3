// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/LineCutting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane {
namespace {

std::vector<std::string> cut(std::string_view bytes) {
    std::vector<std::string> lines;
    for (const LineSpan& span : cutLines(bytes)) {
        lines.emplace_back(bytes.substr(span.offset, span.length));
    }
    return lines;
}

struct CutRow {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(CutLines, Table) {
    using namespace std::string_literals;
    const std::vector<CutRow> rows = {
        {"empty text", "", {}},
        {"one line, no line end", "abc", {"abc"}},
        {"final LF adds no line", "abc\n", {"abc"}},
        {"final CR LF adds no line", "abc\r\n", {"abc"}},
        {"final lone CR adds no line", "abc\r", {"abc"}},
        {"two final line ends give an empty line", "abc\n\n", {"abc", ""}},
        {"only a line end", "\n", {""}},
        {"only CR LF", "\r\n", {""}},
        {"CR LF, lone CR and lone LF mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"spaces are kept", "  a \t\n b ", {"  a \t", " b "}},
        {"NUL ends the text", "a\nb\0c\nd"s, {"a", "b"}},
        {"NUL right after a line end", "a\n\0b"s, {"a"}},
        {"NUL first", "\0a\nb"s, {}},
        {"CR before NUL", "a\r\0\nb"s, {"a"}},
        // Longer than one 16-byte block, so line ends are found across block edges.
        {"line ends past a block edge",
         "0123456789abcdefXY\r\n0123456789abcde\r\nz",
         {"0123456789abcdefXY", "0123456789abcde", "z"}},
        {"CR at a block's last byte, LF in the next",
         "0123456789abcde\r\n0123456789abcdef",
         {"0123456789abcde", "0123456789abcdef"}},
    };
    for (const CutRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cut(row.bytes), row.lines);
    }
}

TEST(CutLines, EveryLineEndPositionInALongLine) {
    // A line end at every offset of a 40-byte line, so each lane of the block scan and
    // the scalar tail see one.
    for (std::size_t at = 0; at <= 40; ++at) {
        SCOPED_TRACE("line end at " + std::to_string(at));
        const std::string first(at, 'x');
        const std::string text = first + "\r\n" + std::string(40 - at, 'y');
        std::vector<std::string> expected = {first};
        if (at < 40) {
            expected.push_back(std::string(40 - at, 'y'));
        }
        EXPECT_EQ(cut(text), expected);
    }
}

TEST(TextBeforeNul, StopsAtTheFirstNul) {
    using namespace std::string_literals;
    EXPECT_EQ(textBeforeNul("abc"), "abc");
    EXPECT_EQ(textBeforeNul(""), "");
    EXPECT_EQ(textBeforeNul("ab\0c\0d"s), "ab");
    EXPECT_EQ(textBeforeNul("\0abc"s), "");
}

}  // namespace
}  // namespace sorvane
