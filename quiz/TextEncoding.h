// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

// UTF-8 to code page 932 (cp932::encode), appended to `out`. Returns the offset in
// `utf8` of the first character that has no code there, or of the first byte that is no
// UTF-8; std::string_view::npos when the whole text was written. On failure `out` holds
// what came before it.
std::size_t appendUtf8AsShiftJis(std::string_view utf8, std::string& out);

}  // namespace sorvane
