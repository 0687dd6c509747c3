// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "check/QuizCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "check/SoundFacts.h"
#include "quiz/FileKind.h"
#include "quiz/LineStore.h"
#include "quiz/QuestionBlock.h"
#include "quiz/QuizRules.h"
#include "quiz/RegularFile.h"
#include "quiz/TextDecoding.h"
#include "quiz/WindowsNames.h"

namespace sorvane::check {

namespace {

namespace fs = std::filesystem;

// Turns a quiz, given as a file or as lines already in memory, into a QuizReport of findings, each
// with a line, a severity, a short code and a message. For a file, LoadChecker judges what reading
// it found, and LinesChecker follows if the content is text to go on with; lines in memory go
// straight to LinesChecker. Both write into the same report through Findings. LinesChecker settles
// the shape before it indexes a line, then takes the header and the questions. Facts about sounds
// come from SoundFactsCache. finish runs last, once per report, to sort the findings and count
// them.
constexpr double kSilentBelowDb = -50.0;
// The comparison is strict: a sound of exactly 300 s passes, one of 301 s is reported as "5:01.0".
constexpr double kLongerThanSeconds = 5 * 60;
// A UTF-8 file with this many bad bytes or fewer, and more good non-ASCII characters
// than bad bytes, was meant to be UTF-8.
constexpr std::size_t kStrayBytesAtMost = 3;

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string hexByte(unsigned char b) {
    // "0xE3" needs four characters and the closing NUL, so eight bytes hold any value of a byte.
    char out[8];
    std::snprintf(out, sizeof out, "0x%02X", b);
    return out;
}

std::string plural(std::size_t n, const char* one, const char* many) {
    // Zero takes the plural: 0 gives "0 bytes", 1 gives "1 byte".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string decibels(double peak) {
    // log10 of zero is minus infinity, so digital silence gets words instead of a number. A peak
    // of 0.5 gives 20 * log10(0.5), shown as -6.0 dBFS.
    if (peak <= 0) return "no sound at all (every sample is zero)";
    char out[64];
    std::snprintf(out, sizeof out, "a peak of %.1f dBFS", 20 * std::log10(peak));
    return out;
}

// From one minute up the form is minutes:seconds. 125.5 s has 2 whole minutes and 5.5 s left; the
// width of 4 with zero padding makes that "2:05.5". Below a minute, 9.25 s and the like keep one
// decimal and the unit.
std::string duration(double seconds) {
    char out[32];
    if (seconds >= 60) {
        const int minutes = static_cast<int>(seconds / 60);
        std::snprintf(out, sizeof out, "%d:%04.1f", minutes, seconds - 60.0 * minutes);
    } else {
        std::snprintf(out, sizeof out, "%.1f s", seconds);
    }
    return out;
}

// Code points of UTF-8 text (the line store holds nothing else).
std::u32string codePoints(std::string_view text) {
    std::u32string out;
    while (!text.empty()) {
        const Utf8Char c = firstUtf8Char(text);
        out.push_back(c.code);
        // Steps on by at least one byte, so the loop ends even if a character were reported with
        // length 0.
        text.remove_prefix(std::max<std::size_t>(c.length, 1));
    }
    return out;
}

// Where findings go, shared by the file's checks and the lines' checks.
class Findings {
public:
    // Keeps a reference, so the report must outlive the checker. Both entry points below use their
    // checkers as temporaries within a single statement.
    explicit Findings(QuizReport& report) : report_(report) {}

protected:
    void add(int line, Severity severity, const char* code, std::string message) {
        report_.findings.push_back({line, severity, code, std::move(message)});
    }

    QuizReport& report_;
};

// What reading the file found: its kind, NUL bytes, encoding and line ends.
class LoadChecker : Findings {
public:
    using Findings::Findings;

