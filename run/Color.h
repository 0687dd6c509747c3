// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace sorvane {

// The toolkit's colour names as 0xRRGGBB, plus the two system colours that only the
// window can resolve.
enum class Color : std::uint32_t {
    clBlack = 0x000000,
    clMaroon = 0x800000,
    clGreen = 0x008000,
    clNavy = 0x000080,
    clPurple = 0x800080,
    clTeal = 0x008080,
    clRed = 0xFF0000,
    clAqua = 0x00FFFF,
    clWindowText = 0xFF000008,  // system colour: window text
    clBtnFace = 0xFF00000F,     // system colour: button face
};

}  // namespace sorvane
