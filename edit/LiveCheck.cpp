// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/LiveCheck.h"

#include <QCoreApplication>

#include <algorithm>

#include "check/QuizCheck.h"
#include "quiz/QuizRules.h"

namespace sorvane::edit {

// Keeps the checker's latest report and a copy of its warnings and errors grouped by what they
// concern: the file, the header or one question. A full run replaces the report; a rerun checks a
// miniature quiz and splices its findings into the report in place of the old ones. Both ways end
// by rebuilding the groups that findingsFor reads. The reruns rely on the question count of the
// last full run, so adding or removing a question calls for run() first. The sound facts held here
// are shared by all these checks.
struct LiveCheck::Cache {
    check::SoundFactsCache sounds;
};

// The checks use the cache without testing it, so it exists from the start.
LiveCheck::LiveCheck() : cache_(std::make_unique<Cache>()) {}

// Defined here because the unique_ptr needs the complete Cache to delete it, and the header only
// declares it.
LiveCheck::~LiveCheck() = default;

namespace {

// Which part of the quiz a finding concerns: -2 the file (and its trailing lines), -1 the
// header, else the question.
int ownerOf(const check::Finding& finding, int questions) {
    const int line = finding.line - 1;  // 0-based
    if (line >= 0 && line < kHeaderLines) return -1;
    if (line >= kHeaderLines && line / kBlockLines - 1 < questions) {
        return line / kBlockLines - 1;  // block n holds question n - 1
    }
    return -2;
}

}  // namespace

void LiveCheck::run(const std::vector<std::string>& playerLines, const QString& folder) {
    report_ = check::checkQuizLines(playerLines, folder.toStdString(), cache_->sounds);
    sortFindings();
}

// The header alone is checked as a quiz without questions. Whatever that draws on the file as a
// whole is dropped by replaceFindings, which takes only the header's findings.
void LiveCheck::rerunHeader(const BlockLines& header, const QString& folder) {
    const check::QuizReport part = check::checkQuizLines(
        {header.sound, header.question, header.answer}, folder.toStdString(), cache_->sounds);
    replaceFindings(-1, part, 0);
}

void LiveCheck::rerunQuestion(int i, const BlockLines& header, const BlockLines& block,
                              const QString& folder) {
    const check::QuizReport part = check::checkQuizLines(
        {header.sound, header.question, header.answer, block.sound, block.question, block.answer},
        folder.toStdString(), cache_->sounds);
    replaceFindings(i, part, kBlockLines * i);
}

// Drops the owner's old findings, takes the new ones from `part`, then restores the line order and
// the counts. The number of questions is left as it was.
void LiveCheck::replaceFindings(int owner, const check::QuizReport& part, int lineShift) {
    const int questions = report_.summary.questions;
    std::vector<check::Finding> kept;
    for (check::Finding& finding : report_.findings) {
        if (ownerOf(finding, questions) != owner) kept.push_back(std::move(finding));
    }
    for (check::Finding finding : part.findings) {
        // The part's own question is its question 0; its header is the quiz's.
        const int partOwner = ownerOf(finding, part.summary.questions);
        // For a question, the part's findings on its header and on the file are skipped: the full
        // report still holds its own, and they would appear twice.
        if (partOwner != (owner == -1 ? -1 : 0)) continue;
        if (owner >= 0) finding.line += lineShift;
        kept.push_back(std::move(finding));
    }
    // The new findings were appended at the end, so they are moved back among the others by line.
    // A stable sort keeps the checker's order for findings on the same line.
    std::stable_sort(
        kept.begin(), kept.end(),
        [](const check::Finding& a, const check::Finding& b) { return a.line < b.line; });
    report_.findings = std::move(kept);
    report_.summary.errors = 0;
    report_.summary.warnings = 0;
    for (const check::Finding& finding : report_.findings) {
        if (finding.severity == check::Severity::Error) ++report_.summary.errors;
        if (finding.severity == check::Severity::Warning) ++report_.summary.warnings;
    }
    sortFindings();
}

void LiveCheck::sortFindings() {
    // Sorted by owner once, so that each question's list is a look-up: the window asks
    // for every question's after each keystroke.
    byOwner_.assign(static_cast<std::size_t>(report_.summary.questions) + 2, {});
    for (const check::Finding& finding : report_.findings) {
        // Notes say what the form shows already (the answer's mode, a sound's length).
        if (finding.severity == check::Severity::Note) continue;
        const int owner = ownerOf(finding, report_.summary.questions);
        // The owner is shifted by 2 to make an index: the file goes to 0, the header to 1,
        // question 0 to 2. Five questions make seven lists.
        byOwner_[static_cast<std::size_t>(owner + 2)].push_back(finding);
    }
}

// The reference holds until the next run or rerun, which rebuilds the lists. A number out of range
// gets a shared empty list; the test against -2 comes first because a smaller number would wrap to
// a huge index.
const std::vector<check::Finding>& LiveCheck::findingsFor(int question) const {
    static const std::vector<check::Finding> none;
    const auto index = static_cast<std::size_t>(question + 2);
    return question >= -2 && index < byOwner_.size() ? byOwner_[index] : none;
}

QString LiveCheck::summary() const {
    const auto& s = report_.summary;
    // Counted in words of their own, one and many, as English needs them.
    const auto count = [](int n, const char* one, const char* many) {
        // The text for one has its number written out and no placeholder, so arg is applied only
        // to the other; 0 takes the plural.
        return n == 1 ? QCoreApplication::translate("Editor", one)
                      : QCoreApplication::translate("Editor", many).arg(n);
    };
    return QCoreApplication::translate("Editor", "%1: %2, %3")
        .arg(count(s.questions, QT_TRANSLATE_NOOP("Editor", "1 question"),
                   QT_TRANSLATE_NOOP("Editor", "%1 questions")),
             count(s.errors, QT_TRANSLATE_NOOP("Editor", "1 error"),
                   QT_TRANSLATE_NOOP("Editor", "%1 errors")),
             count(s.warnings, QT_TRANSLATE_NOOP("Editor", "1 warning"),
                   QT_TRANSLATE_NOOP("Editor", "%1 warnings")));
}

QString describeFinding(const check::Finding& finding) {
    const char* severity =
        finding.severity == check::Severity::Error     ? QT_TRANSLATE_NOOP("Editor", "error")
        : finding.severity == check::Severity::Warning ? QT_TRANSLATE_NOOP("Editor", "warning")
                                                       : QT_TRANSLATE_NOOP("Editor", "note");
    const QString message = QString::fromStdString(finding.message);
    if (finding.line == 0) {
        return QCoreApplication::translate("Editor", "%1: %2")
            .arg(QCoreApplication::translate("Editor", severity), message);
    }
    // The number fills %1 first; the two texts then go in together, so a percent sign in the
    // message is left alone.
    return QCoreApplication::translate("Editor", "line %1: %2: %3")
        .arg(finding.line)
        .arg(QCoreApplication::translate("Editor", severity), message);
}

}  // namespace sorvane::edit
