// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The memo's add-a-line rule, and what the window's creation sets up.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "run/Memo.h"
#include "run/Random.h"
#include "tests/run/RunHarness.h"

namespace sorvane::testing {
namespace {

// Pins down how the memo joins lines, then what creation leaves in the run, its window and its
// random source. The first part needs only a Memo and a table of before, added and after texts;
// the later tests need a run on fake controls, and the last builds two or more from scratch to
// compare their draws.
struct MemoRow {
    const char* name;
    std::string before;
    std::string added;
    std::string after;
};

void PrintTo(const MemoRow& row, std::ostream* out) { *out << row.name; }

class MemoAddLine : public ::testing::TestWithParam<MemoRow> {};

// Text that is empty or ends in "\r\n" gets the new line with a line end after it; other text gets
// the line end first and none after. So "a" plus "b" gives "a\r\nb", still open at its end.
TEST_P(MemoAddLine, EndsLinesOrStartsThemAsTheTextEnds) {
    Memo memo;
    memo.setText(GetParam().before);
    memo.addLine(GetParam().added);
    EXPECT_EQ(memo.text(), GetParam().after);
}

// Only the full pair counts as a line end: "a\n" plus "b" keeps the lone "\n" and adds "\r\n"
// before the "b".
INSTANTIATE_TEST_SUITE_P(Rows, MemoAddLine,
                         ::testing::Values(MemoRow{"empty", "", "a", "a\r\n"},
                                           MemoRow{"endsWithLineEnd", "a\r\n", "b", "a\r\nb\r\n"},
                                           MemoRow{"endsWithoutLineEnd", "a", "b", "a\r\nb"},
                                           MemoRow{"loneLfIsNoLineEnd", "a\n", "b", "a\n\r\nb"},
                                           MemoRow{"loneCrIsNoLineEnd", "a\r", "b", "a\r\r\nb"},
                                           MemoRow{"emptyLineOnEmpty", "", "", "\r\n"},
                                           MemoRow{"emptyLineAfterText", "a", "", "a\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Memo, SetTextReplacesEverything) {
    Memo memo;
    memo.addLine("a");
    memo.setText("x");
    EXPECT_EQ(memo.text(), "x");
    // Emptying the memo brings back the empty case, so "b" gets its line end after it.
    memo.setText("");
    memo.addLine("b");
    EXPECT_EQ(memo.text(), "b\r\n");
}

TEST_F(RunTest, CreationLeavesAnEmptyStoreTheBannerAndAClockSeed) {
    EXPECT_EQ(run.Lines.Count(), 0);
    EXPECT_EQ(run.Position, 0);
    EXPECT_EQ(run.memo().text(), FakeControls::kBanner);
    EXPECT_EQ(window.text(Control::Label1), FakeControls::kBanner);
    EXPECT_EQ(random.lastSeed(), static_cast<std::uint32_t>(kCreatedAt));
}

// Two programs started within the same second draw the same button orders; a second
// later, other ones.
TEST(RunCreation, TheSameSecondGivesTheSameDraws) {
    // Builds a whole new run per call, so that two calls share nothing but the time passed in.
    const auto swaps = [](std::time_t now) {
        fakes::QuizFolder folder;
        FakeControls window;
        fakes::FakePlayer player;
        FakeFeedback feedback;
        SeededRandom random;
        QuizRun run(window, player, feedback, random);
        Learner learner(window, run);
        run.FormCreate(now);
        window.queueDialogAnswer(folder.write("quiz.txt", fakes::numberedQuiz(1)));
        // The working directory belongs to the whole process; it is put back after the open so
        // that later tests start where they expect.
        const std::filesystem::path home = std::filesystem::current_path();
        learner.press(Control::BtHiraku);
        std::filesystem::current_path(home);
        std::string order;
        // One draw between two orders would often agree by chance; 64 in a row from different
        // seeds hardly can.
        for (int i = 0; i < 64; ++i) {
            run.ShowQuestion();
            order += static_cast<char>('0' + run.ChoiceSwap);
        }
        return order;
    };
    const std::time_t second = 1'700'000'000;
    EXPECT_EQ(swaps(second), swaps(second));
    EXPECT_NE(swaps(second), swaps(second + 1));
}

}  // namespace
}  // namespace sorvane::testing
