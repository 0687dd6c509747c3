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
    // The command has changed the document; show it with `question` selected (-1: none).
    virtual void showEdit(int question) = 0;

protected:
    ~EditTarget() = default;
};

}  // namespace sorvane::edit
