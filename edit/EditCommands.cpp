// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/EditCommands.h"

#include <utility>

namespace sorvane::edit {

DocumentEdit::DocumentEdit(EditTarget& target, QuizDocument after, Where where,
                           const QString& text)
    : QUndoCommand(text), target_(target), other_(std::move(after)), where_(where) {}

void DocumentEdit::redo() {
    std::swap(target_.editedDocument(), other_);
    target_.showEdit(where_.question);
}

void DocumentEdit::undo() {
    std::swap(target_.editedDocument(), other_);
    target_.showEdit(where_.questionBefore);
}

int DocumentEdit::id() const { return where_.typing ? 1 : -1; }

bool DocumentEdit::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const DocumentEdit*>(other);
    if (next->where_.part != where_.part || next->where_.question != where_.question ||
        !next->where_.typing) {
        return false;
    }
    // The document already holds the newer edit; this step keeps the state before the
    // first keystroke, so undo goes back past all of them at once.
    return true;
}

}  // namespace sorvane::edit
