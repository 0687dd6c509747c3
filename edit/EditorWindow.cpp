// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/EditorWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <set>

#include "app/Accessibility.h"
#include "app/FileIcon.h"
#include "edit/EditCommands.h"
#include "edit/LevelMeter.h"
#include "edit/LiveCheck.h"
#include "edit/SoundPreview.h"
#include "edit/TakeRecorder.h"
#include "sound/AudioEngine.h"
#include "sound/TakeFile.h"
#include "sound/TakeShaping.h"

namespace sorvane::edit {
namespace {

// Drives the editor's window, where the document holds the quiz and the widgets only show it. An
// edit changes a copy of the document and, unless refused, pushes it on the undo stack; the
// stack's index signal then reruns the check, refreshes rows and findings and sets the recovery
// timer. While the window fills its own widgets it raises a shared flag, so the signals this
// causes are not taken for typing. Recorded takes end as edits too. Saving marks the stack clean,
// which the title, the recovery copy and closing go by.
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }
std::string toUtf8(const QString& text) { return text.toStdString(); }

// The document's undo and redo, wherever the focus is: a field's own undo would change
// its text behind the stack's back.
class StackKeys : public QObject {
public:
    using QObject::QObject;
    // Qt sends ShortcutOverride to the focused widget before it looks for a matching shortcut, and
    // a text field would accept it to keep the key. Returning true hides the event from the field,
    // and leaving it ignored lets the key go on to be matched as a shortcut.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Gives plain digits for a whole number from 9 to 26 and an empty string for the rest: "012" gives
// "12", while "8", "27" and "big" give nothing.
QString fontSizeShown(const std::string& line) {
    bool number = false;
    const int size = QString::fromStdString(line).toInt(&number);
    return number && size >= 9 && size <= 26 ? QString::number(size) : QString();
}

// An empty text gives no lines, not one empty line. A line break at the end does count: "a"
// followed by Enter gives "a" and "", which is how a line just begun shows up.
std::vector<std::string> linesOf(const QString& text) {
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(toUtf8(line));
    return lines;
}

// The reverse of linesOf, but for one case: a list holding a single empty line also joins to an
// empty text, which linesOf reads back as no lines.
QString joinLines(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines) out << fromUtf8(line);
    return out.join(QLatin1Char('\n'));
}

// The window's words for why a field refused what was typed, with the way out.
QString refusalText(ComposeRefusal refusal, int memoLine) {
    switch (refusal) {
        case ComposeRefusal::None:
            return {};
        case ComposeRefusal::LineBreak:
            return EditorWindow::tr("A line of a quiz file cannot hold a line break.");
        case ComposeRefusal::SlashInMemoLine:
            return EditorWindow::tr(
                       "Line %1: a \"/\" would cut this line in two. Write the "
                       "full-width \"／\" instead.")
                .arg(memoLine + 1);
        case ComposeRefusal::EmptyMemoLine:
            return EditorWindow::tr("Line %1: only the first line of the text may be empty.")
                .arg(memoLine + 1);
        case ComposeRefusal::SlashInHint:
            return EditorWindow::tr(
                "A \"/\" would cut the hint. Write the full-width \"／\" instead.");
        case ComposeRefusal::SlashInAnswer:
            return EditorWindow::tr(
                "A \"/\" would cut the answer. Write the full-width \"／\" instead.");
        case ComposeRefusal::SlashInOtherChoice:
            return EditorWindow::tr(
                "A \"/\" would cut the other choice. Write the full-width \"／\" instead.");
        case ComposeRefusal::EmptyChoice:
            return EditorWindow::tr(
                "A question with two choices needs its right answer: type the answer first.");
        case ComposeRefusal::OtherChoiceWhenTyped:
            return EditorWindow::tr("A typed answer has no other choice.");
    }
    return {};
}

}  // namespace

