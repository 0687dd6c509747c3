// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <QUndoStack>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "edit/EditTarget.h"
#include "edit/EditorDesign.h"
#include "edit/QuizSaving.h"
#include "edit/RecoveryStore.h"

class QAction;
class QLabel;

namespace sorvane {
class AudioEngine;
}

namespace sorvane::edit {

class LiveCheck;
class SoundPreview;
class TakeRecorder;
struct RecordedTake;

// The quiz editor's one window: the header fields above, the question list beside the
// form of the selected question. Every change goes through the undo stack as one
// command; the widgets only show the document.
class EditorWindow : public QMainWindow, public EditTarget {
    Q_OBJECT
public:
    enum class Reply { Yes, No, Cancel };
    enum class Question {
        SaveChanges,       // closing with unsaved changes: Yes saves, No discards
        OverwriteChanged,  // the file changed on disk since it was read
        RestoreRecovery,   // unsaved changes of an earlier run were found
        SaveBeforeTry,     // Try it needs the quiz saved
        UseUtf8,           // a character does not fit CP932
        RemoveTakes,       // closing: takes of this session the quiz does not name
    };

    // What the window asks of the desktop; tests answer in its place, so no test waits
    // on a dialog.
    struct Services {
        std::function<Reply(QWidget* parent, Question question, const QString& text)> ask;
        std::function<void(QWidget* parent, const QString& text)> tell;
        std::function<QString(QWidget* parent, const QString& folder)> chooseSound;
        std::function<QString(QWidget* parent, const QString& folder)> chooseSavePath;
        std::function<bool(const QString& program, const QStringList& arguments)> start;
        SaveSteps saveSteps = SaveSteps::real();
        QString recoveryFolder = RecoveryStore::defaultFolder();
        int recoveryDelayMs = 1000;

        static Services forDesktop();
    };

    // Play and Record go through `engine`, which must outlive the window.
    EditorWindow(AudioEngine& engine, Services services, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Opens `path`, or starts a new quiz to be saved there when it does not exist (or
    // when it is empty), and offers back unsaved changes a crash left. False when the
    // file cannot be opened as a quiz: the window then holds a new quiz with no path.
    bool start(const QString& path);
    // False when the quiz was not saved (a failure, already told, or the teacher chose
    // not to overwrite).
    bool save();
    bool saveAs(const QString& path);
    // How the next saves write; tests put a failing step in.
    void setSaveSteps(SaveSteps steps) { services_.saveSteps = std::move(steps); }

    QWidget* part(Part part) const { return parts_[static_cast<std::size_t>(part)]; }
    QUndoStack& undoStack() { return undo_; }
    const QuizDocument& document() const { return *document_; }
    QString quizPath() const { return path_; }
    int selectedQuestion() const;
    void selectQuestion(int index);
    QString statusText() const;
    // The recovery file is written this long after the last change.
    void writeRecoveryNow();
    // A take is under way, and how long it is so far as the server delivered it.
    bool recording() const;
    double takeSeconds() const;
    // The takes this session wrote, as absolute paths, oldest first.
    const QStringList& sessionTakes() const { return sessionTakes_; }

    // EditTarget
    QuizDocument& editedDocument() override { return *document_; }
    void showEdit(int question, Scope scope) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildParts();
    void buildMenus();
    void connectParts();

    void setDocument(std::unique_ptr<QuizDocument> document, const QString& path);
    void showAll();
    void showHeader();
    void labelRows(int from, int to);
    void showRows();
    void showQuestion();
    void showFindings();
    void showTitle();
    void refuse(Part part, const QString& reason);
    void pendingLine(Part part, const EditRefusal& refusal);

    // What a change of each field makes of the document; each pushes one command.
    void headerEdited(Part part);
    void questionEdited(Part part);
    void rawLinesEdited();
    void modeChosen(Part part);
    void AddQuestionClick();
    void DuplicateQuestionClick();
    void DeleteQuestionClick();
    void MoveUpClick();
    void MoveDownClick();
    void PlayClick();
    void ImportSoundClick();
    // The document with question `i` naming the sound file `name`, or why it cannot.
    EditRefusal withSound(int i, const QString& name, QuizDocument& next) const;
    void RecordClick();
    void StopClick();
    void cancelTake();
    void takeEnded(bool lost);
    void keepTake(const RecordedTake& take, const QString& why);
    void askInput();
    void inputFound(const QString& name);
    void showRecording();
    QStringList unusedTakes(const std::vector<std::string>& soundNames) const;
    bool removeUnusedTakes(bool saved);
    void tryIt();
    void showHelp();

    bool maySave();
    void runCheck();
    void documentChanged();

    Services services_;
    std::array<QWidget*, kPartCount> parts_{};
    QLabel* refusal_ = nullptr;
    std::unique_ptr<QuizDocument> document_;
    QString path_;
    DiskStamp stamp_;
    QUndoStack undo_;
    RecoveryStore recovery_;
    QTimer recoveryTimer_;
    std::unique_ptr<LiveCheck> check_;
    std::unique_ptr<SoundPreview> preview_;
    AudioEngine& engine_;
    std::unique_ptr<TakeRecorder> recorder_;
    QLabel* takeNote_ = nullptr;   // what became of the last take
    QWidget* listSide_ = nullptr;  // the question list and its buttons
    QAction* cancelTake_ = nullptr;
    QTimer inputPoll_;         // asks again for an input while there is none
    QString input_;            // the default input, empty when there is none
    bool inputKnown_ = false;  // the server has answered at least once
    bool painted_ = false;
    int takeQuestion_ = -1;  // the question the take under way is for
    QStringList sessionTakes_;
    bool showing_ = false;            // widgets being set from the document: not the teacher's edit
    Scope lastScope_ = Scope::All;    // what the last command changed, for the checks
    std::vector<QString> rowLabels_;  // each question's entry in the list, findings aside
};

}  // namespace sorvane::edit
