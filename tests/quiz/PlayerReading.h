// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "TestLines.h"
#include "quiz/LineStore.h"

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
    const std::string path = testing::TempDir() + "sorvane-player-reading.txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    LineStore store;
    PlayerReading reading;
    reading.report = store.ReadFile(path);
    reading.lines = linesOf(store);
    return reading;
}

}  // namespace sorvane::test