    // False when the file is no text to go on with.
    bool check(const LoadReport& load) {
        // The kind comes first because the other three checks speak of bytes and line ends of
        // text. On false, checkQuizFile skips the line checks too but still finishes the report.
        if (!checkKind(load.start)) return false;
        checkNul(load);
        checkEncoding(load);
        checkLineEnds(load);
        return true;
    }

private:
    // UTF-16 and binary files go no further.
    bool checkKind(const FileStart& start) {
        if (start.kind == FileKind::Utf16Text) {
            report_.encoding = "UTF-16";
            add(1, Severity::Error, "utf-16", englishStartRefusal(start));
            return false;
        }
        if (start.kind == FileKind::NotText) {
            add(1, Severity::Error, "not-text", englishStartRefusal(start));
            return false;
        }
        return true;
    }

    // NUL bytes that run to the end of the file cost no text, so they are a warning. A NUL with
    // other bytes after it loses them, so that is an error. In a file of 100 bytes with the NUL at
    // offset 40, 100 - 40 - 1 = 59 bytes are lost.
    void checkNul(const LoadReport& load) {
        if (load.nulOffset == LoadReport::kNoNul) return;
        const std::size_t at = load.nulOffset;
        if (load.onlyNulsFrom) {
            add(load.nulLine, Severity::Warning, "nul-byte",
                "NUL bytes from offset " + std::to_string(at) + " to the end are ignored");
        } else {
            add(load.nulLine, Severity::Error, "nul-byte",
                "a NUL byte at offset " + std::to_string(at) + " cuts the file here: the " +
                    plural(load.fileSize - at - 1, "byte", "bytes") + " after it are ignored");
        }
    }

    void checkEncoding(const LoadReport& load) {
        if (load.encoding == QuizEncoding::Utf8) {
            report_.encoding = load.bom ? "UTF-8 with BOM" : "UTF-8";
            add(0, Severity::Note, "encoding", "encoding: " + report_.encoding);
            return;
        }
        report_.encoding = "Shift-JIS";
        add(0, Severity::Note, "encoding", "encoding: Shift-JIS");
        // Bytes that spoil UTF-8 are the one thing to fix; what they do to Shift-JIS
        // decoding follows from them.
        if (!checkStrayBytes(load)) checkShiftJisBytes(load);
    }

    // A UTF-8 file spoilt by a byte or two is read as Shift-JIS as a whole: all of its
    // Japanese turns into garbage. Names the bytes to remove.
    bool checkStrayBytes(const LoadReport& load) {
        const std::size_t bad = load.notUtf8.count;
        const std::size_t good = load.utf8Characters;
        // Without good UTF-8 characters there is no sign that UTF-8 was meant. As coded, equal
        // numbers are enough: 2 bad bytes with 2 good characters count as a spoilt UTF-8 file, 3
        // bad with 2 good do not, and neither do 4 bad with 100 good.
        if (good == 0 || bad > kStrayBytesAtMost || bad > good) return false;
        for (const ByteAt& byte : load.notUtf8.first) {
            add(byte.line, Severity::Error, "stray-byte",
                "the byte " + hexByte(byte.value) + " at offset " + std::to_string(byte.offset) +
                    " is not UTF-8, so the whole file is read as Shift-JIS and its other "
                    "non-ASCII text is garbled; remove or retype it and save as UTF-8");
        }
        return true;
    }

    // One finding per line that holds bytes shown as U+FFFD.
    void checkShiftJisBytes(const LoadReport& load) {
        const std::vector<ByteAt>& bad = load.undecodable.first;
        for (std::size_t i = 0; i < bad.size();) {
            const int line = bad[i].line;
            std::string where;
            std::size_t onLine = 0;
            for (; i < bad.size() && bad[i].line == line; ++i, ++onLine) {
                where += (where.empty() ? "" : ", ") + std::to_string(bad[i].offset) + " (" +
                         hexByte(bad[i].value) + ")";
            }
            // The list can be shorter than the count. The remainder goes on the finding for the
            // last listed line: with 25 bytes counted and 20 listed, it ends in "and 5 more
            // further on".
            if (i == bad.size() && load.undecodable.count > bad.size()) {
                where += ", and " + std::to_string(load.undecodable.count - bad.size()) +
                         " more further on";
            }
            add(line, Severity::Warning, "undecodable-bytes",
                "bytes that are no Shift-JIS character, shown as \"\xEF\xBF\xBD\": offset" +
                    std::string(onLine == 1 ? " " : "s ") + where);
        }
    }

