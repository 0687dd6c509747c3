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