// The engine is held by reference and must outlive the window. The recovery store reads its folder
// from services_, as the parameter has been moved from by then. Parts and menus are built before
// connectParts, which looks the widgets up, and the first showing is of a fresh document, before
// start loads a file.
EditorWindow::EditorWindow(AudioEngine& engine, Services services, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      document_(std::make_unique<QuizDocument>()),
      recovery_(services_.recoveryFolder),
      check_(std::make_unique<LiveCheck>()),
      preview_(std::make_unique<SoundPreview>(engine)),
      engine_(engine),
      recorder_(std::make_unique<TakeRecorder>(engine)) {
    setObjectName(QStringLiteral("EditorWindow"));
    setWindowIcon(fileIcon(QStringLiteral(":/edit/edit-icon-%1.png"), {32, 48, 64, 128, 256}));
    buildParts();
    buildMenus();
    connectParts();
    // Each step holds a copy of the document; a long session keeps the last hundred.
    undo_.setUndoLimit(100);
    // Starting a running timer begins its wait again, so the recovery copy is written once the
    // edits pause for the delay, not on each key.
    recoveryTimer_.setSingleShot(true);
    recoveryTimer_.setInterval(services_.recoveryDelayMs);
    connect(&recoveryTimer_, &QTimer::timeout, this, [this] { writeRecoveryNow(); });
    connect(&undo_, &QUndoStack::cleanChanged, this, [this] { showTitle(); });
    // Push, undo and redo each signal the index, so one handler brings the check, the rows and the
    // recovery copy up to date whichever way the document changed.
    connect(&undo_, &QUndoStack::indexChanged, this, [this] { documentChanged(); });
    // A take's input: asked after the first paint, and again while there is none, the
    // way Play finds a server that has come back: a fresh connection on the next ask.
    connect(&engine_, &AudioEngine::defaultInputFound, this,
            [this](const QString& name) { inputFound(name); });
    // Armed again by inputFound when an answer comes, instead of running freely, so the next timed
    // ask waits for the reply to the last one.
    inputPoll_.setSingleShot(true);
    inputPoll_.setInterval(3000);
    connect(&inputPoll_, &QTimer::timeout, this, [this] { askInput(); });
    connect(recorder_.get(), &TakeRecorder::started, this, [this](const QString& name) {
        // A name that comes with the start replaces the one found for the default input; an empty
        // one leaves that standing, so the announcement below still names an input.
        if (!name.isEmpty()) {
            input_ = name;
            static_cast<QLabel*>(part(Part::InputName))->setText(name);
        }
        say(part(Part::Record), tr("Recording from %1").arg(input_));
    });
    connect(recorder_.get(), &TakeRecorder::level, this, [this](float peak) {
        static_cast<LevelMeter*>(part(Part::InputLevel))->showPeak(peak);
    });
    connect(recorder_.get(), &TakeRecorder::ended, this, [this](bool lost) { takeEnded(lost); });
    resize(900, 700);
    showAll();
    showRecording();
}

// The engine is not owned and lives on after the window, so its signals have to be cut as well as
// those of the members.
EditorWindow::~EditorWindow() {
    // The stack clears itself and the widgets go after the members they show: nothing
    // they signal from now on may reach the window.
    undo_.disconnect(this);
    for (QWidget* widget : parts_) widget->disconnect(this);
    engine_.disconnect(this);
    recorder_->disconnect(this);
    // Comes after the recorder's signals are cut, so dropping a take here cannot call back into a
    // window that is being destroyed.
    recorder_->cancel();
}

// Single-line fields are followed through textEdited, which typing raises and setText does not.
// The multi-line fields and the spin box are followed through signals that also fire when the
// window fills them, so their handlers depend on showing_ to tell the two apart.
void EditorWindow::connectParts() {
    auto* keys = new StackKeys(this);
    for (const PartRow& row : kParts) {
        QWidget* widget = part(row.part);
        if (row.widget == PartWidget::Line || row.widget == PartWidget::Lines) {
            widget->installEventFilter(keys);
        }
        // These fields can switch their own history off. A QLineEdit has no such switch, which is
        // why its undo keys have to be filtered.
        if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) lines->setUndoRedoEnabled(false);
    }
    // Added on its own, because the loop gives the filter only to the Line and Lines widgets.
    static_cast<QSpinBox*>(part(Part::FontSize))->installEventFilter(keys);

    for (Part p : {Part::Title, Part::IntroductionHint}) {
        connect(static_cast<QLineEdit*>(part(p)), &QLineEdit::textEdited, this,
                [this, p] { headerEdited(p); });
    }
    connect(static_cast<QPlainTextEdit*>(part(Part::Introduction)), &QPlainTextEdit::textChanged,
            this, [this] { headerEdited(Part::Introduction); });
    connect(static_cast<QSpinBox*>(part(Part::FontSize)), &QSpinBox::valueChanged, this,
            [this] { headerEdited(Part::FontSize); });
    for (Part p : {Part::SoundFile, Part::Hint, Part::Answer, Part::OtherChoice}) {
        connect(static_cast<QLineEdit*>(part(p)), &QLineEdit::textEdited, this,
                [this, p] { questionEdited(p); });
    }
    connect(static_cast<QPlainTextEdit*>(part(Part::QuestionText)), &QPlainTextEdit::textChanged,
            this, [this] { questionEdited(Part::QuestionText); });
    connect(static_cast<QPlainTextEdit*>(part(Part::RawLines)), &QPlainTextEdit::textChanged, this,
            [this] { rawLinesEdited(); });
    for (Part p : {Part::TwoChoices, Part::TypedAnswer}) {
        // clicked is used and not toggled, which would also fire when showQuestion sets the
        // buttons.
        connect(static_cast<QRadioButton*>(part(p)), &QRadioButton::clicked, this,
                [this, p] { modeChosen(p); });
    }
    connect(static_cast<QListWidget*>(part(Part::Questions)), &QListWidget::currentRowChanged, this,
            [this] {
                // showEdit moves the row with the flag raised and refreshes the rest itself. What
                // gets past here is a row chosen by the user or through selectQuestion.
                if (showing_) return;
                refusal_->clear();
                // Filling the form raises the same textChanged as typing; without the flag, moving
                // to another question would be handled as an edit of it.
                showing_ = true;
                showQuestion();
                showFindings();
                showing_ = false;
            });
    const auto click = [this](Part p, void (EditorWindow::*handler)()) {
        connect(static_cast<QPushButton*>(part(p)), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    click(Part::AddQuestion, &EditorWindow::AddQuestionClick);
    click(Part::DuplicateQuestion, &EditorWindow::DuplicateQuestionClick);
    click(Part::DeleteQuestion, &EditorWindow::DeleteQuestionClick);
    click(Part::MoveUp, &EditorWindow::MoveUpClick);
    click(Part::MoveDown, &EditorWindow::MoveDownClick);
    click(Part::Play, &EditorWindow::PlayClick);
    click(Part::ImportSound, &EditorWindow::ImportSoundClick);
    click(Part::Record, &EditorWindow::RecordClick);
    click(Part::Stop, &EditorWindow::StopClick);
    // As a window shortcut, Escape works wherever the focus is. showRecording enables the action
    // only during a take, so at other times the key keeps its usual meaning.
    cancelTake_ = new QAction(this);
    cancelTake_->setShortcut(QKeySequence(Qt::Key_Escape));
    cancelTake_->setShortcutContext(Qt::WindowShortcut);
    addAction(cancelTake_);
    connect(cancelTake_, &QAction::triggered, this, [this] { cancelTake(); });
}

// ---- Opening and showing

bool EditorWindow::start(const QString& path) {
    // Made absolute at once, so a later change of the working directory cannot send a save
    // elsewhere. An empty path means a new quiz.
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    auto document = std::make_unique<QuizDocument>();
    stamp_ = {};
    bool opened = true;
    // A path that does not exist yet is no error: the quiz starts out empty but keeps the path, so
    // the first save goes there without asking for a name.
    if (!absolute.isEmpty() && QFileInfo::exists(absolute)) {
        QFile file(absolute);
        // Besides a failed open, this turns down whatever is not a file, such as a folder.
        if (!file.open(QIODevice::ReadOnly) || !QFileInfo(absolute).isFile()) {
            services_.tell(this, tr("Cannot open %1: %2").arg(absolute, file.errorString()));
            opened = false;
        } else {
            const QByteArray bytes = file.readAll();
            DocumentLoad load = loadQuizDocument(std::string_view(bytes.constData(), bytes.size()));
            if (!load.document) {
                const QString what =
                    load.start.englishName.empty()
                        ? QString()
                        : tr(" (it is a %1)").arg(fromUtf8(load.start.englishName));
                services_.tell(this, tr("%1 is not a quiz file%2: a quiz starts with three "
                                        "lines, the title, the introduction and the font size.")
                                         .arg(absolute, what));
                opened = false;
            } else {
                document = std::make_unique<QuizDocument>(std::move(*load.document));
                // Taken from the very bytes that were parsed, not from a second look at the disk,
                // so a change made in between is still noticed when saving.
                stamp_ = stampOfBytes(bytes);
            }
        }
    }
    // After a failed open the path is dropped. A save then has to ask for a place and cannot
    // silently fall on the file that was not understood.
    setDocument(std::move(document), opened ? absolute : QString());

    // Unsaved changes a crash left: offered back, never applied silently.
    if (const auto kept = recovery_.read(path_)) {
        // The kept copy goes through the same parser as a quiz file. One that does not parse is
        // removed without a question, and one the user declines is removed as well.
        DocumentLoad load = loadQuizDocument(std::string_view(kept->constData(), kept->size()));
        const QString where = path_.isEmpty() ? tr("a new quiz") : path_;
        if (load.document &&
            services_.ask(this, Question::RestoreRecovery,
                          tr("Sorvane Quiz Editor was not closed properly and kept unsaved "
                             "changes to %1. Restore them?")
                              .arg(where)) == Reply::Yes) {
            QuizDocument restored = std::move(*load.document);
            // Restored as an edit and not as the opened document: the stack is then not clean, so
            // the title marks the quiz as changed, closing asks about it, and undo leads back to
            // the file as it was read.
            undo_.push(new DocumentEdit(*this, std::move(restored), {Part::Questions, 0, 0, false},
                                        tr("Restore unsaved changes")));
        } else {
            recovery_.remove(path_);
        }
    }
    return opened;
}

// The history is cleared first, as its steps belong to the old document. The check runs before
// showAll, so that the rows are drawn with the new document's findings. The refresh is done by
// hand because replacing the document is not a step on the stack.
void EditorWindow::setDocument(std::unique_ptr<QuizDocument> document, const QString& path) {
    undo_.clear();
    document_ = std::move(document);
    path_ = path;
    runCheck();
    showAll();
    if (document_->questionCount() > 0) selectQuestion(0);
    showTitle();
}

// The list's current row is the record of the selection. It is -1 when nothing is selected, which
// the handlers test before they index the document.
int EditorWindow::selectedQuestion() const {
    return static_cast<QListWidget*>(part(Part::Questions))->currentRow();
}

void EditorWindow::selectQuestion(int index) {
    static_cast<QListWidget*>(part(Part::Questions))->setCurrentRow(index);
}

// Refreshes the widgets after a change. The scope says how much can have changed, so typing in one
// question relabels one row and not the whole list; header edits relabel none. The scope is also
// left in lastScope_, where the next runCheck finds it.
void EditorWindow::showEdit(int question, Scope scope) {
    showing_ = true;
    lastScope_ = scope;
    refusal_->clear();
    showHeader();
    const int count = document_->questionCount();
    // Keeps the row inside the list: with 4 questions left, 4 becomes 3. An empty quiz is handled
    // apart, as clamp needs its upper bound not to be below the lower one; -1 then means no row.
    const int selected = count == 0 ? -1 : std::clamp(question, 0, count - 1);
    if (scope == Scope::All) {
        labelRows(0, count);
    } else if (scope == Scope::Question) {
        // Without a selection this is the range -1 to 0, which labels nothing but still fits the
        // labels to the number of questions.
        labelRows(selected, selected + 1);
    }
    // The list has to reach its new length before a row is made current, or the row asked for
    // might not be there yet.
    showRows();
    static_cast<QListWidget*>(part(Part::Questions))->setCurrentRow(selected);
    showQuestion();
    showFindings();
    showing_ = false;
}

void EditorWindow::showAll() { showEdit(selectedQuestion(), Scope::All); }

void EditorWindow::showTitle() {
    const QString name = path_.isEmpty() ? tr("New quiz") : QFileInfo(path_).fileName();
    // Qt shows the [*] as a mark only while the window is flagged as modified, so the text itself
    // stays the same from edit to edit.
    setWindowTitle(tr("%1[*] – Sorvane Quiz Editor").arg(name));
    setWindowModified(!undo_.isClean());
}

void EditorWindow::showHeader() {
    const QuizHeader header = document_->header();
    auto* title = static_cast<QLineEdit*>(part(Part::Title));
    // Written only when it differs: setText moves the cursor to the end, which would throw the
    // user out of place while typing in this very field.
    if (title->text() != fromUtf8(header.title)) title->setText(fromUtf8(header.title));
    auto* intro = static_cast<QPlainTextEdit*>(part(Part::Introduction));
    const QString introText = joinLines(header.introduction);
    if (intro->toPlainText() != introText) intro->setPlainText(introText);
    auto* hint = static_cast<QLineEdit*>(part(Part::IntroductionHint));
    if (hint->text() != fromUtf8(header.introductionHint)) {
        hint->setText(fromUtf8(header.introductionHint));
    }
    auto* size = static_cast<QSpinBox*>(part(Part::FontSize));
    const QString shown = fontSizeShown(header.fontSizeLine);
    if (!shown.isEmpty()) {
        size->setValue(shown.toInt());
    } else {
        // The minimum is where a line without a usable size is shown. The special text set below
        // then tells an empty line ("none") from one such as "big", which is quoted as written.
        size->setValue(size->minimum());
    }
    // A line that is neither a size nor empty is kept as written until changed.
    size->setSpecialValueText(header.fontSizeLine.empty() || !shown.isEmpty()
                                  ? tr("none")
                                  : tr("as written: %1").arg(fromUtf8(header.fontSizeLine)));
}

// Relabels the rows from `from` up to but not including `to`, with both ends cut to the questions
// there are. The number is part of the label, so adding, removing or moving a question needs the
// full range; a change inside one question needs only its own row.
void EditorWindow::labelRows(int from, int to) {
    const int count = document_->questionCount();
    rowLabels_.resize(count);
    for (int i = std::max(from, 0); i < std::min(to, count); ++i) {
        const QuestionBlock block = document_->question(i);
        // A row is named by the first line of the question's text, or by its sound file when that
        // line is missing or empty.
        QString label = !block.memo.empty() && !block.memo.front().empty()
                            ? fromUtf8(block.memo.front())
                            : fromUtf8(block.sound);
        // The number goes in first and the free text last, so a "%1" typed into a question is not
        // taken for a placeholder.
        label = tr("%1. %2").arg(i + 1).arg(label);
        if (document_->rawReason(i).refused()) label += tr(" (as written)");
        rowLabels_[static_cast<std::size_t>(i)] = label;
    }
}

// Adds or removes rows at the end instead of rebuilding the list, which would lose the current
// row. A row taken out with takeItem belongs to the caller, hence the delete. Findings are added
// to the text here and not stored in the label, as a check can change them while the label stays
// the same.
void EditorWindow::showRows() {
    auto* list = static_cast<QListWidget*>(part(Part::Questions));
    const int count = static_cast<int>(rowLabels_.size());
    while (list->count() > count) delete list->takeItem(list->count() - 1);
    while (list->count() < count) list->addItem(QString());
    for (int i = 0; i < count; ++i) {
        QString text = rowLabels_[static_cast<std::size_t>(i)];
        const std::size_t findings = check_->findingsFor(i).size();
        if (findings == 1) text += tr(" – 1 finding");
        if (findings > 1) text += tr(" – %1 findings").arg(findings);
        QListWidgetItem* item = list->item(i);
        if (item->text() != text) item->setText(text);
    }
}

// Fills the form from the selected question, or blanks it when there is none. Call it with
// showing_ raised, because setPlainText signals just as typing does. A block that the form cannot
// express is shown instead as its three lines of text.
void EditorWindow::showQuestion() {
    const int i = selectedQuestion();
    const bool any = i >= 0 && i < document_->questionCount();
    const bool raw = any && document_->rawReason(i).refused();
    const QuestionBlock block = any ? document_->question(i) : QuestionBlock{};
    const auto setLine = [this](Part p, const std::string& text) {
        auto* edit = static_cast<QLineEdit*>(part(p));
        if (edit->text() != fromUtf8(text)) edit->setText(fromUtf8(text));
    };
    setLine(Part::SoundFile, block.sound);
    setLine(Part::Hint, block.hint);
    setLine(Part::Answer, block.answer);
    setLine(Part::OtherChoice, block.otherChoice);
    auto* memo = static_cast<QPlainTextEdit*>(part(Part::QuestionText));
    if (memo->toPlainText() != joinLines(block.memo)) memo->setPlainText(joinLines(block.memo));
    static_cast<QRadioButton*>(part(Part::TwoChoices))
        ->setChecked(block.mode == AnswerMode::Choice);
    static_cast<QRadioButton*>(part(Part::TypedAnswer))
        ->setChecked(block.mode == AnswerMode::Typed);
    auto* rawLines = static_cast<QPlainTextEdit*>(part(Part::RawLines));
    if (raw) {
        const BlockLines lines = document_->questionLines(i);
        const QString text =
            QStringList{fromUtf8(lines.sound), fromUtf8(lines.question), fromUtf8(lines.answer)}
                .join(QLatin1Char('\n'));
        if (rawLines->toPlainText() != text) rawLines->setPlainText(text);
        rawLines->setAccessibleDescription(tr("The editor cannot show this block as a question: %1")
                                               .arg(refusalText(document_->rawReason(i).reason,
                                                                document_->rawReason(i).memoLine)));
    }
    // For a raw block these fields are switched off, which leaves its lines as the one place to
    // change its content. Duplicating, deleting and moving do not depend on the form, so they ask
    // only for a selected question.
    for (Part p : {Part::SoundFile, Part::Play, Part::ImportSound, Part::QuestionText, Part::Hint,
                   Part::TwoChoices, Part::TypedAnswer, Part::Answer}) {
        part(p)->setEnabled(any && !raw);
    }
    // Needs one condition more than the others: a typed answer has no second choice to fill in.
    part(Part::OtherChoice)->setEnabled(any && !raw && block.mode == AnswerMode::Choice);
    rawLines->setVisible(raw);
    rawLines->setEnabled(raw);
    // Its label goes with it: only a block the form cannot show has raw lines to edit.
    for (auto* label : rawLines->parentWidget()->findChildren<QLabel*>()) {
        if (label->buddy() == rawLines) label->setVisible(raw);
    }
    for (Part p : {Part::DuplicateQuestion, Part::DeleteQuestion}) part(p)->setEnabled(any);
    part(Part::MoveUp)->setEnabled(any && i > 0);
    // With 3 questions the last row is 2, and 2 + 1 < 3 is false, so it cannot move further down.
    part(Part::MoveDown)->setEnabled(any && i + 1 < document_->questionCount());
}

void EditorWindow::showFindings() {
    const int i = selectedQuestion();
    QStringList lines;
    // The groups -2 and -1 belong to no row of the list, so they come first and are shown
    // whichever question is selected.
    for (const check::Finding& finding : check_->findingsFor(-2)) lines << describeFinding(finding);
    for (const check::Finding& finding : check_->findingsFor(-1)) lines << describeFinding(finding);
    // Having no selection is also -1; without this test the findings filed under -1 would be
    // listed twice.
    if (i >= 0) {
        for (const check::Finding& finding : check_->findingsFor(i)) {
            lines << describeFinding(finding);
        }
    }
    auto* report = static_cast<QPlainTextEdit*>(part(Part::Findings));
    const QString text = lines.join(QLatin1Char('\n'));
    // Left alone when nothing changed, so the reader keeps the scroll position and selection in
    // the report while typing elsewhere.
    if (report->toPlainText() != text) report->setPlainText(text);
    statusBar()->showMessage(check_->summary());
}

QString EditorWindow::statusText() const { return check_->summary(); }

// Shows the reason in the window and sets it as the field's accessible description, then fills the
// fields from the document again, which takes the refused text out. The cursor is put back by
// hand, since refilling a field moves it.
void EditorWindow::refuse(Part p, const QString& reason) {
    refusal_->setText(reason);
    part(p)->setAccessibleDescription(reason);
    // Put back what the document holds: the refused text never reaches it.
    showing_ = true;
    QWidget* widget = part(p);
    int position = -1;
    // Typing moved the cursor one on, so one back is where it stood: a "/" typed after 3
    // characters leaves it at 4, and it returns to 3. It has to be read before the fields are
    // refilled.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) position = line->cursorPosition() - 1;
    if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        position = lines->textCursor().position() - 1;
    }
    showHeader();
    showQuestion();
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setCursorPosition(std::max(0, position));
    if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        QTextCursor cursor = lines->textCursor();
        // The restored text can be shorter than the refused one, so the position is held inside
        // it.
        cursor.setPosition(std::clamp(position, 0, int(lines->toPlainText().size())));
        lines->setTextCursor(cursor);
    }
    showing_ = false;
    QApplication::beep();
}

