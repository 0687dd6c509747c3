// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/QuizDocument.h"

#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>

#include "quiz/Cp932Table.h"
#include "quiz/LineCutting.h"
#include "quiz/QuizRules.h"
#include "quiz/TextDecoding.h"
#include "quiz/TextEncoding.h"

namespace sorvane {

namespace {

using namespace std::string_view_literals;

// Holds a quiz file as a list of lines, each with its decoded text, optionally its original bytes,
// and its line end, so that saving reproduces what was not edited. Loading picks the encoding and
// the commonest line end, and keeps whatever follows the first NUL aside. Edits check their input
// first, then change lines through rewrite, or insert, remove or rotate whole blocks and call
// endLines to repair the line ends. bytesToSave prefers the original bytes, encodes the other
// lines, and returns either the complete file or a list of problems.
constexpr std::string_view kBom = "\xEF\xBB\xBF"sv;

std::string_view endBytes(LineEnd end) {
    switch (end) {
        case LineEnd::CrLf:
            return "\r\n"sv;
        case LineEnd::Lf:
            return "\n"sv;
        case LineEnd::Cr:
            return "\r"sv;
        case LineEnd::None:
            break;
    }
    return {};
}

// The cast matters where char is signed: there, bytes from 0x80 up would be negative and pass as
// ASCII.
bool isAscii(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool breaksLine(std::string_view text) {
    return text.find_first_of("\r\n\0"sv) != std::string_view::npos;
}

// Throws where the edit methods otherwise return a refusal. They call it before touching any line,
// so a throw leaves the document as it was.
void requireUtf8(const BlockLines& lines) {
    for (const std::string* line : {&lines.sound, &lines.question, &lines.answer}) {
        if (!isValidUtf8(*line)) {
            throw std::invalid_argument("QuizDocument: text that is not UTF-8");
        }
    }
}

bool isUtf8Family(DocumentEncoding encoding) { return encoding != DocumentEncoding::Cp932; }

EditRefusal refusalOf(ComposeRefusal reason, int memoLine) { return {reason, memoLine}; }

// UTF-8 continuation bytes have the form 10xxxxxx, which the mask 0xC0 isolates.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The end of the text counts as a character boundary, which also keeps the index in range.
bool startsCharacter(std::string_view text, std::size_t at) {
    return at == text.size() || !isContinuation(text[at]);
}

// A code page 932 line whose text changes from `oldText` (what `oldRaw` decodes to) to
// `newText`: the old bytes of the unchanged start and end, the changed middle encoded. So
// bytes the player shows as U+FFFD, or a pair written otherwise than we would, survive
// an edit elsewhere in the line. Nothing when the middle does not fit code page 932.
std::optional<std::string> spliceCp932(const std::string& oldRaw, const std::string& oldText,
                                       const std::string& newText) {
    // Prefix and suffix together may not exceed the shorter text, or they would overlap. For "aa"
    // to "aaa" the prefix takes 2 bytes, nothing is left for the suffix, and the middle is the one
    // added "a".
    const std::size_t shorter = std::min(oldText.size(), newText.size());
    std::size_t prefix = static_cast<std::size_t>(
        std::mismatch(oldText.begin(), oldText.begin() + static_cast<std::ptrdiff_t>(shorter),
                      newText.begin())
            .first -
        oldText.begin());
    while (!startsCharacter(oldText, prefix) || !startsCharacter(newText, prefix)) --prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix &&
           oldText[oldText.size() - 1 - suffix] == newText[newText.size() - 1 - suffix]) {
        ++suffix;
    }
    // Bytes can match inside different characters: U+3042 (E3 81 82) and U+3002 (E3 80 82) share
    // their first and last byte. Prefix and suffix therefore shrink until both texts are cut
    // between characters; here both drop to 0.
    while (!startsCharacter(oldText, oldText.size() - suffix) ||
           !startsCharacter(newText, newText.size() - suffix)) {
        --suffix;
    }

    // Each byte, or lead byte and the byte after it, is one character of the text.
    std::size_t rawPrefix = std::string::npos;
    std::size_t rawSuffix = std::string::npos;
    // The two positions advance together: raw counts bytes of oldRaw, text the UTF-8 bytes they
    // decode to. A two-byte pair that decodes to a three-byte character moves them by 2 and 3.
    std::size_t raw = 0;
    std::size_t text = 0;
    bool loneLead = false;  // the last character read was a lead byte alone
    const std::size_t suffixStart = oldText.size() - suffix;
    while (true) {
        // Tested before the suffix, because for a pure insertion both boundaries lie at the same
        // place and must be found in the same pass.
        if (text == prefix && rawPrefix == std::string::npos) rawPrefix = raw;
        if (text == suffixStart) {
            rawSuffix = raw;
            break;
        }
        // Not what the text was read from: write the whole line anew.
        if (raw >= oldRaw.size() || text > suffixStart ||
            (text > prefix && rawPrefix == std::string::npos)) {
            return std::nullopt;
        }
        const std::size_t length =
            cp932::isLeadByte(static_cast<unsigned char>(oldRaw[raw])) && raw + 1 < oldRaw.size()
                ? 2
                : 1;
        loneLead = length == 1 && cp932::isLeadByte(static_cast<unsigned char>(oldRaw[raw]));
        text += decodeShiftJis(std::string_view(oldRaw).substr(raw, length)).size();
        raw += length;
    }
    // A lead byte alone at the end would take the first byte after it as its pair.
    if (loneLead && rawPrefix == oldRaw.size() && newText.size() > prefix) return std::nullopt;
    std::string spliced = oldRaw.substr(0, rawPrefix);
    const std::string_view middle =
        std::string_view(newText).substr(prefix, newText.size() - suffix - prefix);
    // A result other than npos marks a character without a code page 932 form. The caller then has
    // no raw bytes for the line, and bytesToSave encodes it anew and reports the character.
    if (appendUtf8AsShiftJis(middle, spliced) != std::string_view::npos) return std::nullopt;
    spliced.append(oldRaw, rawSuffix);
    return spliced;
}

}  // namespace

// A new document has just the header lines, all empty. Their raw bytes are set but empty, so they
// save as bare line ends.
QuizDocument::QuizDocument() : lines_(kHeaderLines, Line{{}, std::string(), LineEnd::CrLf}) {}

// On a refusal the result carries the file start and the reason, and the partly built document is
// discarded.
DocumentLoad loadQuizDocument(std::string_view bytes) {
    DocumentLoad result;
    result.start = classifyFileStart(bytes.substr(0, kFileStartBytes));

    // The player's reading: the text ends at the first NUL; UTF-8 when all of it is,
    // and then a byte-order mark is no text; otherwise code page 932, line by line.
    const std::string_view text = textBeforeNul(bytes);
    // Judged on the text before the NUL only, so bytes behind it cannot change the encoding.
    const bool utf8 = isValidUtf8(text);
    const bool bom = utf8 && text.starts_with(kBom);
    const std::string_view body = text.substr(bom ? kBom.size() : 0);

    QuizDocument document;
    // The default constructor has already put in the header lines; they must go before the file's
    // own lines are added.
    document.lines_.clear();
    std::array<std::size_t, 4> ends{};
    forEachLine(body, [&](std::size_t offset, std::size_t length, LineEnd end) {
        const std::string_view raw = body.substr(offset, length);
        document.lines_.push_back(
            {utf8 ? std::string(raw) : decodeShiftJis(raw), std::string(raw), end});
        ++ends[static_cast<std::size_t>(end)];
    });
    // Line and question numbers are passed around as int, so a larger count could not be
    // represented.
    if (document.lines_.size() > static_cast<std::size_t>(INT_MAX)) {
        result.refusal = LoadRefusal::TooManyLines;
        return result;
    }
    if (document.lines_.size() < static_cast<std::size_t>(kHeaderLines)) {
        result.refusal = LoadRefusal::TooFewLines;
        return result;
    }

    // Starts with the NUL itself and is kept byte for byte; bytesToSave puts it back behind the
    // last line.
    document.tail_.assign(bytes.substr(text.size()));
    // Plain ASCII reads the same in every encoding; code page 932 lets text added later
    // play where quiz files are read as Shift-JIS.
    document.encoding_ = bom                      ? DocumentEncoding::Utf8Bom
                         : utf8 && !isAscii(text) ? DocumentEncoding::Utf8
                                                  : DocumentEncoding::Cp932;
    // Another line end must occur strictly more often to win: 3 CR LF and 3 LF give CR LF, while 1
    // CR LF, 2 LF and 2 CR give LF.
    document.lineEnd_ = LineEnd::CrLf;
    for (const LineEnd end : {LineEnd::Lf, LineEnd::Cr}) {
        if (ends[static_cast<std::size_t>(end)] >
            ends[static_cast<std::size_t>(document.lineEnd_)]) {
            document.lineEnd_ = end;
        }
    }
    document.endsWithoutLineEnd_ = document.lines_.back().end == LineEnd::None;
    result.document = std::move(document);
    return result;
}

// ---- The header.

QuizHeader QuizDocument::header() const {
    return parseHeader(lines_[kTitleLine].text, lines_[kIntroductionLine].text,
                       lines_[kFontSizeLine].text);
}

BlockLines QuizDocument::headerLines() const {
    return {lines_[kTitleLine].text, lines_[kIntroductionLine].text, lines_[kFontSizeLine].text};
}

// Composing and the UTF-8 check come before the first rewrite, so a refused header changes
// nothing. Only lines whose parsed fields differ are rewritten, which leaves the spelling of the
// others alone.
EditRefusal QuizDocument::setHeader(const QuizHeader& header) {
    const ComposedHeader composed = composeHeader(header);
    if (!composed.lines) return refusalOf(composed.refusal, composed.memoLine);
    requireUtf8(*composed.lines);
    const QuizHeader old = this->header();
    if (old.title != header.title) rewrite(kTitleLine, composed.lines->sound);
    if (old.introduction != header.introduction ||
        old.introductionHint != header.introductionHint) {
        rewrite(kIntroductionLine, composed.lines->question);
    }
    if (old.fontSizeLine != header.fontSizeLine) {
        rewrite(kFontSizeLine, composed.lines->answer);
    }
    return {};
}

// ---- The questions.

int QuizDocument::questionCount() const { return questionTotal(static_cast<int>(lines_.size())); }

void QuizDocument::checkQuestion(int i) const {
    if (i < 0 || i >= questionCount()) {
        throw std::out_of_range("QuizDocument: question " + std::to_string(i) + " of " +
                                std::to_string(questionCount()));
    }
}

// Questions count from 0 here, while soundLineOf counts from 1, hence the + 1.
QuestionBlock QuizDocument::question(int i) const {
    checkQuestion(i);
    const auto base = soundLineOf(static_cast<std::size_t>(i) + 1);
    return parseBlock(lines_[base].text, lines_[base + 1].text, lines_[base + 2].text);
}

BlockLines QuizDocument::questionLines(int i) const {
    checkQuestion(i);
    const auto base = soundLineOf(static_cast<std::size_t>(i) + 1);
    return {lines_[base].text, lines_[base + 1].text, lines_[base + 2].text};
}

// Parses the question and composes it again, keeping only the refusal; a reason of None means the
// block can be written from its fields.
EditRefusal QuizDocument::rawReason(int i) const {
    const ComposedBlock composed = composeBlock(question(i));
    return refusalOf(composed.refusal, composed.memoLine);
}

// Comparing parsed fields spares lines that mean the same: with the answer line "a/b/c", a change
// of the hint leaves that line untouched, but changing the other choice to "d" writes "b/d" and
// loses the dropped "a".
EditRefusal QuizDocument::setQuestion(int i, const QuestionBlock& block) {
    const QuestionBlock old = question(i);
    const ComposedBlock composed = composeBlock(block);
    if (!composed.lines) return refusalOf(composed.refusal, composed.memoLine);
    requireUtf8(*composed.lines);
    const auto base = soundLineOf(static_cast<std::size_t>(i) + 1);
    if (old.sound != block.sound) rewrite(base, composed.lines->sound);
    if (old.memo != block.memo || old.hint != block.hint) {
        rewrite(base + 1, composed.lines->question);
    }
    if (old.mode != block.mode || old.answer != block.answer ||
        old.otherChoice != block.otherChoice) {
        rewrite(base + 2, composed.lines->answer);
    }
    return {};
}

// Takes lines as written, without the slash rules of composeBlock; only line breaks and invalid
// UTF-8 are turned away.
EditRefusal QuizDocument::setQuestionLines(int i, const BlockLines& lines) {
    checkQuestion(i);
    if (breaksLine(lines.sound) || breaksLine(lines.question) || breaksLine(lines.answer)) {
        return refusalOf(ComposeRefusal::LineBreak, -1);
    }
    requireUtf8(lines);
    const auto base = soundLineOf(static_cast<std::size_t>(i) + 1);
    rewrite(base, lines.sound);
    rewrite(base + 1, lines.question);
    rewrite(base + 2, lines.answer);
    return {};
}

// An index equal to questionCount() is allowed and puts the block behind the last question, ahead
// of any trailing lines.
EditRefusal QuizDocument::insertQuestion(int at, const QuestionBlock& block) {
    if (at < 0 || at > questionCount()) {
        throw std::out_of_range("QuizDocument: insert at " + std::to_string(at) + " of " +
                                std::to_string(questionCount()));
    }
    const ComposedBlock composed = composeBlock(block);
    if (!composed.lines) return refusalOf(composed.refusal, composed.memoLine);
    requireUtf8(*composed.lines);
    const auto base = soundLineOf(static_cast<std::size_t>(at) + 1);
    // The new lines have no raw bytes, so bytesToSave encodes them in whatever encoding the
    // document has by then.
    const std::array<Line, kBlockLines> added = {
        Line{composed.lines->sound, std::nullopt, lineEnd_},
        Line{composed.lines->question, std::nullopt, lineEnd_},
        Line{composed.lines->answer, std::nullopt, lineEnd_}};
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(base), added.begin(), added.end());
    endLines(base, base + kBlockLines);
    return {};
}

