// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace sorvane {

// An error the platform reports (a file that cannot be read, a sound that cannot be
// opened). It ends the handler that met it; the window shows what() in its error box
// and the event loop goes on. The message is UTF-8 and meant for a person.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sorvane
