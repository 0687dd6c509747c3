// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Keys that arrive while a handler waits for its feedback sound, as the window system
// delivers them: queued, not sent straight to a widget.

#include <qpa/qwindowsysteminterface.h>

#include <QAbstractButton>
#include <QKeyCombination>
#include <QList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace sorvane::test {

// Clicks `answer` and, from inside the wait for its feedback sound (the first timer to
// fire does so there), queues a press and release of each of `keys`. `answering` is true
// for as long as the click's handler runs. Returns whether the keys were queued during
// that wait.
inline bool clickWithKeysQueued(QWidget& window, QAbstractButton* answer,
                                const QList<QKeyCombination>& keys, bool& answering) {
    bool queuedWhileAnswering = false;
    QTimer::singleShot(0, &window, [&] {
        QWindow* handle = window.windowHandle();
        for (const QKeyCombination key : keys) {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, QEvent::KeyPress, key.key(), key.keyboardModifiers());
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                handle, QEvent::KeyRelease, key.key(), key.keyboardModifiers());
        }
        queuedWhileAnswering = answering;
    });
    answering = true;
    QTest::mouseClick(answer, Qt::LeftButton);
    answering = false;
    return queuedWhileAnswering;
}

}  // namespace sorvane::test
