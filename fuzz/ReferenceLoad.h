// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The quiz loader written the slow, plain way: a byte at a time, one pass per question
// asked of the text. The fuzzers hold the program's fast loader to it, so it must stay
// simple enough to be right by reading, and share no code with what it checks.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/Cp932Table.h"
#include "quiz/LoadReport.h"

namespace sorvane::reference {

// Length of the well-formed UTF-8 character at text[at] (RFC 3629), 0 if none starts there.
inline std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return 1;
    const std::size_t length = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    if (length == 0 || text.size() - at < length) return 0;
    std::uint32_t code = c & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3Fu);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
        return 0;
    }
    return length;
}

inline void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code page 932 to UTF-8; `undecodable` gets the offset of each byte or pair that is no
// character (U+FFFD).
inline std::string decodeShiftJis(std::string_view bytes, std::vector<std::size_t>* undecodable) {
    std::string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t used = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xA1 && c <= 0xDF) {
            cp = 0xFF61u + (c - 0xA1u);
        } else if (cp932::isLeadByte(c) && i + 1 < bytes.size()) {
            const std::uint16_t pair =
                cp932::kDoubleByte[cp932::leadRow(c)][static_cast<unsigned char>(bytes[i + 1])];
            cp = pair == 0 ? 0xFFFD : pair;
            used = 2;
        }
        if (cp == 0xFFFD && undecodable != nullptr) undecodable->push_back(i);
        appendUtf8(out, cp);
        i += used;
    }
    return out;
}

struct Line {
    std::size_t offset;
    std::size_t length;
    int end;  // 0 none, 1 CR LF, 2 LF, 3 CR
};

inline std::vector<Line> cutLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines.push_back({start, i - start, 1});
            i += 2;
            start = i;
        } else if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back({start, i - start, text[i] == '\n' ? 2 : 3});
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.push_back({start, text.size() - start, 0});
    return lines;
}

struct Loaded {
    std::vector<std::string> lines;
    LoadReport report;
};

// What reading a file of these bytes gives: its lines as UTF-8 and its report (the
// file's start is left to the caller, who has the same classifier).
inline Loaded load(std::string_view bytes) {
    Loaded loaded;
    LoadReport& report = loaded.report;
    report.fileSize = bytes.size();
    std::string_view text = bytes.substr(0, bytes.find('\0'));
    if (text.size() != bytes.size()) {
        report.nulOffset = text.size();
        report.onlyNulsFrom = bytes.find_first_not_of('\0', text.size()) == std::string::npos;
    }
    bool utf8 = true;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8Length(text, i);
        if (n == 0) {
            utf8 = false;
            break;
        }
        i += n;
    }
    report.encoding = utf8 ? QuizEncoding::Utf8 : QuizEncoding::ShiftJis;
    report.bom = utf8 && text.starts_with("\xEF\xBB\xBF");
    const std::size_t skip = report.bom ? 3 : 0;
    const std::string_view body = text.substr(skip);
    int number = 0;
    for (const Line& line : cutLines(body)) {
        number = number == INT_MAX ? INT_MAX : number + 1;
        LineEndTally* tally = line.end == 1   ? &report.crLf
                              : line.end == 2 ? &report.lf
                              : line.end == 3 ? &report.cr
                                              : nullptr;
        if (tally != nullptr && tally->count++ == 0) tally->firstLine = number;
        const std::string_view raw = body.substr(line.offset, line.length);
        if (utf8) {
            loaded.lines.emplace_back(raw);
            continue;
        }
        std::vector<std::size_t> undecodable;
        loaded.lines.push_back(decodeShiftJis(raw, &undecodable));
        for (const std::size_t at : undecodable) {
            report.undecodable.add({skip + line.offset + at, number,
                                    static_cast<unsigned char>(raw[at])});
        }
        for (std::size_t i = 0; i < raw.size();) {
            const std::size_t n = utf8Length(raw, i);
            if (n == 0) {
                report.notUtf8.add({skip + line.offset + i, number,
                                    static_cast<unsigned char>(raw[i])});
                ++i;
                continue;
            }
            if (n > 1) ++report.utf8Characters;
            i += n;
        }
    }
    if (report.nulOffset != LoadReport::kNoNul) {
        report.nulLine = 1 + static_cast<int>(report.crLf.count + report.lf.count + report.cr.count);
    }
    return loaded;
}

}  // namespace sorvane::reference
