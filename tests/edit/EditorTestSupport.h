// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

#include "edit/EditorWindow.h"

class QWidget;

namespace sorvane::edit::test {

// The test program's one audio engine, made in main before any window.
AudioEngine& audioEngine();

// An editor window whose questions are answered by the test and whose messages are
// recorded, with its recovery files in a folder of its own.
class EditorUnderTest {
public:
    // `adjust` changes what the window is given before it is made.
    explicit EditorUnderTest(const std::function<void(EditorWindow::Services&)>& adjust = {});
    ~EditorUnderTest();

    EditorWindow& window() { return *window_; }
    // The answer to every question of a kind (No when none was set); each question asked
    // is recorded.
    std::map<EditorWindow::Question, EditorWindow::Reply> replies;
    QStringList asked;
    QStringList told;
    QString recoveryFolder() const { return recovery_.path(); }

    // The one widget whose accessible name is `name`; fails the test when there is not
    // exactly one.
    QWidget* named(const QString& name) const;
    void type(const QString& name, const QString& text);
    void click(const QString& name);
    void clearField(const QString& name);

private:
    void showActive();

    QTemporaryDir recovery_;
    std::unique_ptr<EditorWindow> window_;
};

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

}  // namespace sorvane::edit::test
