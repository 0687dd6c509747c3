// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "check/QuizReport.h"
#include "quiz/QuestionBlock.h"

namespace sorvane::edit {

// The checker's findings for the document as it stands, the same code as sorvane-check.
// Each sound's facts are kept until its file changes, so a keystroke re-checks text only.
class LiveCheck {
public:
    LiveCheck();
    ~LiveCheck();

    // Checks the lines the player would read, sounds looked up in `folder`.
    void run(const std::vector<std::string>& playerLines, const QString& folder);
    // Checks again only the header's lines, or only question i's three lines (after the
    // header's), keeping every other finding: the checker looks at each block on its own,
    // so after typing in one field this gives what run() would, at the cost of one block.
    void rerunHeader(const BlockLines& header, const QString& folder);
    void rerunQuestion(int i, const BlockLines& header, const BlockLines& block,
                       const QString& folder);

    const check::QuizReport& report() const { return report_; }
    // The findings on question i's lines (0-based question), or on the header (-1), or
    // on the file as a whole and its trailing lines (-2); warnings and errors only.
    const std::vector<check::Finding>& findingsFor(int question) const;
    // "3 questions: 1 error, 2 warnings", for the status bar.
    QString summary() const;

private:
    void sortFindings();
    void replaceFindings(int owner, const check::QuizReport& part, int lineShift);

    struct Cache;
    std::unique_ptr<Cache> cache_;
    check::QuizReport report_;
    std::vector<std::vector<check::Finding>> byOwner_;  // [0] the file, [1] the header, ...
};

// "line 7: error: the answer line is empty", in the window's words.
QString describeFinding(const check::Finding& finding);

}  // namespace sorvane::edit