void QuizDocument::duplicateQuestion(int i) {
    checkQuestion(i);
    const auto base = soundLineOf(static_cast<std::size_t>(i) + 1);
    // Copied out first, since inserting elements of a vector into itself by reference could read
    // moved storage. The raw bytes come along, so the copy saves exactly like its original.
    std::array<Line, kBlockLines> copy = {lines_[base], lines_[base + 1], lines_[base + 2]};
    for (Line& line : copy) line.end = lineEnd_;
    const std::size_t at = base + kBlockLines;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), copy.begin(), copy.end());
    endLines(at, at + kBlockLines);
}

void QuizDocument::deleteQuestion(int i) {
    checkQuestion(i);
    const auto base = static_cast<std::ptrdiff_t>(soundLineOf(static_cast<std::size_t>(i) + 1));
    lines_.erase(lines_.begin() + base, lines_.begin() + base + kBlockLines);
    // The empty range says that no line was placed, so the line that is now last keeps the line
    // end it had.
    endLines(lines_.size(), lines_.size());
}

// `to` is the index the question has afterwards. Moving 0 to 2 turns the blocks 0, 1, 2 into 1, 2,
// 0; moving 2 to 0 turns them into 2, 0, 1.
void QuizDocument::moveQuestion(int from, int to) {
    checkQuestion(from);
    checkQuestion(to);
    if (from == to) return;
    const auto first = soundLineOf(static_cast<std::size_t>(std::min(from, to)) + 1);
    // The + 2 gives the line just past the later block, which makes the range half-open.
    const auto last = soundLineOf(static_cast<std::size_t>(std::max(from, to)) + 2);
    const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = lines_.begin() + static_cast<std::ptrdiff_t>(last);
    // Down: the block goes behind the ones after it; up: the ones before it go behind it.
    std::rotate(begin, from < to ? begin + kBlockLines : end - kBlockLines, end);
    endLines(first, last);
}

