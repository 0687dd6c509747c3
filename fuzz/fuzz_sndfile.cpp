// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes through libsndfile's virtual I/O: open, then decode a bounded number of
// frames. Checks what the decoder reports and that reads stay inside the caller's buffer
// (the buffer is sized exactly, so ASan sees any overrun).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "sound/SndfileDecoder.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

class MemorySource : public sorvane::ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data, data + size) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(data_.size()); }
    std::int64_t readAt(std::int64_t pos, void* out, std::int64_t n) override {
        if (pos < 0 || n < 0) {
            return -1;
        }
        if (pos >= size()) {
            return 0;
        }
        const std::int64_t count = std::min(n, size() - pos);
        std::memcpy(out, data_.data() + pos, static_cast<size_t>(count));
        return count;
    }

private:
    std::vector<uint8_t> data_;
};

// Enough to get through several blocks of any format, small enough to stay fast.
constexpr std::int64_t kMaxFrames = 1 << 15;
constexpr std::int64_t kPullFrames = 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<sorvane::AudioDecoder> decoder;
    try {
        decoder = sorvane::openSndfileDecoder(std::make_shared<MemorySource>(data, size));
    } catch (const sorvane::SndfileOpenError& e) {
        check(e.what()[0] != '\0', "a refusal without a reason");
        return 0;
    }
    const sorvane::AudioFormat format = decoder->format();
    check(format.sampleRate > 0, "sample rate");
    check(format.channels > 0 && format.channels <= 1024, "channel count");
    check(decoder->frameCount() >= -1, "frame count");

    std::int64_t total = 0;
    try {
        while (total < kMaxFrames) {
            std::vector<float> buffer(static_cast<size_t>(kPullFrames * format.channels));
            const std::int64_t got = decoder->read(buffer.data(), kPullFrames);
            check(got >= 0 && got <= kPullFrames, "frames read");
            if (got == 0) {
                break;
            }
            total += got;
        }
    } catch (const sorvane::AudioDecodeError& e) {
        check(e.what()[0] != '\0', "a read error without a reason");
    }
    return 0;
}