void EditorWindow::pendingLine(Part p, const EditRefusal& refusal) {
    // A new line is empty until its first key: the field keeps it, the document waits for
    // it to hold something, and the reason stands beside it meanwhile.
    const QString reason = refusalText(refusal.reason, refusal.memoLine);
    refusal_->setText(reason);
    part(p)->setAccessibleDescription(reason);
}

void EditorWindow::runCheck() {
    // The quiz's folder, or the working directory while the quiz has no file; PlayClick looks for
    // sounds in the same place.
    const QString folder = path_.isEmpty() ? QDir::currentPath() : QFileInfo(path_).absolutePath();
    const int i = selectedQuestion();
    // Only the part named by the last showEdit is checked again, which keeps typing quick in a
    // long quiz. A question scope without a valid row falls through to the full run.
    if (lastScope_ == Scope::Header) {
        check_->rerunHeader(document_->headerLines(), folder);
    } else if (lastScope_ == Scope::Question && i >= 0 && i < document_->questionCount()) {
        check_->rerunQuestion(i, document_->headerLines(), document_->questionLines(i), folder);
    } else {
        check_->run(document_->playerLines(), folder);
    }
    // A narrow scope counts for one run. Setting it back means that a later run with no showEdit
    // before it checks everything.
    lastScope_ = Scope::All;
}

