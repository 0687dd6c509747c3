// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/TextEncoding.h"

#include "quiz/Cp932Table.h"
#include "quiz/TextDecoding.h"

namespace sorvane {

// Each character is decoded and encoded before anything is appended, so `out` grows only by whole
// characters.
std::size_t appendUtf8AsShiftJis(std::string_view utf8, std::string& out) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        const Utf8Char c = firstUtf8Char(utf8.substr(at));
        if (c.length == 0) return at;
        const cp932::Encoded encoded = cp932::encode(c.code);
        if (encoded.length == 0) return at;
        out.append(reinterpret_cast<const char*>(encoded.bytes),
                   static_cast<std::size_t>(encoded.length));
        // The step is the UTF-8 length, not the encoded one: "ソ" takes three bytes here and two in
        // `out`.
        at += c.length;
    }
    return std::string_view::npos;
}

}  // namespace sorvane
