// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Shuffling the question blocks: the fast order against moving lines one by one.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "quiz/LineStore.h"
#include "run/BlockShuffle.h"
#include "run/Random.h"
#include "tests/run/RunHarness.h"

namespace sorvane::testing {
namespace {

using fakes::numberedQuiz;

// The shuffle as moves of single lines: for each draw r, three times take the line at
// 3r + 3 and move it to the end of the blocks, before the lines after the last whole
// block. The i-th draw of N is below N - i: it picks among the blocks not yet moved,
// which stand at the front.
std::vector<std::string> literalShuffle(std::vector<std::string> lines, int questionTotal,
                                        const std::vector<int>& draws) {
    const auto blocksEnd = static_cast<std::ptrdiff_t>(3 * questionTotal + 3);
    for (const int r : draws) {
        const auto position = static_cast<std::ptrdiff_t>(3 * r + 3);
        for (int k = 0; k < 3; ++k) {
            const std::string line = lines.at(static_cast<std::size_t>(position));
            lines.erase(lines.begin() + position);
            lines.insert(lines.begin() + blocksEnd - 1, line);
        }
    }
    return lines;
}

std::vector<std::string> fastShuffle(const std::vector<std::string>& lines, int questionTotal,
                                     const std::vector<int>& draws) {
    std::size_t next = 0;
    const std::vector<int> order =
        shuffledLineOrder(static_cast<int>(lines.size()), questionTotal, [&](int remaining) {
            // The i-th draw is among the blocks not yet moved.
            EXPECT_EQ(remaining, questionTotal - static_cast<int>(next));
            return draws.at(next++);
        });
    EXPECT_EQ(next, draws.size());
    std::vector<std::string> result;
    for (const int i : order) {
        result.push_back(lines.at(static_cast<std::size_t>(i)));
    }
    return result;
}

// `count` numbers of the program's own random source, as the run would draw them.
std::vector<std::int32_t> sourceNumbers(std::uint32_t seed, int count) {
    SeededRandom source;
    source.seed(seed);
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(source.next());
    }
    return numbers;
}

// The draws RANDOM makes of these numbers: the i-th modulo the blocks not yet moved.
std::vector<int> drawsFrom(const std::vector<std::int32_t>& numbers, int questionTotal) {
    std::vector<int> draws;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        draws.push_back(numbers[i] % (questionTotal - static_cast<int>(i)));
    }
    return draws;
}

struct ShapeRow {
    int questions;
    int trailing;
};

void PrintTo(const ShapeRow& row, std::ostream* out) {
    *out << row.questions << " questions, " << row.trailing << " extra";
}

class ShuffleShape : public ::testing::TestWithParam<ShapeRow> {};

TEST_P(ShuffleShape, FastOrderEqualsMovingLinesOneByOne) {
    const auto [questions, trailing] = GetParam();
    const std::vector<std::string> lines = numberedQuiz(questions, trailing);
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<int> draws = drawsFrom(sourceNumbers(seed, questions), questions);
        ASSERT_EQ(fastShuffle(lines, questions, draws), literalShuffle(lines, questions, draws));
    }
}

