// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/QuizDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PlayerReading.h"

namespace sorvane {
namespace {

using test::choice;
using test::typed;

using namespace std::string_literals;

// Pins down the document's behaviour at byte level: what loading accepts and detects, what each
// edit rewrites, and when saving reports problems. Most tests load literal bytes, edit, save, and
// compare the result with the exact bytes expected; many also check that the player, reading those
// bytes, gets the same lines as the document's playerLines(). load() throws if the bytes are
// refused, so a bad sample cannot pass for an empty document. Edits report text that cannot be
// composed as a refusal, while malformed text and bad indexes throw.
QuizDocument load(const std::string& bytes) {
    DocumentLoad loaded = loadQuizDocument(bytes);
    if (!loaded.document) throw std::runtime_error("refused: " + bytes);
    return *loaded.document;
}

// EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a value.
// A failed save is therefore recorded and the test goes on with whatever bytes came back.
std::string saved(const QuizDocument& document) {
    const SavedBytes out = document.bytesToSave();
    EXPECT_TRUE(out.ok());
    return out.bytes;
}

// ---- Loading

TEST(QuizDocumentLoad, RefusesWhatThePlayerRefuses) {
    struct Row {
        const char* name;
        std::string bytes;
        LoadRefusal refusal;
        FileKind kind;
    };
    const Row rows[] = {
        {"empty", "", LoadRefusal::TooFewLines, FileKind::Text},
        {"one line", "title", LoadRefusal::TooFewLines, FileKind::Text},
        {"two lines, ended", "title\r\nintro\r\n", LoadRefusal::TooFewLines, FileKind::Text},
        {"UTF-16", "\xFF\xFET\0i\0\r\0\n\0i\0\r\0\n\0"s, LoadRefusal::TooFewLines,
         FileKind::Utf16Text},
        {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, LoadRefusal::TooFewLines, FileKind::NotText},
        {"NUL in line 2", "title\r\nin\0tro\r\n14\r\n"s, LoadRefusal::TooFewLines,
         FileKind::NotText},
        {"three lines", "title\nintro\n14", LoadRefusal::None, FileKind::Text},
        {"a NUL after the header", "t\ni\n14\n\0x"s, LoadRefusal::None, FileKind::Text},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DocumentLoad load = loadQuizDocument(row.bytes);
        EXPECT_EQ(load.refusal, row.refusal);
        // A document is present exactly when nothing was refused.
        EXPECT_EQ(load.document.has_value(), row.refusal == LoadRefusal::None);
        EXPECT_EQ(load.start.kind, row.kind);
    }
    EXPECT_EQ(loadQuizDocument("\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s).start.englishName, "PNG image");
}

TEST(QuizDocumentLoad, KeepsTheEncodingAndFindsTheCommonLineEnd) {
    struct Row {
        const char* name;
        std::string bytes;
        DocumentEncoding encoding;
        LineEnd end;
    };
    // Plain ASCII loads as code page 932, so Japanese text added later is written in that
    // encoding. The line end is chosen by count: two LF beat one CR LF, and one of each gives CR
    // LF. Bytes behind the first NUL have no say in the encoding, so C3 A9 there does not make the
    // file UTF-8.
    const Row rows[] = {
        {"ASCII, CR LF", "t\r\ni\r\n14\r\n", DocumentEncoding::Cp932, LineEnd::CrLf},
        {"ASCII, LF", "t\ni\n14\n", DocumentEncoding::Cp932, LineEnd::Lf},
        {"ASCII, CR, none at the end", "t\ri\r14", DocumentEncoding::Cp932, LineEnd::Cr},
        {"more LF than CR LF", "t\r\ni\n14\nx", DocumentEncoding::Cp932, LineEnd::Lf},
        {"a tie goes to CR LF", "t\ni\r\n14", DocumentEncoding::Cp932, LineEnd::CrLf},
        {"UTF-8", "\xE8\xA1\xA8\ni\n14\n", DocumentEncoding::Utf8, LineEnd::Lf},
        {"UTF-8 with a BOM", "\xEF\xBB\xBFt\r\ni\r\n14\r\n", DocumentEncoding::Utf8Bom,
         LineEnd::CrLf},
        {"code page 932", "\x95\x5C\r\ni\r\n14\r\n", DocumentEncoding::Cp932, LineEnd::CrLf},
        {"UTF-8 after a NUL only", "t\ni\n14\n\0\xC3\xA9"s, DocumentEncoding::Cp932, LineEnd::Lf},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QuizDocument document = load(row.bytes);
        EXPECT_EQ(document.encoding(), row.encoding);
        EXPECT_EQ(document.lineEnd(), row.end);
        EXPECT_EQ(document.playerLines(), test::readAsPlayer(row.bytes).lines);
    }
}

// ---- A new quiz

TEST(QuizDocumentNew, IsThreeEmptyLinesInCodePage932WithCrLf) {
    // Even an empty quiz has its three header lines, each with a line end; without them the saved
    // file would be refused on loading.
    QuizDocument document;
    EXPECT_EQ(document.encoding(), DocumentEncoding::Cp932);
    EXPECT_EQ(document.questionCount(), 0);
    EXPECT_EQ(document.header(), QuizHeader{});
    EXPECT_EQ(saved(document), "\r\n\r\n\r\n");

    QuizHeader header;
    // In code page 932 this character is 95 5C, and the ソ further down is 83 5C. The second byte
    // of each equals an ASCII backslash and has to be written as it is, as part of the pair.
    header.title = "表";
    header.introduction = {"Listen."};
    header.introductionHint = "hint";
    header.fontSizeLine = "14";
    ASSERT_FALSE(document.setHeader(header).refused());
    ASSERT_FALSE(
        document.insertQuestion(0, choice("q1.wav", {"What?"}, "", "yes", "no")).refused());
    ASSERT_FALSE(document.insertQuestion(1, typed("q2.wav", {}, "ソ", "green")).refused());
    // A memo line is followed by a slash even when the hint is empty, giving "What?/". Without any
    // memo the question line is the bare hint. A choice is written as right/wrong, a typed answer
    // as the word alone.
    EXPECT_EQ(saved(document),
              "\x95\x5C\r\nListen./hint\r\n14\r\n"
              "q1.wav\r\nWhat?/\r\nyes/no\r\n"
              "q2.wav\r\n\x83\x5C\r\ngreen\r\n");
}

// ---- Edits

// Lines whose meaning stays are kept as written, even where the canonical form differs.
TEST(QuizDocumentEdit, RewritesOnlyTheLinesWhoseMeaningChanges) {
    const std::string header = "T\r\nI\r\n14\r\n";
    // Both lower lines are in an unusual form: "/What/hint" holds an empty first memo line, and in
    // "x/b/c" the choices are b and c while x plays no part.
    QuizDocument document = load(header + "q1.wav\r\n/What/hint\r\nx/b/c\r\n");
    QuestionBlock block = document.question(0);
    ASSERT_EQ(block, choice("q1.wav", {"", "What"}, "hint", "b", "c"));

    // Changing the sound must leave "x/b/c" alone, although composing that line afresh would give
    // "b/c".
    block.sound = "q2.wav";
    ASSERT_FALSE(document.setQuestion(0, block).refused());
    EXPECT_EQ(saved(document), header + "q2.wav\r\n/What/hint\r\nx/b/c\r\n");

    // Now the answer line does change its meaning, so it is composed anew and the idle x
    // disappears: "b/d". The question line still keeps its form.
    block.otherChoice = "d";
    ASSERT_FALSE(document.setQuestion(0, block).refused());
    EXPECT_EQ(saved(document), header + "q2.wav\r\n/What/hint\r\nb/d\r\n");

    block.memo = {"Who"};
    ASSERT_FALSE(document.setQuestion(0, block).refused());
    EXPECT_EQ(saved(document), header + "q2.wav\r\nWho/hint\r\nb/d\r\n");

    // Setting what is already there changes nothing.
    const QuizDocument before = document;
    ASSERT_FALSE(document.setQuestion(0, block).refused());
    EXPECT_EQ(document, before);

    QuizHeader newHeader = document.header();
    newHeader.fontSizeLine = "";
    ASSERT_FALSE(document.setHeader(newHeader).refused());
    EXPECT_EQ(saved(document), "T\r\nI\r\n\r\nq2.wav\r\nWho/hint\r\nb/d\r\n");
}

TEST(QuizDocumentEdit, RefusedEditsChangeNothing) {
    const QuizDocument original = load("T\r\nI\r\n14\r\nq1.wav\r\nWhat?/hint\r\ny/n\r\n");
    const QuestionBlock good = original.question(0);
    struct Row {
        const char* name;
        QuestionBlock block;
        ComposeRefusal reason;
        int memoLine;
    };
    // Copies the valid question and applies one change, so each row breaks a single rule and the
    // expected reason is unambiguous.
    auto with = [&good](auto change) {
        QuestionBlock block = good;
        change(block);
        return block;
    };
    // The last value is the index of the offending memo line, counted from 0: in {"ok", "a/b"} it
    // is 1. It is -1 where no memo line is to blame. A NUL counts as a line break, since the
    // player's lines end there. The last row turns to typed mode but leaves the other choice
    // filled in.
    const Row rows[] = {
        {"slash in the hint", with([](QuestionBlock& b) { b.hint = "a/b"; }),
         ComposeRefusal::SlashInHint, -1},
        {"slash in a memo line", with([](QuestionBlock& b) {
             b.memo = {"ok", "a/b"};
         }),
         ComposeRefusal::SlashInMemoLine, 1},
        {"line break in the sound", with([](QuestionBlock& b) { b.sound = "a\nb"; }),
         ComposeRefusal::LineBreak, -1},
        {"NUL in the answer", with([](QuestionBlock& b) { b.answer = "a\0b"s; }),
         ComposeRefusal::LineBreak, -1},
        {"empty right choice", with([](QuestionBlock& b) { b.answer.clear(); }),
         ComposeRefusal::EmptyChoice, -1},
        {"typed with another choice", with([](QuestionBlock& b) { b.mode = AnswerMode::Typed; }),
         ComposeRefusal::OtherChoiceWhenTyped, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuizDocument document = original;
        // Setting and inserting must refuse with the same reason, and comparing the whole document
        // afterwards shows that no part of the edit went in.
        EXPECT_EQ(document.setQuestion(0, row.block), (EditRefusal{row.reason, row.memoLine}));
        EXPECT_EQ(document.insertQuestion(1, row.block), (EditRefusal{row.reason, row.memoLine}));
        EXPECT_EQ(document, original);
    }

    QuizDocument document = original;
    QuizHeader header = document.header();
    header.title = "a\r\nb";
    EXPECT_EQ(document.setHeader(header).reason, ComposeRefusal::LineBreak);
    // Starts again from the original header; otherwise the line break in the title would still be
    // there and could be reported instead of the slash.
    header = original.header();
    header.introductionHint = "x/y";
    EXPECT_EQ(document.setHeader(header).reason, ComposeRefusal::SlashInHint);
    // Raw lines may hold slashes freely, but a line break inside one would shift each line behind
    // it.
    EXPECT_EQ(document.setQuestionLines(0, {"a", "b\rc", "d"}).reason, ComposeRefusal::LineBreak);
    EXPECT_EQ(document, original);
}

TEST(QuizDocumentEdit, RefusesTextThatIsNotUtf8AndIndexesOutOfRange) {
    QuizDocument document = load("T\r\nI\r\n14\r\nq1.wav\r\nWhat?/hint\r\ny/n\r\n");
    const QuizDocument original = document;
    EXPECT_THROW(document.setQuestion(0, typed("\xFF", {}, "", "a")), std::invalid_argument);
    // 95 5C is a character in code page 932 but not valid UTF-8. Text is handed over as UTF-8 even
    // though this document is saved in code page 932.
    EXPECT_THROW(document.setQuestionLines(0, {"a", "\x95\x5C", "b"}), std::invalid_argument);
    EXPECT_THROW(document.question(1), std::out_of_range);
    EXPECT_THROW(document.deleteQuestion(-1), std::out_of_range);
    // With one question, 0 and 1 are valid places to insert, 1 meaning behind the last. The other
    // calls need the index of an existing question, which here is 0 alone.
    EXPECT_THROW(document.insertQuestion(2, typed("a", {}, "", "b")), std::out_of_range);
    EXPECT_THROW(document.moveQuestion(0, 1), std::out_of_range);
    EXPECT_EQ(document, original);
}

// In code page 932 an edited line keeps its old bytes where its text stays the same:
// bytes the player shows as U+FFFD, and a pair written otherwise than the editor would.
TEST(QuizDocumentEdit, KeepsTheBytesOfAnEditedLineWhereItsTextStays) {
    struct Row {
        const char* name;
        std::string question;  // the bytes of the question line
        std::string from;      // this part of the hint
        std::string to;        // becomes this
        std::string after;     // the line's bytes then
    };
    // U+FFFD in UTF-8, which stands in the hint for bytes that could not be decoded.
    const std::string replacement = "\xEF\xBF\xBD";
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x80b"
    // would be read as one longer escape. In the first row the byte 80 stays while "old" becomes
    // 83 71. In the third, the old pair EE E0 stays and the newly typed 髙 is written as FB FC. In
    // the fourth, the unmapped pair lies inside the replaced text "o", U+FFFD, "d" and goes with
    // it, leaving "m/x".
    const Row rows[] = {
        {"unmapped byte in the memo",
         "a\x80"
         "b/old",
         "old", "ヒ",
         "a\x80"
         "b/\x83\x71"},
        {"lone lead byte at the end", "m/old\x81", "old", "ne", "m/ne\x81"},
        {"NEC-selected pair kept, new one as Windows writes it", "\xEE\xE0/old", "old", "new 髙",
         "\xEE\xE0/new \xFB\xFC"},
        {"unmapped pair inside the change",
         "m/o\x85\x40"
         "d",
         "o" + replacement + "d", "x", "m/x"},
        {"unmapped pairs around the change",
         "m/\x85\x40"
         "old\x85\x41",
         "old", "x",
         "m/\x85\x40"
         "x\x85\x41"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The title 95 5C is not valid UTF-8, so the file is read as code page 932 whatever bytes
        // the row adds.
        const std::string head = "t\r\n\x95\x5C\r\n14\r\ns\r\n";
        QuizDocument document = load(head + row.question + "\r\na\r\n");
        QuestionBlock block = document.question(0);
        // Searches the decoded hint, not the file's bytes, which is why a row may name U+FFFD in
        // its search text.
        const std::size_t at = block.hint.find(row.from);
        ASSERT_NE(at, std::string::npos) << block.hint;
        block.hint.replace(at, row.from.size(), row.to);
        ASSERT_FALSE(document.setQuestion(0, block).refused());
        const std::string out = saved(document);
        EXPECT_EQ(out, head + row.after + "\r\na\r\n");
        EXPECT_EQ(test::readAsPlayer(out).lines, document.playerLines());
    }
}

// A lead byte alone at the end of a line pairs with whatever is written after it, so it
// cannot be kept there: U+FFFD is what cannot be written.
TEST(QuizDocumentEdit, TextAfterALoneLeadByteRewritesTheLine) {
    QuizDocument document = load("t\r\n\x95\x5C\r\n14\r\ns\r\nm/old\x81\r\na\r\n");
    QuestionBlock block = document.question(0);
    block.hint += " x";
    // The edit itself is accepted; that the text cannot be written comes out when saving.
    ASSERT_FALSE(document.setQuestion(0, block).refused());
    const SavedBytes out = document.bytesToSave();
    // Lines are counted from 0: three header lines, the sound at 3 and the question line at 4. The
    // problem carries both the character and the full text of its line.
    EXPECT_EQ(out.problems, (std::vector<SaveProblem>{{SaveProblem::Kind::NotInCp932, 4,
                                                       "\xEF\xBF\xBD", "m/old\xEF\xBF\xBD x"}}));
}

TEST(QuizDocumentEdit, RawLinesAreWrittenAsGiven) {
    QuizDocument document = load("T\r\nI\r\n14\r\nq1.wav\r\nWhat?/hint\r\ny/n\r\n");
    // Raw lines are not brought into the editor's form. "a/b/c" is saved whole though it reads as
    // the choices b and c, and "//x" reads as one empty memo line with the hint "/x".
    ASSERT_FALSE(document.setQuestionLines(0, {"q1.wav", "//x", "a/b/c"}).refused());
    EXPECT_EQ(saved(document), "T\r\nI\r\n14\r\nq1.wav\r\n//x\r\na/b/c\r\n");
    EXPECT_EQ(document.questionLines(0), (BlockLines{"q1.wav", "//x", "a/b/c"}));
    EXPECT_EQ(document.question(0), choice("q1.wav", {""}, "/x", "b", "c"));
}

// An edited or new line takes the file's most common line end; a file that ended
// without one goes on doing so.
TEST(QuizDocumentEdit, LineEnds) {
    struct Row {
        const char* name;
        std::string before;
        void (*edit)(QuizDocument&);
        std::string after;
    };
    // If the file ended without a line end, whichever line comes last after an edit goes without
    // one: with a second question appended, a1 gains LF and a2 has none. After deleting the last
    // question, a1 keeps the LF it had. An empty last line is the exception, because without a
    // line end it would not count as a line. Where an empty line ending in LF is moved behind a
    // CR, it takes CR LF, or the two ends would merge into one. The edits capture nothing, so they
    // convert to plain function pointers.
    const Row rows[] = {
        {"an edited line takes the common end", "t\r\ni\r\n14\r\ns\nq\r\na\r\n",
         [](QuizDocument& d) { d.setQuestion(0, typed("s2", {}, "q", "a")); },
         "t\r\ni\r\n14\r\ns2\r\nq\r\na\r\n"},
        {"an edited last line without an end keeps none", "t\ni\n14\ns\nq\na",
         [](QuizDocument& d) { d.setQuestion(0, typed("s", {}, "q", "b")); }, "t\ni\n14\ns\nq\nb"},
        {"an emptied last line without an end takes one", "t\ni\n14",
         [](QuizDocument& d) {
             // The font size line becomes empty. Without a line end the file would be "t\ni\n",
             // two lines, and would be refused on loading.
             d.setHeader({"t", {}, "i", ""});
         },
         "t\ni\n\n"},
        {"an empty line appended last takes one", "t\ni\n14",
         [](QuizDocument& d) { d.insertQuestion(0, typed("s", {}, "q", "")); },
         "t\ni\n14\ns\nq\n\n"},
        {"an emptied line after a CR is no CR LF", "t\ri\n14\ns\nq\na\n",
         [](QuizDocument& d) {
             // LF is the common end here, but an empty line ending in LF right behind "t\r" would
             // read as a single CR LF and vanish. With CR LF of its own, the player sees "t", ""
             // and "14".
             d.setHeader({"t", {}, "", "14"});
         },
         "t\r\r\n14\ns\nq\na\n"},
        {"a line given CR before an empty one", "t\ri\r14\r\n\nx\ry\r",
         [](QuizDocument& d) {
             // CR is the common end, yet "15\r" in front of the empty line's "\n" would read as
             // one CR LF and swallow that line. The edited line gets CR LF instead.
             d.setHeader({"t", {}, "i", "15"});
         },
         "t\ri\r15\r\n\nx\ry\r"},
        {"an empty line moved behind a CR", "t\ri\r14\rs\rq\ra\n\n\n\n",
         [](QuizDocument& d) { d.moveQuestion(1, 0); }, "t\ri\r14\r\r\n\n\ns\rq\ra\n"},
        {"appended after a last line without an end", "t\ni\n14\ns1\nq1\na1",
         [](QuizDocument& d) { d.insertQuestion(1, typed("s2", {}, "q2", "a2")); },
         "t\ni\n14\ns1\nq1\na1\ns2\nq2\na2"},
        {"inserted before it", "t\ni\n14\ns1\nq1\na1",
         [](QuizDocument& d) { d.insertQuestion(0, typed("s0", {}, "q0", "a0")); },
         "t\ni\n14\ns0\nq0\na0\ns1\nq1\na1"},
        {"the last duplicated", "t\ri\r14\rs1\rq1\ra1",
         [](QuizDocument& d) { d.duplicateQuestion(0); }, "t\ri\r14\rs1\rq1\ra1\rs1\rq1\ra1"},
        {"the last moved up", "t\ni\n14\ns1\nq1\na1\ns2\nq2\na2",
         [](QuizDocument& d) { d.moveQuestion(1, 0); }, "t\ni\n14\ns2\nq2\na2\ns1\nq1\na1"},
        {"the last deleted: the new last line keeps its end", "t\ni\n14\ns1\nq1\na1\ns2\nq2\na2",
         [](QuizDocument& d) { d.deleteQuestion(1); }, "t\ni\n14\ns1\nq1\na1\n"},
        {"a copy takes the common end", "t\r\ni\r\n14\r\ns1\nq1\na1\r\ns2\r\nq2\r\na2\r\n",
         [](QuizDocument& d) { d.duplicateQuestion(0); },
         "t\r\ni\r\n14\r\ns1\nq1\na1\r\ns1\r\nq1\r\na1\r\ns2\r\nq2\r\na2\r\n"},
        {"moved lines keep their ends", "t\r\ni\r\n14\r\ns1\nq1\na1\r\ns2\r\nq2\r\na2\r\n",
         [](QuizDocument& d) { d.moveQuestion(0, 1); },
         "t\r\ni\r\n14\r\ns2\r\nq2\r\na2\r\ns1\nq1\na1\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuizDocument document = load(row.before);
        row.edit(document);
        EXPECT_EQ(saved(document), row.after);
        // Reading the result as the player does would expose two line ends that had merged, since
        // a line would then be missing.
        EXPECT_EQ(test::readAsPlayer(row.after).lines, document.playerLines());
    }
}

// What follows the first NUL and the lines after the last whole block stay where they
// are, behind every question.
TEST(QuizDocumentEdit, KeepsTheTailAndTheTrailingLines) {
    struct Row {
        const char* name;
        std::string before;
        std::string after;  // with a second question appended
    };
    // In the second row the NUL cuts the last line short, so a1 has no line end and "more" is no
    // line at all. The new question goes in front of the NUL: a1 gains CR LF and a2 now touches
    // the NUL. In the third row two lines are left over, one short of a block, and they stay
    // behind the new question.
    const Row rows[] = {
        {"trailing line and NUL", "t\r\ni\r\n14\r\ns1\r\nq1\r\na1\r\nextra\r\n\0junk\xFF"s,
         "t\r\ni\r\n14\r\ns1\r\nq1\r\na1\r\ns2\r\nq2\r\na2\r\nextra\r\n\0junk\xFF"s},
        {"NUL inside the last line", "t\r\ni\r\n14\r\ns1\r\nq1\r\na1\0junk\r\nmore\r\n"s,
         "t\r\ni\r\n14\r\ns1\r\nq1\r\na1\r\ns2\r\nq2\r\na2\0junk\r\nmore\r\n"s},
        {"two trailing lines", "t\ni\n14\ns1\nq1\na1\n\nx",
         "t\ni\n14\ns1\nq1\na1\ns2\nq2\na2\n\nx"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QuizDocument document = load(row.before);
        const std::vector<std::string> trailing = document.trailingLines();
        ASSERT_FALSE(document.insertQuestion(1, typed("s2", {}, "q2", "a2")).refused());
        EXPECT_EQ(saved(document), row.after);
        EXPECT_EQ(document.trailingLines(), trailing);
        EXPECT_EQ(test::readAsPlayer(row.after).lines, document.playerLines());
    }
    // The loop shows that the trailing lines do not change; these two checks show that they were
    // found correctly, an empty one included.
    EXPECT_EQ(load(rows[0].before).trailingLines(), std::vector<std::string>{"extra"});
    EXPECT_EQ(load(rows[2].before).trailingLines(), (std::vector<std::string>{"", "x"}));
}

TEST(QuizDocumentEdit, MovesQuestions) {
    struct Row {
        int from;
        int to;
        std::vector<std::string> order;
    };
    // The target is the index the question has once the move is done, not a gap to insert into:
    // from 0 to 2, s0 ends up third, behind s1 and s2. Moving to its own place changes nothing.
    const Row rows[] = {
        {0, 2, {"s1", "s2", "s0", "s3"}}, {2, 0, {"s2", "s0", "s1", "s3"}},
        {3, 0, {"s3", "s0", "s1", "s2"}}, {0, 3, {"s1", "s2", "s3", "s0"}},
        {1, 2, {"s0", "s2", "s1", "s3"}}, {1, 1, {"s0", "s1", "s2", "s3"}},
    };
    const std::string bytes = "t\ni\n14\ns0\nq0\na0\ns1\nq1\na1\ns2\nq2\na2\ns3\nq3\na3\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " to " + std::to_string(row.to));
        QuizDocument document = load(bytes);
        document.moveQuestion(row.from, row.to);
        std::vector<std::string> order;
        for (int i = 0; i < document.questionCount(); ++i) {
            const QuestionBlock block = document.question(i);
            order.push_back(block.sound);
            // Each block moves whole.
            EXPECT_EQ(block.answer, "a" + block.sound.substr(1));
        }
        EXPECT_EQ(order, row.order);
    }
}

TEST(QuizDocumentEdit, DuplicatesAndDeletesByteForByte) {
    // 0x80 is no character in code page 932: the player shows U+FFFD, the copy keeps it.
    const std::string block = "s\x80\r\nq\r\na\r\n";
    QuizDocument document = load("t\r\ni\r\n14\r\n" + block);
    // The copy is made from bytes, not from text: going through text would turn 80 into U+FFFD,
    // which code page 932 cannot carry.
    document.duplicateQuestion(0);
    EXPECT_EQ(saved(document), "t\r\ni\r\n14\r\n" + block + block);
    EXPECT_EQ(document.question(1).sound, "s\xEF\xBF\xBD");
    document.deleteQuestion(0);
    // Index 0 again, because the copy moved up when the first one was deleted.
    document.deleteQuestion(0);
    EXPECT_EQ(saved(document), "t\r\ni\r\n14\r\n");
    EXPECT_EQ(document.questionCount(), 0);
}

// ---- Saving

TEST(QuizDocumentSave, SaysWhichTextCodePage932CannotCarry) {
    QuizDocument document;
    QuizHeader header;
    header.title = "café";
    header.introduction = {"ok"};
    header.introductionHint = "\xF0\x9F\x98\x80 smile";
    // Any valid UTF-8 is accepted while editing; whether the encoding can carry it is decided on
    // saving, so converting the document can still solve the problem.
    ASSERT_FALSE(document.setHeader(header).refused());
    const SavedBytes out = document.bytesToSave();
    EXPECT_FALSE(out.ok());
    EXPECT_TRUE(out.bytes.empty());
    // Both lines are reported, not just the first. Each entry names the character and the line as
    // composed, here with the introduction and hint already joined by a slash.
    EXPECT_EQ(out.problems,
              (std::vector<SaveProblem>{{SaveProblem::Kind::NotInCp932, 0, "é", "café"},
                                        {SaveProblem::Kind::NotInCp932, 1, "\xF0\x9F\x98\x80",
                                         "ok/\xF0\x9F\x98\x80 smile"}}));

    document.convertTo(DocumentEncoding::Utf8Bom);
    // Split after the byte-order mark because the c of "café" is a hex digit and would be drawn
    // into the escape.
    EXPECT_EQ(saved(document),
              "\xEF\xBB\xBF"
              "café\r\nok/\xF0\x9F\x98\x80 smile\r\n\r\n");
}

TEST(QuizDocumentSave, RefusesBytesThePlayerWouldReadInAnotherEncoding) {
    // Half-width ﾂｱ is C2 B1 in code page 932: valid UTF-8 for "±".
    QuizDocument document;
    QuizHeader header;
    header.title = "ﾂｱ";
    ASSERT_FALSE(document.setHeader(header).refused());
    // The other lines are empty, so C2 B1 are the file's only bytes beyond ASCII and the player
    // would take the whole file for UTF-8. The character field is empty because no single
    // character is at fault.
    EXPECT_EQ(document.bytesToSave().problems,
              (std::vector<SaveProblem>{{SaveProblem::Kind::ReadAsUtf8, 0, "", "ﾂｱ"}}));
    header.introductionHint = "ア";  // 83 41: no UTF-8 any more
    ASSERT_FALSE(document.setHeader(header).refused());
    EXPECT_EQ(test::readAsPlayer(saved(document)).lines, document.playerLines());

    // A title starting with U+FEFF in UTF-8 without a byte-order mark would become one.
    QuizDocument utf8 = load("\xC3\xA9\ni\n14\n");
    header = utf8.header();
    header.title = "\xEF\xBB\xBFx";
    ASSERT_FALSE(utf8.setHeader(header).refused());
    EXPECT_EQ(utf8.bytesToSave().problems,
              (std::vector<SaveProblem>{
                  {SaveProblem::Kind::LeadingBom, 0, "\xEF\xBB\xBF", "\xEF\xBB\xBFx"}}));
    // With a real byte-order mark in front, the title's own U+FEFF comes second and is read as
    // text.
    utf8.convertTo(DocumentEncoding::Utf8Bom);
    EXPECT_EQ(test::readAsPlayer(saved(utf8)).lines, utf8.playerLines());
}

// The same quiz is shipped in code page 932, UTF-8 and UTF-8 with a byte-order mark.
TEST(QuizDocumentSave, ConvertsBetweenEncodings) {
    const std::string cp932 = test::readBytes(test::dataPath("quiz-cp932.txt"));
    const std::string utf8 = test::readBytes(test::dataPath("quiz-utf8.txt"));
    const std::string utf8Bom = test::readBytes(test::dataPath("quiz-utf8-bom.txt"));

    // One document goes through the three encodings in turn, and the two UTF-8 results must match
    // the shipped files byte for byte, so a conversion may not touch line ends or layout.
    QuizDocument document = load(cp932);
    document.convertTo(DocumentEncoding::Utf8Bom);
    EXPECT_EQ(saved(document), utf8Bom);
    document.convertTo(DocumentEncoding::Utf8);
    EXPECT_EQ(saved(document), utf8);

    // Back to code page 932: 髙 is written as Windows writes it (FB FC), not as the file
    // has it (NEC-selected EE E0); the player reads both alike.
    document.convertTo(DocumentEncoding::Cp932);
    const std::string back = saved(document);
    EXPECT_EQ(test::readAsPlayer(back).lines, test::readAsPlayer(cp932).lines);
    EXPECT_NE(back.find("\xFB\xFC"), std::string::npos);

    // Undecodable bytes are U+FFFD to the player, and so in UTF-8.
    document = load("t\r\ni\r\n14\r\ns\x80\r\nq\r\na\r\n");
    document.convertTo(DocumentEncoding::Utf8Bom);
    EXPECT_EQ(saved(document), "\xEF\xBB\xBFt\r\ni\r\n14\r\ns\xEF\xBF\xBD\r\nq\r\na\r\n");
}

}  // namespace
}  // namespace sorvane
