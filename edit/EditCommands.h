// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QUndoCommand>

#include "edit/EditTarget.h"
#include "edit/EditorDesign.h"

namespace sorvane::edit {

// One edit of the document, undone by putting back the document as it was: a copy,
// because only the copy gives back every byte (a line's raw bytes and line end) that
// writing the old text again would not.
class DocumentEdit : public QUndoCommand {
public:
    // Keystrokes in one field of one question merge into one step; other edits never do.
    struct Where {
        Part part = Part::Questions;
        int question = -1;        // selected after the edit; -1 for the header
        int questionBefore = -1;  // selected before it, shown again by undo
        bool typing = false;
    };

    DocumentEdit(EditTarget& target, QuizDocument after, Where where, const QString& text);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    EditTarget::Scope scope() const;

    EditTarget& target_;
    QuizDocument other_;  // after the edit until the first redo, then before it
    Where where_;
};

}  // namespace sorvane::edit
