// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace sorvane {

// Line indices of the header.
inline constexpr int kTitleLine = 0;
inline constexpr int kIntroductionLine = 1;
inline constexpr int kFontSizeLine = 2;
inline constexpr int kHeaderLines = 3;

// Every block, the header's and each question's, is three lines: the sound, the
// question text and the answer line. Block n (1-based; 0 is the header) starts at line
// 3n, so while question n is current the run's Position is the line before it.
inline constexpr int kBlockLines = 3;
template <class Int>
constexpr Int blockStartLine(Int n) { return Int{kBlockLines} * n; }
template <class Int>
constexpr Int soundLineOf(Int n) { return blockStartLine(n); }
template <class Int>
constexpr Int questionLineOf(Int n) { return blockStartLine(n) + 1; }
template <class Int>
constexpr Int answerLineOf(Int n) { return blockStartLine(n) + 2; }
// The block current at the run's Position (-1 or 3n - 1).
template <class Int>
constexpr Int blockAtPosition(Int position) { return (position + 1) / Int{kBlockLines}; }

// Number of whole question blocks: line count / 3 - 1 (one or two trailing lines are
// not counted). Never negative.
int questionTotal(int lineCount);

// The C runtime's atol rule: skip space, tab, vertical tab and form feed; an optional
// sign; decimal digits up to the first non-digit; no digits give 0. Saturates at the
// limits of long instead of overflowing.
long atolRule(std::string_view text);

// Font sizes from a quiz file are applied only when 8 < size < 27.
bool isAppliedFontSize(long size);

}  // namespace sorvane
