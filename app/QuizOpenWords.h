// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cerrno>
#include <string>
#include <system_error>

#include "quiz/FileKind.h"
#include "quiz/QuizOpenError.h"
#include "quiz/RegularFile.h"

namespace sorvane {

// The error box's words for a quiz file OPEN refused. The system's own reasons stay as
// the system words them.
inline std::string japaneseQuizOpenMessage(const QuizOpenError& error) {
    const std::string& path = error.path();
    // Unreadable and FolderUnreachable return their own sentence from inside the switch; only
    // TooShort leaves it, to be worded by what the file's start looks like.
    switch (error.why()) {
        case QuizOpenError::Why::Unreadable: {
            std::string reason;
            switch (error.readWhy()) {
                case FileReadError::Why::NotRegularFile:
                    reason = "通常のファイルではありません";
                    break;
                case FileReadError::Why::TooManyLines:
                    reason = "行が多すぎます";
                    break;
                case FileReadError::Why::Folder:
                    // This case carries its own meaning, so the words come from the fixed EISDIR,
                    // not from systemError().
                    reason = std::generic_category().message(EISDIR);
                    break;
                case FileReadError::Why::System:
                    // Only here is systemError() read, as an errno value: ENOENT, say, gives the
                    // system's text for a missing file.
                    reason = std::generic_category().message(error.systemError());
                    break;
            }
            return "ファイル \"" + path + "\" を読み込めません: " + reason;
        }
        case QuizOpenError::Why::FolderUnreachable:
            return "フォルダ「" + path + "」に移れません: " + error.folderError().message();
        // Too few lines may only be a symptom, so the kind of content is checked below before the
        // heading is blamed.
        case QuizOpenError::Why::TooShort:
            break;
    }
    const FileStart& start = error.start();
    switch (start.kind) {
        case FileKind::Utf16Text:
            return "「" + path +
                   "」は UTF-16 のテキストです。UTF-8 か Shift-JIS で保存してください";
        case FileKind::NotText:
            // The brackets hold the recognised kind's Japanese name or, when that is empty, the
            // remark about NUL bytes.
            return "「" + path + "」はテキストファイルではありません（" +
                   (start.japaneseName.empty() ? std::string("NUL バイトを含みます")
                                               : start.japaneseName) +
                   "）";
        case FileKind::Text:
            break;
    }
    // Reached for readable text that is merely too short.
    return "「" + path + "」には見出しの 3 行がありません";
}

}  // namespace sorvane
