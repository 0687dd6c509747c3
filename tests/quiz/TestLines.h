// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "quiz/LineStore.h"

namespace sorvane::test {

// Helpers shared by the quiz tests: one puts the test data folder before a file name, the other
// copies a store's lines in order for comparison.
inline std::string dataPath(const std::string& name) {
    return std::string(SORVANE_QUIZ_TEST_DATA) + "/" + name;
}

inline std::vector<std::string> linesOf(const LineStore& store) {
    std::vector<std::string> lines;
    for (int i = 0; i < store.Count(); ++i) {
        lines.emplace_back(store.Get(i));
    }
    return lines;
}

}  // namespace sorvane::test
