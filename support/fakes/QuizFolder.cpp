// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fakes/QuizFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace sorvane::fakes {

// Makes a uniquely named temporary folder for quiz files, fills it on request and deletes it when
// the object goes. Lines pass through write, which joins them into bytes, to writeBytes, which
// creates the file. The two free functions build line lists that can be given to write.
QuizFolder::QuizFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sorvane-quiz-XXXXXX").string();
    // mkdtemp overwrites the X's inside the buffer, so the pattern must be a writable string, and
    // afterwards it holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("QuizFolder: cannot create a temporary folder");
    }
    // canonical needs an existing path, so it follows mkdtemp. It also resolves symbolic links in
    // the temporary path.
    path_ = std::filesystem::canonical(pattern);
}

QuizFolder::~QuizFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which from a destructor
    // would end the program.
    std::filesystem::remove_all(path_, ignored);
}

std::string QuizFolder::write(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return writeBytes(name, bytes);
}

std::string QuizFolder::writeBytes(const std::string& name, std::string_view bytes) {
    const std::filesystem::path file = path_ / name;
    // A name may hold subfolders: "a/quiz.txt" creates "a" first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state too, so one check covers both.
    if (!out) {
        throw std::runtime_error("QuizFolder: cannot write " + file.string());
    }
    return file.string();
}

std::filesystem::path QuizFolder::folder(const std::string& name) {
    const std::filesystem::path sub = path_ / name;
    std::filesystem::create_directories(sub);
    return sub;
}

std::vector<std::string> sampleQuiz() {
    return {
        "Unit 3",
        "Listen and choose./Press LISTEN to hear it again.",
        "14",
        "q1.wav",
        "What did the man buy?/He wanted something to read.",
        "a newspaper/a magazine",
        "q2.wav",
        "Write the missing word./It is a colour.",
        "green",
    };
}

// numberedQuiz(2, 1) gives 3 + 2 * 3 + 1 = 10 lines; a count of zero adds none.
std::vector<std::string> numberedQuiz(int questions, int trailing) {
    std::vector<std::string> lines = {"Title", "Intro./intro hint", "14"};
    for (int k = 1; k <= questions; ++k) {
        const std::string n = std::to_string(k);
        lines.push_back("q" + n + ".wav");
        lines.push_back("Question " + n + "./hint " + n);
        lines.push_back("right " + n + "/wrong " + n);
    }
    for (int i = 1; i <= trailing; ++i) {
        lines.push_back("extra " + std::to_string(i));
    }
    return lines;
}

}  // namespace sorvane::fakes
