// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/QuizOpenError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace sorvane {
namespace {

using namespace std::string_literals;

// Whoever shows what() alone (a log, a caller without the window's wording) still gets
// the file and the reason, in English.
TEST(QuizOpenError, WhatNamesTheFileAndTheReasonInEnglish) {
    // Each row builds its error with a named factory, so the reason comes from errno, from a
    // folder, or from what the first bytes of the file turned out to be. The byte strings carry
    // the s suffix because it keeps embedded NULs: "T\0\r\n"s is four bytes long, while a plain
    // char pointer would end after the T.
    const struct {
        const char* name;
        QuizOpenError error;
        // A std::string rather than a literal, since two rows join a fixed prefix to strerror's
        // text, whose wording differs between platforms.
        std::string what;
    } rows[] = {
        {"missing",
         QuizOpenError::unreadable("/q/a.txt", FileReadError(FileReadError::Why::System, ENOENT)),
         "cannot read the file \"/q/a.txt\": "s + std::strerror(ENOENT)},
        {"folder", QuizOpenError::unreadable("/q/a.txt", FileReadError(FileReadError::Why::Folder)),
         "cannot read the file \"/q/a.txt\": is a folder"},
        {"folder unreachable",
         QuizOpenError::folderUnreachable("/q", std::make_error_code(std::errc::not_a_directory)),
         "cannot move to the folder \"/q\": "s + std::strerror(ENOTDIR)},
        {"short text", QuizOpenError::tooShort("/q/a.txt", FileStart{}),
         "\"/q/a.txt\" lacks the three header lines"},
        {"UTF-16", QuizOpenError::tooShort("/q/a.txt", classifyFileStart("\xFF\xFEU\0"s)),
         "\"/q/a.txt\" is UTF-16 text: save it as UTF-8 or Shift-JIS"},
        {"picture", QuizOpenError::tooShort("/q/a.txt", classifyFileStart("GIF89a\0\0"s)),
         "\"/q/a.txt\" is not a text file (GIF image)"},
        {"NUL byte", QuizOpenError::tooShort("/q/a.txt", classifyFileStart("T\0\r\n"s)),
         "\"/q/a.txt\" is not a text file (a NUL byte in the first lines)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The std::string on the right makes this a comparison of text, not of pointers.
        EXPECT_EQ(row.error.what(), row.what);
    }
}

}  // namespace
}  // namespace sorvane