// The check has to run first, as the rows and the report are drawn from its findings.
void EditorWindow::documentChanged() {
    runCheck();
    showing_ = true;
    showRows();
    showFindings();
    showing_ = false;
    setWindowModified(!undo_.isClean());
    // Back at the saved step, by undo or redo, there is nothing left to recover, so the copy goes.
    // Otherwise the timer begins its wait anew.
    if (undo_.isClean()) {
        recoveryTimer_.stop();
        recovery_.remove(path_);
    } else {
        recoveryTimer_.start();
    }
}

void EditorWindow::writeRecoveryNow() {
    recoveryTimer_.stop();
    SavedBytes saved = document_->bytesToSave();
    if (!saved.ok()) {
        // Kept in an encoding that carries every character; the teacher chooses later.
        QuizDocument copy = *document_;
        // Converted on a copy, so writing a recovery file neither changes the encoding of the open
        // quiz nor adds a step to its history.
        copy.convertTo(DocumentEncoding::Utf8Bom);
        saved = copy.bytesToSave();
    }
    // A quiz without a file is kept under the empty path, the same one start looks up when the
    // editor is opened without a file.
    recovery_.write(path_, QByteArray::fromStdString(saved.bytes));
}

// ---- Edits: each builds the document it wants and pushes it as one command