// The single place where the text of an existing line changes; it keeps text, raw bytes and line
// end in step.
void QuizDocument::rewrite(std::size_t line, const std::string& text) {
    Line& target = lines_[line];
    if (target.text == text) return;
    if (encoding_ == DocumentEncoding::Cp932 && target.raw) {
        // Must run before target.text is replaced, because it compares the old text with the new
        // one.
        target.raw = spliceCp932(*target.raw, target.text, text);
    } else {
        target.raw.reset();
    }
    target.text = text;
    // The last line of a file that ends without a line end keeps ending so.
    if (target.end != LineEnd::None) target.end = lineEnd_;
    // This may give the last line a line end, which keepApart then has to see, so the order
    // matters.
    keepLastLine();
    keepApart(line, line + 1);
}

// Called after blocks were inserted, removed or moved. The range [placedFrom, placedTo) names the
// lines the edit put in place, by their new positions.
void QuizDocument::endLines(std::size_t placedFrom, std::size_t placedTo) {
    // Every line but the last needs a line end, also one that was last before.
    for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
        if (lines_[i].end == LineEnd::None) lines_[i].end = lineEnd_;
    }
    // When this edit put a line last, the file goes on ending as it did.
    if (endsWithoutLineEnd_ && placedFrom < placedTo && placedTo == lines_.size()) {
        lines_.back().end = LineEnd::None;
    }
    keepLastLine();
    keepApart(placedFrom, placedTo);
}

