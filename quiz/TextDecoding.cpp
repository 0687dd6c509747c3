// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/TextDecoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "quiz/ByteScan.h"
#include "quiz/Cp932Table.h"
#include "quiz/ShiftJisDecoder.h"

namespace sorvane {

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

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

const Tables& tables() {
    static const Tables instance;
    return instance;
}

}  // namespace

Utf8Char firstUtf8Char(std::string_view text) {
    if (text.empty()) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char c = p[0];
    if (c < 0x80) return {c, 1};
    // Below 0xC2: a stray continuation byte or an overlong two-byte form.
    const std::size_t length = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (length == 0 || text.size() < length) return {};
    char32_t code = c & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(p[k])) return {};
        code = (code << 6) | (p[k] & 0x3Fu);
    }
    // Overlong three- and four-byte forms, surrogates, and beyond U+10FFFF.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
        return {};
    }
    return {code, length};
}

bool isValidUtf8(std::string_view text) {
    return !walkUtf8(text, [](std::size_t) { return false; }).stopped;
}

QuizEncoding detectQuizEncoding(std::string_view text) {
    return isValidUtf8(text) ? QuizEncoding::Utf8 : QuizEncoding::ShiftJis;
}

namespace shiftjis {

std::size_t decodedSizeBound(const char* p, const char* end) {
    return static_cast<std::size_t>(end - p) + 2 * bytescan::countHighBytes(p, end) + kWriteSlack;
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

std::size_t decodedSize(const char* p, const char* end) {
    std::size_t size = 0;
    walk(
        p, end, [&size](const char*, std::size_t run) { size += run; },
        [&size](Packed e, const char*) { size += e >> 24; });
    return size;
}

std::size_t decodedSize(const char* p, const char* end, std::vector<std::size_t>& undecodable) {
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

char* decode(const char* p, const char* end, char* out) {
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

void appendShiftJisAsUtf8(std::string_view bytes, std::string& out) {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const std::size_t old = out.size();
    out.resize(old + shiftjis::decodedSizeBound(begin, end));
    char* const written = shiftjis::decode(begin, end, out.data() + old);
    out.resize(static_cast<std::size_t>(written - out.data()));
}

std::string decodeShiftJis(std::string_view bytes) {
    std::string out;
    appendShiftJisAsUtf8(bytes, out);
    return out;
}

}  // namespace sorvane
