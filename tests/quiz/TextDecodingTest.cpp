// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/TextDecoding.h"

#include "quiz/ShiftJisDecoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {
namespace {

using namespace std::string_literals;

// The flag settles two expectations for the same bytes: the validity check and the encoding chosen
// from it.
struct Utf8Row {
    const char* name;
    std::string bytes;
    bool valid;
};

TEST(IsValidUtf8, Table) {
    // Several rows sit on both sides of a limit: ED 9F BF is U+D7FF, just before the surrogates,
    // and ED A0 80 is the first of them; F4 8F BF BF is U+10FFFF and F4 90 80 80 is one beyond.
    // The overlong C0 AF would spell a slash in two bytes. Some literals are split because a hex
    // escape takes in every hex digit after it, so a following letter a would become part of the
    // byte.
    const std::vector<Utf8Row> rows = {
        {"empty", "", true},
        {"ASCII", "Unit 3/q1.wav", true},
        {"two-byte", "\xC3\xA9", true},
        {"three-byte Japanese", "表/ソ", true},
        {"four-byte", "\xF0\x9F\x8E\xB5", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"last before surrogates", "\xED\x9F\xBF", true},
        {"first after surrogates", "\xEE\x80\x80", true},
        {"BOM",
         "\xEF\xBB\xBF"
         "a",
         true},
        {"stray continuation byte", "a\x80", false},
        {"overlong two-byte C0", "\xC0\xAF", false},
        {"overlong two-byte C1", "\xC1\xBF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 lead", "\xF5\x80\x80\x80", false},
        {"FF byte", "\xFF", false},
        {"truncated two-byte at end", "ab\xC3", false},
        {"truncated three-byte at end", "ab\xE3\x81", false},
        {"truncated four-byte at end", "ab\xF0\x9F\x8E", false},
        {"three-byte with ASCII inside",
         "\xE3"
         "a\x82",
         false},
        {"Shift-JIS kanji", "\x95\x5C/\x83\x5C", false},
        {"Shift-JIS katakana", "\xB1\xDD", false},
    };
    for (const Utf8Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isValidUtf8(row.bytes), row.valid);
        // Bytes that are not valid UTF-8 count as Shift-JIS even where they are no good Shift-JIS
        // either, such as a lone FF. Empty and plain ASCII text count as UTF-8.
        EXPECT_EQ(detectQuizEncoding(row.bytes),
                  row.valid ? QuizEncoding::Utf8 : QuizEncoding::ShiftJis);
    }
}

TEST(IsValidUtf8, BadByteAfterAsciiRunsOfEveryLength) {
    // The ASCII fast path skips whole blocks; a bad byte must be seen wherever it sits.
    for (std::size_t at = 0; at <= 40; ++at) {
        SCOPED_TRACE("bad byte at " + std::to_string(at));
        const std::string ascii(at, 'a');
        EXPECT_FALSE(isValidUtf8(ascii + "\x80" + std::string(20, 'b')));
        // The text ends before the third byte of the character, so the check must not wait for or
        // read a byte beyond the end.
        EXPECT_FALSE(isValidUtf8(ascii + "\xE3\x81"));
        // The same lead bytes, now completed by 82, must pass at the same offset, so the refusals
        // above come from the flaw and not from the place.
        EXPECT_TRUE(isValidUtf8(ascii + "\xE3\x81\x82" + std::string(20, 'b')));
    }
}

struct SjisRow {
    const char* name;
    std::string bytes;
    std::string utf8;
};

