// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "quiz/QuizDocument.h"

namespace sorvane::edit {

// What an edit command works on: the document, and the view that shows it.
class EditTarget {
public:
    virtual QuizDocument& editedDocument() = 0;
    // What a command changed: only the header, only one question's lines, or anything
    // (the list of questions itself). The views and the checks redo only that much.
    enum class Scope { Header, Question, All };
    // The command has changed the document; show it with `question` selected (-1: none).
    virtual void showEdit(int question, Scope scope) = 0;

protected:
    ~EditTarget() = default;
};

}  // namespace sorvane::edit
