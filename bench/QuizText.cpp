// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/QuizText.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "quiz/Cp932Table.h"

namespace sorvane::bench {

namespace {

// Code point to its two code page 932 bytes, first pair wins where a character has two.
const std::unordered_map<char32_t, std::uint16_t>& cp932Pairs() {
    // Built on the first call by reading the decoding table backwards, then kept for later calls.
    static const auto pairs = [] {
        std::unordered_map<char32_t, std::uint16_t> map;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!cp932::isLeadByte(static_cast<unsigned char>(lead))) {
                continue;
            }
            const int row = cp932::leadRow(static_cast<unsigned char>(lead));
            for (int trail = 0; trail < 256; ++trail) {
                const char32_t cp = cp932::kDoubleByte[row][trail];
                // Zero marks a byte pair without a character.
                if (cp != 0) {
                    // emplace leaves an existing entry alone, so with lead bytes going upwards the
                    // lowest pair wins. Lead 0x82 and trail 0xA0 are packed as 0x82A0.
                    map.emplace(cp, static_cast<std::uint16_t>(lead << 8 | trail));
                }
            }
        }
        return map;
    }();
    return pairs;
}

// Decodes the character at `i` and moves `i` past it; `i` must be inside the text, which is
// expected to be well-formed UTF-8. The lead byte tells how many bytes follow, and each of those
// adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = b;
    if (b >= 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else if (b >= 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if (b >= 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    }
    // The last byte needed is at i + extra. A three-byte character at 0 passes in a text of three
    // bytes and throws in one of two.
    if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()) {
        throw std::invalid_argument("toShiftJis: truncated UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
        cp = cp << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Pieces the generated lines are made of: several lengths, so the cutter meets short and
// long lines alike. Japanese: plenty of kanji and kana, as in a real Japanese listening
// quiz; then the same quiz in plain ASCII and in half-width katakana (one byte each in
// Shift-JIS, three in UTF-8), so the loader's speed is not tuned to one kind of text.
struct Script {
    std::array<std::string_view, 6> questions;
    std::array<std::string_view, 6> answers;
    std::string_view title, introduction, question, note;
};

// Each character here needs a code page 932 form, as LoadBench passes this text through
// toShiftJis, which throws otherwise.
constexpr Script kJapanese = {
    {
        "次の会話を聞いて、男の人が買ったものを選びなさい。/新聞か雑誌のどちらかです。",
        "女の人はこれから何をしますか。/駅の近くの店に行きます。",
        "Listen to the dialogue./二人は明日どこで会いますか。/図書館の前です。",
        "天気予報を聞いて、正しいものを選びなさい。/明日は午後から雨が降るでしょう。",
        "空欄に入る言葉を書きなさい。/「あ」で始まる言葉です。",
        "先生の話を聞いて、宿題の締め切りはいつか答えなさい。/来週の金曜日/ではありません。",
    },
    {"新聞/雑誌", "買い物に行く/映画を見る", "図書館の前/駅の改札", "雨が降る/晴れる", "あさがお",
     "来週の木曜日"},
    "リスニング練習 第3課",
    "音声を聞いて答えなさい。/LISTEN でもう一度聞けます。",
    "問",
    "メモ ",
};

constexpr Script kAscii = {
    {
        "Listen to the talk and choose what the man bought./It was a newspaper or a magazine.",
        "What will the woman do next?/She goes to a shop near the station.",
        "Listen to the dialogue./Where will the two meet tomorrow?/In front of the library.",
        "Listen to the forecast and choose the right one./Rain from the afternoon tomorrow.",
        "Write the word that fills the gap./It starts with an a.",
        "Listen to the teacher: when is the homework due?/Next Friday/is not the answer.",
    },
    {"newspaper/magazine", "go shopping/see a film", "the library/the station", "rain/sun",
     "morning glory", "next Thursday"},
    "Listening practice, lesson 3",
    "Listen and answer./LISTEN plays it again.",
    "Q",
    "Note ",
};

// The voicing mark is a character of its own here: ｶﾞ counts as two, so two bytes in Shift-JIS and
// six in UTF-8.
constexpr Script kHalfWidthKana = {
    {
        "ﾂｷﾞﾉ ｶｲﾜｦ ｷｲﾃ､ｵﾄｺﾉ ﾋﾄｶﾞ ｶｯﾀ ﾓﾉｦ ｴﾗﾋﾞﾅｻｲ｡/ｼﾝﾌﾞﾝｶ ｻﾞｯｼﾉ ﾄﾞﾁﾗｶﾃﾞｽ｡",
        "ｵﾝﾅﾉ ﾋﾄﾊ ｺﾚｶﾗ ﾅﾆｦ ｼﾏｽｶ｡/ｴｷﾉ ﾁｶｸﾉ ﾐｾﾆ ｲｷﾏｽ｡",
        "ﾌﾀﾘﾉ ｶｲﾜｦ ｷｷﾅｻｲ｡/ﾌﾀﾘﾊ ｱｼﾀ ﾄﾞｺﾃﾞ ｱｲﾏｽｶ｡/ﾄｼｮｶﾝﾉ ﾏｴﾃﾞｽ｡",
        "ﾃﾝｷﾖﾎｳｦ ｷｲﾃ､ﾀﾀﾞｼｲ ﾓﾉｦ ｴﾗﾋﾞﾅｻｲ｡/ｱｼﾀﾊ ｺﾞｺﾞｶﾗ ｱﾒｶﾞ ﾌﾙﾃﾞｼｮｳ｡",
        "ｸｳﾗﾝﾆ ﾊｲﾙ ｺﾄﾊﾞｦ ｶｷﾅｻｲ｡/｢ｱ｣ﾃﾞ ﾊｼﾞﾏﾙ ｺﾄﾊﾞﾃﾞｽ｡",
        "ｾﾝｾｲﾉ ﾊﾅｼｦ ｷｲﾃ､ｼｭｸﾀﾞｲﾉ ｼﾒｷﾘﾊ ｲﾂｶ ｺﾀｴﾅｻｲ｡/ﾗｲｼｭｳﾉ ｷﾝﾖｳﾋﾞ/ﾃﾞﾊ ｱﾘﾏｾﾝ｡",
    },
    {"ｼﾝﾌﾞﾝ/ｻﾞｯｼ", "ｶｲﾓﾉﾆ ｲｸ/ｴｲｶﾞｦ ﾐﾙ", "ﾄｼｮｶﾝﾉ ﾏｴ/ｴｷﾉ ｶｲｻﾂ", "ｱﾒｶﾞ ﾌﾙ/ﾊﾚﾙ", "ｱｻｶﾞｵ",
     "ﾗｲｼｭｳﾉ ﾓｸﾖｳﾋﾞ"},
    "ﾘｽﾆﾝｸﾞ ﾚﾝｼｭｳ ﾀﾞｲ3ｶ",
    "ｵﾝｾｲｦ ｷｲﾃ ｺﾀｴﾅｻｲ｡/LISTEN ﾃﾞ ﾓｳｲﾁﾄﾞ ｷｹﾏｽ｡",
    "ﾓﾝ",
    "ﾒﾓ ",
};

const Script& script(QuizScript which) {
    switch (which) {
        case QuizScript::Ascii:
            return kAscii;
        case QuizScript::HalfWidthKana:
            return kHalfWidthKana;
        case QuizScript::Japanese:
            break;
    }
    // Serves Japanese, and ends the function for a value outside the enumerators too.
    return kJapanese;
}

}  // namespace

std::string toShiftJis(std::string_view utf8) {
    std::string out;
    // Enough for the whole result: no character gets longer, since those that become two bytes
    // take at least two in UTF-8.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = nextCodePoint(utf8, i);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        // The pair map holds two-byte forms only, so these are worked out by offset: ｱ, U+FF71,
        // gives 0xA1 + 0x10 = 0xB1.
        if (cp >= 0xFF61 && cp <= 0xFF9F) {
            // Half-width katakana: one byte each.
            out.push_back(static_cast<char>(0xA1 + (cp - 0xFF61)));
            continue;
        }
        const auto& pairs = cp932Pairs();
        const auto found = pairs.find(cp);
        if (found == pairs.end()) {
            throw std::invalid_argument("toShiftJis: no code page 932 form for U+" +
                                        std::to_string(static_cast<unsigned long>(cp)));
        }
        out.push_back(static_cast<char>(found->second >> 8));
        out.push_back(static_cast<char>(found->second & 0xFF));
    }
    return out;
}

std::string makeQuizText(int questions, int trailing, QuizScript which) {
    const Script& words = script(which);
    std::string text;
    // An estimate that spares regrowing the string, not a limit.
    text.reserve(static_cast<std::size_t>(questions) * 150 + 256);
    text += words.title;
    text += "\r\n";
    text += words.introduction;
    text += "\r\n";
    text += "14\r\n";
    for (int k = 1; k <= questions; ++k) {
        const std::string n = std::to_string(k);
        const auto pick = static_cast<std::size_t>(k) % words.questions.size();
        text += "sounds/unit";
        // Runs through units 1 to 40: question 39 is in unit 40, question 40 in unit 1.
        text += std::to_string(k % 40 + 1);
        text += "/q";
        text += n;
        text += ".wav\r\n";
        text += words.question;
        text += n;
        text += " ";
        text += words.questions[pick];
        text += "\r\n";
        // k / 6 grows by one every six questions and shifts the answers against the questions.
        // Questions 1 and 7 share piece 1, but take answers 1 and 2.
        text += words.answers[(pick + static_cast<std::size_t>(k / 6)) % words.answers.size()];
        text += "\r\n";
    }
    for (int i = 1; i <= trailing; ++i) {
        text += words.note;
        text += std::to_string(i);
        text += "\r\n";
    }
    return text;
}

// A character depends only on its position, so a shorter result is a true prefix of a longer one.
std::string typedAnswerPrefix(int characters) {
    // Hiragana あ (U+3042) to ん (U+3093) in turn, three UTF-8 bytes each.
    std::string answer;
    answer.reserve(static_cast<std::size_t>(characters) * 3);
    for (int i = 0; i < characters; ++i) {
        // 0x52 is 82, the number of code points in that range: i = 81 gives U+3093 and i = 82
        // starts again at U+3042.
        const char32_t cp = 0x3042 + static_cast<char32_t>(i % 0x52);
        // The three-byte UTF-8 form, with 4, 6 and 6 bits: 0x3042 splits into 3, 1 and 2, giving
        // E3 81 82.
        answer.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        answer.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        answer.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return answer;
}

// The same layout as makeQuizText, with three header lines and one block. The answer holds no "/",
// so it stays a single one, and typedAnswerPrefix with a smaller count gives its beginning.
std::string makeTypedQuiz(int characters) {
    std::string text = "書き取り\r\n長い答えを入力します。/ヒント\r\n14\r\n";
    text += "q1.wav\r\n";
    text += "聞こえた通りに書きなさい。/全部ひらがなです。\r\n";
    text += typedAnswerPrefix(characters);
    text += "\r\n";
    return text;
}

}  // namespace sorvane::bench
