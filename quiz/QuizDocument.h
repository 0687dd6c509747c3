// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/FileKind.h"
#include "quiz/LineWalk.h"
#include "quiz/QuestionBlock.h"

namespace sorvane {

struct DocumentLoad;

// How the document's text becomes the file's bytes.
enum class DocumentEncoding {
    Utf8,     // UTF-8 without a byte-order mark
    Utf8Bom,  // UTF-8 behind a byte-order mark
    Cp932     // Shift-JIS as Windows writes it (code page 932)
};

// Why an edit was not made. Nothing changed when it is refused.
struct EditRefusal {
    ComposeRefusal reason = ComposeRefusal::None;
    int memoLine = -1;  // for the memo refusals, which line (0-based)

    bool refused() const { return reason != ComposeRefusal::None; }
    bool operator==(const EditRefusal&) const = default;
};

// Why the document's text cannot be written as it stands; the window says which text
// and offers UTF-8 with a byte-order mark (convertTo), which carries everything.
struct SaveProblem {
    enum class Kind {
        NotInCp932,  // `character` has no code in code page 932
        ReadAsUtf8,  // the code page 932 bytes happen to be valid UTF-8, so the player
                     // would read the whole file as UTF-8
        LeadingBom   // the title starts with U+FEFF, which the player would take for a
                     // byte-order mark and drop (UTF-8 without one)
    };
    Kind kind = Kind::NotInCp932;
    int line = 0;           // the file's line (0-based): 0-2 the header, then question
                            // line / 3 - 1 (0-based), then the trailing lines
    std::string character;  // NotInCp932: the first character of the line that does
                            // not fit, as UTF-8
    std::string text;       // the line's text, as UTF-8

    bool operator==(const SaveProblem&) const = default;
};

struct SavedBytes {
    std::string bytes;                  // the whole file; empty when there are problems
    std::vector<SaveProblem> problems;  // at most one per line, in line order

    bool ok() const { return problems.empty(); }
};

// A quiz file as the editor holds it: the header and the question blocks as the player
// reads them, over the file's own lines. Each line keeps its raw bytes and its line end
// until it is edited, so saving writes every untouched line byte for byte as it was;
// what follows the first NUL (which the player ignores), a byte-order mark and the lines
// after the last whole block are kept as they were too.
//
// Line ends: an edited or new line takes lineEnd(). A file that ended without a line end
// goes on so (unless its last line is empty, which exists only through its line end); a
// CR followed by an empty line ended by LF, which would read as one CR LF, is written
// with CR LF on one of the two instead.
//
// Questions are numbered from 0 here: question i is the file's block i + 1 (QuizRules.h).
// An index out of range throws std::out_of_range. All text in and out is UTF-8 (as the
// player's line store holds it); text handed in that is not valid UTF-8 throws
// std::invalid_argument.
//
// A value: copy it to keep a state (an undo step, the state last saved); == compares the
// bytes it would save and everything kept besides.
class QuizDocument {
public:
    // A new, empty quiz: title, introduction and font-size line empty, no questions;
    // written in code page 932 with CR LF.
    QuizDocument();

    DocumentEncoding encoding() const { return encoding_; }
    // The line end that edited and new lines take: the file's most common one (CR LF on
    // a tie, and for a new quiz).
    LineEnd lineEnd() const { return lineEnd_; }

    // ---- The header: the title, the introduction (with its hint) and the font-size line.
    QuizHeader header() const;
    BlockLines headerLines() const;  // the three lines as the player reads them
    // Sets the header; only the lines whose meaning changes are rewritten. Refused as
    // composeHeader refuses.
    EditRefusal setHeader(const QuizHeader& header);

    // ---- The questions.
    int questionCount() const;
    // The block as the player reads it (parseBlock of its lines).
    QuestionBlock question(int i) const;
    // Its three lines as the player reads them.
    BlockLines questionLines(int i) const;
    // Why the block is held as raw lines: composeBlock refuses what the player reads from
    // them, so it can only be edited as text (setQuestionLines). None for an ordinary
    // question.
    EditRefusal rawReason(int i) const;