TEST(DecodeShiftJis, Table) {
    // The replacement takes three bytes in UTF-8, whether it stands for one bad byte or for an
    // unmapped pair, so the five bad single bytes below grow to fifteen.
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
    // A lead byte takes the next byte with it even if the two make no character. In 81 81 81 2F
    // the first two bytes give the full-width equals sign, then the third takes the slash, and
    // that pair becomes one replacement.
    const std::vector<SjisRow> rows = {
        {"empty", "", ""},
        {"ASCII, backslash and tilde stay", "a/\\~z", "a/\\~z"},
        {"half-width katakana first and last", "\xA1\xB1\xDD\xDF", "｡ｱﾝﾟ"},
        {"hiragana", "\x82\xA0", "あ"},
        {"kanji whose second byte is 0x5C", "\x95\x5C\x83\x5C\x94\x5C", "表ソ能"},
        {"kanji whose second byte is 0x7C", "\x83\x7C", "ポ"},
        {"second byte that is also a lead value", "\x88\x9F", "亜"},
        {"Greek and Cyrillic, two bytes in UTF-8",
         "\x83\xBF\x84\x40"
         "a",
         "αАa"},
        {"ideographic space", "\x81\x40", "　"},
        {"wave dash as Windows writes it", "\x81\x60", "～"},
        {"full-width reverse solidus", "\x81\x5F", "＼"},
        {"full-width hyphen-minus", "\x81\x7C", "－"},
        {"NEC circled digit", "\x87\x40", "①"},
        {"NEC roman numeral", "\x87\x55", "Ⅱ"},
        {"IBM extension 髙", "\xFB\xFC", "髙"},
        {"NEC-selected IBM extension 髙", "\xEE\xE0", "髙"},
        {"IBM extension 﨑", "\xFA\xB1", "﨑"},
        {"user-defined area", "\xF0\x40", "\xEE\x80\x80"},
        {"unmapped pair is one replacement",
         "\x85\x40"
         "a",
         bad + "a"},
        {"lead byte swallows a slash", "\x82/b", bad + "b"},
        {"lead byte swallows a space", "\x82 b", bad + "b"},
        {"lone lead byte at the end", "ab\x82", "ab" + bad},
        {"odd run of lead values", "\x81\x81\x81/", "＝" + bad},
        {"unmapped single bytes", "\x80\xA0\xFD\xFE\xFF", bad + bad + bad + bad + bad},
        {"ASCII run longer than a block, then kanji",
         "0123456789abcdefghij\x95\x5C"
         "0123456789abcdefghij",
         "0123456789abcdefghij表0123456789abcdefghij"},
        {"mixed", "q\x82\xCC\x89\xB9/\xB1", "qの音/ｱ"},
    };
    for (const SjisRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeShiftJis(row.bytes), row.utf8);
        // Loading sizes its buffer with this before decoding into it.
        const char* bytes = row.bytes.data();
        // The size must be exact and not just an upper bound. Growth depends on the character: the
        // pair 95 5C goes from two bytes to three, while the single byte B1 goes from one to
        // three.
        EXPECT_EQ(shiftjis::decodedSize(bytes, bytes + row.bytes.size()), row.utf8.size());
    }
}

TEST(DecodeShiftJis, AsciiRunsOfEveryLengthAroundKanji) {
    // ASCII is copied a block at a time; the character after a run writes over the
    // rest of the block, so runs of every length before and after one must come out
    // whole, also in the bytes just before the end.
    const std::string letters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    for (std::size_t before = 0; before <= 40; ++before) {
        // These lengths lie at and around the edges of one and two 16-byte blocks, besides an
        // empty run.
        for (std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16},
                                  std::size_t{17}, std::size_t{33}}) {
            SCOPED_TRACE(testing::Message() << before << " before, " << after << " after");
            const std::string head = letters.substr(0, before);
            // The shifting start makes the tail differ from the head in most rounds, so bytes left
            // over from an earlier block copy would not pass for the right ones. The furthest
            // reach is 6 + 33 = 39 of the 50 letters, so the tail is never cut short.
            const std::string tail = letters.substr(before % 7, after);
            EXPECT_EQ(decodeShiftJis(head + "\x95\x5C" + tail + "\xB1"), head + "表" + tail + "ｱ");
            // A lead byte with nothing after it gives one replacement, and the run before it must
            // still come out whole.
            EXPECT_EQ(decodeShiftJis(head + "\x82"), head + "\xEF\xBF\xBD");
        }
    }
}

