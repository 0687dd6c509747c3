// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "quiz/FileKind.h"
#include "quiz/TextDecoding.h"

namespace sorvane {

// A byte of the file: where it is (offset in the file, 1-based line) and its value.
struct ByteAt {
    std::size_t offset = 0;
    int line = 0;
    unsigned char value = 0;
};

// Bytes of one kind: all of them counted, the first kKept kept with their places, so a
// file of garbage costs no more than a clean one.
struct BytesFound {
    static constexpr std::size_t kKept = 1000;
    std::size_t count = 0;
    std::vector<ByteAt> first;

    // Called for nearly every byte of a Shift-JIS file, so it looks at the count alone.
    void add(const ByteAt& byte) {
        if (count < kKept) first.push_back(byte);
        ++count;
    }
};

// How often one kind of line end occurs, and the first line it ends (1-based; 0: none).
struct LineEndTally {
    std::size_t count = 0;
    int firstLine = 0;
};

// What reading a quiz file found besides its lines.
struct LoadReport {
    static constexpr std::size_t kNoNul = std::string_view::npos;

    std::size_t fileSize = 0;
    // What the file's first bytes say it is (text, UTF-16, a picture, ...).
    FileStart start;
    QuizEncoding encoding = QuizEncoding::Utf8;
    bool bom = false;  // a UTF-8 byte-order mark, which is no text
    // The first NUL byte, where the text ends; kNoNul when there is none.
    std::size_t nulOffset = kNoNul;
    int nulLine = 0;            // the line it stands in
    bool onlyNulsFrom = false;  // nothing but NUL bytes from there to the end
    LineEndTally crLf;
    LineEndTally lf;
    LineEndTally cr;
    // Text read as Shift-JIS: the bytes that are no character there (shown as U+FFFD),
    // the bytes that kept it from being UTF-8, and its well-formed UTF-8 characters
    // beyond ASCII, which tell a UTF-8 file spoilt by a stray byte.
    BytesFound undecodable;
    BytesFound notUtf8;
    std::size_t utf8Characters = 0;
};

}  // namespace sorvane
