// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Byte scans shared by line cutting and text decoding. Quiz files are read whole, so
// these loops decide how fast a large file loads; they look at 16 bytes at a time
// where the processor allows it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvane::bytescan {

// First CR or LF in [p, end), or end.
inline const char* findLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask != 0) {
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        }
        p += 16;
    }
#endif
    while (p != end && *p != '\r' && *p != '\n') {
        ++p;
    }
    return p;
}

// First CR, LF or byte of 0x80 or above in [p, end), or end: where plain ASCII text
// stops for the UTF-8 line scanner.
inline const unsigned char* findLineEndOrHigh(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(v) |
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (mask != 0) {
            return p + std::countr_zero(mask);
        }
        p += 16;
    }
#else
    // A word at a time; a word with anything of interest in it is looked at bytewise.
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t w) { return (w - ones) & ~w & highs; };
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (((word & highs) | hasZeroByte(word ^ (ones * '\r')) |
             hasZeroByte(word ^ (ones * '\n'))) != 0) {
            break;
        }
        p += 8;
    }
#endif
    while (p != end && *p < 0x80 && *p != '\r' && *p != '\n') {
        ++p;
    }
    return p;
}

// Lines the quiz file's line rule (LineWalk.h) finds in a text fed to add() piece by
// piece: CR LF, lone CR and lone LF each end one (a CR LF split between two pieces
// too), and a last line without an end counts as well.
class LineCounter {
public:
    void add(const char* p, const char* end) {
        if (p == end) return;
        lastLineOpen_ = end[-1] != '\r' && end[-1] != '\n';
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
            const auto lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
            // Every CR ends a line, and every LF not right after a CR. Few line ends
            // share a block: clear them one by one rather than count bits.
            for (unsigned found = crs | (lfs & ~((crs << 1) | afterCr_)); found != 0;
                 found &= found - 1) {
                ++ends_;
            }
            afterCr_ = crs >> 15;
            p += 16;
        }
#endif
        for (; p != end; ++p) {
            if (*p == '\r') {
                ++ends_;
                afterCr_ = 1;
            } else {
                ends_ += *p == '\n' && afterCr_ == 0 ? 1 : 0;
                afterCr_ = 0;
            }
        }
    }
    std::size_t lines() const { return ends_ + (lastLineOpen_ ? 1 : 0); }

private:
    std::size_t ends_ = 0;
    unsigned afterCr_ = 0;
    bool lastLineOpen_ = false;
};

inline std::size_t countLines(const char* p, const char* end) {
    LineCounter counter;
    counter.add(p, end);
    return counter.lines();
}

// Length of the well-formed UTF-8 character at p (p != end), or 0 when none starts
// there: the byte ranges of Unicode's table of well-formed sequences, which are RFC
// 3629's (no overlongs, no surrogates, nothing past U+10FFFF).
inline std::size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned c = p[0];
    if (c < 0x80) return 1;
    if (c < 0xC2) return 0;  // a stray continuation byte or an overlong two-byte form
    const std::ptrdiff_t left = end - p;
    if (left >= 4 && c != 0xE0 && c != 0xED) {
        // Most of Japanese text: a three-byte form whose second byte may be any
        // continuation byte, told from one four-byte load.
        std::uint32_t word;
        std::memcpy(&word, p, sizeof word);
        if constexpr (std::endian::native == std::endian::little) {
            if ((word & 0x00C0C0F0u) == 0x008080E0u) return 3;
        }
    }
    const auto continuation = [](unsigned b) { return (b & 0xC0) == 0x80; };
    if (c < 0xE0) {
        return left >= 2 && continuation(p[1]) ? 2 : 0;
    }
    if (c < 0xF0) {
        if (left < 3) return 0;
        const unsigned low = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = c == 0xED ? 0x9F : 0xBF;
        return p[1] >= low && p[1] <= high && continuation(p[2]) ? 3 : 0;
    }
    if (c < 0xF5) {
        if (left < 4) return 0;
        const unsigned low = c == 0xF0 ? 0x90 : 0x80;
        const unsigned high = c == 0xF4 ? 0x8F : 0xBF;
        return p[1] >= low && p[1] <= high && continuation(p[2]) && continuation(p[3]) ? 4 : 0;
    }
    return 0;
}

