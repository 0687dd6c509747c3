// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/WindowsNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace sorvane {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    // The random number in the name keeps test programs that run at the same time out of each
    // other's folders.
    ScratchFolder() {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("sorvane-names-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // The overload with an error code does not report failures by throwing. An exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // A copy would own the same folder, and the first of the two to go would delete it under the
    // other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

    // "a/b.wav" makes a file, "a/b/" a folder; names are raw bytes.
    void make(const std::string& entry) const {
        const fs::path full = path_ / entry;
        // The trailing slash is the only sign of a folder, which lets a table row create an empty
        // one such as "quiz/".
        if (entry.ends_with('/')) {
            fs::create_directories(full);
            return;
        }
        // An ofstream does not create missing folders, so the parents must exist first.
        fs::create_directories(full.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a lookup runs.
        std::ofstream(full) << "RIFF";
    }

private:
    fs::path path_;
};

// One lookup: the entries to create, the name to look for, and the result expected. Names in
// entries are relative to the scratch folder, but candidates are relative to lookIn, which is why
// looking from "quiz" gives "../sounds/q1.wav".
struct LookupRow {
    const char* name;
    Names entries;
    std::string lookIn;  // the folder the name is relative to, inside the scratch folder
    std::string soundName;
    NameMatch how;
    Names candidates;  // the first is the file used
    // Set for names that start from a drive, a share or the root of the drive. The default lets
    // the relative names leave it out.
    bool windowsAbsolute = false;
};

// Several files may differ only in case, so the order of the candidates is part of the result.
// Byte order puts capitals first: "q1.Wav" finds Q1.WAV, Q1.wav, then q1.wav. A folder spelt
// exactly as asked goes before that order, so sounds/ comes ahead of Sounds/. These rows need a
// file system that tells case apart and takes names as raw bytes.
TEST(LookUpWindowsName, Table) {
    // clang-format off
    const std::vector<LookupRow> rows = {
        {"exact", {"q1.wav"}, "", "q1.wav", NameMatch::Exact, {"q1.wav"}},
        {"exact in a subfolder", {"sounds/q1.wav"}, "", "sounds/q1.wav", NameMatch::Exact,
         {"sounds/q1.wav"}},
        {"upper case for lower", {"q1.wav"}, "", "Q1.WAV", NameMatch::WindowsRules, {"q1.wav"}},
        {"backslash subfolder", {"sounds/q1.wav"}, "", "sounds\\q1.wav", NameMatch::WindowsRules,
         {"sounds/q1.wav"}},
        {"case in every part", {"Sounds/Unit1/Q1.wav"}, "", "SOUNDS\\unit1\\q1.WAV",
         NameMatch::WindowsRules, {"Sounds/Unit1/Q1.wav"}},
        {"exact wins over a case variant", {"Q1.wav", "q1.wav"}, "", "q1.wav", NameMatch::Exact,
         {"q1.wav"}},
        {"case variants in byte order", {"q1.wav", "Q1.wav", "Q1.WAV"}, "", "q1.Wav",
         NameMatch::WindowsRules, {"Q1.WAV", "Q1.wav", "q1.wav"}},
        {"an exactly spelt folder goes first", {"sounds/q1.wav", "Sounds/q1.wav"}, "",
         "sounds\\Q1.wav", NameMatch::WindowsRules, {"sounds/q1.wav", "Sounds/q1.wav"}},
        {"the folder variant that holds the file", {"Sounds/other.wav", "sounds/q1.wav"}, "",
         "SOUNDS\\q1.wav", NameMatch::WindowsRules, {"sounds/q1.wav"}},
        {"a folder is no sound file", {"Q1.WAV/"}, "", "q1.wav", NameMatch::NotFound, {}},
        {"a file is no folder", {"sounds", "SOUNDS2/q1.wav"}, "", "Sounds\\q1.wav",
         NameMatch::NotFound, {}},
        {"missing", {"q2.wav"}, "", "q1.wav", NameMatch::NotFound, {}},
        {"empty name", {"q1.wav"}, "", "", NameMatch::NotFound, {}},
        {"only a folder named", {"sounds/q1.wav"}, "", "SOUNDS\\", NameMatch::NotFound, {}},
        {"doubled separators and dots", {"sounds/q1.wav"}, "", "Sounds\\\\.\\q1.wav",
         NameMatch::WindowsRules, {"sounds/q1.wav"}},
        {"up one folder", {"sounds/q1.wav", "quiz/"}, "quiz", "..\\Sounds\\Q1.wav",
         NameMatch::WindowsRules, {"../sounds/q1.wav"}},
        {"relative to the given folder", {"unit/q1.wav"}, "unit", "Q1.wav",
         NameMatch::WindowsRules, {"q1.wav"}},
        {"drive path", {"q1.wav"}, "", "C:\\quiz\\q1.wav", NameMatch::NotFound, {}, true},
        {"drive path with slashes", {"q1.wav"}, "", "c:/quiz/q1.wav", NameMatch::NotFound, {},
         true},
        {"drive-relative", {"q1.wav"}, "", "D:q1.wav", NameMatch::NotFound, {}, true},
        {"network share", {"q1.wav"}, "", "\\\\server\\quiz\\q1.wav", NameMatch::NotFound, {},
         true},
        {"root of the drive", {"q1.wav"}, "", "\\q1.wav", NameMatch::NotFound, {}, true},
        {"Japanese folder and file", {"ソ/表.wav"}, "", "ソ\\表.WAV", NameMatch::WindowsRules,
         {"ソ/表.wav"}},
        {"a name on disk still in Shift-JIS", {"\x83\x5C\x94\x5C.wav"}, "", "ソ能.WAV",
         NameMatch::WindowsRules, {"\x83\x5C\x94\x5C.wav"}},
        {"full-width letters", {"ｑ１.wav"}, "", "Ｑ１.wav", NameMatch::WindowsRules, {"ｑ１.wav"}},
        {"Cyrillic", {"Урок.wav"}, "", "урок.wav", NameMatch::WindowsRules, {"Урок.wav"}},
        {"Greek final sigma", {"ΛΟΓΟΣ.wav"}, "", "λογος.wav", NameMatch::WindowsRules,
         {"ΛΟΓΟΣ.wav"}},
        {"Latin-1", {"Café.wav"}, "", "CAFÉ.wav", NameMatch::WindowsRules, {"Café.wav"}},
        {"Roman numerals", {"Ⅱ.wav"}, "", "ⅱ.wav", NameMatch::WindowsRules, {"Ⅱ.wav"}},
        // One character to one character, as Windows compares: no "ss" for "ß".
        {"no expansion", {"straße.wav"}, "", "STRASSE.wav", NameMatch::NotFound, {}},
        {"kana have no case", {"あ.wav"}, "", "ア.wav", NameMatch::NotFound, {}},
        {"invalid bytes match only themselves", {"q\xFF.wav"}, "", "Q\xFF.wav",
         NameMatch::WindowsRules, {"q\xFF.wav"}},
    };
    // clang-format on
    for (const LookupRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so files of an earlier row cannot turn up as further case
        // variants.
        ScratchFolder scratch;
        for (const std::string& entry : row.entries) scratch.make(entry);
        // An empty lookIn leaves this at the scratch folder itself.
        const NameLookup found = lookUpWindowsName(row.soundName, scratch.path() / row.lookIn);
        EXPECT_EQ(found.how, row.how);
        EXPECT_EQ(found.candidates, row.candidates);
        // The file used must be the first candidate, or empty when there is none.
        EXPECT_EQ(found.file, row.candidates.empty() ? std::string() : row.candidates.front());
        EXPECT_EQ(found.windowsAbsolute, row.windowsAbsolute);
        if (!found.file.empty()) {
            // The name found is relative to the folder searched, so it is joined to that folder
            // again before checking that it leads to a real file.
            EXPECT_TRUE(fs::is_regular_file(scratch.path() / row.lookIn / found.file))
                << found.file;
        }
    }
}

TEST(LookUpWindowsName, WithoutAFolderLooksInTheCurrentDirectory) {
    ScratchFolder scratch;
    scratch.make("Sounds/Q1.wav");
    // The current directory belongs to the whole process. It is put back straight after the
    // lookup, before the checks and before the scratch folder is removed, so that later tests do
    // not start in a deleted folder.
    const fs::path previous = fs::current_path();
    fs::current_path(scratch.path());
    const NameLookup found = lookUpWindowsName("sounds\\q1.wav");
    fs::current_path(previous);
    EXPECT_EQ(found.how, NameMatch::WindowsRules);
    EXPECT_EQ(found.file, "Sounds/Q1.wav");
}

// The folder argument does not exist, so a match shows that an absolute name leaves it out of
// account.
TEST(LookUpWindowsName, AnAbsoluteNameIsMatchedFromTheRoot) {
    ScratchFolder scratch;
    scratch.make("Sounds/Q1.wav");
    const std::string exact = (scratch.path() / "Sounds/Q1.wav").string();
    EXPECT_EQ(lookUpWindowsName(exact, "/nonexistent").how, NameMatch::Exact);
    // Where the backslash is an ordinary character in paths, this string mixes both separators,
    // and the lookup has to split at each of them.
    const std::string lower = (scratch.path() / "sounds\\q1.WAV").string();
    const NameLookup found = lookUpWindowsName(lower, "/nonexistent");
    EXPECT_EQ(found.how, NameMatch::WindowsRules);
    // The result is the full path in the spelling on disk: "sounds\q1.WAV" comes back as
    // "Sounds/Q1.wav" behind the unchanged scratch path.
    EXPECT_EQ(found.file, exact);
}

struct FindRow {
    const char* name;
    Names entries;          // inside the scratch folder: quiz/ and data/
    std::string soundName;  // as the caller passes it
    std::string found;      // relative to the scratch folder; empty: not found
};

// The order of the folders outranks the quality of the match. Both ways of matching are tried in
// quiz/ before data/ is looked at.
TEST(FindFile, FolderByFolderExactBeforeTheWindowsRules) {
    const std::vector<FindRow> rows = {
        {"exact in the quiz's folder", {"quiz/a.wav", "data/a.wav"}, "a.wav", "quiz/a.wav"},
        {"only in the second folder", {"data/a.wav"}, "a.wav", "data/a.wav"},
        // Folder by folder: the quiz's own file wins even when only Windows finds it.
        {"Windows rules in the first folder before an exact match in the second",
         {"quiz/Sounds/A.wav", "data/sounds/a.wav"},
         "sounds\\a.wav",
         "quiz/Sounds/A.wav"},
        {"Windows rules in the second folder",
         {"data/Sounds/A.WAV"},
         "SOUNDS\\a.wav",
         "data/Sounds/A.WAV"},
        {"a folder is no file", {"quiz/a.wav/", "data/a.wav"}, "a.wav", "data/a.wav"},
        {"in neither", {"quiz/b.wav"}, "a.wav", ""},
        {"empty name", {"quiz/a.wav"}, "", ""},
    };
    for (const FindRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchFolder scratch;
        // Only folders named by the entries are created. With just "data/a.wav" there is no quiz/
        // at all, and the search must still go on to data/.
        for (const std::string& entry : row.entries) scratch.make(entry);
        const fs::path found =
            findFile(row.soundName, {scratch.path() / "quiz", scratch.path() / "data"});
        // Not found is an empty path, not an exception.
        EXPECT_EQ(found, row.found.empty() ? fs::path() : scratch.path() / row.found);
    }
}

// The first name has the wrong case and a backslash, and is found although the folder list holds
// only data/. The second leads nowhere, while data/ does hold an a.wav.
TEST(FindFile, AnAbsoluteNameIsLookedForOnceAsItStands) {
    ScratchFolder scratch;
    scratch.make("data/a.wav");
    scratch.make("Sounds/Q1.wav");
    const fs::path data = scratch.path() / "data";
    EXPECT_EQ(findFile((scratch.path() / "sounds\\q1.wav").string(), {data}),
              scratch.path() / "Sounds/Q1.wav");
    // Not taken as a bare name in the folders.
    EXPECT_EQ(findFile((scratch.path() / "elsewhere/a.wav").string(), {data, data}), fs::path());
}

}  // namespace
}  // namespace sorvane