TEST_P(ShuffleShape, RandomMovesTheSameLinesAsTheLiteralMoves) {
    const auto [questions, trailing] = GetParam();
    const std::vector<std::string> lines = numberedQuiz(questions, trailing);
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LineStore store;
        for (const std::string& line : lines) {
            store.Add(line);
        }
        fakes::FakeControls window;
        fakes::FakePlayer player;
        fakes::FakeFeedback feedback;
        fakes::FakeRandom random;
        QuizRun run(window, player, feedback, random);
        run.Lines.swap(store);
        run.QuestionTotal = questions;
        // Raw numbers, so that the run's own "modulo the total" is checked too.
        const std::vector<std::int32_t> numbers = sourceNumbers(seed, questions);
        for (const std::int32_t number : numbers) {
            random.queue(number);
        }
        run.Random1Click();
        std::vector<std::string> shuffled;
        for (int i = 0; i < run.Lines.Count(); ++i) {
            shuffled.emplace_back(run.Lines.Get(i));
        }
        ASSERT_EQ(shuffled, literalShuffle(lines, questions, drawsFrom(numbers, questions)));
        // One number per question, and one more for the introduction's button order.
        EXPECT_EQ(random.draws(), questions + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShuffleShape,
                         ::testing::Values(ShapeRow{1, 0}, ShapeRow{1, 1}, ShapeRow{1, 2},
                                           ShapeRow{2, 0}, ShapeRow{2, 1}, ShapeRow{2, 2},
                                           ShapeRow{5, 0}, ShapeRow{5, 1}, ShapeRow{5, 2},
                                           ShapeRow{17, 0}, ShapeRow{17, 1}, ShapeRow{17, 2},
                                           ShapeRow{64, 1}, ShapeRow{100, 2}, ShapeRow{129, 0},
                                           ShapeRow{300, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.questions) + "q" +
                                    std::to_string(info.param.trailing) + "extra";
                         });

TEST(ShuffledLineOrder, HandlesHandPickedDraws) {
    // Two questions, one trailing line: the blocks trade places, the extra line stays last.
    const std::vector<std::string> lines = numberedQuiz(2, 1);
    const std::vector<std::vector<int>> cases = {{0, 0}, {1, 0}};
    for (const auto& draws : cases) {
        SCOPED_TRACE(::testing::PrintToString(draws));
        EXPECT_EQ(fastShuffle(lines, 2, draws), literalShuffle(lines, 2, draws));
    }
    EXPECT_EQ(fastShuffle(lines, 2, {1, 0}),
              (std::vector<std::string>{"Title", "Intro./intro hint", "14", "q2.wav",
                                        "Question 2./hint 2", "right 2/wrong 2", "q1.wav",
                                        "Question 1./hint 1", "right 1/wrong 1", "extra 1"}));
    EXPECT_EQ(fastShuffle(lines, 2, {0, 0}), lines);
}

TEST(ShuffledLineOrder, RefusesDrawsOutsideTheBlocksNotYetMoved) {
    const std::vector<std::vector<int>> refused = {{2, 0}, {-1, 0}, {0, 1}, {1, -1}};
    for (const auto& draws : refused) {
        SCOPED_TRACE(::testing::PrintToString(draws));
        std::size_t next = 0;
        EXPECT_THROW(shuffledLineOrder(9, 2, [&](int) { return draws.at(next++); }),
                     std::out_of_range);
    }
    EXPECT_THROW(shuffledLineOrder(8, 2, [](int) { return 0; }), std::invalid_argument);
}

TEST_F(RunTest, RandomOnWholeBlocksKeepsEveryBlockTogether) {
    const int questions = 12;
    open(numberedQuiz(questions));
    random.queue({5, 0, 11, 3, 7, 7, 2, 9, 1, 4, 10, 6});
    learner.choose(MenuItem::Random1);
    const std::vector<std::string> shuffled = lines();
    ASSERT_EQ(shuffled.size(), 3u * questions + 3);
    EXPECT_EQ(std::vector<std::string>(shuffled.begin(), shuffled.begin() + 3),
              (std::vector<std::string>{"Title", "Intro./intro hint", "14"}));
    std::set<int> seen;
    bool moved = false;
    for (int k = 1; k <= questions; ++k) {
        SCOPED_TRACE("block " + std::to_string(k));
        const std::string& sound = shuffled[3 * k];
        ASSERT_TRUE(sound.starts_with("q") && sound.ends_with(".wav")) << sound;
        const std::string n = sound.substr(1, sound.size() - 5);
        EXPECT_EQ(shuffled[3 * k + 1], "Question " + n + "./hint " + n);
        EXPECT_EQ(shuffled[3 * k + 2], "right " + n + "/wrong " + n);
        seen.insert(std::stoi(n));
        moved = moved || std::stoi(n) != k;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(questions));
    EXPECT_TRUE(moved);
    EXPECT_EQ(run.Position, -1);
    EXPECT_EQ(window.text(Control::Label1), "Intro.\r\n");
}

// The question numbers in the order RANDOM left them, read from the sound lines.
std::vector<int> questionOrder(const QuizRun& run) {
    std::vector<int> order;
    for (int k = 1; k <= run.QuestionTotal; ++k) {
        const std::string_view sound = run.Lines.Get(3 * k);
        order.push_back(std::stoi(std::string(sound.substr(1, sound.size() - 5))));
    }
    return order;
}

// The statistical checks below use the program's own generator from the window's fixed
// seed, so they give the same result on every run; their bounds are ones a uniform shuffle
// crosses with probability below one in a million.
constexpr int kShuffles = 20'000;

TEST_F(RunTest, RandomPutsEveryQuestionFirstEquallyOften) {
    const int questions = 6;
    open(numberedQuiz(questions));
    std::vector<int> first(questions + 1, 0);
    for (int i = 0; i < kShuffles; ++i) {
        ASSERT_TRUE(learner.choose(MenuItem::Random1));
        ++first.at(static_cast<std::size_t>(questionOrder(run).front()));
    }
    const double expected = double(kShuffles) / questions;
    double chiSquare = 0;
    for (int k = 1; k <= questions; ++k) {
        const double off = first[static_cast<std::size_t>(k)] - expected;
        chiSquare += off * off / expected;
    }
    // Chi-square with 5 degrees of freedom exceeds 35.9 with probability 0.99e-6.
    EXPECT_LT(chiSquare, 35.9) << ::testing::PrintToString(first);
}

TEST_F(RunTest, RandomLeavesTheFirstFiveInFileOrderOnlyByChance) {
    const int questions = 12;
    open(numberedQuiz(questions));
    int inFileOrder = 0;
    for (int i = 0; i < kShuffles; ++i) {
        ASSERT_TRUE(learner.choose(MenuItem::Random1));
        const std::vector<int> order = questionOrder(run);
        inFileOrder += std::is_sorted(order.begin(), order.begin() + 5) ? 1 : 0;
    }
    // Five questions in file order: 1 in 5! = 120, about 167 of 20,000. A uniform shuffle
    // gives fewer than 108 or more than 233 with probability below 1e-6 (binomial tails).
    EXPECT_GE(inFileOrder, 108);
    EXPECT_LE(inFileOrder, 233);
}

// An editor's empty line at the end, or a stray line or two: the blocks are shuffled
// among themselves and those lines stay last, so every question is read whole.
TEST_F(RunTest, RandomWithTrailingLinesKeepsEveryBlockWhole) {
    const std::vector<std::vector<std::string>> tails = {{""}, {"", ""}, {"extra"}, {"x", "y"}};
    for (const std::vector<std::string>& tail : tails) {
        SCOPED_TRACE(::testing::PrintToString(tail));
        std::vector<std::string> quiz = numberedQuiz(4);
        quiz.insert(quiz.end(), tail.begin(), tail.end());
        open(quiz);
        random.queue({2, 0, 3, 1});
        learner.choose(MenuItem::Random1);
        const std::vector<std::string> shuffled = lines();
        EXPECT_EQ(shuffled, literalShuffle(quiz, 4, drawsFrom({2, 0, 3, 1}, 4)));
        EXPECT_NE(shuffled, quiz);
        std::set<std::string> sounds;
        for (int k = 1; k <= 4; ++k) {
            const std::string& sound = shuffled.at(static_cast<std::size_t>(3 * k));
            ASSERT_TRUE(sound.starts_with("q") && sound.ends_with(".wav")) << sound;
            const std::string n = sound.substr(1, sound.size() - 5);
            EXPECT_EQ(shuffled.at(static_cast<std::size_t>(3 * k + 1)), "Question " + n + "./hint " + n);
            EXPECT_EQ(shuffled.at(static_cast<std::size_t>(3 * k + 2)), "right " + n + "/wrong " + n);
            sounds.insert(sound);
        }
        EXPECT_EQ(sounds.size(), 4u);
        EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), shuffled.rbegin()));
    }
}

