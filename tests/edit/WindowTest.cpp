// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The editor's window driven as a teacher would, through the accessible names.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "EditorTestSupport.h"
#include "edit/EditorProgram.h"

namespace sorvane::edit::test {
namespace {

// These tests work the editor through its accessible names, then compare what the window shows
// with the document behind it and the bytes it saves. An edit goes from a field or button into the
// document, gains a step on the undo stack and has its findings shown again, and the tests follow
// it along that path. They check typing, refused characters, undo and redo, findings and
// translation. The names below are English, so they match only while no translation is loaded; the
// Japanese test looks for its own names.
const QStringList kNames = {"Title",
                            "Introduction",
                            "Introduction hint",
                            "Font size",
                            "Questions",
                            "Sound file",
                            "Play",
                            "Import sound",
                            "Question text",
                            "Hint",
                            "Two choices",
                            "Typed answer",
                            "Answer",
                            "Other choice",
                            "Add question",
                            "Duplicate question",
                            "Delete question",
                            "Move up",
                            "Move down"};

// Reads a field by its accessible name, whether it has one line or several. A widget of another
// kind, or a name that is not found, gives an empty string, since qobject_cast passes a null
// pointer through.
QString lineText(EditorUnderTest& editor, const QString& name) {
    QWidget* widget = editor.named(name);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) return lines->toPlainText();
    return {};
}

TEST(EditorWindowTest, EveryFieldAndButtonHasItsAccessibleName) {
    EditorUnderTest editor;
    for (const QString& name : kNames) {
        QWidget* widget = editor.named(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        // TabFocus is one bit of the policy, so a widget with StrongFocus passes too, while one
        // that takes focus by click only fails.
        EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << name.toStdString();
    }
}

// The sample quiz of the format's description, made from nothing through the window.
TEST(EditorWindowTest, MakesATwoQuestionQuizAndSavesItsBytes) {
    QTemporaryDir folder;
    const QString path = folder.filePath("unit3.txt");
    EditorUnderTest editor;
    ASSERT_TRUE(editor.window().start(path));

    editor.type("Title", "Unit 3");
    editor.type("Introduction", "Listen and choose.");
    editor.type("Introduction hint", "Press LISTEN to hear it again.");
    auto* size = qobject_cast<QSpinBox*>(editor.named("Font size"));
    ASSERT_NE(size, nullptr);
    size->setFocus();
    // The value is set directly instead of typed. It ends up as the third line of the saved file,
    // which stays empty when no size is set.
    size->setValue(14);

    editor.click("Add question");
    editor.type("Sound file", "q1.wav");
    editor.type("Question text", "What did the man buy?");
    editor.type("Hint", "He wanted something to read.");
    editor.type("Answer", "a newspaper");
    // The answer kind is chosen before the second answer is typed. The two answers then share one
    // line, "a newspaper/a magazine", while the typed answer of the next question stands alone as
    // "green".
    editor.click("Two choices");
    editor.type("Other choice", "a magazine");

    editor.click("Add question");
    editor.type("Sound file", "q2.wav");
    editor.type("Question text", "Write the missing word.");
    editor.type("Hint", "It is a colour.");
    editor.click("Typed answer");
    editor.type("Answer", "green");

    EXPECT_TRUE(editor.window().isWindowModified());
    // The save goes through the keyboard shortcut, not through save(), so the key's connection to
    // the action is tested as well.
    QTest::keySequence(&editor.window(), QKeySequence::Save);
    EXPECT_TRUE(editor.told.isEmpty()) << editor.told.join("\n").toStdString();
    EXPECT_FALSE(editor.window().isWindowModified());
    // A new quiz is written in code page 932 with CR LF.
    EXPECT_EQ(readAll(path).toStdString(),
              "Unit 3\r\n"
              "Listen and choose./Press LISTEN to hear it again.\r\n"
              "14\r\n"
              "q1.wav\r\n"
              "What did the man buy?/He wanted something to read.\r\n"
              "a newspaper/a magazine\r\n"
              "q2.wav\r\n"
              "Write the missing word./It is a colour.\r\n"
              "green\r\n");
    auto* list = qobject_cast<QListWidget*>(editor.named("Questions"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
}

TEST(EditorWindowTest, TwoMemoLinesAndJapaneseAreWrittenInShiftJis) {
    QTemporaryDir folder;
    const QString path = folder.filePath("jp.txt");
    EditorUnderTest editor;
    ASSERT_TRUE(editor.window().start(path));
    editor.type("Title", QStringLiteral("第3課"));
    editor.click("Add question");
    editor.type("Question text", "one\ntwo");
    editor.type("Answer", QStringLiteral("みどり"));
    ASSERT_TRUE(editor.window().save());
    // After the title come three empty lines: the introduction, the font size and the sound file,
    // none of which was filled in. The line break inside the question text becomes a slash, and
    // another slash closes the text before the empty hint, so "one\ntwo" is written as "one/two/".
    EXPECT_EQ(readAll(path), QByteArray("\x91\xe6\x33\x89\xdb\r\n\r\n\r\n\r\none/two/\r\n"
                                        "\x82\xdd\x82\xc7\x82\xe8\r\n"));
}

// A "/" would cut the line: the field refuses it, says why and how, and the document
// keeps what it had.
TEST(EditorWindowTest, ASlashIsRefusedAtTheFieldWithTheWayOut) {
    struct Case {
        const char* field;
        const char* before;
    };
    for (const Case& c : {Case{"Hint", "abc"}, Case{"Question text", "abc"},
                          Case{"Introduction hint", "abc"}, Case{"Other choice", "abc"}}) {
        SCOPED_TRACE(c.field);
        EditorUnderTest editor;
        editor.window().start({});
        editor.click("Add question");
        editor.type("Answer", "x");
        // The question needs two choices for the "Other choice" case. The other cases go through
        // the same steps, so one loop serves them.
        editor.click("Two choices");
        editor.type(c.field, c.before);
        // The count is taken after the first text is in. It must be the same at the end, which
        // shows that the refused slash added no step and that the later "d" joined the step of
        // "abc".
        const int steps = editor.window().undoStack().count();
        editor.type(c.field, "/");
        EXPECT_EQ(lineText(editor, c.field), QString::fromLatin1(c.before));
        auto* refusal = editor.window().findChild<QLabel*>("Refusal");
        ASSERT_NE(refusal, nullptr);
        // The message has to offer the full-width slash, a different character that can stand in
        // the text without cutting the line.
        EXPECT_TRUE(refusal->text().contains(QStringLiteral("／")))
            << refusal->text().toStdString();
        // A screen reader hears it too.
        EXPECT_EQ(editor.named(c.field)->accessibleDescription(), refusal->text());
        // The cursor stayed where the refused key was typed.
        editor.type(c.field, "d");
        EXPECT_EQ(lineText(editor, c.field), QString::fromLatin1(c.before) + "d");
        EXPECT_EQ(editor.window().undoStack().count(), steps) << "the refused key made a step";
    }
}

// Each row: what the teacher does, then what undo gives back and what redo brings again,
// compared as the bytes the document would save.
TEST(EditorWindowTest, UndoAndRedoTakeBackOneEditEach) {
    struct Row {
        const char* name;
        std::function<void(EditorUnderTest&)> edit;
        int steps;  // undo steps the edit takes
    };
    // The expected counts show how edits are grouped: six characters typed into one field make one
    // step, while the same word typed into two fields makes two.
    const std::vector<Row> rows = {
        {"typing in one field is one step", [](EditorUnderTest& e) { e.type("Title", "Unit 4"); },
         1},
        {"two fields are two steps",
         [](EditorUnderTest& e) {
             e.type("Hint", "more");
             e.type("Answer", "more");
         },
         2},
        {"add question", [](EditorUnderTest& e) { e.click("Add question"); }, 1},
        {"duplicate question", [](EditorUnderTest& e) { e.click("Duplicate question"); }, 1},
        {"delete question", [](EditorUnderTest& e) { e.click("Delete question"); }, 1},
        {"move down", [](EditorUnderTest& e) { e.click("Move down"); }, 1},
        {"move up by Alt+Up",
         [](EditorUnderTest& e) {
             // The loop below selects the first question before each edit. That one has nothing
             // above it, so this row moves to the second before pressing Alt+Up.
             e.window().selectQuestion(1);
             // The key is sent to the question list itself, as the shortcut has to work while the
             // list has the focus.
             QTest::keyClick(e.named("Questions"), Qt::Key_Up, Qt::AltModifier);
         },
         1},
        {"typed answer drops the other choice", [](EditorUnderTest& e) { e.click("Typed answer"); },
         1},
        {"font size",
         [](EditorUnderTest& e) {
             auto* size = qobject_cast<QSpinBox*>(e.named("Font size"));
             size->setValue(20);
         },
         1},
    };
    // Lines written by hand, not as the editor would write them: undo must give back
    // these very bytes, not a recomposition.
    const QByteArray original = "Unit 3\nintro/\n12\nq1.wav\n/first\nx/a/b\nq2.wav\nsecond\nc\n";
    // Each row gets a new folder, file and editor, so its undo stack starts empty and the count
    // below belongs to this edit alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString path = folder.filePath("quiz.txt");
        writeAll(path, original);
        EditorUnderTest editor;
        ASSERT_TRUE(editor.window().start(path));
        editor.window().selectQuestion(0);
        const std::string before = editor.window().document().bytesToSave().bytes;
        // Opening must not rewrite anything. If it did, the comparison after undo would hold
        // against already altered bytes and prove nothing about the file's own.
        ASSERT_EQ(before, original.toStdString());
        row.edit(editor);
        const std::string after = editor.window().document().bytesToSave().bytes;
        EXPECT_NE(after, before) << "the edit changed nothing";
        EXPECT_EQ(editor.window().undoStack().count(), row.steps);
        for (int i = 0; i < row.steps; ++i) {
            QTest::keySequence(&editor.window(), QKeySequence::Undo);
        }
        EXPECT_EQ(editor.window().document().bytesToSave().bytes, before);
        // Back at the state that was loaded, the window must count as unmodified again, although
        // redo steps are still waiting.
        EXPECT_FALSE(editor.window().isWindowModified());
        for (int i = 0; i < row.steps; ++i) {
            QTest::keySequence(&editor.window(), QKeySequence::Redo);
        }
        // Redo must give the same bytes as the first edit, so what a step stores has to suffice
        // for both directions.
        EXPECT_EQ(editor.window().document().bytesToSave().bytes, after);
    }
}

// Undo is the document's even with the focus in a field whose own undo would otherwise
// take the key.
TEST(EditorWindowTest, UndoKeyInAFieldUndoesTheDocument) {
    EditorUnderTest editor;
    editor.window().start({});
    editor.type("Title", "abc");
    QWidget* title = editor.named("Title");
    // On a platform where the test window is never activated, Qt may report no focus widget at
    // all, and that is accepted. Focus in some other widget is not, as the test would then miss
    // its point.
    ASSERT_TRUE(title->hasFocus() || !QApplication::focusWidget());
    QTest::keySequence(&editor.window(), QKeySequence::Undo);
    EXPECT_EQ(lineText(editor, "Title"), QString());
    // The field and the document are checked separately: a field that undid only its own text
    // would look right and leave the document with "abc".
    EXPECT_EQ(editor.window().document().header().title, "");
}

// The checker's findings beside the question they concern, and counted in the status bar,
// as the teacher types.
TEST(EditorWindowTest, FindingsShowAnEmptyAnswerAndAMissingSound) {
    QTemporaryDir folder;
    writeAll(folder.filePath("q1.wav"), QByteArray());  // found, if not playable
    EditorUnderTest editor;
    // The quiz file does not exist yet, so this starts a new quiz. Its path still matters, because
    // sound names are looked up in that folder.
    ASSERT_TRUE(editor.window().start(folder.filePath("quiz.txt")));
    editor.type("Title", "T");
    editor.click("Add question");
    editor.type("Sound file", "q2.wav");
    editor.type("Question text", "Listen.");
    auto* findings = qobject_cast<QPlainTextEdit*>(editor.named("Findings"));
    ASSERT_NE(findings, nullptr);
    const QString shown = findings->toPlainText();
    EXPECT_TRUE(shown.contains("line 4: error: sound file \"q2.wav\" not found"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("line 6: error: the typed answer is empty"))
        << shown.toStdString();
    EXPECT_TRUE(editor.window().statusText().contains("1 question: 2 errors"))
        << editor.window().statusText().toStdString();
    auto* list = qobject_cast<QListWidget*>(editor.named("Questions"));
    EXPECT_TRUE(list->item(0)->text().contains("2 findings"))
        << list->item(0)->text().toStdString();

    // Both put right: nothing is left beside the question.
    editor.type("Answer", "green");
    // Typing adds to what a field holds, so without clearing it the name would become
    // "q2.wavq1.wav" and still not be found.
    editor.clearField("Sound file");
    editor.type("Sound file", "q1.wav");
    EXPECT_FALSE(findings->toPlainText().contains("not found"))
        << findings->toPlainText().toStdString();
    EXPECT_FALSE(findings->toPlainText().contains("answer is empty"));
}

TEST(EditorWindowTest, FindingsShowAsSoonAsAQuizIsOpened) {
    QTemporaryDir folder;
    writeAll(folder.filePath("quiz.txt"), "T\r\nI/\r\n\r\ngone.wav\r\ntext/\r\nanswer\r\n");
    EditorUnderTest editor;
    ASSERT_TRUE(editor.window().start(folder.filePath("quiz.txt")));
    // The missing gone.wav is the one error expected here, and no edit is made first, so the check
    // has to run as part of opening.
    EXPECT_TRUE(editor.window().statusText().startsWith("1 question: 1 error"))
        << editor.window().statusText().toStdString();
    auto* list = qobject_cast<QListWidget*>(editor.named("Questions"));
    EXPECT_TRUE(list->item(0)->text().contains("1 finding")) << list->item(0)->text().toStdString();
}

// After typing only the edited block is checked again; what it shows must be what a full
// check of the same quiz shows.
TEST(EditorWindowTest, FindingsAfterTypingAreThoseOfAFullCheck) {
    QTemporaryDir folder;
    const QString path = folder.filePath("quiz.txt");
    writeAll(path,
             "T\r\nI/\r\n14\r\ngone.wav\r\ntext/\r\nanswer\r\n"
             "also-gone.wav\r\nmore/\r\n\r\nthird.wav\r\nx/\r\ny\r\n");
    EditorUnderTest editor;
    ASSERT_TRUE(editor.window().start(path));
    // The edits touch different kinds of result: one fills an empty answer, one empties the title,
    // which belongs to no question, and one makes the third question name the same missing sound
    // as the first.
    editor.window().selectQuestion(1);
    editor.type("Answer", "now typed");
    editor.clearField("Title");
    editor.window().selectQuestion(2);
    editor.clearField("Sound file");
    editor.type("Sound file", "gone.wav");
    // The second editor reads the quiz from disk, so the edits have to be saved before the two can
    // be compared.
    ASSERT_TRUE(editor.window().save());

    EditorUnderTest fresh;
    ASSERT_TRUE(fresh.window().start(path));
    EXPECT_EQ(editor.window().statusText(), fresh.window().statusText());
    auto* edited = qobject_cast<QListWidget*>(editor.named("Questions"));
    auto* full = qobject_cast<QListWidget*>(fresh.named("Questions"));
    // The loop indexes both lists by the same number, and item() gives null past the end, so
    // unequal counts have to stop the test here.
    ASSERT_EQ(edited->count(), full->count());
    for (int i = 0; i < full->count(); ++i) {
        EXPECT_EQ(edited->item(i)->text(), full->item(i)->text()) << "question " << i + 1;
        // The findings field follows the selected question, so both windows must be moved to the
        // same one before their texts are compared.
        editor.window().selectQuestion(i);
        fresh.window().selectQuestion(i);
        EXPECT_EQ(lineText(editor, "Findings"), lineText(fresh, "Findings"))
            << "question " << i + 1;
    }
}

// In a Japanese locale the editor speaks Japanese, Qt's own buttons too; built from the
// .ts file at build time.
TEST(EditorWindowTest, AJapaneseLocaleGivesJapaneseNamesAndQtTexts) {
    // The translations are created before the editor, because the window has to find them in place
    // when it sets its texts. Being declared first, they also outlive it.
    const EditorTranslations japanese{QLocale(QLocale::Japanese, QLocale::Japan)};
    EditorUnderTest editor;
    EXPECT_NE(editor.named(QStringLiteral("タイトル")), nullptr);
    EXPECT_NE(editor.named(QStringLiteral("二択")), nullptr);
    // This text belongs to one of Qt's own contexts, not to the editor, so it shows that Qt's
    // translations were loaded as well.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
}

}  // namespace
}  // namespace sorvane::edit::test
