// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The Shift-JIS decoder as it was before the one-lookup rewrite, kept only while the
// fuzzer compares the two.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quiz/ByteScan.h"
#include "quiz/Cp932Table.h"

namespace sorvane::old {

namespace {

// A decoded character as its UTF-8 bytes (low three bytes, first byte lowest) and their
// count (top byte), so the decoder writes it without branching on its length.
using Packed = std::uint32_t;

constexpr Packed pack(std::uint32_t cp) {
    if (cp < 0x80) {
        return cp | (1u << 24);
    }
    if (cp < 0x800) {
        return (0xC0 | (cp >> 6)) | ((0x80 | (cp & 0x3F)) << 8) | (2u << 24);
    }
    return (0xE0 | (cp >> 12)) | ((0x80 | ((cp >> 6) & 0x3F)) << 8) | ((0x80 | (cp & 0x3F)) << 16) |
           (3u << 24);
}

constexpr Packed kReplacement = pack(0xFFFD);

struct Tables {
    // Single bytes; a lead byte has length 0 and its kDoubleByte row in the low bits.
    std::array<Packed, 256> single{};
    std::array<Packed, cp932::kLeadCount * 256> pair{};

    Tables() {
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (b < 0x80) {
                single[b] = pack(static_cast<std::uint32_t>(b));
            } else if (b >= 0xA1 && b <= 0xDF) {
                single[b] = pack(0xFF61u + static_cast<std::uint32_t>(b - 0xA1));
            } else if (cp932::isLeadByte(byte)) {
                single[b] = static_cast<Packed>(cp932::leadRow(byte));
            } else {
                single[b] = kReplacement;
            }
        }
        for (int row = 0; row < cp932::kLeadCount; ++row) {
            for (int trail = 0; trail < 256; ++trail) {
                const std::uint16_t cp = cp932::kDoubleByte[row][trail];
                pair[static_cast<std::size_t>(row) * 256 + static_cast<std::size_t>(trail)] =
                    cp == 0 ? kReplacement : pack(cp);
            }
        }
    }
};

inline const Tables& tables() {
    static const Tables instance;
    return instance;
}

}  // namespace

namespace shiftjis {

inline std::size_t decodedSizeBound(const char* p, const char* end) {
    return static_cast<std::size_t>(end - p) + 2 * bytescan::countHighBytes(p, end) + std::size_t{2};
}

namespace {

// Steps through code page 932 text: onAscii(p, n) for each run of ASCII bytes,
// onCharacter(packed, start) for every other character.
template <typename OnAscii, typename OnCharacter>
void walk(const char* p, const char* end, OnAscii&& onAscii, OnCharacter&& onCharacter) {
    const Tables& t = tables();
    while (p != end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            const std::size_t run = bytescan::asciiPrefix(p, end);
            onAscii(p, run);
            p += run;
            continue;
        }
        const char* const start = p;
        Packed e = t.single[c];
        if ((e >> 24) == 0) {
            // A lead byte takes the next byte whatever it is; alone at the end it is
            // a broken character.
            if (end - p >= 2) {
                e = t.pair[static_cast<std::size_t>(e) * 256 + static_cast<unsigned char>(p[1])];
                p += 2;
            } else {
                e = kReplacement;
                p += 1;
            }
        } else {
            p += 1;
        }
        onCharacter(e, start);
    }
}

}  // namespace

inline std::size_t decodedSize(const char* p, const char* end) {
    std::size_t size = 0;
    walk(
        p, end, [&size](const char*, std::size_t run) { size += run; },
        [&size](Packed e, const char*) { size += e >> 24; });
    return size;
}

inline std::size_t decodedSize(const char* p, const char* end, std::vector<std::size_t>& undecodable) {
    std::size_t size = 0;
    walk(
        p, end, [&size](const char*, std::size_t run) { size += run; },
        [&](Packed e, const char* at) {
            // No code page 932 character maps to U+FFFD itself.
            if (e == kReplacement) undecodable.push_back(static_cast<std::size_t>(at - p));
            size += e >> 24;
        });
    return size;
}

inline char* decode(const char* p, const char* end, char* out) {
    walk(
        p, end,
        [&out](const char* ascii, std::size_t run) {
            std::memcpy(out, ascii, run);
            out += run;
        },
        [&out](Packed e, const char*) {
            // Always three bytes written, the length decides how far to move on.
            out[0] = static_cast<char>(e & 0xFF);
            out[1] = static_cast<char>((e >> 8) & 0xFF);
            out[2] = static_cast<char>((e >> 16) & 0xFF);
            out += e >> 24;
        });
    return out;
}

}  // namespace shiftjis

inline std::string decode(std::string_view bytes) {
    std::string out(shiftjis::decodedSizeBound(bytes.data(), bytes.data() + bytes.size()), 0);
    out.resize(static_cast<std::size_t>(shiftjis::decode(bytes.data(), bytes.data() + bytes.size(), out.data()) - out.data()));
    return out;
}

}  // namespace sorvane::old