// Bits set in a 16-bit mask, without the POPCNT instruction the baseline x86-64 lacks.
inline unsigned bitCount16(unsigned x) {
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return (x + (x >> 8)) & 0x1Fu;
}

// How far from p (a character boundary, 16 bytes or more before end) the text is
// well-formed UTF-8 made of ASCII other than CR and LF and of three-byte characters
// with leads E1-EC, EE or EF (any continuation bytes): most of Japanese text, checked a
// block at a time. Counts those three-byte characters into `characters`. Stops at a
// character boundary before the first byte it cannot vouch for (0: none); the caller
// steps over that byte by byte.
inline std::size_t threeByteRun(const unsigned char* p, std::size_t& characters) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed compares: 0x80-0xBF are -128..-65, 0xE1-0xEF are -31..-17.
    const auto cont = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xC0)))));
    const auto lead = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xED))),
                         _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0))),
                                       _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xF0)))))));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
    const auto lineEnds = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))));
    // Up to the first line end or other byte beyond ASCII.
    const unsigned stops = (high & ~(cont | lead)) | lineEnds;
    const unsigned stop = stops == 0 ? 16 : static_cast<unsigned>(std::countr_zero(stops));
    unsigned within = (1u << stop) - 1;
    unsigned leads = lead & within;
    unsigned wanted = (leads << 1) | (leads << 2);
    // A character running past the stop is left for later.
    if ((wanted & ~within) != 0) {
        within = (1u << (31 - std::countl_zero(leads))) - 1;
        leads &= within;
        wanted = (leads << 1) | (leads << 2);
    }
    // Well-formed when the continuation bytes are exactly the two after each lead (and
    // none of those lies past `within`).
    if ((cont & within) != wanted) return 0;
    characters += bitCount16(leads);
    return static_cast<std::size_t>(std::countr_one(within));
#else
    (void)p;
    (void)characters;
    return 0;
#endif
}

// Length of the run of ASCII bytes (below 0x80) at the start of [p, end).
inline std::size_t asciiPrefix(const char* p, const char* end) {
    const char* start = p;
#if defined(__SSE2__)
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        if (mask != 0) {
            return static_cast<std::size_t>(p - start) +
                   static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
        p += 16;
    }
#else
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) {
            break;
        }
        p += 8;
    }
#endif
    while (p != end && static_cast<unsigned char>(*p) < 0x80) {
        ++p;
    }
    return static_cast<std::size_t>(p - start);
}

// Bytes copyAsciiBlock reads and writes.
#if defined(__SSE2__)
inline constexpr std::ptrdiff_t kBlock = 16;
#else
inline constexpr std::ptrdiff_t kBlock = 8;
#endif

// Copies the kBlock bytes at p to out whatever they are, and says how many of them at
// the start are ASCII (kBlock when all are).
inline std::size_t copyAsciiBlock(const unsigned char* p, char* out) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(v));
    return mask == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(mask));
#else
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    std::memcpy(out, &word, sizeof word);
    const std::uint64_t high = word & 0x8080808080808080ULL;
    if (high == 0) return 8;
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(high)
                                                               : std::countl_zero(high);
    return static_cast<std::size_t>(bit / 8);
#endif
}

#if defined(__SSE2__)
// Of the 16 bytes at p, one bit per byte (the first byte lowest): which are 0x80 or
// above, and which of those are half-width katakana (0xA1-0xDF) in Shift-JIS.
struct ShiftJisBlock {
    unsigned high;
    unsigned kana;
};

inline ShiftJisBlock classifyShiftJis(const unsigned char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed compares: 0xA1-0xDF are -95..-33.
    const __m128i kana = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(0xA0))),
                                       _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(0xE0))));
    return {static_cast<unsigned>(_mm_movemask_epi8(v)),
            static_cast<unsigned>(_mm_movemask_epi8(kana))};
}
#endif

// Number of bytes of 0x80 or above in [p, end).
inline std::size_t countHighBytes(const char* p, const char* end) {
    std::size_t count = 0;
#if defined(__SSE2__)
    while (end - p >= 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        count += static_cast<std::size_t>(__builtin_popcount(static_cast<unsigned>(mask)));
        p += 16;
    }
#endif
    for (; p != end; ++p) {
        count += static_cast<unsigned char>(*p) >> 7;
    }
    return count;
}

}  // namespace sorvane::bytescan
