// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace sorvane {

// A recorded take's samples, one channel: what trimming and loudness work on.
std::vector<float> mixToMono(std::span<const float> interleaved, int channels);

// Where the voice of a take lies, in samples: [begin, end).
struct VoiceSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The voice in a mono take, judged against the take's own background: a level is voice
// when it stands well above the quietest part of the take (so a room's or a fan's
// steady noise is not voice) and lasts longer than a click. Empty when nothing does:
// a take of silence or of background only.
std::optional<VoiceSpan> findVoice(std::span<const float> mono, int rate);

// How much of the background is kept on each side of the voice.
inline constexpr double kKeptAroundVoiceSeconds = 0.150;

// The voice and up to kKeptAroundVoiceSeconds on each side, within the take.
VoiceSpan keptAroundVoice(VoiceSpan voice, std::size_t takeLength, int rate);

}  // namespace sorvane
