// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/SndfileDecoder.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "sound/DecodeReasons.h"

namespace sorvane {

namespace {

// libsndfile's own limit; a header that claims more is broken.
constexpr int kMaxChannels = 1024;

struct VirtualFile {
    ByteSource* source;
    sf_count_t position = 0;
};

sf_count_t fileLength(void* user) { return static_cast<VirtualFile*>(user)->source->size(); }

sf_count_t seekTo(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<VirtualFile*>(user);
    sf_count_t base = 0;
    switch (whence) {
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = file->position;
            break;
        case SEEK_END:
            base = file->source->size();
            break;
        default:
            return -1;
    }
    // Offsets come from file headers; an absurd one must not overflow.
    if ((offset > 0 && base > std::numeric_limits<sf_count_t>::max() - offset) ||
        base + offset < 0) {
        return -1;
    }
    file->position = base + offset;
    return file->position;
}

sf_count_t readBytes(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<VirtualFile*>(user);
    if (count <= 0) {
        return 0;
    }
    const std::int64_t got = file->source->readAt(file->position, out, count);
    if (got <= 0) {
        return 0;
    }
    file->position += got;
    return got;
}

sf_count_t writeBytes(const void*, sf_count_t, void*) { return 0; }

sf_count_t tellPosition(void* user) { return static_cast<VirtualFile*>(user)->position; }

SF_VIRTUAL_IO virtualIo = {fileLength, seekTo, readBytes, writeBytes, tellPosition};

std::uint32_t littleEndian32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

// A RIFF WAVE file's data chunk: the bytes its header declares and the bytes the file
// holds from the chunk's start on. False when there is no data chunk to be found.
bool waveDataLengths(ByteSource& source, std::int64_t& declared, std::int64_t& available) {
    unsigned char head[12];
    if (source.readAt(0, head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        return false;
    }
    std::int64_t at = 12;
    for (int chunks = 0; chunks < 64; ++chunks) {  // a broken header must not loop long
        unsigned char chunk[8];
        if (source.readAt(at, chunk, 8) != 8) return false;
        const std::uint32_t size = littleEndian32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            declared = size;
            available = source.size() - (at + 8);
            return true;
        }
        at += 8 + std::int64_t{size} + (size & 1);
    }
    return false;
}

class SndfileDecoder : public AudioDecoder {
public:
    SndfileDecoder(std::shared_ptr<ByteSource> source) : source_(std::move(source)) {
        file_.source = source_.get();
        SF_INFO info{};
        sndfile_ = sf_open_virtual(&virtualIo, SFM_READ, &info, &file_);
        if (sndfile_ == nullptr) {
            const int code = sf_error(nullptr);
            throw SndfileOpenError(sf_strerror(nullptr), code == SF_ERR_UNRECOGNISED_FORMAT);
        }
        if (info.channels <= 0 || info.channels > kMaxChannels || info.samplerate <= 0) {
            sf_close(sndfile_);
            throw SndfileOpenError(englishReason(DecodeFailure::BrokenFormat), false);
        }
        format_ = {info.samplerate, info.channels};
        // Formats that cannot tell their length report the largest count.
        frames_ = (info.frames < 0 || info.frames == SF_COUNT_MAX) ? -1 : info.frames;
        declared_ = frames_;
        // libsndfile counts only the frames that are there; the header's own length tells
        // a file that was cut short. 0 and 0xFFFFFFFF stand for "unknown" in streamed WAVs.
        std::int64_t declaredBytes = 0;
        std::int64_t availableBytes = 0;
        if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV && frames_ > 0 &&
            waveDataLengths(*source_, declaredBytes, availableBytes) &&
            declaredBytes > availableBytes && availableBytes > 0 && declaredBytes != 0xFFFFFFFF) {
            declared_ =
                std::llround(static_cast<double>(frames_) * static_cast<double>(declaredBytes) /
                             static_cast<double>(availableBytes));
        }
    }

    ~SndfileDecoder() override { sf_close(sndfile_); }

    AudioFormat format() const override { return format_; }
    std::int64_t frameCount() const override { return frames_; }
    std::int64_t declaredFrameCount() const override { return declared_; }

    std::int64_t read(float* out, std::int64_t maxFrames) override {
        if (maxFrames <= 0) {
            return 0;
        }
        const sf_count_t got = sf_readf_float(sndfile_, out, maxFrames);
        if (got < maxFrames && sf_error(sndfile_) != SF_ERR_NO_ERROR) {
            throw AudioDecodeError(sf_strerror(sndfile_));
        }
        return got < 0 ? 0 : got;
    }

private:
    std::shared_ptr<ByteSource> source_;
    VirtualFile file_{nullptr};
    SNDFILE* sndfile_ = nullptr;
    AudioFormat format_;
    std::int64_t frames_ = -1;
    std::int64_t declared_ = -1;
};

}  // namespace

std::unique_ptr<AudioDecoder> openSndfileDecoder(std::shared_ptr<ByteSource> source) {
    return std::make_unique<SndfileDecoder>(std::move(source));
}

}  // namespace sorvane