TEST(DecodeShiftJis, KatakanaBlocksInLinesOfEveryLength) {
    // Half-width katakana are looked at 16 bytes at a time, past the line's end where the
    // text goes on. Lines of every length up to 48 bytes, mostly katakana with ASCII,
    // pairs and bytes that are no character among them, must decode and size as their
    // pieces do, whatever follows them; ending in a lone lead byte too.
    struct Piece {
        // Bytes of one whole character or one flaw. Lines are built from whole pieces, so the
        // expected text is simply their decoded forms joined.
        std::string_view sjis;
        std::string_view utf8;
        bool bad;
    };
    const std::string_view replacement = "\xEF\xBF\xBD";
    const Piece pieces[] = {
        {"\xB1", "ｱ", false},        {"\xDF", "ﾟ", false},        {"\xA1", "｡", false},
        {"\xC0", "ﾀ", false},        {" ", " ", false},           {"/", "/", false},
        {"\x95\x5C", "表", false},   {"\x83\xBF", "α", false},    {"\x80", replacement, true},
        {"\xA0", replacement, true}, {"\xFD", replacement, true}, {"\x81\x7F", replacement, true},
    };
    // What follows must not leak into the line. After a lone 95, the third text begins with 5C,
    // which would complete a kanji if decoding ran past the end. The last one holds an 80 that
    // must not be reported as a bad byte of this line.
    const std::string_view follows[] = {
        "", "\r\n", "\x5C\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1",
        "\r\n\x95\x5C\x80\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1"};
    // The fixed seed repeats the same lines on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(2027);
    // The weights match the pieces by position, so a new piece needs a weight at the same place.
    // Katakana hold 55 of the 77 shares and the bad pieces 4, which leaves long katakana stretches
    // with a rare flaw in them.
    std::discrete_distribution<std::size_t> pick({30, 10, 5, 10, 6, 3, 6, 3, 1, 1, 1, 1});
    for (std::size_t wanted = 0; wanted <= 48; ++wanted) {
        for (const bool loneLead : {false, true}) {
            std::string line;
            std::string expected;
            std::vector<std::size_t> expectedBad;
            // A pair added at the last moment can take the line one byte past the wanted length,
            // which is why the trace prints the real size.
            while (line.size() < wanted) {
                const Piece& piece = pieces[pick(random)];
                // The offset is taken before the piece is added, so it points at its first byte.
                // The bad pair 81 7F is therefore expected once, at the 81.
                if (piece.bad) expectedBad.push_back(line.size());
                line += piece.sjis;
                expected += piece.utf8;
            }
            if (loneLead) {
                expectedBad.push_back(line.size());
                // This lead byte would form a kanji with a 5C, but the line ends here, so it must
                // count as bad on its own.
                line += "\x95";
                expected += replacement;
            }
            for (const std::string_view after : follows) {
                SCOPED_TRACE(testing::Message()
                             << line.size() << " bytes" << (loneLead ? ", lone lead" : "")
                             << ", then " << after.size());
                const std::string text = line + std::string(after);
                const char* const p = text.data();
                const char* const end = p + line.size();
                // Two limits are passed: the line stops at end, and bytes up to readable may be
                // looked at but not decoded. With nothing following, the two are equal.
                const char* const readable = p + text.size();
                std::vector<std::size_t> bad;
                EXPECT_EQ(shiftjis::decodedSize(p, end, bad, readable), expected.size());
                EXPECT_EQ(bad, expectedBad);
                // Without the further limit and the list of bad offsets, the size must come out
                // the same.
                EXPECT_EQ(shiftjis::decodedSize(p, end), expected.size());
                // Exactly as large as decoding may write, so a store beyond it is seen
                // under the address sanitizer.
                std::vector<char> out(expected.size() + shiftjis::kWriteSlack);
                const char* const written = shiftjis::decode(p, end, out.data(), readable);
                // Only the bytes up to the returned pointer are text; the slack after them may
                // hold the remains of a block write, so it is left out of the comparison.
                EXPECT_EQ(
                    std::string_view(out.data(), static_cast<std::size_t>(written - out.data())),
                    expected);
            }
        }
    }
}

TEST(DecodeShiftJis, EveryAsciiByteStaysItself) {
    std::string ascii;
    // The run leaves out NUL and goes up to 7F. It includes 5C and 7E, which must stay backslash
    // and tilde and not turn into a yen sign and an overline.
    for (int b = 1; b < 0x80; ++b) {
        ascii += static_cast<char>(b);
    }
    EXPECT_EQ(decodeShiftJis(ascii), ascii);
}

TEST(DecodeShiftJis, EveryPairGivesOneCharacter) {
    // Whatever the second byte, a lead byte and it make exactly one valid character,
    // so a bad table row or a wrong length shows up as broken or extra text.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // A0 to DF are not lead bytes: A1 to DF are the single-byte katakana and A0 is no
        // character.
        if (lead >= 0xA0 && lead <= 0xDF) {
            continue;
        }
        for (int trail = 0; trail < 256; ++trail) {
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            // The bar marks where the pair ends. If the decoder took only the lead byte, the
            // second byte would show up as extra text before the bar; if it took too much, the bar
            // would be gone.
            const std::string out = decodeShiftJis(pair + "|");
            SCOPED_TRACE(testing::Message() << std::hex << "pair " << lead << " " << trail);
            ASSERT_TRUE(isValidUtf8(out));
            // The shortest possible result is a two-byte character and the bar.
            ASSERT_GE(out.size(), 3u);
            ASSERT_EQ(out.back(), '|');
            const auto first = static_cast<unsigned char>(out[0]);
            // In valid UTF-8 a first byte from E0 up starts a character of three bytes or more,
            // and the table gives nothing longer than three. A replacement, starting with EF, also
            // counts as three.
            const std::size_t length = first < 0xE0 ? 2 : 3;
            ASSERT_EQ(out.size(), length + 1);
        }
    }
}

TEST(AppendShiftJisAsUtf8, AppendsAfterWhatIsThere) {
    std::string out = "前:";
    appendShiftJisAsUtf8("\x95\x5C/", out);
    // An empty piece adds nothing and must leave the text already there alone.
    appendShiftJisAsUtf8("", out);
    appendShiftJisAsUtf8("\xB1", out);
    EXPECT_EQ(out, "前:表/ｱ");
}

}  // namespace
}  // namespace sorvane