void QuizDocument::keepApart(std::size_t touchedFrom, std::size_t touchedTo) {
    // A CR and the LF ending an empty line after it would read as one CR LF, and the
    // empty line would be lost. One of the two takes CR LF instead, the edited one if
    // it can.
    auto touched = [&](std::size_t i) { return i >= touchedFrom && i < touchedTo; };
    for (std::size_t i = 1; i < lines_.size(); ++i) {
        Line& before = lines_[i - 1];
        Line& line = lines_[i];
        // "a" ended by CR, then an empty line ended by LF, would be saved as "a\r\n" and load as
        // one line.
        if (before.end != LineEnd::Cr || !line.text.empty() || line.end != LineEnd::Lf) continue;
        if (touched(i - 1) && !touched(i)) {
            // Only the earlier line was edited, so it changes, giving "a\r\n\n". Otherwise the
            // empty line does, giving "a\r\r\n". Both load as two lines.
            before.end = LineEnd::CrLf;
        } else {
            line.end = LineEnd::CrLf;
        }
    }
}

void QuizDocument::keepLastLine() {
    // An empty last line exists only through its line end.
    Line& last = lines_.back();
    if (last.end == LineEnd::None && last.text.empty()) last.end = lineEnd_;
}

// ---- The rest.

std::vector<std::string> QuizDocument::trailingLines() const {
    std::vector<std::string> trailing;
    // Starts where the next question's sound line would stand, so it collects the lines too few to
    // make a full block; with none left over the result is empty.
    for (auto i = soundLineOf(static_cast<std::size_t>(questionCount()) + 1); i < lines_.size();
         ++i) {
        trailing.push_back(lines_[i].text);
    }
    return trailing;
}

