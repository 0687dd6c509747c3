// The memo's add-a-line rule, and what the window's creation sets up.
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "run/Memo.h"
#include "tests/run/RunHarness.h"

namespace sorvane::testing {
namespace {

struct MemoRow {
    const char* name;
    std::string before;
    std::string added;
    std::string after;
};

void PrintTo(const MemoRow& row, std::ostream* out) { *out << row.name; }

class MemoAddLine : public ::testing::TestWithParam<MemoRow> {};

TEST_P(MemoAddLine, EndsLinesOrStartsThemAsTheTextEnds) {
    Memo memo;
    memo.setText(GetParam().before);
    memo.addLine(GetParam().added);
    EXPECT_EQ(memo.text(), GetParam().after);
}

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
    memo.setText("");
    memo.addLine("b");
    EXPECT_EQ(memo.text(), "b\r\n");
}

TEST_F(RunTest, CreationLeavesAnEmptyStoreTheBannerAndAClockSeed) {
    EXPECT_EQ(run.Lines.Count(), 0);
    EXPECT_EQ(run.Position, 0);
    EXPECT_EQ(run.memo().text(), FakeControls::kBanner);
    EXPECT_EQ(window.text(Control::Label1), FakeControls::kBanner);
    // Two generators seeded within the same second draw the same numbers.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        run.FormCreate();
        const int drawn = std::rand();
        if (std::time(nullptr) != before) {
            continue;  // a second boundary passed: try again
        }
        std::srand(static_cast<unsigned>(before));
        EXPECT_EQ(drawn, std::rand());
        return;
    }
    FAIL() << "the clock kept moving to a new second";
}

}  // namespace
}  // namespace sorvane::testing
