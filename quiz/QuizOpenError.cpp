// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/QuizOpenError.h"

#include <utility>

namespace sorvane {

// Sets only what the three refusals share; each factory below then fills in the details for its
// own reason, and the rest keep their defaults.
QuizOpenError::QuizOpenError(Why why, std::string path, const std::string& english)
    : PlatformError(english), why_(why), path_(std::move(path)) {}

QuizOpenError QuizOpenError::unreadable(const std::string& path, const FileReadError& error) {
    QuizOpenError refusal(Why::Unreadable, path,
                          "cannot read the file \"" + path + "\": " + error.what());
    // For a folder or a pipe the system error copied below is 0, so readWhy() has to be checked
    // before systemError() means anything.
    refusal.readWhy_ = error.why();
    refusal.systemError_ = error.systemError();
    return refusal;
}

QuizOpenError QuizOpenError::folderUnreachable(const std::string& folder, std::error_code error) {
    QuizOpenError refusal(Why::FolderUnreachable, folder,
                          "cannot move to the folder \"" + folder + "\": " + error.message());
    // The whole error_code is kept, category included, because the number alone would not identify
    // the error.
    refusal.folderError_ = error;
    return refusal;
}

QuizOpenError QuizOpenError::tooShort(const std::string& path, const FileStart& start) {
    // An empty result means the first bytes give no wording of their own, so the message falls
    // back to the missing header lines.
    const std::string kind = englishStartRefusal(start);
    QuizOpenError refusal(
        Why::TooShort, path,
        "\"" + path + "\" " + (kind.empty() ? "lacks the three header lines" : "is " + kind));
    refusal.start_ = start;
    return refusal;
}

}  // namespace sorvane
