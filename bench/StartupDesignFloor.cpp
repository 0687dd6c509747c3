// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up's design floor: the bare window of startup_bare in the design's Gothic font,
// with its labels sized to their captions, and libsndfile opening seikai.wav, as the
// program must do before its window can show. What the program adds beyond this is
// its own cost.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>

#include "app/DesignFont.h"
#include "bench/FloorWindow.h"
#include "bench/IdleSignal.h"
#include "sound/OpenAudioDecoder.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(sorvane::designFont(13));
    const auto window = sorvane::bench::makeFloorWindow();
    int n = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        label->setText(QString::fromUtf8("正解 %1 問").arg(++n));
        label->adjustSize();
    }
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
