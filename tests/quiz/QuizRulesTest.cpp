// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/QuizRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace sorvane {
namespace {

// Checks three number rules of the quiz: reading a leading number from text, counting the
// questions in a file from its lines, and accepting a font size. Each test walks a table and names
// the current row with SCOPED_TRACE, so a failure tells which input broke.
struct AtolRow {
    const char* name;
    std::string text;
    long value;
};

TEST(AtolRule, Table) {
    // A long has 32 bits on some platforms and 64 on others, so the limits come from LONG_MAX and
    // LONG_MIN. Forty digits overflow either width.
    const std::vector<AtolRow> rows = {
        {"plain", "14", 14},
        {"leading space", " 14", 14},
        {"leading tab", "\t14", 14},
        {"vertical tab and form feed", "\v\f14", 14},
        {"stops at the first non-digit", "14/x", 14},
        {"trailing text", "26pt", 26},
        {"full-width digits", "１４", 0},
        {"full-width space", "　14", 0},
        {"minus", "-3", -3},
        {"plus", "+7", 7},
        {"space between sign and digits", "+ 7", 0},
        {"two signs", "--7", 0},
        {"empty", "", 0},
        {"letters", "abc", 0},
        {"leading zeros", "0009", 9},
        {"line break is not skipped", "\n14", 0},
        {"40 digits saturate", "1234567890123456789012345678901234567890", LONG_MAX},
        {"40 negative digits saturate", "-1234567890123456789012345678901234567890", LONG_MIN},
        {"largest long", std::to_string(LONG_MAX), LONG_MAX},
        {"smallest long", std::to_string(LONG_MIN), LONG_MIN},
    };
    for (const AtolRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(atolRule(row.text), row.value);
    }
}

// Three header lines come first, then three lines a question: 8 lines give (8 - 3) / 3 = 1, and 9
// give 2. With no lines the same sum would be -1, but 0 is expected.
TEST(QuestionTotal, WholeBlocksAfterTheHeader) {
    // Lines:              0  1  2  3  4  5  6  7  8  9  10
    const int expected[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2};
    // The bound must match the eleven entries of expected.
    for (int lines = 0; lines <= 10; ++lines) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        EXPECT_EQ(questionTotal(lines), expected[lines]);
    }
}

// Both ends count as applied. The extreme values matter because atolRule saturates to them.
TEST(IsAppliedFontSize, OnlyNineToTwentySix) {
    const struct {
        long size;
        bool applied;
    } rows[] = {{LONG_MIN, false}, {0, false}, {8, false},  {9, true},
                {14, true},        {26, true}, {27, false}, {LONG_MAX, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(isAppliedFontSize(row.size), row.applied);
    }
}

}  // namespace
}  // namespace sorvane
