// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <system_error>

#include "quiz/FileKind.h"
#include "quiz/PlatformError.h"
#include "quiz/RegularFile.h"

namespace sorvane {

// Why OPEN refused a quiz file. what() is English; the window words it in its own
// language from why() and the details that go with it.
class QuizOpenError : public PlatformError {
public:
    enum class Why {
        Unreadable,         // readWhy() and systemError() say why
        FolderUnreachable,  // the file's folder cannot become the current one: folderError()
        TooShort,           // fewer than the three header lines; start() says what it is
    };

    static QuizOpenError unreadable(const std::string& path, const FileReadError& error);
    static QuizOpenError folderUnreachable(const std::string& folder, std::error_code error);
    static QuizOpenError tooShort(const std::string& path, const FileStart& start);

    Why why() const { return why_; }
    // The quiz file, or for FolderUnreachable its folder.
    const std::string& path() const { return path_; }
    FileReadError::Why readWhy() const { return readWhy_; }
    int systemError() const { return systemError_; }
    std::error_code folderError() const { return folderError_; }
    const FileStart& start() const { return start_; }

private:
    QuizOpenError(Why why, std::string path, const std::string& english);

    Why why_;
    std::string path_;
    FileReadError::Why readWhy_ = FileReadError::Why::System;
    int systemError_ = 0;
    std::error_code folderError_;
    FileStart start_;
};

}  // namespace sorvane