void EditorWindow::headerEdited(Part p) {
    if (showing_) return;
    // Begins with the header the document holds and replaces the one field that changed, so text
    // still pending in another field is not swept in with it.
    QuizHeader header = document_->header();
    switch (p) {
        case Part::Title:
            header.title = toUtf8(static_cast<QLineEdit*>(part(p))->text());
            break;
        case Part::Introduction:
            header.introduction = linesOf(static_cast<QPlainTextEdit*>(part(p))->toPlainText());
            break;
        case Part::IntroductionHint:
            header.introductionHint = toUtf8(static_cast<QLineEdit*>(part(p))->text());
            break;
        case Part::FontSize: {
            auto* size = static_cast<QSpinBox*>(part(p));
            // The minimum stands for no size and is written as an empty line, not as a number.
            header.fontSizeLine =
                size->value() == size->minimum() ? std::string() : std::to_string(size->value());
            break;
        }
        default:
            return;
    }
    // Tried on a copy: a refusal leaves the document as it was, and an accepted copy is handed to
    // the command as it is.
    QuizDocument next = *document_;
    const EditRefusal refusal = next.setHeader(header);
    // Enter after "a" gives the lines "a" and "". Refusing that would take the new line away
    // before anything could be typed on it, so it waits instead. In the other header fields the
    // refusal is a plain one.
    if (refusal.reason == ComposeRefusal::EmptyMemoLine && p == Part::Introduction) {
        pendingLine(p, refusal);
        return;
    }
    if (refusal.refused()) {
        refuse(p, refusalText(refusal.reason, refusal.memoLine));
        return;
    }
    refusal_->clear();
    // Takes away the reason an earlier refusal left on the field, or a screen reader would go on
    // reading it.
    part(p)->setAccessibleDescription({});
    const int at = selectedQuestion();
    undo_.push(new DocumentEdit(*this, std::move(next), {p, at, at, true},
                                tr("Edit %1").arg(part(p)->accessibleName())));
}

void EditorWindow::questionEdited(Part p) {
    if (showing_) return;
    const int i = selectedQuestion();
    if (i < 0) return;
    // As with the header, the block comes from the document and only the edited field is read from
    // the form.
    QuestionBlock block = document_->question(i);
    switch (p) {
        case Part::SoundFile:
            block.sound = toUtf8(static_cast<QLineEdit*>(part(p))->text());
            break;
        case Part::QuestionText:
            block.memo = linesOf(static_cast<QPlainTextEdit*>(part(p))->toPlainText());
            break;
        case Part::Hint:
            block.hint = toUtf8(static_cast<QLineEdit*>(part(p))->text());
            break;
        case Part::Answer:
            block.answer = toUtf8(static_cast<QLineEdit*>(part(p))->text());
            break;
        case Part::OtherChoice:
            block.otherChoice = toUtf8(static_cast<QLineEdit*>(part(p))->text());
            break;
        default:
            return;
    }
    QuizDocument next = *document_;
    const EditRefusal refusal = next.setQuestion(i, block);
    // The same wait for a line just begun as in the introduction; the document keeps the last
    // accepted text until a later key makes the whole text acceptable.
    if (refusal.reason == ComposeRefusal::EmptyMemoLine && p == Part::QuestionText) {
        pendingLine(p, refusal);
        return;
    }
    if (refusal.refused()) {
        refuse(p, refusalText(refusal.reason, refusal.memoLine));
        return;
    }
    refusal_->clear();
    part(p)->setAccessibleDescription({});
    undo_.push(new DocumentEdit(*this, std::move(next), {p, i, i, true},
                                tr("Edit %1").arg(part(p)->accessibleName())));
}

void EditorWindow::rawLinesEdited() {
    if (showing_) return;
    const int i = selectedQuestion();
    if (i < 0) return;
    const QStringList lines =
        static_cast<QPlainTextEdit*>(part(Part::RawLines))->toPlainText().split(QLatin1Char('\n'));
    // Checked before the lines are taken by index below. Pressing Enter makes four of them and
    // deleting a line break leaves two; both are refused, and the field goes back to the block's
    // three lines.
    if (lines.size() != 3) {
        refuse(Part::RawLines, tr("A question is three lines: the sound file, the question "
                                  "text and the answer line."));
        return;
    }
    QuizDocument next = *document_;
    const EditRefusal refusal =
        next.setQuestionLines(i, {toUtf8(lines[0]), toUtf8(lines[1]), toUtf8(lines[2])});
    if (refusal.refused()) {
        refuse(Part::RawLines, refusalText(refusal.reason, refusal.memoLine));
        return;
    }
    refusal_->clear();
    undo_.push(new DocumentEdit(*this, std::move(next), {Part::RawLines, i, i, true},
                                tr("Edit the block's lines")));
}

void EditorWindow::modeChosen(Part p) {
    if (showing_) return;
    const int i = selectedQuestion();
    if (i < 0) return;
    QuestionBlock block = document_->question(i);
    const AnswerMode mode = p == Part::TwoChoices ? AnswerMode::Choice : AnswerMode::Typed;
    // A click on the mode already set is no edit and must not add an empty step to the history.
    if (block.mode == mode) return;
    block.mode = mode;
    // A typed answer has no other choice; undo brings it back.
    if (mode == AnswerMode::Typed) block.otherChoice.clear();
    QuizDocument next = *document_;
    const EditRefusal refusal = next.setQuestion(i, block);
    if (refusal.refused()) {
        // The click has already moved the mark on the buttons; refuse refills the form, which sets
        // it back to the document's mode.
        refuse(p, refusalText(refusal.reason, refusal.memoLine));
        return;
    }
    refusal_->clear();
    undo_.push(new DocumentEdit(
        *this, std::move(next), {p, i, i, false},
        mode == AnswerMode::Choice ? tr("Answer by two choices") : tr("Answer by typing")));
}

void EditorWindow::AddQuestionClick() {
    // The new question goes after the selected one, or to the end when none is selected: with row
    // 1 selected it becomes row 2.
    const int at = selectedQuestion() < 0 ? document_->questionCount() : selectedQuestion() + 1;
    QuizDocument next = *document_;
    next.insertQuestion(at, QuestionBlock{});
    undo_.push(new DocumentEdit(*this, std::move(next),
                                {Part::AddQuestion, at, selectedQuestion(), false},
                                tr("Add question")));
    // push carries the command out at once, so the question is already in place when the focus
    // goes to its first field.
    part(Part::SoundFile)->setFocus();
}

void EditorWindow::DuplicateQuestionClick() {
    const int i = selectedQuestion();
    if (i < 0) return;
    QuizDocument next = *document_;
    next.duplicateQuestion(i);
    // The copy stands right after its original, at i + 1.
    undo_.push(new DocumentEdit(*this, std::move(next), {Part::DuplicateQuestion, i + 1, i, false},
                                tr("Duplicate question")));
}

void EditorWindow::DeleteQuestionClick() {
    const int i = selectedQuestion();
    if (i < 0) return;
    QuizDocument next = *document_;
    next.deleteQuestion(i);
    // The row to show next is the question that moved into the gap, or else the new last one.
    // Deleting row 4 of 5 gives min(4, 3) = 3, and deleting the only question gives min(0, -1) =
    // -1, no row.
    const int after = std::min(i, next.questionCount() - 1);
    undo_.push(new DocumentEdit(*this, std::move(next), {Part::DeleteQuestion, after, i, false},
                                tr("Delete question")));
}

void EditorWindow::MoveUpClick() {
    const int i = selectedQuestion();
    // Covers both the first row and no selection, -1.
    if (i <= 0) return;
    QuizDocument next = *document_;
    next.moveQuestion(i, i - 1);
    undo_.push(new DocumentEdit(*this, std::move(next), {Part::MoveUp, i - 1, i, false},
                                tr("Move question up")));
}

