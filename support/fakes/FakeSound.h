// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <string>
#include <vector>

#include "run/Color.h"
#include "run/Sound.h"

namespace sorvane::fakes {

class FakeControls;

// A question player that plays nothing and remembers every call, in order, as
// "setFileName <name>", "Open <name>", "Play <name>". Names told to fail make Open throw
// PlatformError with the given message and leave nothing open, as the media layer does.
class FakePlayer : public QuestionPlayer {
public:
    void setFileName(const std::string& fileName) override;
    void Open() override;
    void Play() override;

    void failToOpen(const std::string& fileName, const std::string& message);
    void clearFailures() { failures_.clear(); }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // The file opened last and still open ("" when nothing is), and what plays.
    const std::string& openFile() const { return open_; }
    const std::string& playing() const { return playing_; }
    // Names handed to Play, in order.
    std::vector<std::string> played() const;

private:
    std::string fileName_;
    std::string open_;
    std::string playing_;
    std::map<std::string, std::string> failures_;
    std::vector<std::string> calls_;
};

// A feedback sound that returns at once and remembers each file played. Once it watches
// the window it also notes the verdict label as it stands while the sound "plays" (the
// verdict must be there before the sound).
class FakeFeedback : public FeedbackSound {
public:
    struct Played {
        std::string fileName;
        std::string verdictAtPlay;  // Label2's caption while the sound played
        Color verdictColorAtPlay = Color::clBlack;
    };

    void play(const std::string& fileName) override;

    void watch(const FakeControls* window) { window_ = window; }

    const std::vector<Played>& played() const { return played_; }
    std::vector<std::string> names() const;
    void clear() { played_.clear(); }

private:
    const FakeControls* window_ = nullptr;
    std::vector<Played> played_;
};

}  // namespace sorvane::fakes