    void checkLineEnds(const LoadReport& load) {
        const LineEndTally* tallies[3] = {&load.crLf, &load.lf, &load.cr};
        const char* names[3] = {"CR LF", "LF", "CR"};
        int kinds = 0;
        int most = 0;
        for (int k = 0; k < 3; ++k) {
            if (tallies[k]->count > 0) ++kinds;
            // Strictly greater, so on a tie the kind earlier in the table stays the main one: CR
            // LF before LF before CR.
            if (tallies[k]->count > tallies[most]->count) most = k;
        }
        if (kinds < 2) return;
        std::string mix;
        int first = 0;
        for (int k = 0; k < 3; ++k) {
            const LineEndTally& tally = *tallies[k];
            if (tally.count == 0) continue;
            mix += (mix.empty() ? "" : ", ") + std::to_string(tally.count) + " " + names[k];
            if (k != most && (first == 0 || tally.firstLine < first)) first = tally.firstLine;
        }
        add(first, Severity::Note, "mixed-line-ends",
            "line ends are mixed (" + mix + "); each one ends a line");
    }

};

// The quiz's lines: its shape, the header and each question.
class LinesChecker : Findings {
public:
    // Holds the lines and the cache by reference, so both must live as long as the checker; the
    // folder is its own copy.
    LinesChecker(QuizReport& report, const std::vector<std::string>& lines, fs::path folder,
                 SoundFactsCache& sounds)
        : Findings(report), lines_(lines), folder_(std::move(folder)), sounds_(sounds) {}

    // The order is needed. checkShape makes sure the header lines exist and stores the question
    // count that the loop reads, and the questions gather the names that noteWindowsNames lists.
    void check() {
        if (!checkShape()) return;
        checkHeader();
        for (int k = 1; k <= report_.summary.questions; ++k) checkQuestion(k);
        noteWindowsNames();
    }

private:
    // Takes an index from 0, while findings count from 1, hence the "+ 1" where one is added. The
    // index is not checked, so callers rely on checkShape. The view points into lines_.
    std::string_view line(int index) const { return lines_[static_cast<std::size_t>(index)]; }

    // Sound names that differ from their files only in case or "\\" for "/": each
    // distinct name once, on the line of the first.
    void noteWindowsNames() {
        if (windowsNames_.empty()) return;
        std::string list;
        std::vector<std::string> listed;
        for (const WindowsName& n : windowsNames_) {
            if (std::find(listed.begin(), listed.end(), n.name) != listed.end()) continue;
            listed.push_back(n.name);
            list += (list.empty() ? "" : ", ") + inQuotes(n.name) + " as " + inQuotes(n.file) +
                    " (line " + std::to_string(n.line) + ")";
        }
        add(windowsNames_.front().line, Severity::Note, "sound-windows-name",
            std::string(listed.size() == 1 ? "a sound file is" : "sound files are") +
                " found only by Windows name rules (\"\\\" for \"/\", case ignored): " + list +
                "; they play as they are");
    }

