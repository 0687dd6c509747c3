// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace sorvane::edit::test {

// Drives a real editor window with key and mouse events while its dialogs are replaced by
// functions that answer and record. The constructor fills in the services, lets `adjust` override
// them, and only then builds and shows the window. The input helpers find their widget through
// named(), by accessible name. The callbacks hold a pointer to this object, and replies are looked
// up at each question, so a test can change them while the window is open.
EditorUnderTest::EditorUnderTest(const std::function<void(EditorWindow::Services&)>& adjust) {
    EditorUnderTest* self = this;
    EditorWindow::Services services;
    services.ask = [self](QWidget*, EditorWindow::Question question, const QString& text) {
        self->asked << text;
        const auto found = self->replies.find(question);
        return found == self->replies.end() ? EditorWindow::Reply::No : found->second;
    };
    services.tell = [self](QWidget*, const QString& text) { self->told << text; };
    services.chooseSound = [](QWidget*, const QString&) { return QString(); };
    services.chooseSavePath = [](QWidget*, const QString&) { return QString(); };
    services.start = [](const QString&, const QStringList&) { return true; };
    services.recoveryFolder = recovery_.path();
    services.recoveryDelayMs = 20;
    if (adjust) adjust(services);
    window_ = std::make_unique<EditorWindow>(audioEngine(), std::move(services));
    showActive();
}

void EditorUnderTest::showActive() {
    // Shortcuts reach only the active window.
    window_->show();
    window_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

EditorUnderTest::~EditorUnderTest() {
    // Closed without questions: a test that wants the close asked calls close() itself.
    window_->undoStack().setClean();
    // The window itself is destroyed after this body, ahead of the recovery folder and the lists
    // its callbacks write to, because it is the last member declared.
    window_->close();
}

QWidget* EditorUnderTest::named(const QString& name) const {
    QWidget* found = nullptr;
    int count = 0;
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
        if (widget->accessibleName() == name) {
            found = widget;
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << "widgets named \"" << name.toStdString() << "\"";
    // With two matches neither is returned. The failure above does not stop the test, so callers
    // must check for null.
    return count == 1 ? found : nullptr;
}

void EditorUnderTest::type(const QString& name, const QString& text) {
    QWidget* widget = named(name);
    if (!widget) return;
    widget->setFocus();
    // The cursor goes to the end, so typing adds to the text already there.
    if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) lines->moveCursor(QTextCursor::End);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) line->end(false);
    // Lines one by one: Qt Test types no line break.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb" becomes a, Return, b. An empty piece types nothing, so a lone "\n" is a single
    // Return.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(widget, Qt::Key_Return);
        const QString& line = lines[i];
        bool ascii = true;
        // One character at 0x80 or above sends the whole line down the input method path, its
        // ASCII letters included.
        for (QChar c : line) ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(widget, line);
        } else {
            // Japanese arrives from an input method, committed as one string.
            QInputMethodEvent commit;
            commit.setCommitString(line);
            QApplication::sendEvent(widget, &commit);
        }
    }
}

void EditorUnderTest::clearField(const QString& name) {
    QWidget* widget = named(name);
    if (!widget) return;
    widget->setFocus();
    // Sent as keys, so the field is emptied as a user would do it.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
}

void EditorUnderTest::click(const QString& name) {
    auto* button = qobject_cast<QAbstractButton*>(named(name));
    ASSERT_NE(button, nullptr) << name.toStdString() << " is no button";
    // A disabled button would swallow the click without a trace. These assertions leave only
    // click(), and the calling test runs on unless it checks for a fatal failure.
    ASSERT_TRUE(button->isEnabled()) << name.toStdString() << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened fails the test but still returns, with an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // A short write fails here. The file is flushed and closed on return, so the bytes can be read
    // back afterwards.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace sorvane::edit::test