TEST_F(RunTest, RandomWithoutQuestionsMovesNothing) {
    const std::vector<std::string> quiz = {"T", "Intro./h", "14", "a", "b"};
    open(quiz);
    learner.press(Control::BtNext);  // ends the run at once: nothing to ask
    learner.choose(MenuItem::Random1);
    EXPECT_EQ(lines(), quiz);
    EXPECT_EQ(run.Position, -1);
    EXPECT_EQ(window.text(Control::Label1), "Intro.\r\n");
}

TEST_F(RunTest, RandomResetsTheCountsAndLeavesTheRestAlone) {
    open({"T", "I/h", "14", "a.wav", "A/h", "green", "b.wav", "B/h", "x/y"});
    learner.choose(MenuItem::MODE1);
    learner.press(Control::BtNext);
    learner.type("gr");
    learner.press(Control::BitBtn4);
    ASSERT_EQ(run.QuestionNumber, 1);
    player.clearCalls();

    learner.choose(MenuItem::Random1);

    EXPECT_EQ(run.Position, -1);
    EXPECT_EQ(run.QuestionNumber, 0);
    EXPECT_EQ(run.CorrectCount, 0);
    EXPECT_EQ(window.text(Control::LCount), "  第 0 問");
    EXPECT_EQ(window.text(Control::LSei), "正解 0 問");
    EXPECT_TRUE(window.isEnabled(Control::BtKiku));
    EXPECT_FALSE(window.isEnabled(Control::BitBtn4));
    EXPECT_TRUE(window.isEnabled(Control::BtHint));
    EXPECT_EQ(window.text(Control::Label2), "残念");
    EXPECT_EQ(window.text(Control::Edit1), "gr");
    EXPECT_TRUE(player.calls().empty());
    EXPECT_TRUE(feedback.played().empty());
}

// A hundred thousand questions: the moves must not cost a pass over the store each.
TEST_F(RunTest, BigRandomOverAHundredThousandQuestions) {
    const int questions = 100'000;
    open(numberedQuiz(questions));
    // Quadratic moves would run for hours: the test's time limit is the watchdog.
    learner.choose(MenuItem::Random1);
    ASSERT_EQ(run.Lines.Count(), 3 * questions + 3);
    for (int k = 1; k <= questions; ++k) {
        const std::string_view sound = run.Lines.Get(3 * k);
        const std::string n(sound.substr(1, sound.size() - 5));
        ASSERT_EQ(run.Lines.Get(3 * k + 2), "right " + n + "/wrong " + n) << k;
    }
}

}  // namespace
}  // namespace sorvane::testing
