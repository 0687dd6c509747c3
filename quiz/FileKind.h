// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

// What the start of a file says it is, for a person told why it is no quiz.
enum class FileKind { Text, Utf16Text, NotText };

// How much of a file's start classifyFileStart needs: every signature, and the first
// lines of any sensible quiz.
inline constexpr std::size_t kFileStartBytes = 4096;

struct FileStart {
    FileKind kind = FileKind::Text;
    // For NotText: what it is ("PNG image"), or empty when only a NUL byte gave it away.
    std::string englishName;
    std::string japaneseName;
};

// Looks at the first bytes of a file. UTF-16 when it starts with a byte-order mark
// (FF FE, FE FF) or its first characters alternate with NUL bytes; not text when it
// starts with the signature of a known binary format (pictures, sounds, PDF, archives,
// office documents) or holds a NUL byte before its third line has begun (so that it has
// fewer than the three header lines).
FileStart classifyFileStart(std::string_view head);

// Why a file whose start says it is no text cannot be a quiz, in English ("UTF-16 text:
// save it as UTF-8 or Shift-JIS", "not a text file (PNG image)"); empty for text.
std::string englishStartRefusal(const FileStart& start);

}  // namespace sorvane
