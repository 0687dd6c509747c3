// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes through the FFmpeg decoder module's C interface, linked in directly:
// probe and open from memory, then decode a bounded number of frames. Checks what the
// module reports and that reads stay inside the caller's buffer (sized exactly, so ASan
// sees any overrun).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sound/ffmpeg/FfmpegDecoderAbi.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

struct Memory {
    const uint8_t* data;
    int64_t size;
};

int64_t readAt(void* opaque, int64_t pos, void* out, int64_t n) {
    const auto* memory = static_cast<const Memory*>(opaque);
    if (pos < 0 || n < 0) {
        return -1;
    }
    if (pos >= memory->size) {
        return 0;
    }
    const int64_t count = std::min(n, memory->size - pos);
    std::memcpy(out, memory->data + pos, static_cast<size_t>(count));
    return count;
}

constexpr int64_t kMaxFrames = 1 << 15;
constexpr int64_t kPullFrames = 1000;
constexpr int kTimeoutMs = 5000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so a read past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    Memory memory{bytes.data(), static_cast<int64_t>(bytes.size())};
    const SorvaneFfReader reader{&memory, memory.size, readAt};
    char error[512] = {};
    SorvaneFfDecoder* decoder = sorvane_ffdec_open(&reader, kTimeoutMs, error, sizeof error);
    if (decoder == nullptr) {
        check(error[0] != '\0', "a refusal without a reason");
        return 0;
    }
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;
    sorvane_ffdec_format(decoder, &rate, &channels, &frames);
    check(rate > 0, "sample rate");
    check(channels > 0 && channels <= 1024, "channel count");
    check(frames >= -1, "frame count");

    int64_t total = 0;
    while (total < kMaxFrames) {
        std::vector<float> buffer(static_cast<size_t>(kPullFrames * channels));
        const int64_t got =
            sorvane_ffdec_read(decoder, buffer.data(), kPullFrames, error, sizeof error);
        if (got < 0) {
            check(error[0] != '\0', "a read error without a reason");
            break;
        }
        check(got <= kPullFrames, "frames read");
        if (got == 0) {
            break;
        }
        total += got;
    }
    sorvane_ffdec_close(decoder);
    return 0;
}
