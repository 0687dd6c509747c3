// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fakes/FakeSound.h"

#include <utility>

#include "quiz/PlatformError.h"
#include "support/fakes/FakeControls.h"

namespace sorvane::fakes {

// Only stores the name; the file already open stays open and playing until Open is called.
void FakePlayer::setFileName(const std::string& fileName) {
    fileName_ = fileName;
    calls_.push_back("setFileName " + fileName);
}

void FakePlayer::Open() {
    // Recorded before the failure check, so failed attempts appear in the calls too.
    calls_.push_back("Open " + fileName_);
    // Opening always closes what was open first, stopping it.
    open_.clear();
    playing_.clear();
    // Matches the exact name given to failToOpen; the throw comes after the clearing above, so
    // nothing is left open.
    const auto failure = failures_.find(fileName_);
    if (failure != failures_.end()) {
        throw PlatformError(failure->second);
    }
    open_ = fileName_;
}

void FakePlayer::Play() {
    // With nothing open this records "Play " with an empty name, and playing stays empty.
    calls_.push_back("Play " + open_);
    playing_ = open_;
}

void FakePlayer::failToOpen(const std::string& fileName, const std::string& message) {
    failures_[fileName] = message;
}

std::vector<std::string> FakePlayer::played() const {
    std::vector<std::string> names;
    for (const std::string& call : calls_) {
        // The prefix is five characters long, so "Play a.wav" yields "a.wav". Clearing the calls
        // empties this list as well.
        if (call.starts_with("Play ")) {
            names.push_back(call.substr(5));
        }
    }
    return names;
}

void FakeFeedback::play(const std::string& fileName) {
    // Without a watched window the verdict stays empty and black.
    Played entry{fileName, {}, Color::clBlack};
    if (window_ != nullptr) {
        // Copied now, because the label may change after the sound.
        entry.verdictAtPlay = window_->text(Control::Label2);
        entry.verdictColorAtPlay = window_->color(Control::Label2);
    }
    played_.push_back(std::move(entry));
}

std::vector<std::string> FakeFeedback::names() const {
    std::vector<std::string> names;
    names.reserve(played_.size());
    for (const Played& p : played_) {
        names.push_back(p.fileName);
    }
    return names;
}

}  // namespace sorvane::fakes