    // Sets question i; only the lines whose meaning changes (sound; memo and hint; mode,
    // answer and other choice) are rewritten, each composed in composeBlock's canonical
    // form. Refused as composeBlock refuses.
    EditRefusal setQuestion(int i, const QuestionBlock& block);
    // Sets question i's three lines as text, as written (a raw block's edit). Refused
    // (LineBreak) when a line holds CR, LF or NUL. Every line whose text changes is
    // rewritten.
    EditRefusal setQuestionLines(int i, const BlockLines& lines);
    // Inserts a question before question `at` (0 <= at <= questionCount(); at the end it
    // still comes before the trailing lines). Refused as composeBlock refuses.
    EditRefusal insertQuestion(int at, const QuestionBlock& block);
    // Inserts a copy of question i (its lines byte for byte) right after it.
    void duplicateQuestion(int i);
    void deleteQuestion(int i);
    // Moves question `from` so that it becomes question `to` (both < questionCount());
    // the questions in between shift by one. Each line keeps its bytes.
    void moveQuestion(int from, int to);

    // ---- The lines after the last whole block (one or two, or none), kept as they are.
    std::vector<std::string> trailingLines() const;

    // ---- What the player would read from the saved file.
    // Every line, as the player's LineStore would hold it after loading the saved bytes.
    std::vector<std::string> playerLines() const;

    // ---- Saving.
    // The bytes to write: untouched lines byte for byte, edited and new lines in the
    // document's encoding. When some text cannot be written, no bytes and the problems.
    SavedBytes bytesToSave() const;
    // Writes the whole file in `to` from now on (UTF-8 with a byte-order mark when code
    // page 932 cannot carry the text). Lines whose bytes read the same in both encodings
    // (ASCII) are kept; the others are rewritten from their text, line ends kept. A
    // CP932 byte the player showed as U+FFFD becomes U+FFFD.
    void convertTo(DocumentEncoding to);

    bool operator==(const QuizDocument&) const = default;

private:
    friend DocumentLoad loadQuizDocument(std::string_view bytes);

    struct Line {
        std::string text;  // as the player reads it (UTF-8)
        // The bytes to write, while they are known: the file's own for an untouched line;
        // for one edited in code page 932, the old bytes where the text stayed the same.
        std::optional<std::string> raw;
        LineEnd end = LineEnd::None;

        bool operator==(const Line&) const = default;
    };

    std::vector<Line> lines_;
    std::string tail_;  // from the first NUL to the end of the file
    DocumentEncoding encoding_ = DocumentEncoding::Cp932;
    LineEnd lineEnd_ = LineEnd::CrLf;
    bool endsWithoutLineEnd_ = false;  // the file's last line had no line end

    void checkQuestion(int i) const;
    void rewrite(std::size_t line, const std::string& text);
    void endLines(std::size_t placedFrom, std::size_t placedTo);
    void keepLastLine();
    void keepApart(std::size_t touchedFrom, std::size_t touchedTo);
};

// Why a file's bytes make no quiz: what the player refuses, for the same reason.
enum class LoadRefusal {
    None,
    TooFewLines,  // fewer than the three header lines; `start` says whether the bytes
                  // are text at all (UTF-16, a picture, a NUL byte), as the player
                  // reports it (QuizOpenError::tooShort)
    TooManyLines  // more lines than an int counts
};

struct DocumentLoad {
    std::optional<QuizDocument> document;  // set unless refused
    LoadRefusal refusal = LoadRefusal::None;
    FileStart start;  // what the file's first bytes say it is
};

// Reads a quiz file's bytes as the player reads them (its encoding, line ends and NUL
// rule), keeping every byte. A file of plain ASCII without a byte-order mark becomes a
// code page 932 document, so text added later is written as Shift-JIS.
DocumentLoad loadQuizDocument(std::string_view bytes);

}  // namespace sorvane
