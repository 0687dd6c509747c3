// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/LineCutting.h"

#include "quiz/ByteScan.h"
#include "quiz/LineWalk.h"
#include "quiz/TextDecoding.h"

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

// The loader's one pass over a file: its lines, its bytes that are no UTF-8 and its
// characters beyond ASCII, as the line rule and the plain UTF-8 walk each give them.
struct Scan {
    std::vector<std::string> lines;
    std::vector<LineEnd> ends;
    std::vector<std::size_t> bad;
    std::size_t characters = 0;
    bool operator==(const Scan&) const = default;
};

// With `untilFirstBad`, the check ends at the first bad byte and the rest is only cut.
Scan scanInOnePass(std::string_view text, bool untilFirstBad = false) {
    Scan scan;
    scan.characters = forEachLineCheckingUtf8(
        text,
        [&](std::size_t offset, std::size_t length, LineEnd end) {
            scan.lines.emplace_back(text.substr(offset, length));
            scan.ends.push_back(end);
        },
        [&](std::size_t at) {
            scan.bad.push_back(at);
            return !untilFirstBad;
        });
    return scan;
}

Scan scanApart(std::string_view text, bool untilFirstBad = false) {
    Scan scan;
    forEachLine(text, [&](std::size_t offset, std::size_t length, LineEnd end) {
        scan.lines.emplace_back(text.substr(offset, length));
        scan.ends.push_back(end);
    });
    scan.characters = walkUtf8(text, [&](std::size_t at) {
                          scan.bad.push_back(at);
                          return true;
                      }).characters;
    if (untilFirstBad && !scan.bad.empty()) {
        scan.bad.resize(1);
        const auto keepGoing = [](std::size_t) { return true; };
        scan.characters = walkUtf8(text.substr(0, scan.bad.front()), keepGoing).characters;
    }
    return scan;
}

void PrintTo(const Scan& scan, std::ostream* out) {
    *out << scan.lines.size() << " lines, " << scan.characters << " characters, bad at";
    for (const std::size_t at : scan.bad) *out << " " << at;
}

// Japanese text as the block path meets it: three-byte characters, ASCII between them,
// and a two-byte character the block path leaves to the byte-by-byte one.
const std::string kJapanese = "問1 次の会話を聞いて、男の人が買ったものを選びなさい。/新聞か雑誌×ab";

TEST(ForEachLineCheckingUtf8, AgreesWithCuttingAndWalkingApart) {
    using namespace std::string_literals;
    const std::vector<std::string> texts = {
        "",
        "ascii only\r\nsecond\rthird\nfourth",
        kJapanese,
        kJapanese + "\r\n" + kJapanese + "\r\n",
        "\xEF\xBB\xBF" + kJapanese,
        "\xF0\x9F\x8E\xB5\xC3\xA9\xE0\xA0\x80\xED\x9F\xBF" + kJapanese,
        "\x95\x5C\x83\x5C\r\n\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9\x82\xAB"s,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(scanInOnePass(text), scanApart(text));
        EXPECT_EQ(scanInOnePass(text, true), scanApart(text, true));
    }
}

TEST(ForEachLineCheckingUtf8, EveryFlawAtEveryOffset) {
    // Each flaw put at each offset of a text longer than two blocks, so that it falls
    // at every place of a block and of a three-byte character, on both paths.
    const std::vector<std::pair<const char*, std::string>> flaws = {
        {"stray continuation byte", "\x80"},
        {"byte that is never UTF-8", "\xFF"},
        {"three-byte lead cut short by ASCII", "\xE3\x81" "a"},
        {"three-byte lead cut short by a line end", "\xE6\x96\r\n"},
        {"overlong three-byte form", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"continuation byte after a whole character", "\xE3\x81\x82\x82"},
        {"lead byte where a continuation belongs", "\xE3\xE3\x81\x82"},
        {"CR LF", "\r\n"},
        {"lone CR", "\r"},
        {"lone LF", "\n"},
        {"two-byte character", "\xC3\xA9"},
        {"four-byte character", "\xF0\x9F\x8E\xB5"},
    };
    for (const auto& [name, flaw] : flaws) {
        for (std::size_t at = 0; at <= kJapanese.size(); ++at) {
            SCOPED_TRACE(testing::Message() << name << " at " << at);
            const std::string text = kJapanese.substr(0, at) + flaw + kJapanese.substr(at);
            ASSERT_EQ(scanInOnePass(text), scanApart(text));
            // Stopped at the first bad byte, the lines are still all there.
            ASSERT_EQ(scanInOnePass(text + "\n" + text, true), scanApart(text + "\n" + text, true));
            // Cut at the end of the text as well as inside it.
            ASSERT_EQ(scanInOnePass(text.substr(0, at + flaw.size())),
                      scanApart(text.substr(0, at + flaw.size())));
        }
    }
}

TEST(CountLines, AgreesWithCuttingWithALineEndAtEveryOffset) {
    // A CR LF split across two blocks is one line end, an LF CR two.
    const std::string text(40, 'x');
    for (const std::string end : {"\r\n", "\r", "\n", "\n\r", "\r\r\n"}) {
        for (std::size_t at = 0; at <= text.size(); ++at) {
            const std::string bytes = text.substr(0, at) + end + text.substr(at);
            SCOPED_TRACE(testing::Message() << "line end at " << at);
            EXPECT_EQ(bytescan::countLines(bytes.data(), bytes.data() + bytes.size()),
                      cutLines(bytes).size());
            const std::string head = bytes.substr(0, at + end.size());
            EXPECT_EQ(bytescan::countLines(head.data(), head.data() + head.size()),
                      cutLines(head).size());
            // Fed in two pieces, cut at every offset, as a file is read.
            for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
                bytescan::LineCounter counter;
                counter.add(bytes.data(), bytes.data() + cut);
                counter.add(bytes.data() + cut, bytes.data() + bytes.size());
                ASSERT_EQ(counter.lines(), cutLines(bytes).size()) << "cut at " << cut;
            }
        }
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
