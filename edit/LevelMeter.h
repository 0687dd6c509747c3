// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProgressBar>

namespace sorvane::edit {

// The input's level while a take runs: a progress bar to a screen reader (its value is
// the peak in decibels above -60 dBFS, 0 to 60), drawn as audio programs draw theirs.
// It moves about 30 times a second, so it paints a frame and two plain fills in the
// palette's colours instead of the style's rounded, shaded bar, and repaints only when
// the drawn length moves by a pixel.
class LevelMeter : public QProgressBar {
    Q_OBJECT
public:
    explicit LevelMeter(QWidget* parent = nullptr);

    // Shows a peak magnitude, 0 to 1 (full scale).
    void showPeak(float peak);

    // Pixels of the bar filled at `value`, for the widget's present width.
    int filledLength(int value) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void valueMoved(int value);

    int paintedLength_ = -1;    // the length on screen; -1 before the first paint
    bool showingPeak_ = false;  // showPeak paints at once, so no update is asked for
};

}  // namespace sorvane::edit
