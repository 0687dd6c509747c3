// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/EditCommands.h"

#include <utility>

namespace sorvane::edit {

DocumentEdit::DocumentEdit(EditTarget& target, QuizDocument after, Where where, const QString& text)
    : QUndoCommand(text), target_(target), other_(std::move(after)), where_(where) {}

namespace {

bool inHeader(Part part) {
    return part == Part::Title || part == Part::Introduction || part == Part::IntroductionHint ||
           part == Part::FontSize;
}

}  // namespace

EditTarget::Scope DocumentEdit::scope() const {
    // Typing changes the lines of the header or of the one question typed in; anything
    // else may change the list itself.
    if (!where_.typing) return EditTarget::Scope::All;
    return inHeader(where_.part) ? EditTarget::Scope::Header : EditTarget::Scope::Question;
}

void DocumentEdit::redo() {
    std::swap(target_.editedDocument(), other_);
    target_.showEdit(where_.question, scope());
}

void DocumentEdit::undo() {
    std::swap(target_.editedDocument(), other_);
    target_.showEdit(where_.questionBefore, scope());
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
