// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The input level meter as the window's backing store holds it: what was last painted,
// not a fresh rendering, so a move that was never repainted shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <ostream>
#include <vector>

#include "edit/LevelMeter.h"

namespace sorvane::edit::test {
namespace {

QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    return dark;
}

float peakAt(int value) { return float(std::pow(10.0, (value - 60) / 20.0)); }

// A meter in a window of its own, shown and settled.
struct Shown {
    QWidget window;
    LevelMeter* meter = new LevelMeter(&window);
    Shown(int width, const QPalette& palette, Qt::LayoutDirection direction) {
        window.setPalette(palette);
        window.setLayoutDirection(direction);
        window.resize(width + 20, 40);
        meter->setGeometry(10, 10, width, 20);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }
    // The meter's middle row as last painted into the window.
    QImage painted() const {
        QApplication::processEvents();
        return window.screen()
            ->grabWindow(window.winId(), meter->x(), meter->y() + meter->height() / 2,
                         meter->width(), 1)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

struct DrawCase {
    const char* name;
    int width;
    bool dark;
    Qt::LayoutDirection direction;
};
void PrintTo(const DrawCase& c, std::ostream* out) { *out << c.name; }

class LevelMeterDrawTest : public testing::TestWithParam<DrawCase> {};

// Each value's length in the highlight colour from the start side, the rest in the
// field colour, a frame around; small moves included, which QProgressBar alone leaves
// unpainted once the meter draws itself.
TEST_P(LevelMeterDrawTest, PaintsEveryMoveInThePalettesColours) {
    const DrawCase& c = GetParam();
    const QPalette palette = c.dark ? darkPalette() : QApplication::palette();
    Shown shown(c.width, palette, c.direction);
    const QRgb fill = palette.color(QPalette::Highlight).rgb();
    const QRgb field = palette.color(QPalette::Base).rgb();
    const QRgb frame = palette.color(QPalette::Window).darker(140).rgb();
    const int inner = c.width - 2;
    for (int value : {0, 1, 2, 3, 4, 30, 60, 59, 5, 0}) {
        shown.meter->setValue(value);
        const QImage row = shown.painted();
        ASSERT_EQ(row.width(), c.width);
        const int length = shown.meter->filledLength(value);
        EXPECT_EQ(length, (inner * value + 30) / 60) << "value " << value;
        EXPECT_EQ(row.pixel(0, 0), frame) << "value " << value;
        EXPECT_EQ(row.pixel(c.width - 1, 0), frame) << "value " << value;
        for (int i = 0; i < inner; ++i) {
            const int x = c.direction == Qt::LeftToRight ? 1 + i : c.width - 2 - i;
            ASSERT_EQ(row.pixel(x, 0), i < length ? fill : field)
                << "value " << value << ", pixel " << i << " from the start";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meters, LevelMeterDrawTest,
    testing::Values(DrawCase{"Light", 95, false, Qt::LeftToRight},
                    DrawCase{"Dark", 95, true, Qt::LeftToRight},
                    DrawCase{"RightToLeft", 95, false, Qt::RightToLeft},
                    DrawCase{"NarrowerThanTheRange", 32, true, Qt::LeftToRight}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// Peaks that do not move the drawn length by a pixel cost no repaint; every one that does
// is painted at once, the meter alone: what lies behind it is not painted again.
TEST(LevelMeterTest, RepaintsOnlyWhenTheLengthMoves) {
    struct Step {
        int value;  // the peak shown, in dB above -60 dBFS
        int shown;  // the meter's value after it
        bool repaints;
    };
    // 30 pixels inside for 60 steps: two steps to a pixel.
    const std::vector<Step> steps = {{1, 1, true},    {2, 1, false},  {4, 4, true},
                                     {20, 20, true},  {21, 21, true}, {22, 21, false},
                                     {21, 21, false}, {40, 40, true}, {41, 41, true},
                                     {42, 41, false}, {0, 0, true},   {0, 0, false}};
    Shown shown(32, QApplication::palette(), Qt::LeftToRight);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    shown.meter->installEventFilter(&counter);
    PaintCounter behind;
    shown.window.installEventFilter(&behind);
    for (const Step& step : steps) {
        const int before = counter.paints;
        shown.meter->showPeak(peakAt(step.value));
        // Painted at once, not on a later turn of the event loop, and only once.
        EXPECT_EQ(counter.paints - before, step.repaints ? 1 : 0) << "peak at " << step.value;
        shown.painted();
        EXPECT_EQ(counter.paints - before, step.repaints ? 1 : 0) << "peak at " << step.value;
        EXPECT_EQ(shown.meter->value(), step.shown) << "peak at " << step.value;
    }
    EXPECT_EQ(behind.paints, 0);
    // Silence and full scale land on the ends.
    shown.meter->showPeak(0.0f);
    EXPECT_EQ(shown.meter->value(), 0);
    shown.meter->showPeak(1.5f);
    EXPECT_EQ(shown.meter->value(), 60);
}

}  // namespace
}  // namespace sorvane::edit::test
