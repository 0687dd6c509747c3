// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace sorvane::bench {

// UTF-8 to code page 932. Only for text we generate ourselves: a character with no
// code page 932 form throws std::invalid_argument.
std::string toShiftJis(std::string_view utf8);

// A quiz as a teacher would write it, in UTF-8 with CR LF line ends: the three header
// lines, then `questions` blocks of sound file, Japanese question text with "/" pieces
// and a hint, and an answer line (two choices, or one answer to type), then
// `trailing` lines after the last block.
// `script` picks the text's characters: Japanese (kanji, kana and some ASCII), plain
// ASCII, or half-width katakana.
enum class QuizScript { Japanese, Ascii, HalfWidthKana };
std::string makeQuizText(int questions, int trailing = 0,
                         QuizScript script = QuizScript::Japanese);

// The number of lines makeQuizText(questions, trailing) has.
inline long quizLineCount(int questions, int trailing = 0) {
    return 3L + 3L * questions + trailing;
}

// A quiz of one typed question whose answer is `characters` hiragana.
std::string makeTypedQuiz(int characters);
// The first `characters` characters of that answer.
std::string typedAnswerPrefix(int characters);

}  // namespace sorvane::bench