    bool checkShape() {
        const int count = static_cast<int>(lines_.size());
        if (count < kHeaderLines) {
            add(count == 0 ? 0 : count, Severity::Error, "too-few-lines",
                "the file has " + plural(static_cast<std::size_t>(count), "line", "lines") +
                    "; a quiz needs 3 header lines (title, introduction, font size), so it is "
                    "refused");
            return false;
        }
        const int questions = questionTotal(count);
        report_.summary.questions = questions;
        const int extra = count - blockStartLine(questions + 1);
        bool allEmpty = true;
        for (int i = count - extra; i < count; ++i) allEmpty = allEmpty && line(i).empty();
        if (extra > 0 && allEmpty) {
            // An editor's empty line at the end: the run reads no block from it and RANDOM
            // leaves it after all blocks.
            for (int i = count - extra; i < count; ++i) {
                add(i + 1, Severity::Note, "empty-line",
                    "line " + std::to_string(i + 1) + " is empty and is ignored");
            }
        } else if (extra > 0) {
            // Reached when at least one leftover line has text. That text would never be shown, so
            // it is a warning at the first leftover line, where empty lines get a note each.
            add(count - extra + 1, Severity::Warning, "line-count",
                "the file has " + std::to_string(count) + " lines, not 3 + 3 per question: " +
                    (extra == 1 ? std::string("this line makes") : "these 2 lines make") +
                    " no whole question" +
                    (questions == 0 ? std::string(", so no question will be asked")
                                    : "; the run ends after question " + std::to_string(questions) +
                                          " and never shows " + (extra == 1 ? "it" : "them")));
        }
        // Leftover lines or a quiz without questions do not stop the checks; the header is still
        // worth looking at, and the question loop then runs as often as there are whole questions.
        return true;
    }

    void checkHeader() {
        if (line(kTitleLine).empty()) {
            add(kTitleLine + 1, Severity::Warning, "empty-title", "the title is empty");
        }
        if (line(kIntroductionLine).empty()) {
            add(kIntroductionLine + 1, Severity::Warning, "empty-introduction",
                "the introduction is empty");
        }
        const std::string_view sizeLine = line(kFontSizeLine);
        const long size = atolRule(sizeLine);
        // What follows this return just picks the wording; whether the size is applied has been
        // decided here.
        if (isAppliedFontSize(size)) return;
        // Skips blanks and one sign the way atol does, to tell a number out of range from no
        // number at all: "30" is reported as outside 9-26, "abc" as not a number. A line of blanks
        // gives npos, which std::min below turns into the line's length, since substr would throw
        // on a larger position.
        std::size_t i = sizeLine.find_first_not_of(" \t\v\f");
        if (i != std::string_view::npos && (sizeLine[i] == '+' || sizeLine[i] == '-')) ++i;
        const bool digits = i < sizeLine.size() && sizeLine[i] >= '0' && sizeLine[i] <= '9';
        std::string why;
        if (digits) {
            why = "the font size " + std::to_string(size) + " is outside 9-26";
        } else if (const char32_t c =
                       firstUtf8Char(sizeLine.substr(std::min(i, sizeLine.size()))).code;
                   c >= 0xFF10 && c <= 0xFF19) {
            why = "the font size line " + inQuotes(sizeLine) +
                  " has full-width digits, which are no number";
        } else {
            why = "the font size line " + inQuotes(sizeLine) + " is not a number";
        }
        add(kFontSizeLine + 1, Severity::Warning, "font-size", why + "; it will not be applied");
    }

    // The checks get the raw question and answer lines beside the parsed block, because an empty
    // line and dropped answer pieces are judged from the text itself.
    void checkQuestion(int k) {
        const QuestionBlock block =
            parseBlock(line(soundLineOf(k)), line(questionLineOf(k)), line(answerLineOf(k)));
        checkSound(soundLineOf(k), block.sound);
        checkQuestionText(questionLineOf(k), line(questionLineOf(k)), block);
        checkAnswerLine(answerLineOf(k), line(answerLineOf(k)), block);
    }

