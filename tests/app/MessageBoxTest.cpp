// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's message boxes keep a path and a reason readable.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

#include <string>

#include "app/MessageBox.h"
#include "quiz/PlatformError.h"
#include "sound/DecodeReasons.h"
#include "sound/MediaPlayer.h"

namespace sorvane::test {
namespace {

// Each text goes through prepareMessageBox into a real box, and the width its label ends up with
// is compared with the width one fragment of that text takes in the label's own font.
TEST(MessageBoxTest, RoomForOnePathAndOneReasonWithTheTextSelectable) {
    struct Row {
        const char* name;
        const char* text;
        // A piece of `text` that must not be broken; the rest may wrap. In the short Japanese row
        // it stops before "3 行がありません".
        const char* mustFitOnALine;
    };
    const Row rows[] = {
        {"file error",
         "ファイル \"/home/teacher/Documents/quizzes/unit3-listening/final-quiz.txt\" "
         "を読み込めません: Permission denied",
         "/home/teacher/Documents/quizzes/unit3-listening/final-quiz.txt"},
        {"sound error",
         "サウンドファイル \"sounds/lesson12/question-07-dialogue.wav\" を開けません: "
         "この形式には対応していません (hls)。",
         "サウンドファイル \"sounds/lesson12/question-07-dialogue.wav\""},
        {"short Japanese", "「/tmp/a.txt」には見出しの 3 行がありません", "「/tmp/a.txt」には見出しの"},
        {"web address",
         "ウェブページを開けませんでした。次のアドレスをブラウザーで開いてください:\n"
         "https://example.org/sorvane/",
         "ウェブページを開けませんでした。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QMessageBox box;
        prepareMessageBox(box, QString::fromUtf8(row.text));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Sorvane"));
        EXPECT_TRUE(box.textInteractionFlags() & Qt::TextSelectableByMouse);
        // The name Qt itself gives the text label inside a QMessageBox. It is an internal detail,
        // so a missing label ends the test here, before the pointer is used.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // Shown before measuring, because the layout settles the label's width only then; show()
        // returns at once, where exec() would wait for an answer.
        box.show();
        const int needed =
            QFontMetrics(label->font()).horizontalAdvance(QString::fromUtf8(row.mustFitOnALine));
        EXPECT_GE(label->width(), needed);
        box.hide();
    }
}

// A sound that cannot be opened comes up with the decoders' English reason; the learner
// reads it in Japanese. Any other error is shown as it was raised.
TEST(MessageBoxTest, ASoundThatCannotBeOpenedIsWordedInJapanese) {
    struct Row {
        const char* name;
        const char* file;
        // A std::string, since one row joins a reason and a suffix at run time and the row has to
        // own the result.
        std::string reason;
        const char* shown;
    };
    // With " (hls)" after a known reason, the suffix is kept and the Japanese full stop comes
    // after it: "…いません (hls)。". A reason that is not one of the decoders' own passes through
    // unchanged, with no full stop added, and an empty file name still gets its quotes.
    const Row rows[] = {
        {"no name", "", englishReason(DecodeFailure::NoFileName),
         "サウンドファイル \"\" を開けません: ファイル名がありません。"},
        {"format named after the reason", "q1.m3u8",
         std::string(englishReason(DecodeFailure::UnsupportedContainer)) + " (hls)",
         "サウンドファイル \"q1.m3u8\" を開けません: この形式には対応していません (hls)。"},
        {"a library's own words", "q1.wav", "Error : bad chunk",
         "サウンドファイル \"q1.wav\" を開けません: Error : bad chunk"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(errorMessage(SoundOpenError(row.file, row.reason)), QString::fromUtf8(row.shown));
    }
    // The same text in and out shows that the sound wording is not applied to another error type.
    EXPECT_EQ(errorMessage(PlatformError("「/tmp/a.txt」には見出しの 3 行がありません")),
              QString::fromUtf8("「/tmp/a.txt」には見出しの 3 行がありません"));
}

}  // namespace
}  // namespace sorvane::test
