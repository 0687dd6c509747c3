// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace sorvane::cp932 {

// Lead bytes of code page 932: 0x81-0x9F and 0xE0-0xFC.
inline constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

constexpr bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Row of kDoubleByte for a lead byte.
constexpr int leadRow(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// Code point of each lead/trail pair; 0 where the pair encodes nothing.
extern const std::uint16_t kDoubleByte[kLeadCount][256];

// The bytes code page 932 writes for a code point: one (ASCII, half-width katakana) or
// two (a lead and a trail byte); length 0 when it has none. Where several pairs decode
// to the same character, the pair Windows writes: the first in the table, except that
// the NEC-selected IBM extensions (leads 0xED and 0xEE) give way to the IBM extensions
// (0xFA-0xFC), which repeat all of their characters.
struct Encoded {
    unsigned char bytes[2] = {0, 0};
    int length = 0;
};
Encoded encode(char32_t code);

}  // namespace sorvane::cp932