void EditorWindow::MoveDownClick() {
    const int i = selectedQuestion();
    // No selection needs its own test here, as -1 + 1 = 0 would pass the second one in a quiz that
    // has questions.
    if (i < 0 || i + 1 >= document_->questionCount()) return;
    QuizDocument next = *document_;
    next.moveQuestion(i, i + 1);
    undo_.push(new DocumentEdit(*this, std::move(next), {Part::MoveDown, i + 1, i, false},
                                tr("Move question down")));
}

// ---- Sounds

void EditorWindow::PlayClick() {
    const int i = selectedQuestion();
    if (i < 0) return;
    // Taken from the document and not from the field, so what plays is the name the quiz would be
    // saved with.
    const QString name = fromUtf8(document_->question(i).sound);
    const QString folder = path_.isEmpty() ? QDir::currentPath() : QFileInfo(path_).absolutePath();
    const QString file = SoundPreview::find(name, folder);
    if (file.isEmpty()) {
        services_.tell(this, tr("The sound file \"%1\" is not in %2.").arg(name, folder));
        return;
    }
    // An exception must not leave a handler called from Qt's event loop, so a sound that cannot be
    // played ends here as a message.
    try {
        preview_->play(file);
    } catch (const std::exception& error) {
        services_.tell(this, tr("Cannot play %1: %2").arg(file, QString::fromUtf8(error.what())));
    }
}

void EditorWindow::ImportSoundClick() {
    const int i = selectedQuestion();
    if (i < 0) return;
    // Sounds go beside the quiz: a new quiz needs its place first.
    if (path_.isEmpty() && !save()) return;
    const QString folder = QFileInfo(path_).absolutePath();
    const QString source = services_.chooseSound(this, folder);
    if (source.isEmpty()) return;
    QString error;
    // Gives the name to write into the quiz, or an empty one with the reason in `error`.
    const QString name = importSound(source, folder, &error);
    if (name.isEmpty()) {
        services_.tell(this, error);
        return;
    }
    QuizDocument next;
    const EditRefusal refusal = withSound(i, name, next);
    if (refusal.refused()) {
        refuse(Part::SoundFile, refusalText(refusal.reason, refusal.memoLine));
        return;
    }
    undo_.push(new DocumentEdit(*this, std::move(next), {Part::ImportSound, i, i, false},
                                tr("Import sound")));
}

// Shared by import and recording: makes `next` a copy of the document in which question i names
// the given sound. Neither the document nor the stack is touched, so the caller decides what to do
// with a refusal. The index must be valid, as it is not checked here.
EditRefusal EditorWindow::withSound(int i, const QString& name, QuizDocument& next) const {
    QuestionBlock block = document_->question(i);
    block.sound = toUtf8(name);
    next = *document_;
    return next.setQuestion(i, block);
}

// ---- Recording

bool EditorWindow::recording() const { return recorder_->recording(); }

double EditorWindow::takeSeconds() const { return recorder_->seconds(); }

void EditorWindow::askInput() {
    // An ask for another reason, such as the window being activated, takes the place of the timed
    // one. The answer comes later, through inputFound.
    inputPoll_.stop();
    engine_.askDefaultInput();
}

void EditorWindow::inputFound(const QString& name) {
    // Says that an answer has come, not that there is an input; showRecording uses it to tell
    // "still looking" from "none found".
    inputKnown_ = true;
    // The take's own name for its input stands while it runs.
    if (!recording()) input_ = name;
    // Polling goes on only while there is no input and the window can be seen. Once it is hidden
    // the asking stops, and activating it asks again.
    if (input_.isEmpty() && isVisible()) {
        inputPoll_.start();
    } else {
        inputPoll_.stop();
    }
    showRecording();
}

// Sets the recording controls from the recorder's state and the input's name. It reads both
// afresh, so it can be called after a change of either and must be called after each start, stop
// or cancel.
void EditorWindow::showRecording() {
    const bool underWay = recording();
    auto* record = part(Part::Record);
    record->setEnabled(!underWay && !input_.isEmpty());
    part(Part::Stop)->setEnabled(underWay);
    cancelTake_->setEnabled(underWay);
    // The take is for the question shown: the list holds still until it ends.
    listSide_->setEnabled(!underWay);
    auto* meter = static_cast<LevelMeter*>(part(Part::InputLevel));
    meter->setEnabled(underWay);
    // Without this the meter would go on showing the last peak of a take that is over.
    if (!underWay) meter->setValue(0);
    static_cast<QLabel*>(part(Part::InputName))->setText(input_.isEmpty() ? tr("none") : input_);
    // Stays empty only when there is an input. Otherwise it holds the reason Record is off, and
    // the same words serve as tooltip and as accessible description.
    QString why;
    if (!inputKnown_) {
        why = tr("Looking for a sound input…");
    } else if (input_.isEmpty()) {
        why =
            tr("Cannot record: no sound server is running, or it has no input to record "
               "from.");
    }
    const QString keys = QKeySequence(partRow(Part::Record).key).toString(QKeySequence::NativeText);
    // Both values go in with one call, so a "%2" inside an input's name is not replaced by the
    // key.
    record->setToolTip(why.isEmpty() ? tr("Record from %1 (%2)").arg(input_, keys) : why);
    record->setAccessibleDescription(why.isEmpty() ? tr("Records from %1").arg(input_) : why);
}

void EditorWindow::RecordClick() {
    // The same conditions that disable the button, tested again so that no other call can start a
    // second take over a running one.
    if (recording() || input_.isEmpty()) return;
    const int i = selectedQuestion();
    if (i < 0) return;
    // Takes go beside the quiz: a new quiz needs its place first.
    if (path_.isEmpty() && !save()) return;
    // Silenced first, or the microphone could pick up the sound being previewed.
    preview_->stop();
    // Remembered from the start, so keepTake gives the sound to this question and not to whichever
    // is selected when the take ends.
    takeQuestion_ = i;
    takeNote_->clear();
    recorder_->start();
    showRecording();
    // Record has just been disabled and cannot hold the focus. If no take is under way after the
    // start, Stop is disabled too, so the focus is left alone.
    if (recording()) part(Part::Stop)->setFocus();
}

void EditorWindow::StopClick() {
    if (!recording()) return;
    const RecordedTake take = recorder_->stop();
    // Record has to be enabled again before it can take the focus from Stop, which is disabled
    // now.
    showRecording();
    part(Part::Record)->setFocus();
    keepTake(take, {});
}

void EditorWindow::cancelTake() {
    if (!recording()) return;
    // The frames are dropped without reaching keepTake, so no file is written and the history gets
    // no step.
    recorder_->cancel();
    showRecording();
    part(Part::Record)->setFocus();
    const QString note = tr("Recording cancelled; the question's sound is unchanged.");
    takeNote_->setText(note);
    say(part(Part::Record), note);
}

