// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up's design floor: the bare window of startup_bare with each control in its
// design font (the Gothic face at the design's size, weight and slant: six faces on the
// first paint) and the captions the design gives, the labels the first paint shows sized
// to their captions, the design's glyphs (OPEN's, LISTEN's and NEXT's 16-pixel pictures,
// and the toolkit's standard close glyph on the close button), and libsndfile opening
// seikai.wav, as the program must do before its window can show. What the program adds
// beyond this is its own cost.

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <cstdio>

#include "app/ControlDesign.h"
#include "app/DesignFont.h"
#include "bench/FloorWindow.h"
#include "bench/IdleSignal.h"
#include "sound/OpenAudioDecoder.h"

namespace {

// The toolkit's plain way to each glyph: one picture read when it is set, the close
// button's from the style.
void setGlyph(QAbstractButton& button, sorvane::Glyph glyph) {
    if (glyph == sorvane::Glyph::Close) {
        button.setIcon(button.style()->standardIcon(QStyle::SP_DialogCloseButton));
    } else if (const char* picture = sorvane::glyphPicture(glyph)) {
        button.setIcon(QIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(picture))));
        button.setIconSize(QSize(16, 16));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(sorvane::designFont(13));
    int n = 0;
    const auto window = sorvane::bench::makeFloorWindow([&n](QWidget& control,
                                                             const sorvane::DesignRow& row) {
        // The about panel's controls wait, hidden, until it is first shown.
        if (!control.isWindow() && !control.isVisibleTo(control.window())) return;
        if (row.font.pixels)
            control.setFont(sorvane::designFont(row.font.pixels, row.font.bold, row.font.italic));
        auto* label = qobject_cast<QLabel*>(&control);
        auto* button = qobject_cast<QAbstractButton*>(&control);
        if (label) {
            label->setText(row.caption ? QString::fromUtf8(row.caption)
                                       : QString::fromUtf8("正解 %1 問").arg(++n));
            label->adjustSize();
        } else if (button) {
            if (row.caption) button->setText(QString::fromUtf8(row.caption));
            setGlyph(*button, row.glyph);
        }
    });
    try {
        const auto decoder = sorvane::openAudioDecoder("seikai.wav");
    } catch (const sorvane::AudioDecodeError& error) {
        std::fprintf(stderr, "seikai.wav: %s\n", error.what());
        return 1;
    }
    window->show();
    sorvane::bench::announceIdleAndQuit(*window);
    return QApplication::exec();
}
