// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/WindowsNames.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "quiz/TextDecoding.h"

namespace sorvane {

namespace fs = std::filesystem;

namespace {

// Bytes that are not UTF-8 stay distinct from every character and from each other.
constexpr std::uint32_t kRawByte = 0x110000;

// The lower-case partner of a capital letter, one to one as Windows compares names
// (no expansions such as "ß" to "ss").
std::uint32_t foldCase(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;     // Latin-1
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;  // Greek
    if (c == 0x3C2) return 0x3C3;                                 // final sigma
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Cyrillic Ѐ-Џ
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic А-Я
    if (c >= 0x2160 && c <= 0x216F) return c + 0x10;              // Roman numerals
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;              // full-width Latin
    return c;
}

// Code points of UTF-8 text, case folded; a byte that starts no valid sequence stands
// for itself.
std::u32string folded(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char c = firstUtf8Char(text);
        if (c.length == 0) {
            out.push_back(kRawByte + static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        out.push_back(foldCase(c.code));
        text.remove_prefix(c.length);
    }
    return out;
}

// A name on disk as text: UTF-8 as it is, anything else read as Shift-JIS (a folder
// unpacked from a Windows archive keeps its names' original bytes).
std::string entryText(const std::string& onDisk) {
    return isValidUtf8(onDisk) ? onDisk : decodeShiftJis(onDisk);
}

std::vector<std::string> splitParts(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            const std::string_view part = name.substr(start, i - start);
            // "a\\b" and "a\.\b" are "a\b" on Windows too.
            if (!part.empty() && part != ".") parts.emplace_back(part);
            start = i + 1;
        }
    }
    return parts;
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool isNonFolder(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return !error && fs::exists(status) && !fs::is_directory(status);
}

// Entries of `folder` that match `part`: the exact spelling first, then the case
// variants in byte order.
std::vector<std::string> matchingEntries(const fs::path& folder, const std::string& part) {
    std::vector<std::string> exact;
    std::vector<std::string> variants;
    const std::u32string wanted = folded(part);
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string onDisk = it->path().filename().string();
        if (onDisk == part) {
            exact.push_back(std::move(onDisk));
        } else if (folded(entryText(onDisk)) == wanted || folded(onDisk) == wanted) {
            variants.push_back(std::move(onDisk));
        }
    }
    std::sort(variants.begin(), variants.end());
    exact.insert(exact.end(), variants.begin(), variants.end());
    return exact;
}

void collect(const fs::path& folder, const std::string& spelled,
             const std::vector<std::string>& parts, std::size_t index,
             std::vector<std::string>& found) {
    const std::string& part = parts[index];
    const bool last = index + 1 == parts.size();
    if (part == "..") {
        // ".." names a folder, never the file itself.
        if (!last) collect(folder / "..", spelled + "../", parts, index + 1, found);
        return;
    }
    for (const std::string& entry : matchingEntries(folder, part)) {
        const fs::path path = folder / entry;
        if (last) {
            if (isNonFolder(path)) found.push_back(spelled + entry);
        } else if (isFolder(path)) {
            collect(path, spelled + entry + "/", parts, index + 1, found);
        }
    }
}

}  // namespace

bool isWindowsAbsolute(std::string_view name) {
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    // "\x" is the root of the current drive, "\\server" a share.
    return drive || (!name.empty() && name[0] == '\\');
}

NameLookup lookUpWindowsName(std::string_view name, const fs::path& folder) {
    NameLookup result;
    if (name.empty()) return result;
    const fs::path written(name);
    if (isNonFolder(written.is_absolute() ? written : folder / written)) {
        result.how = NameMatch::Exact;
        result.file = std::string(name);
        result.candidates.push_back(result.file);
        return result;
    }
    if (isWindowsAbsolute(name)) {
        result.windowsAbsolute = true;
        return result;
    }
    const std::vector<std::string> parts = splitParts(name);
    if (parts.empty()) return result;
    if (name.front() == '/') {
        collect("/", "/", parts, 0, result.candidates);
    } else {
        collect(folder, "", parts, 0, result.candidates);
    }
    if (!result.candidates.empty()) {
        result.how = NameMatch::WindowsRules;
        result.file = result.candidates.front();
    }
    return result;
}

}  // namespace sorvane

namespace sorvane {

fs::path findFile(std::string_view name, const std::vector<fs::path>& folders) {
    const bool absolute = fs::path(name).is_absolute();
    for (const fs::path& folder : folders) {
        const NameLookup found = lookUpWindowsName(name, folder);
        if (found.how != NameMatch::NotFound) {
            const fs::path file(found.file);
            return file.is_absolute() || folder.empty() ? file : folder / file;
        }
        if (absolute) break;
    }
    return {};
}

}  // namespace sorvane
