// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace sorvane::testing {

// How long a test waits for something that comes within a fraction of a second (a
// sound starting or ending, a recording growing, a window answering) before calling it
// a hang. Only a bound against hanging, never a speed check: generous enough for a
// loaded machine, and the ctest TIMEOUT above it still catches a wait that never ends.
inline constexpr int kHangBoundMs = 15000;

}  // namespace sorvane::testing
