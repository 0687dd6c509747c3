// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/FileKind.h"

#include <algorithm>
#include <array>

#include "quiz/LineWalk.h"

namespace sorvane {

namespace {

// Judges from a file's first bytes whether it is plain text, UTF-16 or something else, and words
// the refusal. classifyFileStart tries UTF-16 first, then the signature table, an untagged MP3
// frame and last a NUL byte in the opening lines; the first match wins. Its FileStart goes to
// englishStartRefusal, which reads an empty name as the NUL case.
struct Signature {
    std::size_t offset;
    std::string_view bytes;
    const char* english;
    const char* japanese;
};

using namespace std::string_view_literals;

// Only signatures that no quiz title starts with by chance.
constexpr std::array kSignatures = {
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "PNG image", "PNG 画像"},
    Signature{0, "\xFF\xD8\xFF"sv, "JPEG image", "JPEG 画像"},
    Signature{0, "GIF87a"sv, "GIF image", "GIF 画像"},
    Signature{0, "GIF89a"sv, "GIF image", "GIF 画像"},
    Signature{0, "%PDF-"sv, "PDF document", "PDF 文書"},
    Signature{0, "{\\rtf"sv, "RTF document", "RTF 文書"},
    Signature{0, "PK\x03\x04"sv, "ZIP archive or Office document", "ZIP 書庫または Office 文書"},
    Signature{0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv, "Office document", "Office 文書"},
    Signature{0, "7z\xBC\xAF\x27\x1C"sv, "7-Zip archive", "7-Zip 書庫"},
    Signature{0, "\x1F\x8B"sv, "gzip archive", "gzip 書庫"},
    Signature{8, "WAVE"sv, "WAVE sound", "WAVE 音声"},
    Signature{8, "AVI "sv, "AVI video", "AVI 動画"},
    Signature{0, "OggS"sv, "Ogg sound", "Ogg 音声"},
    Signature{0, "fLaC"sv, "FLAC sound", "FLAC 音声"},
    Signature{0, "ID3"sv, "MP3 sound", "MP3 音声"},
    Signature{4, "ftyp"sv, "MP4 or M4A media", "MP4・M4A メディア"},
    Signature{0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11"sv, "WMA or WMV media", "WMA・WMV メディア"},
    Signature{0,
              "\x7F"
              "ELF"sv,
              "program", "プログラム"},
};

// The mask 0xE6 keeps the last three sync bits and the two layer bits, leaving out version and
// checksum: 0xFB & 0xE6 is 0xE2 and matches, while 0xFE, as in a UTF-16 mark, gives 0xE6 and does
// not.
bool isMp3FrameStart(std::string_view head) {
    // An MPEG audio frame without a tag: eleven set bits, layer III.
    return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
           (static_cast<unsigned char>(head[1]) & 0xE6) == 0xE2;
}

// "T\0i\0t\0" or "\0T\0i\0t": UTF-16 without a byte-order mark.
bool alternatesWithNul(std::string_view head) {
    // At most 16 bytes, rounded down to even so that head[i + 1] stays in range: 7 bytes give 6.
    const std::size_t n = std::min<std::size_t>(head.size(), 16) & ~std::size_t{1};
    // A single pair is too little evidence; at least two must agree.
    if (n < 4) return false;
    bool little = true;
    bool big = true;
    for (std::size_t i = 0; i < n; i += 2) {
        little = little && head[i] != '\0' && head[i + 1] == '\0';
        big = big && head[i] == '\0' && head[i + 1] != '\0';
    }
    return little || big;
}

// Where the third line starts, or the end of `head`.
std::size_t startOfThirdLine(std::string_view head) {
    // Stays at the end when there are fewer than three lines, so the caller then searches the
    // whole head for a NUL.
    std::size_t start = head.size();
    int line = 0;
    forEachLine(head, [&](std::size_t offset, std::size_t, LineEnd) {
        if (++line == 3) start = offset;
    });
    return start;
}

}  // namespace

FileStart classifyFileStart(std::string_view head) {
    // Must come before the NUL search, which would report UTF-16 text as not text because of its
    // zero bytes.
    if (head.starts_with("\xFF\xFE"sv) || head.starts_with("\xFE\xFF"sv) ||
        alternatesWithNul(head)) {
        return {FileKind::Utf16Text, {}, {}};
    }
    for (const Signature& s : kSignatures) {
        // substr throws when the offset lies past the end, so a short head is clamped to an empty
        // view, which matches no signature.
        if (head.substr(std::min(s.offset, head.size())).starts_with(s.bytes)) {
            return {FileKind::NotText, s.english, s.japanese};
        }
    }
    if (isMp3FrameStart(head)) return {FileKind::NotText, "MP3 sound", "MP3 音声"};
    // A NUL there leaves fewer than the three header lines; one further on only cuts
    // the file short.
    if (head.substr(0, startOfThirdLine(head) + 1).find('\0') != std::string_view::npos) {
        return {FileKind::NotText, {}, {}};
    }
    return {};
}

std::string englishStartRefusal(const FileStart& start) {
    switch (start.kind) {
        case FileKind::Utf16Text:
            return "UTF-16 text: save it as UTF-8 or Shift-JIS";
        case FileKind::NotText:
            return "not a text file (" +
                   (start.englishName.empty() ? std::string("a NUL byte in the first lines")
                                              : start.englishName) +
                   ")";
        case FileKind::Text:
            break;
    }
    return {};
}

}  // namespace sorvane
