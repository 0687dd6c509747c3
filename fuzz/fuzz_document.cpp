// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A quiz document from random bytes (or a new one), then random edits, each saved and
// read back by the player's own reading: the player sees what the document says, or the
// document refused the edit, or said which text it cannot write. An edit of one block
// leaves every other line's bytes as they were.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "quiz/Cp932Table.h"
#include "quiz/LineCutting.h"
#include "quiz/LineStore.h"
#include "quiz/QuestionBlock.h"
#include "quiz/QuizDocument.h"
#include "quiz/QuizRules.h"
#include "quiz/TextDecoding.h"

namespace {

using sorvane::fuzz::check;
using sorvane::fuzz::scratchFile;

using namespace sorvane;
using namespace std::string_view_literals;

// Draws every choice from one FuzzedDataProvider, so the order of the draws decides what an input
// means, and moving one changes what a kept input replays. text, memo and block turn the draws
// into edits of a QuizDocument. After an accepted edit the saved bytes go through this function's
// scratch file and LineStore and are held against playerLines(); rawLines compares them byte for
// byte, and checkProblems takes over when the document cannot be saved. The scratch file is
// shared, so each call overwrites the one before.
std::vector<std::string> readAsPlayer(std::string_view bytes) {
    FILE* f = std::fopen(scratchFile().c_str(), "wb");
    check(f != nullptr, "write scratch file");
    // Opening with "wb" has already emptied the file, so empty input reads as an empty file and
    // not as the previous one.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes the buffered bytes; LineStore opens the file by name and would otherwise
    // miss them.
    std::fclose(f);
    LineStore store;
    store.ReadFile(scratchFile());
    std::vector<std::string> lines;
    for (int i = 0; i < store.Count(); ++i) lines.emplace_back(store.Get(i));
    return lines;
}

// Pieces that matter to the format, the encodings and the line rule.
constexpr std::array kPieces = {
    "a"sv,  "b"sv, "/"sv, "//"sv, " "sv,  "14"sv, "\\"sv,           "~"sv,
    "／"sv, "ｱ"sv, "ﾂ"sv, "ｾ"sv,  "表"sv, "ソ"sv, "髙"sv,           "ⅰ"sv,
    "é"sv,  "±"sv, "😀"sv, "\r"sv, "\n"sv, "\0"sv, "\xEF\xBB\xBF"sv, "\xEF\xBF\xBD"sv,
};

std::string text(FuzzedDataProvider& in) {
    std::string out;
    const int pieces = in.ConsumeIntegralInRange(0, 5);
    // Neighbouring pieces can join into something new: "\r" then "\n" becomes one CR LF, and "/"
    // then "/" equals the "//" piece.
    for (int i = 0; i < pieces; ++i) out += in.PickValueInArray(kPieces);
    return out;
}

std::vector<std::string> memo(FuzzedDataProvider& in) {
    std::vector<std::string> lines(in.ConsumeIntegralInRange(0, 3));
    for (std::string& line : lines) line = text(in);
    return lines;
}

QuestionBlock block(FuzzedDataProvider& in) {
    QuestionBlock b;
    b.sound = text(in);
    b.memo = memo(in);
    b.hint = text(in);
    b.mode = in.ConsumeBool() ? AnswerMode::Choice : AnswerMode::Typed;
    b.answer = text(in);
    // A typed block gets another choice one time in eight, to try a field that its mode does not
    // call for. The number is drawn for typed blocks only.
    if (b.mode == AnswerMode::Choice || in.ConsumeIntegralInRange(0, 7) == 0)
        b.otherChoice = text(in);
    return b;
}

QuestionBlock readBlock(const std::vector<std::string>& lines, int question) {
    // Questions count from 0 here, while soundLineOf gives 0 to the header, so question 0 is
    // passed as 1. The caller must know that the block's three lines exist.
    const auto base = static_cast<std::size_t>(soundLineOf(question + 1));
    return parseBlock(lines[base], lines[base + 1], lines[base + 2]);
}

// Each line's bytes with its line end, as the player cuts the text; the rest after it.
std::vector<std::string> rawLines(std::string_view bytes) {
    // Joining the entries gives back the input: "a\r\nb" becomes "a\r\n", "b" and a last empty
    // entry.
    std::vector<std::string> lines;
    const std::string_view text = textBeforeNul(bytes);
    forEachLine(text, [&](std::size_t offset, std::size_t length, LineEnd end) {
        std::size_t with = length;
        if (end == LineEnd::CrLf) with += 2;
        if (end == LineEnd::Lf || end == LineEnd::Cr) with += 1;
        lines.emplace_back(text.substr(offset, with));
    });
    // Pushed even when empty, so there is one entry more than there are lines, and bytes from the
    // first NUL on are compared too.
    lines.emplace_back(bytes.substr(text.size()));
    return lines;
}

bool fitsCp932(std::string_view character) {
    // A string that does not start with a decodable character counts as not fitting, and its code
    // is never looked up.
    const Utf8Char c = firstUtf8Char(character);
    return c.length != 0 && cp932::encode(c.code).length != 0;
}

// SORVANE_FUZZ_DEBUG=1 shows both sides of a comparison when replaying a finding.
void debugDump(const std::vector<std::string>& player, const std::vector<std::string>& document) {
    if (std::getenv("SORVANE_FUZZ_DEBUG") == nullptr) return;
    for (const std::string& line : player) std::fprintf(stderr, "player   [%s]\n", line.c_str());
    for (const std::string& line : document) std::fprintf(stderr, "document [%s]\n", line.c_str());
}

// What cannot be saved is said, truthfully, and UTF-8 with a byte-order mark carries it.
void checkProblems(const QuizDocument& document, const SavedBytes& saved) {
    check(saved.bytes.empty(), "no bytes when there are problems");
    const std::vector<std::string> lines = document.playerLines();
    for (const SaveProblem& problem : saved.problems) {
        // Lines count from 0. The range is checked first because the next check uses the number as
        // an index.
        check(problem.line >= 0 && static_cast<std::size_t>(problem.line) < lines.size(),
              "a problem names a line");
        check(problem.text == lines[static_cast<std::size_t>(problem.line)],
              "a problem quotes its line");
        switch (problem.kind) {
            case SaveProblem::Kind::NotInCp932:
                check(document.encoding() == DocumentEncoding::Cp932, "code page 932 only");
                check(problem.text.find(problem.character) != std::string::npos &&
                          !fitsCp932(problem.character),
                      "the character named does not fit");
                break;
            case SaveProblem::Kind::ReadAsUtf8:
                check(document.encoding() == DocumentEncoding::Cp932, "code page 932 only");
                break;
            case SaveProblem::Kind::LeadingBom:
                check(problem.line == 0 && problem.text.starts_with("\xEF\xBB\xBF"),
                      "the title starts with U+FEFF");
                break;
        }
    }
    // Converts a copy: the caller goes on editing the document in its own encoding.
    QuizDocument converted = document;
    converted.convertTo(DocumentEncoding::Utf8Bom);
    const SavedBytes again = converted.bytesToSave();
    check(again.ok(), "UTF-8 with a byte-order mark carries everything");
    debugDump(readAsPlayer(again.bytes), converted.playerLines());
    check(readAsPlayer(again.bytes) == converted.playerLines(), "the player reads the converted");
    check(converted.playerLines() == lines, "converting keeps the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);

    QuizDocument document;
    if (in.ConsumeBool()) {
        // Takes at most 512 bytes, so a longer input has some left for the edits below.
        const std::string bytes = in.ConsumeRandomLengthString(512);
        DocumentLoad load = loadQuizDocument(bytes);
        const std::vector<std::string> player = readAsPlayer(bytes);
        if (!load.document) {
            // Checks one direction: a refusal is right only if the player, too, finds fewer lines
            // than a header needs.
            check(player.size() < static_cast<std::size_t>(kHeaderLines), "refused as the player");
            return 0;
        }
        document = std::move(*load.document);
        check(document.playerLines() == player, "read as the player reads");
        const SavedBytes saved = document.bytesToSave();
        // Without an edit, saving must give back the very input, with its mixed line ends and
        // whatever follows a NUL.
        check(saved.ok() && saved.bytes == bytes, "saved unchanged, byte for byte");
    }

    // The bytes that the first edit's untouched lines are compared with.
    SavedBytes previous = document.bytesToSave();
    // Stops when the data runs out, since further draws would only return the low end of their
    // ranges.
    for (int step = 0; step < 12 && in.remaining_bytes() > 0; ++step) {
        // Kept whole for three uses: a refused edit must leave the document equal to it, a
        // conversion must keep its lines, and its encoding decides whether bytes can be compared.
        const QuizDocument before = document;
        const int count = document.questionCount();
        const int which = count > 0 ? in.ConsumeIntegralInRange(0, count - 1) : 0;
        int edited = -2;  // the block whose lines may change: -1 the header; -2 any
        std::optional<QuestionBlock> expected;
        std::optional<QuizHeader> expectedHeader;
        // Cases that assign nothing here rely on a fresh EditRefusal meaning not refused.
        EditRefusal refusal;
        int expectedCount = count;

        switch (in.ConsumeIntegralInRange(0, 8)) {
            case 0: {
                // Braces evaluate from left to right, so the order of these draws is fixed, as it
                // would not be for plain function arguments.
                QuizHeader header{text(in), memo(in), text(in), text(in)};
                refusal = document.setHeader(header);
                edited = -1;
                expectedHeader = header;
                break;
            }
            case 1:
            case 2:
                // Leaves the step, not just the switch: with no question, which is 0 but names
                // nothing. The step still counts towards the 12.
                if (count == 0) continue;
                expected = block(in);
                refusal = document.setQuestion(which, *expected);
                edited = which;
                break;
            case 3:
                if (count == 0) continue;
                // Raw lines need not be what composing a block would write, so expected stays
                // unset and the player's view of the whole document is the check.
                refusal = document.setQuestionLines(which, {text(in), text(in), text(in)});
                edited = which;
                break;
            case 4: {
                // The range includes count itself, which appends after the last question.
                const int at = in.ConsumeIntegralInRange(0, count);
                expected = block(in);
                refusal = document.insertQuestion(at, *expected);
                if (!refusal.refused()) {
                    expectedCount = count + 1;
                    check(document.question(at) == *expected, "inserted as given");
                    // Cleared because the checks after the switch look at question(edited), and
                    // edited is still -2 here.
                    expected.reset();
                }
                break;
            }
            case 5:
                if (count == 0) continue;
                document.duplicateQuestion(which);
                expectedCount = count + 1;
                check(document.question(which + 1) == document.question(which), "a copy");
                break;
            case 6:
                if (count == 0) continue;
                document.deleteQuestion(which);
                expectedCount = count - 1;
                break;
            case 7: {
                if (count == 0) continue;
                const int to = in.ConsumeIntegralInRange(0, count - 1);
                const QuestionBlock moved = document.question(which);
                document.moveQuestion(which, to);
                // The target is the place in the finished order: moving 0 to 2 in A B C must leave
                // A at 2. Equal places are drawn too.
                check(document.question(to) == moved, "moved whole");
                break;
            }
            case 8:
                document.convertTo(in.PickValueInArray(
                    {DocumentEncoding::Utf8, DocumentEncoding::Utf8Bom, DocumentEncoding::Cp932}));
                check(document.playerLines() == before.playerLines(), "converting keeps the text");
                break;
        }

        if (refusal.refused()) {
            check(document == before, "a refused edit changes nothing");
            // The document is unchanged, so previous still holds its bytes for the next step.
            continue;
        }
        check(document.questionCount() == expectedCount, "question count");
        if (expected) check(document.question(edited) == *expected, "set as given");
        if (expectedHeader) check(document.header() == *expectedHeader, "header set as given");

        const SavedBytes saved = document.bytesToSave();
        if (!saved.ok()) {
            checkProblems(document, saved);
            // Kept although it is not ok, so the next step skips the byte comparison instead of
            // using bytes from before this edit.
            previous = saved;
            continue;
        }
        const std::vector<std::string> player = readAsPlayer(saved.bytes);
        debugDump(player, document.playerLines());
        check(player == document.playerLines(), "the player sees what the document says");
        // Indexing is in range because player has just been found equal to the document's own
        // lines.
        if (expected) check(readBlock(player, edited) == *expected, "the player reads the block");

        // Lines outside the edited block keep their bytes (a changed encoding aside).
        if (edited != -2 && previous.ok() && before.encoding() == document.encoding()) {
            const std::vector<std::string> was = rawLines(previous.bytes);
            const std::vector<std::string> now = rawLines(saved.bytes);
            check(was.size() == now.size(), "an edit of a block keeps the line count");
            // For the header edited is -1, which asks for soundLineOf(0); for question 0 it asks
            // for soundLineOf(1).
            const std::size_t first = static_cast<std::size_t>(soundLineOf(edited + 1));
            for (std::size_t i = 0; i < was.size(); ++i) {
                // Passes over the kBlockLines lines from first on; every other entry, the tail
                // after a NUL included, must match.
                if (i >= first && i < first + kBlockLines) continue;
                check(was[i] == now[i], "an untouched line keeps its bytes");
            }
        }
        previous = saved;
    }
    return 0;
}
