// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QTranslator>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace sorvane::edit {

// The editor's own texts and Qt's (its dialogs and standard buttons) in `locale`'s
// language, when there are translations for it; installed while the result lives.
class EditorTranslations {
public:
    explicit EditorTranslations(const QLocale& locale);
    ~EditorTranslations();
    EditorTranslations(const EditorTranslations&) = delete;
    EditorTranslations& operator=(const EditorTranslations&) = delete;

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

// The whole editor: its command line, application set-up, translations, the window and
// the event loop. `whenShown` runs once the window has been shown, just before the event
// loop starts (the start-up benchmark learns from it when the window is idle). Returns
// the program's exit status.
int runEditor(int argc, char** argv, const std::function<void(QWidget& window)>& whenShown = {});

}  // namespace sorvane::edit