    // Goes from the name to the file to its audio. An error that leaves nothing further to judge
    // returns at once, so a sound line gets at most one error, while warnings can add up.
    void checkSound(int index, const std::string& name) {
        const int line = index + 1;
        if (name.empty()) {
            add(line, Severity::Error, "sound-missing", "no sound file named (the line is empty)");
            return;
        }
        const NameLookup found = lookUpWindowsName(name, folder_);
        if (found.windowsAbsolute) {
            add(line, Severity::Error, "sound-windows-path",
                "sound file " + inQuotes(name) +
                    " is an absolute Windows path, which is never looked for here; put the "
                    "sound beside the quiz file and write its name only");
            return;
        }
        if (found.how == NameMatch::NotFound) {
            std::error_code ignored;
            // Separates a name that is a folder from one that does not exist. The error_code
            // overload keeps a failed lookup from throwing; such a failure reads as "not found".
            const bool folder = fs::is_directory(folder_ / name, ignored);
            add(line, Severity::Error, "sound-missing",
                "sound file " + inQuotes(name) + (folder ? " is a folder" : " not found"));
            return;
        }
        if (name.front() == '/') {
            add(line, Severity::Warning, "sound-absolute-path",
                "sound file " + inQuotes(name) +
                    " is an absolute path: it will not be found once the quiz folder is "
                    "copied to another computer");
        }
        if (found.how == NameMatch::WindowsRules) {
            // They play, so one note lists them all, after the questions.
            windowsNames_.push_back({line, name, found.file});
            if (found.candidates.size() > 1) {
                std::string all;
                for (const std::string& c : found.candidates)
                    all += (all.empty() ? "" : ", ") + inQuotes(c);
                add(line, Severity::Warning, "sound-case-variants",
                    "several files differ only by case (" + all + "); " + inQuotes(found.file) +
                        ", the first in byte order, is played");
            }
        }
        const fs::path path =
            fs::path(found.file).is_absolute() ? fs::path(found.file) : folder_ / found.file;
        std::error_code error;
        // With an error code this returns false instead of throwing, so a file that vanished after
        // the lookup is reported here too.
        if (!fs::is_regular_file(path, error)) {
            add(line, Severity::Error, "sound-not-file",
                "sound file " + inQuotes(name) + " is not a regular file");
            return;
        }
        // A sound used by several questions is decoded once while its size and time stay the same.
        // The reference points into the cache and is read before the next lookup.
        const SoundFacts& facts = sounds_.facts(path.string());
        if (!facts.decoded) {
            add(line, Severity::Error, "sound-undecodable",
                "sound file " + inQuotes(name) + " cannot be decoded: " + facts.error);
            return;
        }
        if (facts.frames == 0) {
            add(line, Severity::Error, "sound-no-audio",
                "sound file " + inQuotes(name) + " holds no audio (its length is 0)");
            return;
        }
        // Added per question, so a sound used twice counts twice in the total. Sounds that fail
        // the checks above add nothing.
        report_.summary.soundSeconds += facts.seconds;
        // For example, a header declaring 480000 frames at 48 kHz over 240000 frames of data is
        // reported as 10.0 s cut to 5.0 s.
        if (facts.declaredFrames > facts.frames) {
            add(line, Severity::Warning, "sound-truncated",
                "sound file " + inQuotes(name) + " is cut short: its header declares " +
                    duration(facts.declaredSeconds) + " (" + std::to_string(facts.declaredFrames) +
                    " frames), but its data ends after " + duration(facts.seconds) + " (" +
                    std::to_string(facts.frames) + " frames); only that much is played");
        }
        // The test for zero comes first so that log10 never gets it. At the -50 dB limit the peak
        // is about 0.00316: 0.003 (-50.5 dB) counts as silent, 0.004 (-48.0 dB) does not.
        if (facts.peak <= 0 || 20 * std::log10(facts.peak) < kSilentBelowDb) {
            add(line, Severity::Warning, "sound-silent",
                "sound file " + inQuotes(name) + " is silent: " + decibels(facts.peak) + " over " +
                    duration(facts.seconds));
        }
        if (facts.seconds > kLongerThanSeconds) {
            add(line, Severity::Warning, "sound-long",
                "sound file " + inQuotes(name) + " lasts " + duration(facts.seconds) +
                    ", longer than 5 minutes");
        }
    }

