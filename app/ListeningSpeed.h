// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>

namespace sorvane {

// One speed the learner can choose for question sounds: an item of the pop-up menu's
// SPEED submenu (MenuItem::SPEED1).
struct SpeedStep {
    double speed;
    const char* item;     // the item's objectName
    const char* caption;  // its caption, also added to LISTEN's while the speed is not 1.0
};

// From 1.0, where the program starts, to the slowest. The speed is never saved.
inline constexpr std::array<SpeedStep, 5> kSpeedSteps{{
    {1.0, "Speed100", "×1.0"},
    {0.9, "Speed90", "×0.9"},
    {0.75, "Speed75", "×0.75"},
    {0.6, "Speed60", "×0.6"},
    {0.5, "Speed50", "×0.5"},
}};

// A step slower, a step faster: whenever the window is active, whatever has the focus.
inline constexpr char kSlowerKey[] = "Ctrl+Down";
inline constexpr char kFasterKey[] = "Ctrl+Up";

// LISTEN's caption while the speed is not 1.0 ("LISTEN ×0.75") is this many pixels high,
// so that it fits beside the glyph; at 1.0 it has its design font.
inline constexpr int kSlowCaptionPixels = 11;

}  // namespace sorvane
