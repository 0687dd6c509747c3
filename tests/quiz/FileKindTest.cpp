// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/FileKind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestLines.h"

namespace sorvane {
namespace {

using namespace std::string_literals;

// One case of the table: the first bytes of a file and what the classifier must say about them.
struct KindRow {
    const char* name;
    // A std::string because many heads contain NUL bytes. Those literals carry the s suffix, since
    // a plain literal would end at its first NUL.
    std::string head;
    FileKind kind;
    std::string english;  // for NotText: what it is, empty for "a NUL byte"
};

// Several rows differ by a single byte to mark a boundary. FF opens the UTF-16 LE mark, JPEG and
// an MP3 frame, and the next byte, FE, D8 or FB, tells them apart. After "T\nI\n" a NUL at once
// means NotText, but with "1" before it the third line has begun and the head is Text.
TEST(ClassifyFileStart, Table) {
    // The M4A head is written in two pieces because \x20 followed directly by "ftyp" would take
    // the f as another hex digit.
    const std::vector<KindRow> rows = {
        {"quiz text", "Unit 3\r\nListen./Hint\r\n14\r\nq1.wav\r\n", FileKind::Text, ""},
        {"empty", "", FileKind::Text, ""},
        {"Shift-JIS text", "\x92\x50\x8C\xB3\r\n\x95\x5C/\x83\x5C\r\n", FileKind::Text, ""},
        {"UTF-8 with BOM", "\xEF\xBB\xBFUnit 3\r\n", FileKind::Text, ""},
        {"NUL after the third line", "T\r\nI\r\n14\r\nq1\0.wav"s, FileKind::Text, ""},
        {"UTF-16 LE BOM", "\xFF\xFEU\0n\0"s, FileKind::Utf16Text, ""},
        {"UTF-16 BE BOM", "\xFE\xFF\0U\0n"s, FileKind::Utf16Text, ""},
        {"UTF-16 LE without BOM", "U\0n\0i\0t\0"s, FileKind::Utf16Text, ""},
        {"UTF-16 BE without BOM", "\0U\0n\0i\0t"s, FileKind::Utf16Text, ""},
        {"NUL in the first line", "Unit\0 5\r\n"s, FileKind::NotText, ""},
        {"NUL starting the third line", "T\nI\n\0"s, FileKind::NotText, ""},
        // The three header lines are there; the NUL only cuts the file short.
        {"NUL inside the third line", "T\nI\n1\0"s, FileKind::Text, ""},
        {"PNG", "\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR"s, FileKind::NotText, "PNG image"},
        {"JPEG", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, FileKind::NotText, "JPEG image"},
        {"GIF", "GIF89a\x01\0"s, FileKind::NotText, "GIF image"},
        {"PDF without NUL", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n", FileKind::NotText,
         "PDF document"},
        {"RTF from a word processor", "{\\rtf1\\ansi\\ansicpg932\n{\\fonttbl}\n}\n",
         FileKind::NotText, "RTF document"},
        {"ZIP or Word", "PK\x03\x04\x14\0"s, FileKind::NotText, "ZIP archive or Office document"},
        {"WAVE", "RIFF\x24\x08\0\0WAVEfmt "s, FileKind::NotText, "WAVE sound"},
        {"Ogg", "OggS\0\x02"s, FileKind::NotText, "Ogg sound"},
        {"FLAC", "fLaC\0\0\0\x22"s, FileKind::NotText, "FLAC sound"},
        {"MP3 with a tag", "ID3\x03\0\0"s, FileKind::NotText, "MP3 sound"},
        {"MP3 frame", "\xFF\xFB\x90\x64", FileKind::NotText, "MP3 sound"},
        {"M4A",
         "\0\0\0\x20"
         "ftypM4A "s,
         FileKind::NotText, "MP4 or M4A media"},
        // A title that merely starts like a signature's first letters is text.
        {"title starting with GIF", "GIF animation quiz\r\n", FileKind::Text, ""},
    };
    for (const KindRow& row : rows) {
        // Puts the row's name into any failure message, as all rows share the same checks.
        SCOPED_TRACE(row.name);
        const FileStart start = classifyFileStart(row.head);
        EXPECT_EQ(start.kind, row.kind);
        EXPECT_EQ(start.englishName, row.english);
        // The Japanese name's wording is not compared, only that it is present exactly when the
        // English one is. Text, UTF-16 and plain NUL rows expect both to be empty.
        EXPECT_EQ(start.japaneseName.empty(), row.english.empty());
    }
}

}  // namespace
}  // namespace sorvane