    void checkQuestionText(int index, std::string_view text, const QuestionBlock& block) {
        if (text.empty()) {
            add(index + 1, Severity::Warning, "empty-question", "the question text is empty");
            // Without this return an empty line would also be reported as being all hint.
            return;
        }
        if (block.memo.empty()) {
            add(index + 1, Severity::Warning, "question-all-hint",
                "the question text has no \"/\": nothing is shown, all of it is the hint");
        }
    }

    void checkAnswerLine(int index, std::string_view text, const QuestionBlock& block) {
        const int line = index + 1;
        // What the slash rule dropped is not in the block; the line's own reading says.
        const AnswerLineReading reading = readAnswerLine(text);
        const std::vector<std::string>& pieces = reading.pieces;
        if (block.mode == AnswerMode::Choice) {
            const std::string& answer = block.answer;
            const std::string& other = block.otherChoice;
            ++report_.summary.choice;
            add(line, Severity::Note, "answer-mode",
                "choice: " + inQuotes(answer) + " is correct, " + inQuotes(other) +
                    " the other choice");
            if (pieces.size() > 1) {
                std::string ignored;
                // Stops before the last piece, which is not among the dropped ones. Three pieces
                // list two names and take "are"; two pieces list one and take "is".
                for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
                    ignored += (ignored.empty() ? "" : ", ") + inQuotes(pieces[i]);
                }
                add(line, Severity::Error, "answer-ignored-pieces",
                    "only two choices are possible: write the right one, \"/\" and the other, "
                    "as " + inQuotes(answer + "/" + other) + "; " + ignored +
                        (pieces.size() > 2 ? " are" : " is") + " dropped");
            }
            if (other.empty()) {
                add(line, Severity::Warning, "answer-empty-choice",
                    "the other choice is empty: one button has no caption");
            }
            if (other == answer) {
                add(line, Severity::Warning, "answer-identical-choices",
                    "both choices are " + inQuotes(answer) + ": either button is judged correct");
            }
            return;
        }
        const std::string& answer = block.answer;
        ++report_.summary.typed;
        add(line, Severity::Note, "answer-mode", "typed: the answer is " + inQuotes(answer));
        // An empty answer is left to the error below, which matters more than the slash.
        if (!pieces.empty() && !answer.empty()) {
            add(line, Severity::Warning, "answer-leading-slash",
                "the line starts with \"/\", so the correct choice is empty and no buttons are "
                "shown: " +
                    inQuotes(answer) + " must be typed");
        }
        if (answer.empty()) {
            add(line, Severity::Error, "answer-empty",
                "the typed answer is empty, so any NEXT counts as a correct answer (an empty box "
                "is correct, and NEXT's clearing of the box is judged); write the answer here");
            // checkTypedAnswer reads the first and last character, so it must not be called with
            // an empty answer.
            return;
        }
        checkTypedAnswer(line, answer);
    }

    void checkTypedAnswer(int line, const std::string& answer) {
        // Works on code points because the full-width space U+3000 takes three bytes in UTF-8,
        // which a look at the first or last byte would miss.
        const std::u32string chars = codePoints(answer);
        const auto isSpace = [](char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; };
        if (isSpace(chars.front()) || isSpace(chars.back())) {
            add(line, Severity::Warning, "answer-spaces",
                "the typed answer " + inQuotes(answer) +
                    " starts or ends with a space, which the learner must type too");
        }
        bool half = false;
        bool full = false;
        // Characters that are neither letters, digits nor spaces, such as kana or punctuation, set
        // neither flag. A half-width "1" beside a full-width "Ａ" sets both, and so does a
        // half-width space beside a full-width digit.
        for (const char32_t c : chars) {
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                c == ' ') {
                half = true;
            } else if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
                       (c >= 0xFF41 && c <= 0xFF5A) || c == 0x3000) {
                full = true;
            }
        }
        if (half && full) {
            add(line, Severity::Warning, "answer-width-mix",
                "the typed answer " + inQuotes(answer) +
                    " mixes full-width and half-width letters, digits or spaces; it matches "
                    "only when each is typed in the same width");
        }
    }

    // One sound found by the Windows rules: the line counted from 1, the name as the quiz writes
    // it and the file it led to.
    struct WindowsName {
        int line;
        std::string name;
        std::string file;
    };

    const std::vector<std::string>& lines_;
    fs::path folder_;
    SoundFactsCache& sounds_;
    // Filled by checkSound in question order, so the front entry is the earliest line;
    // noteWindowsNames reads it once all questions are done.
    std::vector<WindowsName> windowsNames_;
};

