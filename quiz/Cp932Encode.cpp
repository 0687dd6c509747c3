// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <array>
#include <cstddef>

#include "quiz/Cp932Table.h"

namespace sorvane::cp932 {

namespace {

// Turns a code point into its code page 932 bytes. ASCII and half-width katakana are computed
// directly; other code points below 0x10000 are looked up in a reverse of kDoubleByte, built on
// the first such lookup and kept for later ones. This lead test decides which pair the build keeps
// for a character with several.
bool isNecSelectedIbm(unsigned lead) { return lead == 0xED || lead == 0xEE; }

// Every code point of the double-byte table (all below 0x10000) to its pair, lead byte
// high; 0 where there is none (no pair is 0).
struct ReverseTable {
    std::array<std::uint16_t, 0x10000> pair{};

    ReverseTable() {
        for (unsigned lead = 0; lead < 0x100; ++lead) {
            if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
            const int row = leadRow(static_cast<unsigned char>(lead));
            for (unsigned trail = 0; trail < 0x100; ++trail) {
                const std::uint16_t code = kDoubleByte[row][trail];
                if (code == 0) continue;
                std::uint16_t& slot = pair[code];
                // Leads are visited in rising order, so the first pair stays unless its lead is
                // 0xED or 0xEE and the later one's is not: 0xFA replaces 0xED.
                if (slot == 0 || (isNecSelectedIbm(slot >> 8u) && !isNecSelectedIbm(lead))) {
                    slot = static_cast<std::uint16_t>(lead << 8u | trail);
                }
            }
        }
    }
};

const ReverseTable& reverseTable() {
    static const ReverseTable table;
    return table;
}

}  // namespace

Encoded encode(char32_t code) {
    if (code < 0x80) return {{static_cast<unsigned char>(code), 0}, 1};
    if (code >= 0xFF61 && code <= 0xFF9F) {
        // 0xFF71 gives 0xA1 + 0x10 = 0xB1.
        return {{static_cast<unsigned char>(0xA1 + (code - 0xFF61)), 0}, 1};
    }
    if (code >= 0x10000) return {};
    const std::uint16_t pair = reverseTable().pair[code];
    if (pair == 0) return {};
    return {{static_cast<unsigned char>(pair >> 8u), static_cast<unsigned char>(pair & 0xFFu)}, 2};
}

}  // namespace sorvane::cp932
