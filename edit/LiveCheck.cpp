// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit/LiveCheck.h"

#include <QCoreApplication>

#include "check/QuizCheck.h"
#include "quiz/QuizRules.h"

namespace sorvane::edit {

struct LiveCheck::Cache {
    check::SoundFactsCache sounds;
};

LiveCheck::LiveCheck() : cache_(std::make_unique<Cache>()) {}

LiveCheck::~LiveCheck() = default;

void LiveCheck::run(const std::vector<std::string>& playerLines, const QString& folder) {
    report_ = check::checkQuizLines(playerLines, folder.toStdString(), cache_->sounds);
    // Sorted by owner once, so that each question's list is a look-up: the window asks
    // for every question's after each keystroke.
    byOwner_.assign(static_cast<std::size_t>(report_.summary.questions) + 2, {});
    for (const check::Finding& finding : report_.findings) {
        // Notes say what the form shows already (the answer's mode, a sound's length).
        if (finding.severity == check::Severity::Note) continue;
        const int line = finding.line - 1;  // 0-based
        int owner = -2;
        if (line >= 0 && line < kHeaderLines) {
            owner = -1;
        } else if (line >= kHeaderLines && line / kBlockLines - 1 < report_.summary.questions) {
            owner = line / kBlockLines - 1;  // block n holds question n - 1
        }
        byOwner_[static_cast<std::size_t>(owner + 2)].push_back(finding);
    }
}

const std::vector<check::Finding>& LiveCheck::findingsFor(int question) const {
    static const std::vector<check::Finding> none;
    const auto index = static_cast<std::size_t>(question + 2);
    return question >= -2 && index < byOwner_.size() ? byOwner_[index] : none;
}

QString LiveCheck::summary() const {
    const auto& s = report_.summary;
    // Counted in words of their own, one and many, as English needs them.
    const auto count = [](int n, const char* one, const char* many) {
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
    const char* severity = finding.severity == check::Severity::Error
                               ? QT_TRANSLATE_NOOP("Editor", "error")
                           : finding.severity == check::Severity::Warning
                               ? QT_TRANSLATE_NOOP("Editor", "warning")
                               : QT_TRANSLATE_NOOP("Editor", "note");
    const QString message = QString::fromStdString(finding.message);
    if (finding.line == 0) {
        return QCoreApplication::translate("Editor", "%1: %2")
            .arg(QCoreApplication::translate("Editor", severity), message);
    }
    return QCoreApplication::translate("Editor", "line %1: %2: %3")
        .arg(finding.line)
        .arg(QCoreApplication::translate("Editor", severity), message);
}

}  // namespace sorvane::edit
