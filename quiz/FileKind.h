// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace sorvane {

// What the start of a file says it is, for a person told why it is no quiz.
enum class FileKind { Text, Utf16Text, NotText };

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

// The same for a file on disk, reading at most its first few kilobytes. A file that
// cannot be read counts as text: its reader reports that error itself.
FileStart classifyFile(const std::string& path);

// OPEN's words for a file with fewer than the three header lines, saying what the file
// is when it is no text at all.
std::string shortFileRefusal(const std::string& path);

}  // namespace sorvane