std::vector<std::string> QuizDocument::playerLines() const {
    std::vector<std::string> lines;
    lines.reserve(lines_.size());
    for (const Line& line : lines_) lines.push_back(line.text);
    return lines;
}

// Saving changes nothing in the document, so after a report of problems the caller can edit or
// convert it and try again.
SavedBytes QuizDocument::bytesToSave() const {
    SavedBytes saved;
    std::string& bytes = saved.bytes;
    if (encoding_ == DocumentEncoding::Utf8Bom) bytes += kBom;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.raw) {
            bytes += *line.raw;
        } else if (encoding_ == DocumentEncoding::Cp932) {
            // Returns the offset of the first character that does not fit, so each line adds at
            // most one such problem, even if it holds several.
            const std::size_t bad = appendUtf8AsShiftJis(line.text, bytes);
            if (bad != std::string_view::npos) {
                const std::size_t length = std::max<std::size_t>(
                    firstUtf8Char(std::string_view(line.text).substr(bad)).length, 1);
                saved.problems.push_back({SaveProblem::Kind::NotInCp932, static_cast<int>(i),
                                          line.text.substr(bad, length), line.text});
            }
        } else {
            bytes += line.text;
        }
        bytes += endBytes(line.end);
    }
    // Without a byte-order mark of its own, the file would start with the title's U+FEFF, and
    // loading would take that for the mark and drop it from the title.
    if (encoding_ == DocumentEncoding::Utf8 && lines_[kTitleLine].text.starts_with(kBom)) {
        saved.problems.insert(saved.problems.begin(), {SaveProblem::Kind::LeadingBom, kTitleLine,
                                                       std::string(kBom), lines_[kTitleLine].text});
    }
    // Loading tries UTF-8 first, so code page 932 bytes that happen to form valid UTF-8 would come
    // back as other text. Plain ASCII is exempt, as it reads the same either way.
    if (encoding_ == DocumentEncoding::Cp932 && saved.problems.empty() && !isAscii(bytes) &&
        isValidUtf8(bytes)) {
        const auto firstNonAscii = std::find_if(
            lines_.begin(), lines_.end(), [](const Line& line) { return !isAscii(line.text); });
        const auto at = static_cast<int>(firstNonAscii - lines_.begin());
        saved.problems.push_back({SaveProblem::Kind::ReadAsUtf8, at, {}, firstNonAscii->text});
    }
    if (!saved.problems.empty()) {
        // The caller gets bytes or problems, never both, so a partly encoded file cannot be
        // written by mistake.
        bytes.clear();
        return saved;
    }
    // Added after the checks, because loading judges the encoding by the text before the NUL
    // alone.
    bytes += tail_;
    return saved;
}

// Changes how the lines will be saved, not their text; characters the new encoding lacks show up
// only in bytesToSave.
void QuizDocument::convertTo(DocumentEncoding to) {
    if (isUtf8Family(to) != isUtf8Family(encoding_)) {
        for (Line& line : lines_) {
            // Raw bytes beyond ASCII belong to the old encoding and would be saved unconverted.
            // Once dropped they are not restored by converting back. Between the two UTF-8 forms
            // they stay valid, as only the mark differs.
            if (line.raw && !isAscii(*line.raw)) line.raw.reset();
        }
    }
    encoding_ = to;
}

}  // namespace sorvane