void EditorWindow::takeEnded(bool lost) {
    if (!lost) {
        // Comes before the message, which blocks: the controls behind the box should not go on
        // showing a take. Without `lost` no take came about, so there is nothing to keep.
        showRecording();
        services_.tell(this, tr("Cannot record: no sound server is running, or it has no "
                                "input to record from."));
        askInput();
        return;
    }
    // The input went away midway. What was recorded until then is taken from the recorder and
    // handled like a take that was stopped by hand.
    const RecordedTake take = recorder_->stop();
    showRecording();
    // One message: why the take ended, and what became of it.
    keepTake(take, tr("The sound input went away during the take."));
    // The input's name is out of date now; the answer either brings another or sets the poll
    // going.
    askInput();
}

// Evens a take out, writes it beside the quiz and lets the question name it. `why` is empty after
// Stop, where the note and its announcement are enough for a take that was kept; after a lost
// input it leads a message box that also tells the outcome. A take that is not kept is told in a
// box either way.
void EditorWindow::keepTake(const RecordedTake& take, const QString& why) {
    const auto told = [this, &why](const QString& note) {
        if (!why.isEmpty()) services_.tell(this, why + QLatin1Char(' ') + note);
    };
    const auto refused = [this, &why](const QString& note) {
        takeNote_->setText(note);
        say(part(Part::Record), note);
        services_.tell(this, why.isEmpty() ? note : why + QLatin1Char(' ') + note);
    };
    if (take.frames.empty() || take.channels <= 0 || take.rate <= 0) {
        refused(tr("Nothing was recorded; the question's sound is unchanged."));
        return;
    }
    const ShapedTake shaped = shapeTake(take.frames, take.channels, take.rate);
    switch (shaped.refusal) {
        case TakeRefusal::None:
            break;
        case TakeRefusal::NoVoice:
            refused(
                tr("The take holds only silence or background noise, so it was not kept; "
                   "the question's sound is unchanged."));
            return;
        case TakeRefusal::TooQuiet:
            refused(
                tr("The voice in the take is too faint to even out, so it was not kept; "
                   "the question's sound is unchanged. Speak closer to the microphone or "
                   "raise the input's level."));
            return;
    }
    // There is a path by now: RecordClick does not start a take until the quiz has been saved.
    const QString folder = QFileInfo(path_).absolutePath();
    QString file;
    try {
        const std::filesystem::path written =
            writeTake(std::filesystem::path(QFile::encodeName(folder).toStdString()),
                      shaped.samples, shaped.rate);
        // decodeName undoes the encodeName used for the folder, so a path outside ASCII comes back
        // as it went in.
        file = QFile::decodeName(QByteArray::fromStdString(written.string()));
    } catch (const std::exception& error) {
        refused(tr("The take was not kept: %1").arg(QString::fromUtf8(error.what())));
        return;
    }
    // Each take written is listed, even if no question ends up naming it or the edit is undone, so
    // closing can offer to remove what the quiz does not use. The absolute path is needed for the
    // comparison in unusedTakes.
    sessionTakes_ << QFileInfo(file).absoluteFilePath();
    const QString name = QFileInfo(file).fileName();
    // 72000 samples at a rate of 48000 make 1.5 seconds.
    const double seconds = double(shaped.samples.size()) / shaped.rate;
    QString note = tr("Recorded %1 seconds as %2.").arg(QLocale().toString(seconds, 'f', 1), name);
    // Shown only when it is worth hearing: a tenth of a decibel is not.
    if (shaped.shortOfTargetDb >= 0.1) {
        note += QLatin1Char(' ') +
                tr("Its loudest moment reached the limit first, so it stays %1 dB quieter "
                   "than an evened-out take.")
                    .arg(QLocale().toString(shaped.shortOfTargetDb, 'f', 1));
    }
    const int i = takeQuestion_;
    // Reset before the branches below, so none of the ways out leaves the old question behind.
    takeQuestion_ = -1;
    // The list is locked during a take, but the quiz may still have become shorter. The file is
    // kept, and closing can offer to remove it.
    if (i < 0 || i >= document_->questionCount()) {
        note += QLatin1Char(' ') + tr("The question it was for is gone, so no question uses it.");
        told(note);
        takeNote_->setText(note);
        say(part(Part::Record), tr("Recording stopped. %1").arg(note));
        return;
    }
    QuizDocument next;
    const EditRefusal refusal = withSound(i, name, next);
    // The file exists although the quiz does not name it, so the note still tells how it is called
    // before refuse gives the reason.
    if (refusal.refused()) {
        told(note);
        takeNote_->setText(note);
        refuse(Part::SoundFile, refusalText(refusal.reason, refusal.memoLine));
        return;
    }
    undo_.push(new DocumentEdit(*this, std::move(next),
                                {Part::Record, i, selectedQuestion(), false}, tr("Record sound")));
    told(note);
    takeNote_->setText(note);
    say(part(Part::Record), tr("Recording stopped. %1").arg(note));
}

// Resolves the names just as playing does and compares full paths, so a take counts as used
// however the quiz writes its name, as long as the lookup ends at that file. Takes no longer on
// the disk are left out.
QStringList EditorWindow::unusedTakes(const std::vector<std::string>& soundNames) const {
    const QString folder = QFileInfo(path_).absolutePath();
    std::set<QString> used;
    for (const std::string& name : soundNames) {
        const QString found = SoundPreview::find(fromUtf8(name), folder);
        if (!found.isEmpty()) used.insert(QFileInfo(found).absoluteFilePath());
    }
    QStringList unused;
    for (const QString& take : sessionTakes_) {
        if (!used.count(take) && QFileInfo::exists(take)) unused << take;
    }
    return unused;
}

// Gives false only for Cancel, which calls the closing off. With No the files stay where they are
// and the window may close.
bool EditorWindow::removeUnusedTakes(bool discarded) {
    if (sessionTakes_.isEmpty()) return true;
    // What the quiz names once the window has closed: the document as saved, or, when its
    // changes are thrown away, the file as it is on disk.
    std::vector<std::string> names;
    const auto namesOf = [&names](const QuizDocument& document) {
        for (int i = 0; i < document.questionCount(); ++i) {
            names.push_back(document.question(i).sound);
        }
    };
    if (!discarded) {
        namesOf(*document_);
    } else {
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            const DocumentLoad load =
                loadQuizDocument(std::string_view(bytes.constData(), bytes.size()));
            if (load.document) namesOf(*load.document);
        }
    }
    const QStringList unused = unusedTakes(names);
    if (unused.isEmpty()) return true;
    QStringList shown;
    for (const QString& take : unused) shown << QFileInfo(take).fileName();
    switch (services_.ask(this, Question::RemoveTakes,
                          tr("These takes were recorded while editing and the quiz does not "
                             "use them: %1. Remove them?")
                              .arg(shown.join(QStringLiteral(", "))))) {
        case Reply::Yes:
            for (const QString& take : unused) QFile::remove(take);
            return true;
        case Reply::No:
            return true;
        case Reply::Cancel:
            return false;
    }
    return true;
}

// ---- Saving, trying and closing

