// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/IdleSignal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace sorvane::bench {

namespace {

// An event filter waits for the window's first paint, and a zero-time timer then puts off the word
// and the quit until the event loop has caught up; a second timer covers a window that is not
// painted.
void sayAndQuit(const char* word) {
    std::fputs(word, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    QCoreApplication::quit();
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            // Zero-time timers run once the queue holding the paint's fellow events is empty.
            QTimer::singleShot(0, [] { sayAndQuit("idle"); });
        }
        // False lets the paint go on to the window.
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace

void announceIdleAndQuit(QWidget& window) {
    // The window is the filter's QObject parent and deletes it.
    new FirstPaint(window);
    QTimer::singleShot(10000, &window, [] { sayAndQuit("no-paint"); });
}

}  // namespace sorvane::bench
