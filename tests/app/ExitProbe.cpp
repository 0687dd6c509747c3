// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Run by ExitTest: the program's own start-up and exit (runSorvane), with the window
// closed in the middle of a sound.
//   exit_probe question|feedback [kill]
// In the current directory it plays q1.wav as the question sound, or seikai.wav as the
// feedback sound, and closes the window once the sound's first block has gone to the
// server; with "kill" it takes the sound server away first (scripts/pulse-server kill). A box
// telling that the sound output has gone is closed as soon as it shows: only the exit is looked at
// here.

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <cstring>

#include "app/Program.h"
#include "app/TForm1.h"
#include "sound/FeedbackPlayer.h"
#include "sound/MediaPlayer.h"
#include "sound/SoundOutput.h"

namespace {

void killServer() {
    QProcess::execute(QStringLiteral(SORVANE_PULSE_SERVER_SCRIPT), {QStringLiteral("kill")});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const bool question = std::strcmp(argv[1], "question") == 0;
    const bool kill = argc > 2 && std::strcmp(argv[2], "kill") == 0;
    int one = 1;
    return sorvane::runSorvane(one, argv, [question, kill](QWidget& window) {
        auto& form = static_cast<sorvane::TForm1&>(window);
        auto* boxCloser = new QTimer(&form);
        QObject::connect(boxCloser, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        boxCloser->start(20);
        // Once the sound's first block has gone to the server (inside the feedback
        // sound's wait, for that one), the window closes.
        const auto closeWhenHeard = [&form, kill](sorvane::OutputWatch& watch) {
            QObject::connect(&watch, &sorvane::OutputWatch::firstBlockQueued, &form, [&form, kill] {
                if (kill) killServer();
                form.close();
            });
        };
        QTimer::singleShot(0, &form, [&form, question, closeWhenHeard] {
            if (question) {
                form.MediaPlayer1->setFileName("q1.wav");
                form.MediaPlayer1->Open();
                form.MediaPlayer1->Play();
                closeWhenHeard(form.MediaPlayer1->watch());
            } else {
                closeWhenHeard(form.feedbackPlayer().watch());
                form.feedbackPlayer().play("seikai.wav");
            }
        });
    });
}
