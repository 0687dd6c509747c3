// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up's design floor: the bare window of startup_bare with each control in its
// design font (the Gothic face at the design's size, weight and slant: six faces on the
// first paint) and the captions the design gives, the labels the first paint shows sized
// to their captions, and libsndfile opening seikai.wav, as the program must do before its
// window can show. What the program adds beyond this is its own cost.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>

#include "app/ControlDesign.h"
#include "app/DesignFont.h"
#include "bench/FloorWindow.h"
#include "bench/IdleSignal.h"
#include "sound/OpenAudioDecoder.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(sorvane::designFont(13));
    int n = 0;
    const auto window = sorvane::bench::makeFloorWindow(
        [&n](QWidget& control, const sorvane::DesignRow& row) {
            // The about panel's controls wait, hidden, until it is first shown.
            if (!control.isWindow() && !control.isVisibleTo(control.window())) return;
            if (row.font.pixels)
                control.setFont(
                    sorvane::designFont(row.font.pixels, row.font.bold, row.font.italic));
            auto* label = qobject_cast<QLabel*>(&control);
            auto* button = qobject_cast<QAbstractButton*>(&control);
            if (label) {
                label->setText(row.caption ? QString::fromUtf8(row.caption)
                                           : QString::fromUtf8("正解 %1 問").arg(++n));
                label->adjustSize();
            } else if (button && row.caption) {
                button->setText(QString::fromUtf8(row.caption));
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