bool EditorWindow::maySave() {
    // Compares the file as it is now with the stamp of the bytes last read or written, so another
    // program's change is asked about before it is lost. A file that has gone also differs and
    // gets its own wording.
    const DiskStamp now = stampOf(path_);
    if (now == stamp_) return true;
    const QString text =
        now.existed ? tr("%1 was changed by another program since it was opened. Overwrite "
                         "those changes?")
                          .arg(path_)
                    : tr("%1 was removed by another program since it was opened. Save it "
                         "again?")
                          .arg(path_);
    return services_.ask(this, Question::OverwriteChanged, text) == Reply::Yes;
}

// True means that the file was written, which trying, recording, importing and closing depend on.
// Leaving the file dialog without a choice counts as not saved.
bool EditorWindow::save() {
    if (path_.isEmpty()) {
        const QString chosen = services_.chooseSavePath(this, QDir::currentPath());
        if (chosen.isEmpty()) return false;
        return saveAs(chosen);
    }
    return saveAs(path_);
}

bool EditorWindow::saveAs(const QString& target) {
    const QString path = QFileInfo(target).absoluteFilePath();
    // The recovery copy is filed under the path the quiz has had until now, which is empty for a
    // new one, so that path is needed after path_ has changed.
    const QString oldPath = path_;
    // For the quiz's own file the question is whether someone else changed it; for another file,
    // whether an existing one may be replaced. A path with no file behind it needs neither.
    if (path == path_) {
        if (!maySave()) return false;
    } else if (QFileInfo::exists(path) &&
               services_.ask(this, Question::OverwriteChanged,
                             tr("%1 exists already. Replace it?").arg(path)) != Reply::Yes) {
        return false;
    }
    SavedBytes saved = document_->bytesToSave();
    if (!saved.ok()) {
        const SaveProblem& problem = saved.problems.front();
        const QString text =
            problem.kind == SaveProblem::Kind::NotInCp932
                ? tr("\"%1\" on line %2 cannot be written in Shift-JIS, where the player reads "
                     "quiz files on Windows. Save the quiz in UTF-8 instead?")
                      .arg(fromUtf8(problem.character))
                      .arg(problem.line + 1)
                : tr("Line %1 would be read wrongly in Shift-JIS. Save the quiz in UTF-8 "
                     "instead?")
                      .arg(problem.line + 1);
        if (services_.ask(this, Question::UseUtf8, text) != Reply::Yes) return false;
        QuizDocument next = *document_;
        next.convertTo(DocumentEncoding::Utf8Bom);
        const int at = selectedQuestion();
        // The change of encoding is a step of its own, so it can be undone. It stays in the
        // history even when the write below fails.
        undo_.push(new DocumentEdit(*this, std::move(next), {Part::Questions, at, at, false},
                                    tr("Write in UTF-8")));
        // The push has put the converted document in place, so the bytes are made from it again.
        saved = document_->bytesToSave();
        if (!saved.ok()) return false;
    }
    const QByteArray bytes = QByteArray::fromStdString(saved.bytes);
    const SaveOutcome outcome = saveAtomically(path, bytes, services_.saveSteps);
    // Returning here leaves the stamp, the path and the clean mark as they were, so the quiz still
    // counts as unsaved.
    if (!outcome.saved) {
        services_.tell(this, outcome.error);
        return false;
    }
    // Made from the bytes written and not by reading the file back, so a change that follows at
    // once is still noticed at the next save.
    stamp_ = stampOfBytes(bytes);
    path_ = path;
    // path_ is set before this, as the signal leads to showTitle, which reads it. Marking the
    // stack clean does not signal its index, so documentChanged does not run and the timer and
    // recovery copies are dealt with here.
    undo_.setClean();
    recoveryTimer_.stop();
    recovery_.remove(oldPath);
    recovery_.remove(path_);
    // Called outright, because saving an unchanged quiz under another name gives it a new title
    // without any change of the clean mark.
    showTitle();
    return true;
}

void EditorWindow::tryIt() {
    // The player is handed only a path and reads the quiz from the disk, so there has to be a file
    // and it has to hold the latest changes.
    if (path_.isEmpty() || !undo_.isClean()) {
        if (services_.ask(this, Question::SaveBeforeTry,
                          tr("Sorvane plays the saved quiz. Save your changes first?")) !=
            Reply::Yes) {
            return;
        }
        if (!save()) return;
    }
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sorvane"));
    // A player next to the editor's own program comes first, so the two belong together; otherwise
    // the bare name is left to the search path.
    const QString player = QFileInfo(beside).isExecutable() ? beside : QStringLiteral("sorvane");
    if (!services_.start(player, {path_})) {
        services_.tell(this, tr("Cannot start %1.").arg(player));
    }
}

void EditorWindow::showHelp() {
    // Made on first use and found again by its object name. Closing it only hides it, so the next
    // call brings back the same dialog with the page where it was.
    auto* help = findChild<QDialog*>(QStringLiteral("EditorHelp"));
    if (!help) {
        help = new QDialog(this);
        help->setObjectName(QStringLiteral("EditorHelp"));
        help->setWindowTitle(tr("Sorvane Quiz Editor Help"));
        auto* browser = new QTextBrowser(help);
        browser->setSource(QUrl(QStringLiteral("qrc:/help/sorvane-edit.html")));
        auto* layout = new QVBoxLayout(help);
        layout->addWidget(browser);
        help->resize(640, 560);
    }
    // Shown without blocking, so the quiz can be edited with the help open beside it.
    help->show();
    help->raise();
    help->activateWindow();
}

bool EditorWindow::event(QEvent* event) {
    // The base class handles the event first, so the paint is done by the time it is noted below.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // Starting the audio thread and connecting waits for the window to be seen.
        QTimer::singleShot(0, this, [this] { askInput(); });
    } else if (event->type() == QEvent::WindowActivate && painted_ && input_.isEmpty() &&
               !recording()) {
        // The user may have plugged a microphone in while away. Asked only after the first paint,
        // while no input is known and no take is running.
        askInput();
    }
    return handled;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // A take under way ends with the window and is not kept.
    if (recording()) {
        recorder_->cancel();
        // The closing can still be called off by the questions below, so the controls have to be
        // right for a window that stays.
        showRecording();
    }
    bool discarded = false;
    if (!undo_.isClean()) {
        const QString name = path_.isEmpty() ? tr("the new quiz") : QFileInfo(path_).fileName();
        switch (services_.ask(this, Question::SaveChanges,
                              tr("Save the changes to %1 before closing?").arg(name))) {
            case Reply::Yes:
                // A save that failed or was cancelled keeps the window open, or the changes would
                // be lost with it.
                if (!save()) {
                    event->ignore();
                    return;
                }
                break;
            case Reply::No:
                discarded = true;
                break;
            case Reply::Cancel:
                event->ignore();
                return;
        }
    }
    // Comes after the question about changes, because which takes are unused depends on whether
    // the document or the file on disk counts. Cancel still keeps the window open here.
    if (!removeUnusedTakes(discarded)) {
        event->ignore();
        return;
    }
    inputPoll_.stop();
    preview_->stop();
    // Stopped before the copy is removed, or a late timeout would write it again.
    recoveryTimer_.stop();
    // The changes have been saved or given up by now; a copy left behind would be offered at the
    // next start as if the editor had crashed.
    recovery_.remove(path_);
    event->accept();
}

}  // namespace sorvane::edit
