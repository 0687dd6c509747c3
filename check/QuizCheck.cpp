// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "check/QuizCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "quiz/Cp932Table.h"
#include "quiz/FileKind.h"
#include "quiz/LineCutting.h"
#include "quiz/LineStore.h"
#include "quiz/PlatformError.h"
#include "quiz/QuizRules.h"
#include "quiz/SlashSplit.h"
#include "quiz/TextDecoding.h"
#include "quiz/WindowsNames.h"

namespace sorvane::check {

namespace {

namespace fs = std::filesystem;

constexpr double kSilentBelowDb = -50.0;
constexpr double kLongerThanSeconds = 5 * 60;
// A UTF-8 file with this many bad bytes or fewer, and more good non-ASCII characters
// than bad bytes, was meant to be UTF-8.
constexpr std::size_t kStrayBytesAtMost = 3;

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string hexByte(unsigned char b) {
    char out[8];
    std::snprintf(out, sizeof out, "0x%02X", b);
    return out;
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string decibels(double peak) {
    if (peak <= 0) return "no sound at all (every sample is zero)";
    char out[64];
    std::snprintf(out, sizeof out, "a peak of %.1f dBFS", 20 * std::log10(peak));
    return out;
}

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

// The whole file, or false with the reason. Only regular files: a pipe would block.
bool readBytes(const std::string& path, std::string& bytes, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// Code points of valid UTF-8 text.
std::u32string codePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t c = length == 1 ? b : b & (0xFFu >> (length + 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

class Checker {
public:
    Checker(const std::string& path, const SoundProbe& probe) : probe_(probe) {
        report_.file = path;
        const fs::path folder = fs::path(path).parent_path();
        folder_ = folder.empty() ? fs::path(".") : folder;
    }

    QuizReport run() {
        std::string bytes;
        if (!readBytes(report_.file, bytes, report_.readError)) {
            report_.readable = false;
            return std::move(report_);
        }
        if (checkKind(bytes)) {
            text_ = textBeforeNul(bytes);
            spans_ = cutLines(bytes);
            checkNul(bytes);
            checkEncoding();
            checkLineEnds();
            if (loadLines() && checkShape()) {
                checkHeader();
                for (int k = 1; k <= report_.summary.questions; ++k) checkQuestion(k);
            }
        }
        finish();
        return std::move(report_);
    }

private:
    void add(int line, Severity severity, const char* code, std::string message) {
        report_.findings.push_back({line, severity, code, std::move(message)});
    }

    // The 1-based line that holds byte `offset` of the text.
    int lineOf(std::size_t offset) const {
        int line = 1;
        for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (text_[i] == '\n' ||
                (text_[i] == '\r' && !(i + 1 < text_.size() && text_[i + 1] == '\n'))) {
                ++line;
            }
        }
        return line;
    }

    // UTF-16 and binary files go no further.
    bool checkKind(std::string_view bytes) {
        const FileStart start = classifyFileStart(bytes.substr(0, 4096));
        if (start.kind == FileKind::Utf16Text) {
            report_.encoding = "UTF-16";
            add(1, Severity::Error, "utf-16", "UTF-16 text: save it as UTF-8 or Shift-JIS");
            return false;
        }
        if (start.kind == FileKind::NotText) {
            add(1, Severity::Error, "not-text",
                "not a text file (" +
                    (start.englishName.empty() ? std::string("a NUL byte in the first lines")
                                               : start.englishName) +
                    ")");
            return false;
        }
        return true;
    }

    void checkNul(std::string_view bytes) {
        const std::size_t at = text_.size();
        if (at == bytes.size()) return;
        const std::string_view after = bytes.substr(at);
        const bool onlyNuls = after.find_first_not_of('\0') == std::string_view::npos;
        if (onlyNuls) {
            add(lineOf(at), Severity::Warning, "nul-byte",
                "NUL bytes from offset " + std::to_string(at) + " to the end are ignored");
        } else {
            add(lineOf(at), Severity::Error, "nul-byte",
                "a NUL byte at offset " + std::to_string(at) + " cuts the file here: the " +
                    plural(after.size() - 1, "byte", "bytes") + " after it are ignored");
        }
    }

    void checkEncoding() {
        if (detectQuizEncoding(text_) == QuizEncoding::Utf8) {
            const bool bom = text_.starts_with("\xEF\xBB\xBF");
            report_.encoding = bom ? "UTF-8 with BOM" : "UTF-8";
            add(0, Severity::Note, "encoding", "encoding: " + report_.encoding);
            return;
        }
        report_.encoding = "Shift-JIS";
        add(0, Severity::Note, "encoding", "encoding: Shift-JIS");
        // Bytes that spoil UTF-8 are the one thing to fix; what they do to Shift-JIS
        // decoding follows from them.
        if (!checkStrayBytes()) checkShiftJisBytes();
    }

    // A UTF-8 file spoilt by a byte or two is read as Shift-JIS as a whole: all of its
    // Japanese turns into garbage. Names the bytes to remove.
    bool checkStrayBytes() {
        std::vector<std::size_t> bad;
        std::size_t good = 0;
        for (std::size_t i = 0; i < text_.size();) {
            const auto b = static_cast<unsigned char>(text_[i]);
            if (b < 0x80) {
                ++i;
                continue;
            }
            const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            if (i + length <= text_.size() && isValidUtf8(text_.substr(i, length))) {
                ++good;
                i += length;
            } else {
                bad.push_back(i);
                ++i;
            }
        }
        if (good == 0 || bad.size() > kStrayBytesAtMost || bad.size() > good) return false;
        for (const std::size_t at : bad) {
            add(lineOf(at), Severity::Error, "stray-byte",
                "the byte " + hexByte(static_cast<unsigned char>(text_[at])) + " at offset " +
                    std::to_string(at) +
                    " is not UTF-8, so the whole file is read as Shift-JIS and its other "
                    "non-ASCII text is garbled; remove or retype it and save as UTF-8");
        }
        return true;
    }

    void checkShiftJisBytes() {
        for (std::size_t line = 0; line < spans_.size(); ++line) {
            const LineSpan span = spans_[line];
            std::vector<std::size_t> bad;
            for (std::size_t p = span.offset, end = span.offset + span.length; p < end;) {
                const auto c = static_cast<unsigned char>(text_[p]);
                if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
                    ++p;
                } else if (cp932::isLeadByte(c) && p + 1 < end) {
                    const auto trail = static_cast<unsigned char>(text_[p + 1]);
                    if (cp932::kDoubleByte[cp932::leadRow(c)][trail] == 0) bad.push_back(p);
                    p += 2;
                } else {
                    bad.push_back(p);
                    ++p;
                }
            }
            if (bad.empty()) continue;
            std::string where;
            for (const std::size_t at : bad) {
                where += (where.empty() ? "" : ", ") + std::to_string(at) + " (" +
                         hexByte(static_cast<unsigned char>(text_[at])) + ")";
            }
            add(static_cast<int>(line) + 1, Severity::Warning, "undecodable-bytes",
                "bytes that are no Shift-JIS character, shown as \"\xEF\xBF\xBD\": offset" +
                    std::string(bad.size() == 1 ? " " : "s ") + where);
        }
    }

    void checkLineEnds() {
        std::size_t counts[3] = {0, 0, 0};  // CR LF, LF, CR
        int firstLine[3] = {0, 0, 0};
        int line = 1;
        for (std::size_t i = 0; i < text_.size(); ++i) {
            int kind = -1;
            if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') {
                kind = 0;
                ++i;
            } else if (text_[i] == '\n') {
                kind = 1;
            } else if (text_[i] == '\r') {
                kind = 2;
            }
            if (kind < 0) continue;
            if (counts[kind]++ == 0) firstLine[kind] = line;
            ++line;
        }
        const int kinds = (counts[0] > 0) + (counts[1] > 0) + (counts[2] > 0);
        if (kinds < 2) return;
        const char* names[3] = {"CR LF", "LF", "CR"};
        const int most =
            static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - counts);
        std::string mix;
        int first = 0;
        for (int k = 0; k < 3; ++k) {
            if (counts[k] == 0) continue;
            mix += (mix.empty() ? "" : ", ") + std::to_string(counts[k]) + " " + names[k];
            if (k != most && (first == 0 || firstLine[k] < first)) first = firstLine[k];
        }
        add(first, Severity::Note, "mixed-line-ends",
            "line ends are mixed (" + mix + "); each one ends a line");
    }

    bool loadLines() {
        try {
            lines_.Load(report_.file);
        } catch (const PlatformError& error) {
            report_.readable = false;
            report_.readError = error.what();
            return false;
        }
        return true;
    }

    bool checkShape() {
        const int count = lines_.Count();
        if (count < kHeaderLines) {
            add(count == 0 ? 0 : count, Severity::Error, "too-few-lines",
                "the file has " + plural(static_cast<std::size_t>(count), "line", "lines") +
                    "; a quiz needs 3 header lines (title, introduction, font size), so it is "
                    "refused");
            return false;
        }
        const int questions = questionTotal(count);
        report_.summary.questions = questions;
        const int extra = count - kHeaderLines - 3 * questions;
        if (extra > 0) {
            bool allEmpty = true;
            for (int i = count - extra; i < count; ++i)
                allEmpty = allEmpty && lines_.Get(i).empty();
            add(count - extra + 1, Severity::Warning, "line-count",
                "the file has " + std::to_string(count) + " lines, not 3 + 3 per question: " +
                    (extra == 1 ? std::string("this line makes") : "these 2 lines make") +
                    " no whole question" +
                    (allEmpty ? (extra == 1 ? " (it is empty)" : " (they are empty)") : "") +
                    "; the run ends after question " + std::to_string(questions) +
                    ", and RANDOM moves question blocks behind " + (extra == 1 ? "it" : "them") +
                    ", which breaks the three-line pattern");
        }
        return true;
    }

    void checkHeader() {
        if (lines_.Get(kTitleLine).empty()) {
            add(kTitleLine + 1, Severity::Warning, "empty-title", "the title is empty");
        }
        if (lines_.Get(kIntroductionLine).empty()) {
            add(kIntroductionLine + 1, Severity::Warning, "empty-introduction",
                "the introduction is empty");
        }
        const std::string_view sizeLine = lines_.Get(kFontSizeLine);
        const long size = atolRule(sizeLine);
        if (isAppliedFontSize(size)) return;
        std::size_t i = sizeLine.find_first_not_of(" \t\v\f");
        if (i != std::string_view::npos && (sizeLine[i] == '+' || sizeLine[i] == '-')) ++i;
        const bool digits = i < sizeLine.size() && sizeLine[i] >= '0' && sizeLine[i] <= '9';
        std::string why;
        if (digits) {
            why = "the font size " + std::to_string(size) + " is outside 9-26";
        } else if (i < sizeLine.size() && sizeLine.substr(i).starts_with("\xEF\xBC") &&
                   sizeLine.size() > i + 2 && static_cast<unsigned char>(sizeLine[i + 2]) >= 0x90 &&
                   static_cast<unsigned char>(sizeLine[i + 2]) <= 0x99) {
            why = "the font size line " + inQuotes(sizeLine) +
                  " has full-width digits, which are no number";
        } else {
            why = "the font size line " + inQuotes(sizeLine) + " is not a number";
        }
        add(kFontSizeLine + 1, Severity::Warning, "font-size", why + "; it will not be applied");
    }

    void checkQuestion(int k) {
        const int soundLine = 3 * k;  // 0-based
        checkSound(soundLine, std::string(lines_.Get(soundLine)));
        checkQuestionText(soundLine + 1, lines_.Get(soundLine + 1));
        checkAnswerLine(soundLine + 2, lines_.Get(soundLine + 2));
    }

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
            add(line, Severity::Warning, "sound-windows-name",
                "sound file " + inQuotes(name) +
                    " is found only by Windows name rules (\"\\\" "
                    "for \"/\", case ignored), as " +
                    inQuotes(found.file) + "; rename the file or the line so they match exactly");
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
        if (!fs::is_regular_file(path, error)) {
            add(line, Severity::Error, "sound-not-file",
                "sound file " + inQuotes(name) + " is not a regular file");
            return;
        }
        const SoundFacts& facts = soundFacts(path.string());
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
        report_.summary.soundSeconds += facts.seconds;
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

    const SoundFacts& soundFacts(const std::string& path) {
        auto it = sounds_.find(path);
        if (it == sounds_.end()) it = sounds_.emplace(path, probe_(path)).first;
        return it->second;
    }

    void checkQuestionText(int index, std::string_view text) {
        if (text.empty()) {
            add(index + 1, Severity::Warning, "empty-question", "the question text is empty");
            return;
        }
        bool cut = false;
        splitSlashes(text, [&cut](std::string_view) { cut = true; });
        if (!cut) {
            add(index + 1, Severity::Note, "question-all-hint",
                "the question text has no \"/\": nothing is shown, all of it is the hint");
        }
    }

    void checkAnswerLine(int index, std::string_view text) {
        const int line = index + 1;
        std::vector<std::string> pieces;
        const std::string tail =
            splitSlashes(text, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
        const std::string answer = pieces.empty() ? std::string() : pieces.back();
        if (!answer.empty()) {
            ++report_.summary.choice;
            add(line, Severity::Note, "answer-mode",
                "choice: " + inQuotes(answer) + " is correct, " + inQuotes(tail) +
                    " the other choice");
            if (pieces.size() > 1) {
                std::string ignored;
                for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
                    ignored += (ignored.empty() ? "" : ", ") + inQuotes(pieces[i]);
                }
                add(line, Severity::Warning, "answer-ignored-pieces",
                    "only the last two pieces are the choices; " + ignored +
                        (pieces.size() > 2 ? " are" : " is") + " ignored");
            }
            if (tail.empty()) {
                add(line, Severity::Warning, "answer-empty-choice",
                    "the other choice is empty: one button has no caption");
            }
            if (tail == answer) {
                add(line, Severity::Warning, "answer-identical-choices",
                    "both choices are " + inQuotes(answer) + ": either button is judged correct");
            }
            return;
        }
        ++report_.summary.typed;
        add(line, Severity::Note, "answer-mode", "typed: the answer is " + inQuotes(tail));
        if (!pieces.empty() && !tail.empty()) {
            add(line, Severity::Warning, "answer-leading-slash",
                "the line starts with \"/\", so the correct choice is empty and no buttons are "
                "shown: " +
                    inQuotes(tail) + " must be typed");
        }
        if (tail.empty()) {
            add(line, Severity::Warning, "answer-empty",
                "the typed answer is empty: an empty box is correct, so NEXT's clearing of the "
                "box counts as a correct answer");
            return;
        }
        checkTypedAnswer(line, tail);
    }

    void checkTypedAnswer(int line, const std::string& answer) {
        const std::u32string chars = codePoints(answer);
        const auto isSpace = [](char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; };
        if (isSpace(chars.front()) || isSpace(chars.back())) {
            add(line, Severity::Warning, "answer-spaces",
                "the typed answer " + inQuotes(answer) +
                    " starts or ends with a space, which the learner must type too");
        }
        bool half = false;
        bool full = false;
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

    void finish() {
        std::stable_sort(report_.findings.begin(), report_.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        for (const Finding& f : report_.findings) {
            if (f.severity == Severity::Error) ++report_.summary.errors;
            if (f.severity == Severity::Warning) ++report_.summary.warnings;
        }
    }

    const SoundProbe& probe_;
    QuizReport report_;
    fs::path folder_;
    std::string_view text_;
    std::vector<LineSpan> spans_;
    LineStore lines_;
    std::map<std::string, SoundFacts> sounds_;
};

}  // namespace

QuizReport checkQuizFile(const std::string& path, const SoundProbe& probe) {
    return Checker(path, probe).run();
}

}  // namespace sorvane::check
