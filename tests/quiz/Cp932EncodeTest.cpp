// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "quiz/Cp932Table.h"
#include "quiz/TextDecoding.h"
#include "quiz/TextEncoding.h"

namespace sorvane {
namespace {

std::uint16_t forward(cp932::Encoded e) {
    if (e.length == 1) return e.bytes[0];
    return cp932::kDoubleByte[cp932::leadRow(e.bytes[0])][e.bytes[1]];
}

int pairOf(cp932::Encoded e) { return e.length == 2 ? e.bytes[0] << 8 | e.bytes[1] : -1; }

// Whatever the table decodes, encoding gives back a pair that decodes to it.
TEST(Cp932Encode, EveryCharacterOfTheTableComesBack) {
    std::size_t checked = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::isLeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = 0; trail < 0x100; ++trail) {
            const std::uint16_t code =
                cp932::kDoubleByte[cp932::leadRow(static_cast<unsigned char>(lead))][trail];
            if (code == 0) continue;
            const cp932::Encoded e = cp932::encode(code);
            ASSERT_EQ(e.length, 2) << std::hex << lead << ' ' << trail;
            EXPECT_EQ(forward(e), code) << std::hex << code;
            ++checked;
        }
    }
    EXPECT_GT(checked, 7000u);
}

// And nothing else is encoded: no code point gets bytes that decode to another.
TEST(Cp932Encode, EncodesOnlyWhatDecodesBack) {
    for (char32_t code = 0; code < 0x10000; ++code) {
        const cp932::Encoded e = cp932::encode(code);
        if (e.length == 0) continue;
        if (e.length == 1) {
            const std::string decoded =
                decodeShiftJis(std::string(1, static_cast<char>(e.bytes[0])));
            ASSERT_EQ(firstUtf8Char(decoded).code, code) << std::hex << std::uint32_t{code};
            continue;
        }
        ASSERT_EQ(forward(e), code) << std::hex << std::uint32_t{code};
    }
}

// Where the table holds a character twice or three times, the pair Windows writes.
TEST(Cp932Encode, ChoosesThePairWindowsWrites) {
    struct Row {
        char32_t code;
        int pair;
    };
    const Row rows[] = {
        {U'\uFFE2', 0x81CA},                       // ￢, also NEC-selected 0xEEF9 and IBM 0xFA54
        {U'∵', 0x81E6},                            // also IBM 0xFA5B
        {U'≒', 0x81E0},                            // also NEC row 13 0x8790
        {U'Ⅰ', 0x8754},                            // NEC row 13 before IBM 0xFA4A
        {U'ⅰ', 0xFA40},                            // IBM before NEC-selected 0xEEEF
        {U'纊', 0xFA5C},                           // IBM before NEC-selected 0xED40
        {U'髙', 0xFBFC},                           // only in the extensions
        {U'表', 0x955C},     {U'\uE000', 0xF040},  // the user-defined area
    };
    for (const Row& row : rows) {
        EXPECT_EQ(pairOf(cp932::encode(row.code)), row.pair) << std::hex << std::uint32_t{row.code};
    }
}

TEST(Cp932Encode, Text) {
    struct Row {
        std::string utf8;
        std::string bytes;      // what comes out before any failure
        std::size_t failureAt;  // npos when all of it fits
    };
    const Row rows[] = {
        {"abc/\\~", "abc/\\~", std::string::npos},
        {"表/ソ", "\x95\x5C/\x83\x5C", std::string::npos},
        {"ｱｲ", "\xB1\xB2", std::string::npos},
        {"ab\xC3\xA9x", "ab", 2},                     // é has no code
        {"\xE3\x81\x82\xEF\xBF\xBD", "\x82\xA0", 3},  // nor U+FFFD
        {"a\xF0\x9F\x98\x80", "a", 1},                // nor anything beyond U+FFFF
        {"a\xFF", "a", 1},                            // no UTF-8
        {"", "", std::string::npos},
    };
    for (const Row& row : rows) {
        std::string out = "<";
        EXPECT_EQ(appendUtf8AsShiftJis(row.utf8, out), row.failureAt) << row.utf8;
        EXPECT_EQ(out, "<" + row.bytes) << row.utf8;
        if (row.failureAt == std::string::npos) {
            EXPECT_EQ(decodeShiftJis(row.bytes), row.utf8);
        }
    }
}

}  // namespace
}  // namespace sorvane
