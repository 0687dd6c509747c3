// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace sorvane::bench {

// Once `window` has painted for the first time and the event loop has nothing more to
// do, prints "idle" on its own line to standard output and quits the application. The
// start-up runner times a program from its launch to that line. Should no paint come
// within ten seconds, prints "no-paint" instead and quits all the same.
void announceIdleAndQuit(QWidget& window);

}  // namespace sorvane::bench
