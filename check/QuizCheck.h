// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "check/QuizReport.h"
#include "check/SoundFacts.h"

namespace sorvane::check {

// Facts of each sound, kept until its file's size or modification time changes,
// so that re-checking after a text edit decodes nothing again.
class SoundFactsCache {
public:
    using Decode = std::function<SoundFacts(const std::string& path)>;

    // Decodes with the sound layer's decoders (decodeSoundFacts).
    SoundFactsCache();
    // Decodes with `decode` instead (tests count the decodes).
    explicit SoundFactsCache(Decode decode);

    // The reference stays valid until the next call for the same path.
    const SoundFacts& facts(const std::string& path);

private:
    struct Entry {
        bool stamped = false;  // size and time could be read
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        SoundFacts facts;
    };
    Decode decode_;
    std::map<std::string, Entry> entries_;
};

// Checks the quiz's lines (UTF-8, as the player's line store holds them) with
// sounds looked up in `folder` as the player does. No load findings (encoding,
// NUL, line ends): the caller has none.
QuizReport checkQuizLines(const std::vector<std::string>& lines,
                          const std::string& folder, SoundFactsCache& sounds);

// Reads a quiz file with the program's own loader and rules and reports every problem
// a teacher should know about before class: encoding, the file's shape, the header,
// each question's sound, text and answer line. Sounds are looked up as the program
// does, in the quiz file's folder, and decoded with the program's decoders. Reads files
// only.
QuizReport checkQuizFile(const std::string& path);

}  // namespace sorvane::check
