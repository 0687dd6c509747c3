// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace sorvane {

// The question player `MediaPlayer1`. Always used as: set FileName, Open, Play.
class QuestionPlayer {
public:
    virtual ~QuestionPlayer() = default;
    virtual void setFileName(const std::string& fileName) = 0;
    // Closes whatever is open (stopping it), then opens FileName and waits until it is
    // ready. Throws PlatformError with the media layer's words; nothing is open then.
    virtual void Open() = 0;
    // Starts playing in the background and returns at once.
    virtual void Play() = 0;
};

// "seikai.wav" / "gotou.wav": played to their end before the call returns. A missing or
// unplayable file is not an error: the call returns at once.
class FeedbackSound {
public:
    virtual ~FeedbackSound() = default;
    virtual void play(const std::string& fileName) = 0;
};

}  // namespace sorvane
