// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::fakes {

// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes. Quiz files are written into it with CR LF line ends.
class QuizFolder {
public:
    QuizFolder();
    ~QuizFolder();
    QuizFolder(const QuizFolder&) = delete;
    QuizFolder& operator=(const QuizFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes the lines, each followed by CR LF, and returns the file's absolute path.
    std::string write(const std::string& name, const std::vector<std::string>& lines);
    // Writes the bytes as they are.
    std::string writeBytes(const std::string& name, std::string_view bytes);
    // A subfolder (created when missing), for a second quiz in another folder.
    std::filesystem::path folder(const std::string& name);

private:
    std::filesystem::path path_;
};

// The small sample quiz: title "Unit 3", two questions (one with buttons, one typed).
std::vector<std::string> sampleQuiz();

// A quiz of `questions` blocks "q<k>.wav", "Question <k>./hint <k>", "right <k>/wrong <k>"
// after the header "Title", "Intro./intro hint", "14", then `trailing` extra lines
// "extra <i>".
std::vector<std::string> numberedQuiz(int questions, int trailing = 0);

}  // namespace sorvane::fakes
