// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/LineStore.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestLines.h"

namespace sorvane {
namespace {

using test::linesOf;
using Lines = std::vector<std::string>;

// Fills a store through Add, one call per line, so a test that starts here also relies on Add
// keeping the order. An empty list gives an empty store.
LineStore storeOf(const Lines& lines) {
    LineStore store;
    for (const std::string& line : lines) {
        store.Add(line);
    }
    return store;
}

TEST(LineStore, AddAppendsInOrder) {
    LineStore store;
    EXPECT_EQ(store.Count(), 0);
    store.Add("title");
    store.Add("");
    store.Add("表/ソ");
    EXPECT_EQ(store.Count(), 3);
    EXPECT_EQ(linesOf(store), (Lines{"title", "", "表/ソ"}));
}

TEST(LineStore, AddingOwnLineCopiesIt) {
    // The added text lies inside the store's own buffer, which may move as it grows.
    LineStore store = storeOf({"first line", "second"});
    for (int i = 0; i < 40; ++i) {
        store.Add(store.Get(0));
    }
    ASSERT_EQ(store.Count(), 42);
    EXPECT_EQ(store.Get(41), "first line");
    // This line was never copied, so it shows whether growth kept the lines it merely carried
    // along.
    EXPECT_EQ(store.Get(1), "second");
}

TEST(LineStore, IndexOutsideTheLinesThrows) {
    LineStore store = storeOf({"a", "b"});
    // Two lines make 0 and 1 the valid indexes, so -1 and 2 are the nearest misses, and the ends
    // of int would show a range check that overflows. The lowest int is written as a subtraction
    // because 2147483648 alone does not fit an int.
    for (const int index : {-1, 2, 3, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(store.Get(index), std::out_of_range);
    }
    EXPECT_EQ(linesOf(store), (Lines{"a", "b"}));
    LineStore empty;
    EXPECT_THROW(empty.Get(0), std::out_of_range);
}

TEST(LineStore, RearrangeLaysLinesOutInTheGivenOrder) {
    // The order is followed cycle by cycle in place: cycles of every length, fixed
    // points, and several cycles in one order.
    const struct {
        const char* name;
        // Entry i names the old line that goes to place i: {3, 0, 2, 1} over a, b, c, d gives d,
        // a, c, b.
        std::vector<int> order;
        Lines expected;
    } rows[] = {
        {"a cycle of three and a line in place", {3, 0, 2, 1}, {"d", "a", "c", "b"}},
        {"unchanged", {0, 1, 2, 3}, {"a", "b", "c", "d"}},
        {"two swaps", {1, 0, 3, 2}, {"b", "a", "d", "c"}},
        {"reversed", {3, 2, 1, 0}, {"d", "c", "b", "a"}},
        {"one cycle through all", {1, 2, 3, 0}, {"b", "c", "d", "a"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LineStore store = storeOf({"a", "b", "c", "d"});
        store.Rearrange(row.order);
        EXPECT_EQ(linesOf(store), row.expected);
    }
    // Lines added afterwards still land at the end and read right.
    LineStore store = storeOf({"a", "b", "c", "d"});
    store.Rearrange(std::vector<int>{3, 0, 2, 1});
    store.Add("e");
    EXPECT_EQ(linesOf(store), (Lines{"d", "a", "c", "b", "e"}));
}

TEST(LineStore, RearrangeRefusesWhatIsNotAPermutation) {
    const struct {
        const char* name;
        // The store has three lines, so 0, 1 and 2 must each appear once. {0, 1, 1} has the right
        // length and range, and only a check for repeats can refuse it.
        std::vector<int> order;
    } rows[] = {
        {"too short", {0, 1}},
        {"too long", {0, 1, 2, 0}},
        {"repeated line", {0, 1, 1}},
        {"negative index", {0, -1, 2}},
        {"index past the end", {0, 1, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LineStore store = storeOf({"a", "b", "c"});
        EXPECT_THROW(store.Rearrange(row.order), std::invalid_argument);
        // A refused order must leave the lines untouched, even when its first entries were fine.
        EXPECT_EQ(linesOf(store), (Lines{"a", "b", "c"}));
    }
}

TEST(LineStore, SwapExchangesLines) {
    // The counts differ, so a swap that exchanged the text but not the number of lines would show.
    LineStore left = storeOf({"a", "b"});
    LineStore right = storeOf({"x"});
    left.swap(right);
    EXPECT_EQ(linesOf(left), (Lines{"x"}));
    EXPECT_EQ(linesOf(right), (Lines{"a", "b"}));
}

TEST(LineStore, ClearEmptiesAndStaysUsable) {
    LineStore store = storeOf({"a", "b"});
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    // Index 0 was valid before Clear, so the range check must follow the new count.
    EXPECT_THROW(store.Get(0), std::out_of_range);
    store.Add("c");
    EXPECT_EQ(linesOf(store), (Lines{"c"}));
}

}  // namespace
}  // namespace sorvane
