// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/TextDecoding.h"

#include <array>
#include <bit>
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
    // Bytes that stand alone: ASCII, half-width katakana, U+FFFD for the rest.
    std::array<Packed, 256> single{};
    // Lead and trail pairs, row by row as cp932::leadRow numbers the lead bytes.
    std::array<Packed, cp932::kLeadCount * 256> pair{};

    Tables() {
        for (int b = 0; b < 256; ++b) {
            if (b < 0x80) {
                single[b] = pack(static_cast<std::uint32_t>(b));
            } else if (b >= 0xA1 && b <= 0xDF) {
                single[b] = pack(0xFF61u + static_cast<std::uint32_t>(b - 0xA1));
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

// The character at p (p != end) and how many bytes it takes: a lead byte takes the
// next byte whatever it is, and alone at the end it is a broken character. The lead
// bytes' rows are found by arithmetic, so each character costs one table lookup.
inline Packed characterAt(const Tables& t, const unsigned char* p, const unsigned char* end,
                          std::size_t& used) {
    const unsigned c = p[0];
    unsigned row = c - 0x81u;
    if (row >= 0x1Fu) {
        row = c - 0xE0u + 0x1Fu;
        if (row - 0x1Fu >= 0x1Du) {
            used = 1;
            return t.single[c];
        }
    }
    if (end - p < 2) {
        used = 1;
        return kReplacement;
    }
    used = 2;
    return t.pair[row * 256 + p[1]];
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

const unsigned char* bytes(const char* p) { return reinterpret_cast<const unsigned char*>(p); }

#if defined(__SSE2__)
// How many bytes from p, before `end`, are characters of one byte each (ASCII and
// half-width katakana), as far as the 16 bytes at p show, and how many of those are
// katakana. The 16 bytes must be readable; those from `end` on are not counted.
inline std::size_t singlesAt(const unsigned char* p, const unsigned char* end, unsigned& kana) {
    const bytescan::ShiftJisBlock block = bytescan::classifyShiftJis(p);
    const std::ptrdiff_t left = end - p;
    const unsigned inLine = left >= 16 ? 0xFFFFu : (1u << left) - 1;
    const unsigned stops = block.high & ~block.kana & inLine;
    const auto run =
        static_cast<unsigned>(stops != 0 ? std::countr_zero(stops) : std::countr_one(inLine));
    kana = bytescan::bitCount16(block.high & ((1u << run) - 1));
    return run;
}

// Whether a katakana block starts at p: a half-width katakana byte, with 16 bytes
// readable from it.
inline bool katakanaBlockAt(const unsigned char* p, const unsigned char* readable) {
    return *p - 0xA1u < 0x3Fu && readable - p >= 16;
}
#endif

// Sizes [p, end) decoded; onBad(offset) for each byte or pair that becomes U+FFFD.
template <typename OnBad>
std::size_t sizeOf(const char* begin, const char* endChar,
                   [[maybe_unused]] const char* readableChar, OnBad&& onBad) {
    const Tables& t = tables();
    const unsigned char* const first = bytes(begin);
    const unsigned char* const end = bytes(endChar);
    const unsigned char* p = first;
    std::size_t size = 0;
    while (p != end) {
        if (*p < 0x80) {
            const std::size_t run =
                bytescan::asciiPrefix(reinterpret_cast<const char*>(p), endChar);
            size += run;
            p += run;
            continue;
        }
#if defined(__SSE2__)
        if (katakanaBlockAt(p, bytes(readableChar))) {
            // Half-width katakana, and the ASCII among it, 16 bytes at a time: one
            // UTF-8 byte for each, two more for each katakana.
            unsigned kana = 0;
            const std::size_t run = singlesAt(p, end, kana);
            size += run + 2 * std::size_t{kana};
            p += run;
            continue;
        }
#endif
        std::size_t used = 0;
        const Packed e = characterAt(t, p, end, used);
        // No code page 932 character maps to U+FFFD itself.
        if (e == kReplacement) onBad(static_cast<std::size_t>(p - first));
        size += e >> 24;
        p += used;
    }
    return size;
}

// Writes the character's UTF-8 bytes with one four-byte store (those past its length
// are overwritten by what follows) and moves on by its length.
inline char* put(char* out, Packed e) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &e, sizeof e);
    } else {
        out[0] = static_cast<char>(e & 0xFF);
        out[1] = static_cast<char>((e >> 8) & 0xFF);
        out[2] = static_cast<char>((e >> 16) & 0xFF);
    }
    return out + (e >> 24);
}

}  // namespace

std::size_t decodedSize(const char* p, const char* end) {
    return sizeOf(p, end, end, [](std::size_t) {});
}

std::size_t decodedSize(const char* p, const char* end, std::vector<std::size_t>& undecodable,
                        const char* readable) {
    return sizeOf(p, end, readable ? readable : end,
                  [&undecodable](std::size_t at) { undecodable.push_back(at); });
}

char* decode(const char* from, const char* endChar, char* out, const char* readable) {
    const Tables& t = tables();
    const unsigned char* p = bytes(from);
    const unsigned char* const end = bytes(endChar);
    [[maybe_unused]] const unsigned char* const canRead = bytes(readable ? readable : endChar);
    while (p != end) {
        if (*p < 0x80) {
            // A run of ASCII a block at a time: the whole block is copied, and the next
            // character, if the run ends inside it, writes over the rest.
            for (;;) {
                if (end - p < bytescan::kBlock) {
                    while (p != end && *p < 0x80) *out++ = static_cast<char>(*p++);
                    break;
                }
                const std::size_t run = bytescan::copyAsciiBlock(p, out);
                p += run;
                out += run;
                if (run < bytescan::kBlock) break;
            }
            continue;
        }
#if defined(__SSE2__)
        if (katakanaBlockAt(p, canRead)) {
            // Half-width katakana and the ASCII among it. The length comes from the
            // byte itself, not from the table, so no store waits for the one before.
            unsigned kana = 0;
            const std::size_t run = singlesAt(p, end, kana);
            for (std::size_t i = 0; i < run; ++i) {
                const unsigned c = p[i];
                put(out, t.single[c]);
                out += 1 + 2 * (c >> 7);
            }
            p += run;
            continue;
        }
#endif
        std::size_t used = 0;
        out = put(out, characterAt(t, p, end, used));
        p += used;
    }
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