void finish(QuizReport& report) {
    // Findings arrive out of line order: the note on Windows names is added last but belongs to an
    // earlier line. The stable sort keeps findings of one line in the order they were added.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    for (const Finding& f : report.findings) {
        // Adds to the totals instead of setting them, so a second call on the same report would
        // count everything twice. Notes are not counted.
        if (f.severity == Severity::Error) ++report.summary.errors;
        if (f.severity == Severity::Warning) ++report.summary.warnings;
    }
}

}  // namespace

SoundFactsCache::SoundFactsCache() : SoundFactsCache(decodeSoundFacts) {}

// Takes the decoder as a parameter, so facts can come from something other than decodeSoundFacts.
SoundFactsCache::SoundFactsCache(Decode decode) : decode_(std::move(decode)) {}

// Remembers facts by path together with the file's size and time of last change, and decodes again
// when either differs. Both are read before decoding, so a file changed in the meantime shows a
// different stamp at the next call. The returned reference points into the cache; decoding the
// same path again overwrites what it refers to.
const SoundFacts& SoundFactsCache::facts(const std::string& path) {
    std::error_code sizeError;
    std::error_code timeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    const fs::file_time_type time = fs::last_write_time(path, timeError);
    // A file that cannot be looked at is decoded every time: it may be back next time.
    const bool stamped = !sizeError && !timeError;
    const auto found = entries_.find(path);
    // Both the remembered and the current stamp must be valid, since size and time mean nothing
    // after an error.
    if (found != entries_.end() && stamped && found->second.stamped &&
        found->second.size == size && found->second.time == time) {
        return found->second.facts;
    }
    Entry& entry = entries_[path];
    entry = Entry{stamped, size, time, decode_(path)};
    return entry.facts;
}

// For lines that are already in memory: nothing is said about encoding or line ends. The cache
// belongs to the caller, so repeated checks of a quiz being edited need not decode unchanged
// sounds again. An empty folder means the current one.
QuizReport checkQuizLines(const std::vector<std::string>& lines, const std::string& folder,
                          SoundFactsCache& sounds) {
    QuizReport report;
    LinesChecker(report, lines, folder.empty() ? fs::path(".") : fs::path(folder), sounds).check();
    finish(report);
    return report;
}

QuizReport checkQuizFile(const std::string& path) {
    QuizReport report;
    report.file = path;
    // Sounds are looked for beside the quiz file. A bare "quiz.txt" has an empty parent path,
    // which becomes "." below.
    const fs::path folder = fs::path(path).parent_path();
    LineStore store;
    LoadReport load;
    try {
        load = store.ReadFile(path);
    } catch (const FileReadError& error) {
        report.readable = false;
        report.readError = error.what();
        report.findings.push_back({0, Severity::Error, "unreadable",
                                   "cannot read the file: " + report.readError});
        finish(report);
        return report;
    }
    if (LoadChecker(report).check(load)) {
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(store.Count()));
        for (int i = 0; i < store.Count(); ++i) lines.emplace_back(store.Get(i));
        // Lives for this one check, so it spares decoding a sound again within the quiz but
        // carries nothing over to the next call.
        SoundFactsCache sounds;
        LinesChecker(report, lines, folder.empty() ? fs::path(".") : folder, sounds).check();
    }
    // Also runs when the file was refused as UTF-16 or not text, so that its error is counted.
    finish(report);
    return report;
}

}  // namespace sorvane::check
