// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The one table of controls: the window, the fake and the tests all wire from it, so a
// row with an event and no handler (or the reverse) would silently drop a click.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "run/ControlTable.h"

namespace sorvane {
namespace {

TEST(ControlTable, AHandlerStandsExactlyWhereAnEventDoes) {
    for (const ControlEntry& entry : kControlTable) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(entry.event == ControlEvent::None, entry.handler == nullptr);
    }
}

TEST(ControlTable, NamesAreUnique) {
    std::set<std::string_view> names;
    for (const ControlEntry& entry : kControlTable) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    }
    for (const MenuEntry& entry : kMenuTable) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    }
}

}  // namespace
}  // namespace sorvane
