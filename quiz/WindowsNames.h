// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

// How a file name from a quiz file was found on disk.
enum class NameMatch {
    Exact,         // the name, as written, names an existing file
    WindowsRules,  // found only once "\" separated folders and case was ignored
    NotFound,
};

struct NameLookup {
    NameMatch how = NameMatch::NotFound;
    // The file to use: the name itself for an exact match, the real spelling of every
    // part (joined with "/") for a match by the Windows rules, empty when not found.
    // Relative to the folder looked in when the name is relative.
    std::string file;
    // Every file the Windows rules reach, in the order they were tried: `file` first.
    // More than one when names in a folder differ only by case.
    std::vector<std::string> candidates;
    // "C:\..." or "\\server\...": such names mean nothing here and are never guessed at.
    bool windowsAbsolute = false;
};

// Finds the file a name written on Windows stands for. When `name` does not name an
// existing file (anything but a folder) as written, "\" counts as a folder separator
// and each part is matched ignoring case in the folder it belongs to. A part spelled
// exactly as on disk always wins; among case variants the first in byte order wins.
//
// Case is ignored for the letters a Japanese Windows file name can hold: ASCII,
// Latin-1, Greek, Cyrillic, full-width Latin and Roman numerals. Names on disk that are
// not UTF-8 (copied from a Windows archive as they were) are compared as Shift-JIS.
// `name` is UTF-8: a Shift-JIS quiz is decoded first, so the 0x5C second byte of a
// character such as "ソ" is part of that character, never a separator.
//
// A relative name is looked up in `folder` (empty: the current directory).
NameLookup lookUpWindowsName(std::string_view name, const std::filesystem::path& folder = {});

// The one way from a name to a file. The file `name` stands for, looked for in each of
// `folders` in turn (an empty folder is the current directory): as written first, then
// by the Windows rules above; an absolute name is looked for once, as it stands. Empty
// when no folder has it. Callers list the quiz's folder first.
std::filesystem::path findFile(std::string_view name,
                               const std::vector<std::filesystem::path>& folders);

// True for "C:\...", "C:/...", "C:name" and "\\server\share" forms.
bool isWindowsAbsolute(std::string_view name);

}  // namespace sorvane
