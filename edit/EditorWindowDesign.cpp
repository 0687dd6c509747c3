// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's widgets, built from the table of parts, and its menus.

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "edit/EditorWindow.h"
#include "edit/LevelMeter.h"

namespace sorvane::edit {
namespace {

// Builds the editor window's contents in two passes over the kParts table and then its menus. The
// first pass makes one widget per row and files it in parts_, from where the layout code fetches
// widgets by their Part. The second pass, after the layouts stand, gives rows with a key a
// window-wide shortcut that clicks their button. Texts in the table are plain literals in the
// "Editor" translation context, so they are looked up when a widget is made, while the window's
// own texts go through tr(). The menus lead to the window's save, try and help methods and to the
// undo stack.
QString editorText(const char* source) { return QCoreApplication::translate("Editor", source); }

// Makes the widget for one row, without a parent: the layout that takes it later gives it one.
// Each case has to set `widget`, because the naming after the switch uses it without a test, so a
// new PartWidget value needs a case here.
QWidget* makePart(const PartRow& row) {
    QWidget* widget = nullptr;
    switch (row.widget) {
        case PartWidget::Line:
            widget = new QLineEdit;
            break;
        case PartWidget::Lines: {
            auto* lines = new QPlainTextEdit;
            // Tab moves on to the next field instead of typing a tab character. With wrapping off,
            // one row on screen is one line of the text.
            lines->setTabChangesFocus(true);
            lines->setLineWrapMode(QPlainTextEdit::NoWrap);
            widget = lines;
            break;
        }
        case PartWidget::Size: {
            auto* size = new QSpinBox;
            // One below the player's smallest size stands for "none": an empty line, which
            // leaves the player's designed size.
            size->setRange(8, 26);
            // Qt shows this text in place of the number at the range's minimum, so 8 reads "none"
            // and 9 to 26 read as sizes. Moving the lower bound moves "none" with it.
            size->setSpecialValueText(editorText(QT_TRANSLATE_NOOP("Editor", "none")));
            widget = size;
            break;
        }
        case PartWidget::List: {
            auto* list = new QListWidget;
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            widget = list;
            break;
        }
        case PartWidget::Button: {
            auto* button = new QPushButton(editorText(row.label));
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case PartWidget::Mode:
            widget = new QRadioButton(editorText(row.label));
            break;
        case PartWidget::Report: {
            auto* report = new QPlainTextEdit;
            report->setReadOnly(true);
            report->setTabChangesFocus(true);
            // Six line spacings in the widget's font: at 17 pixels a line, 102 pixels. The frame
            // and margins come out of that, so slightly less than six full lines show.
            report->setMaximumHeight(report->fontMetrics().lineSpacing() * 6);
            widget = report;
            break;
        }
        case PartWidget::Note: {
            auto* note = new QLabel;
            note->setTextInteractionFlags(Qt::TextSelectableByMouse);
            widget = note;
            break;
        }
        case PartWidget::Meter:
            widget = new LevelMeter;
            break;
    }
    // The object name is a fixed identifier and stays untranslated; the accessible name is read
    // out to the user, so it is translated.
    widget->setObjectName(QString::fromLatin1(row.objectName));
    widget->setAccessibleName(editorText(row.accessibleName));
    return widget;
}

}  // namespace

// Makes the parts, then lays them out from top to bottom, then binds the shortcuts. The order
// matters: the layouts fetch widgets that the first loop made. Apart from the list's buttons, a
// part gets its place by name below, so a new table row also needs a line here, or its widget
// stays without a parent.
void EditorWindow::buildParts() {
    for (const PartRow& row : kParts) {
        // The slot comes from the row's Part value, not from the row's position in the table.
        parts_[static_cast<std::size_t>(row.part)] = makePart(row);
    }
    const auto labelled = [this](QFormLayout* form, Part p) {
        auto* label = new QLabel(editorText(partRow(p).label));
        // The buddy gets the focus when the label's mnemonic is pressed. addRow sets one by itself
        // only when it is given the label as a string.
        label->setBuddy(part(p));
        form->addRow(label, part(p));
    };

    auto* header = new QGroupBox(tr("Quiz"));
    auto* headerForm = new QFormLayout(header);
    labelled(headerForm, Part::Title);
    labelled(headerForm, Part::Introduction);
    labelled(headerForm, Part::IntroductionHint);
    labelled(headerForm, Part::FontSize);
    // Caps the introduction at about four lines, so the header leaves the window's height to the
    // list and the form.
    part(Part::Introduction)
        ->setMaximumHeight(part(Part::Introduction)->fontMetrics().lineSpacing() * 4);

    auto* listSide = new QWidget;
    listSide_ = listSide;
    auto* listColumn = new QVBoxLayout(listSide);
    auto* listLabel = new QLabel(editorText(partRow(Part::Questions).label));
    listLabel->setBuddy(part(Part::Questions));
    listColumn->addWidget(listLabel);
    listColumn->addWidget(part(Part::Questions));
    auto* listButtons = new QGridLayout;
    int cell = 0;
    for (const PartRow& row : kParts) {
        if (row.area != Area::ListButtons) continue;
        // Three buttons to a row, in table order: the fifth button has cell 4 and lands in row 1,
        // column 1. Rows of other areas are skipped without using up a cell.
        listButtons->addWidget(part(row.part), cell / 3, cell % 3);
        ++cell;
    }
    listColumn->addLayout(listButtons);

    auto* formSide = new QGroupBox(tr("Question"));
    formSide->setObjectName(QStringLiteral("QuestionForm"));
    auto* form = new QFormLayout(formSide);
    auto* soundRow = new QHBoxLayout;
    // The stretch gives spare width to the file name, while the two buttons keep their natural
    // size.
    soundRow->addWidget(part(Part::SoundFile), 1);
    soundRow->addWidget(part(Part::Play));
    soundRow->addWidget(part(Part::ImportSound));
    // This row's field is a layout of three widgets, which `labelled` cannot add, so the label is
    // made here and its buddy is set to the file name.
    auto* soundLabel = new QLabel(editorText(partRow(Part::SoundFile).label));
    soundLabel->setBuddy(part(Part::SoundFile));
    form->addRow(soundLabel, soundRow);
    // Record and Stop, the input a take records from, and its level while recording.
    auto* recordRow = new QHBoxLayout;
    recordRow->addWidget(part(Part::Record));
    recordRow->addWidget(part(Part::Stop));
    auto* inputLabel = new QLabel(editorText(partRow(Part::InputName).label));
    recordRow->addWidget(inputLabel);
    // The input's name and the level share the spare width equally.
    recordRow->addWidget(part(Part::InputName), 1);
    recordRow->addWidget(part(Part::InputLevel), 1);
    form->addRow(tr("Recording:"), recordRow);
    // What became of the last take: its name and length, or why it was not kept.
    takeNote_ = new QLabel;
    takeNote_->setObjectName(QStringLiteral("TakeNote"));
    takeNote_->setWordWrap(true);
    takeNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Added without a label, the note spans both columns of the form.
    form->addRow(takeNote_);
    labelled(form, Part::QuestionText);
    labelled(form, Part::Hint);
    auto* modes = new QHBoxLayout;
    modes->addWidget(part(Part::TwoChoices));
    modes->addWidget(part(Part::TypedAnswer));
    modes->addStretch();
    auto* modeGroup = new QButtonGroup(this);
    // The casts are unchecked: both parts must stay PartWidget::Mode in the table. The group keeps
    // the two exclusive whatever widgets they end up in.
    modeGroup->addButton(static_cast<QRadioButton*>(part(Part::TwoChoices)));
    modeGroup->addButton(static_cast<QRadioButton*>(part(Part::TypedAnswer)));
    form->addRow(tr("Answered by:"), modes);
    labelled(form, Part::Answer);
    labelled(form, Part::OtherChoice);
    labelled(form, Part::RawLines);
    // The reason a field refused what was typed, with the way out, beside the form.
    refusal_ = new QLabel;
    refusal_->setObjectName(QStringLiteral("Refusal"));
    refusal_->setWordWrap(true);
    refusal_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A copy of the label's palette with only the text colour changed; it has no effect until it
    // is set back.
    QPalette warning = refusal_->palette();
    warning.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    refusal_->setPalette(warning);
    form->addRow(refusal_);
    labelled(form, Part::Findings);

    auto* splitter = new QSplitter;
    splitter->addWidget(listSide);
    splitter->addWidget(formSide);
    // The index counts the widgets in the order they were added, so 1 is the form, and the call
    // must follow both addWidget calls. The list keeps factor 0, so the form takes the extra
    // width.
    splitter->setStretchFactor(1, 2);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->addWidget(header);
    column->addWidget(splitter, 1);
    // The window now owns the central widget and, through it, the widgets laid out above.
    setCentralWidget(central);

    for (const PartRow& row : kParts) {
        // A key of 0 means the part has no shortcut. A row with a key must be a
        // PartWidget::Button, since its widget is cast to QPushButton unchecked.
        if (row.key != 0) {
            auto* action = new QAction(this);
            action->setShortcut(QKeySequence(row.key));
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
            auto* button = static_cast<QPushButton*>(part(row.part));
            // click() does nothing on a disabled button, so the shortcut obeys the button's state
            // without the action being switched on and off too.
            connect(action, &QAction::triggered, button, &QPushButton::click);
            // Gives, for instance, "Play the sound (Ctrl+P)", with the key written as the platform
            // writes it. Both texts go in by one arg call, so a percent sign in the first is not
            // taken for a placeholder.
            button->setToolTip(QStringLiteral("%1 (%2)").arg(
                editorText(row.accessibleName),
                action->shortcut().toString(QKeySequence::NativeText)));
        }
    }
    // The first call creates the status bar, so it has its place from the start and the layout
    // does not jump when a message first appears.
    statusBar();
}

void EditorWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* saveAction = file->addAction(tr("&Save"), this, [this] { save(); });
    saveAction->setShortcut(QKeySequence::Save);
    QAction* saveAsAction = file->addAction(tr("Save &As…"), this, [this] {
        const QString chosen = services_.chooseSavePath(this, QFileInfo(path_).absolutePath());
        // An empty path means none was chosen, and then nothing is saved.
        if (!chosen.isEmpty()) saveAs(chosen);
    });
    saveAsAction->setShortcut(QKeySequence::SaveAs);
    QAction* tryAction = file->addAction(tr("&Try It in Sorvane"), this, [this] { tryIt(); });
    tryAction->setShortcut(QKeySequence(Qt::Key_F5));
    file->addSeparator();
    // close() sends the window a close event, as its title bar button does, and the window can
    // refuse it; the menu does not end the program directly.
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    // The stack keeps these two actions enabled or disabled as its position changes and adds the
    // current command's text after the given prefix, so nothing else has to update them.
    QAction* undo = undo_.createUndoAction(this, tr("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undo_.createRedoAction(this, tr("&Redo"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);
    // Undo and redo are the document's, wherever the focus is: a field's own undo would
    // undo behind the stack's back.
    for (QAction* action : {undo, redo}) action->setShortcutContext(Qt::WindowShortcut);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* helpAction = help->addAction(tr("Editor &Help"), this, [this] { showHelp(); });
    helpAction->setShortcut(QKeySequence::HelpContents);
}

}  // namespace sorvane::edit
