// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// The memo Label1's text, CR LF line ends included. The widget only displays it.
class Memo {
public:
    // Empty text or text ending in CR LF: append line + CR LF; otherwise CR LF + line.
    void addLine(std::string_view line);
    void setText(std::string text);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace sorvane
