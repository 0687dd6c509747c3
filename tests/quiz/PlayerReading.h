// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "TestLines.h"
#include "quiz/LineStore.h"
#include "quiz/QuestionBlock.h"

namespace sorvane::test {

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the player makes of a file's bytes: its own LineStore reads them from a file.
struct PlayerReading {
    std::vector<std::string> lines;
    LoadReport report;
};

inline PlayerReading readAsPlayer(std::string_view bytes) {
    // One file per test process: ctest runs the cases of a table side by side.
    const std::string path =
        testing::TempDir() + "sorvane-player-reading-" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    LineStore store;
    PlayerReading reading;
    reading.report = store.ReadFile(path);
    reading.lines = linesOf(store);
    std::remove(path.c_str());
    return reading;
}

// Blocks as the editor makes them, for tables of documents.
inline QuestionBlock choice(std::string sound, std::vector<std::string> memo, std::string hint,
                            std::string answer, std::string other) {
    return {std::move(sound),   std::move(memo),   std::move(hint),
            AnswerMode::Choice, std::move(answer), std::move(other)};
}

inline QuestionBlock typed(std::string sound, std::vector<std::string> memo, std::string hint,
                           std::string answer) {
    return {std::move(sound),  std::move(memo),   std::move(hint),
            AnswerMode::Typed, std::move(answer), {}};
}

}  // namespace sorvane::test
