// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace sorvane::edit {

// The whole editor: its command line, application set-up, translations, the window and
// the event loop. Returns the program's exit status.
int runEditor(int argc, char** argv);

}  // namespace sorvane::edit
