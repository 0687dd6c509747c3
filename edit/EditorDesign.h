// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>
#include <QtGlobal>

#include <array>
#include <cstddef>

namespace sorvane::edit {

// Every field and action of the editor's window, one row each: the window builds,
// names and finds its widgets from this table alone.
enum class Part {
    Title,
    Introduction,
    IntroductionHint,
    FontSize,
    Questions,
    SoundFile,
    Play,
    ImportSound,
    Record,
    Stop,
    InputName,
    InputLevel,
    QuestionText,
    Hint,
    TwoChoices,
    TypedAnswer,
    Answer,
    OtherChoice,
    RawLines,
    AddQuestion,
    DuplicateQuestion,
    DeleteQuestion,
    MoveUp,
    MoveDown,
    Findings,
};
inline constexpr std::size_t kPartCount = static_cast<std::size_t>(Part::Findings) + 1;

enum class PartWidget {
    Line,    // a one-line text field
    Lines,   // a text field of several lines
    Size,    // the font-size spin box
    List,    // the question list
    Button,  // a push button
    Mode,    // one of the two answer modes (radio buttons)
    Report,  // read-only lines: the findings
    Note,    // a line of text the window writes: the input a take records from
    Meter,   // a level bar: the input while a take runs
};

// Where a part sits: the header above, the question list on the left, the form of the
// selected question on the right, the list's buttons below it.
enum class Area { Header, List, ListButtons, Form };

struct PartRow {
    Part part;
    const char* objectName;
    PartWidget widget;
    Area area;
    const char* accessibleName;  // English source, translated in the "Editor" context
    const char* label;           // the caption beside a field, or a button's text
    QKeySequence::StandardKey standardKey;
    int key;  // a key of its own when no standard key fits; 0 for none
};

inline constexpr std::array<PartRow, kPartCount> kParts{{
    {Part::Title, "Title", PartWidget::Line, Area::Header, QT_TRANSLATE_NOOP("Editor", "Title"),
     QT_TRANSLATE_NOOP("Editor", "&Title:"), QKeySequence::UnknownKey, 0},
    {Part::Introduction, "Introduction", PartWidget::Lines, Area::Header,
     QT_TRANSLATE_NOOP("Editor", "Introduction"), QT_TRANSLATE_NOOP("Editor", "&Introduction:"),
     QKeySequence::UnknownKey, 0},
    {Part::IntroductionHint, "IntroductionHint", PartWidget::Line, Area::Header,
     QT_TRANSLATE_NOOP("Editor", "Introduction hint"),
     QT_TRANSLATE_NOOP("Editor", "Introduction hi&nt:"), QKeySequence::UnknownKey, 0},
    {Part::FontSize, "FontSize", PartWidget::Size, Area::Header,
     QT_TRANSLATE_NOOP("Editor", "Font size"), QT_TRANSLATE_NOOP("Editor", "&Font size:"),
     QKeySequence::UnknownKey, 0},
    {Part::Questions, "Questions", PartWidget::List, Area::List,
     QT_TRANSLATE_NOOP("Editor", "Questions"), QT_TRANSLATE_NOOP("Editor", "&Questions:"),
     QKeySequence::UnknownKey, 0},
    {Part::SoundFile, "SoundFile", PartWidget::Line, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Sound file"), QT_TRANSLATE_NOOP("Editor", "&Sound file:"),
     QKeySequence::UnknownKey, 0},
    {Part::Play, "Play", PartWidget::Button, Area::Form, QT_TRANSLATE_NOOP("Editor", "Play"),
     QT_TRANSLATE_NOOP("Editor", "&Play"), QKeySequence::UnknownKey, 0},
    {Part::ImportSound, "ImportSound", PartWidget::Button, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Import sound"), QT_TRANSLATE_NOOP("Editor", "I&mport…"),
     QKeySequence::UnknownKey, 0},
    {Part::Record, "Record", PartWidget::Button, Area::Form, QT_TRANSLATE_NOOP("Editor", "Record"),
     QT_TRANSLATE_NOOP("Editor", "&Record"), QKeySequence::UnknownKey,
     (Qt::CTRL | Qt::Key_R).toCombined()},
    {Part::Stop, "Stop", PartWidget::Button, Area::Form, QT_TRANSLATE_NOOP("Editor", "Stop"),
     QT_TRANSLATE_NOOP("Editor", "Stop"), QKeySequence::UnknownKey, 0},
    {Part::InputName, "InputName", PartWidget::Note, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Sound input"), QT_TRANSLATE_NOOP("Editor", "Input:"),
     QKeySequence::UnknownKey, 0},
    {Part::InputLevel, "InputLevel", PartWidget::Meter, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Input level"), QT_TRANSLATE_NOOP("Editor", "Level:"),
     QKeySequence::UnknownKey, 0},
    {Part::QuestionText, "QuestionText", PartWidget::Lines, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Question text"),
     QT_TRANSLATE_NOOP("Editor", "Question te&xt (one line per memo line):"),
     QKeySequence::UnknownKey, 0},
    {Part::Hint, "Hint", PartWidget::Line, Area::Form, QT_TRANSLATE_NOOP("Editor", "Hint"),
     QT_TRANSLATE_NOOP("Editor", "&Hint:"), QKeySequence::UnknownKey, 0},
    {Part::TwoChoices, "TwoChoices", PartWidget::Mode, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Two choices"), QT_TRANSLATE_NOOP("Editor", "T&wo choices"),
     QKeySequence::UnknownKey, 0},
    {Part::TypedAnswer, "TypedAnswer", PartWidget::Mode, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Typed answer"), QT_TRANSLATE_NOOP("Editor", "T&yped answer"),
     QKeySequence::UnknownKey, 0},
    {Part::Answer, "Answer", PartWidget::Line, Area::Form, QT_TRANSLATE_NOOP("Editor", "Answer"),
     QT_TRANSLATE_NOOP("Editor", "&Answer:"), QKeySequence::UnknownKey, 0},
    {Part::OtherChoice, "OtherChoice", PartWidget::Line, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Other choice"), QT_TRANSLATE_NOOP("Editor", "&Other choice:"),
     QKeySequence::UnknownKey, 0},
    {Part::RawLines, "RawLines", PartWidget::Lines, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Block lines"),
     QT_TRANSLATE_NOOP("Editor", "The block's three lines, as written:"), QKeySequence::UnknownKey,
     0},
    {Part::AddQuestion, "AddQuestion", PartWidget::Button, Area::ListButtons,
     QT_TRANSLATE_NOOP("Editor", "Add question"), QT_TRANSLATE_NOOP("Editor", "A&dd"),
     QKeySequence::UnknownKey, 0},
    {Part::DuplicateQuestion, "DuplicateQuestion", PartWidget::Button, Area::ListButtons,
     QT_TRANSLATE_NOOP("Editor", "Duplicate question"), QT_TRANSLATE_NOOP("Editor", "D&uplicate"),
     QKeySequence::UnknownKey, 0},
    {Part::DeleteQuestion, "DeleteQuestion", PartWidget::Button, Area::ListButtons,
     QT_TRANSLATE_NOOP("Editor", "Delete question"), QT_TRANSLATE_NOOP("Editor", "D&elete"),
     QKeySequence::UnknownKey, 0},
    {Part::MoveUp, "MoveUp", PartWidget::Button, Area::ListButtons,
     QT_TRANSLATE_NOOP("Editor", "Move up"), QT_TRANSLATE_NOOP("Editor", "Move up"),
     QKeySequence::UnknownKey, (Qt::ALT | Qt::Key_Up).toCombined()},
    {Part::MoveDown, "MoveDown", PartWidget::Button, Area::ListButtons,
     QT_TRANSLATE_NOOP("Editor", "Move down"), QT_TRANSLATE_NOOP("Editor", "Move down"),
     QKeySequence::UnknownKey, (Qt::ALT | Qt::Key_Down).toCombined()},
    {Part::Findings, "Findings", PartWidget::Report, Area::Form,
     QT_TRANSLATE_NOOP("Editor", "Findings"), QT_TRANSLATE_NOOP("Editor", "Findings:"),
     QKeySequence::UnknownKey, 0},
}};

constexpr const PartRow& partRow(Part part) { return kParts[static_cast<std::size_t>(part)]; }

// Each row sits at its own part's index: the table is read by index everywhere.
constexpr bool partsInOrder() {
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        if (static_cast<std::size_t>(kParts[i].part) != i) return false;
    }
    return true;
}
static_assert(partsInOrder());

}  // namespace sorvane::edit
