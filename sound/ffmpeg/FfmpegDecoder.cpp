// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The FFmpeg decoder module: reads what libsndfile cannot (AAC in MP4/M4A and the like).
//
// FFmpeg can follow references inside a file to other files and to the network (HLS and
// concat playlists, SDP). None of that may happen here: the bytes arrive through our own
// AVIOContext over a file the program has already opened, only plain audio containers
// are accepted, and any attempt to open a further resource is refused.

#include "sound/ffmpeg/FfmpegDecoderAbi.h"

#include "sound/DecodeReasons.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Containers that hold nothing but local media. Playlist, concat, SDP, image and
// network demuxers are left out on purpose.
constexpr const char* kDemuxers[] = {"mov", "mp4",      "m4a",  "3gp", "3g2", "mj2",
                                     "aac", "matroska", "webm", "ogg", "mp3", "flac",
                                     "wav", "w64",      "aiff", "asf", "caf", "amr"};
// A container must be named both here and in kDemuxers. allowedDemuxer checks the array before
// opening, while FFmpeg checks this string itself inside avformat_open_input, so a name added to
// only one of them is still refused.
constexpr const char* kDemuxerList =
    "mov,mp4,m4a,3gp,3g2,mj2,aac,matroska,webm,ogg,mp3,flac,"
    "wav,w64,aiff,asf,caf,amr";
constexpr int kIoBufferBytes = 64 * 1024;
// One MiB bounds both the explicit probe in openDecoder and FFmpeg's own probesize for stream
// analysis.
constexpr int kProbeBytes = 1 << 20;
// Bounds the channel factor when pending is sized as frames times channels; openDecoder rejects
// anything outside 1 to 1024.
constexpr int kMaxChannels = 1024;
// A few broken packets are skipped as a player would; a file of nothing else is broken.
constexpr int kMaxBadPacketsInARow = 64;

// Longer text is cut to fit and still terminated, since snprintf writes at most size bytes
// including the zero. A null or empty buffer means the caller wants no reason.
void setError(char* error, size_t size, const std::string& text) {
    if (error == nullptr || size == 0) {
        return;
    }
    std::snprintf(error, size, "%s", text.c_str());
}

// AVERROR_EXIT is what readPacket returns once the deadline has passed, and what FFmpeg reports
// when the interrupt callback fires, so it is worded as a timeout instead of FFmpeg's generic
// text.
std::string avReason(int code) {
    if (code == AVERROR_EXIT) {
        return sorvane::englishReason(sorvane::DecodeFailure::TooSlow);
    }
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// One matching entry is enough. For "matroska,webm" the first comma is at 8, so "matroska" is
// compared and accepted at once; for "hls" the end is 3, start becomes 4 and the loop stops with
// no match. A null name acts as an empty one and is refused.
bool allowedDemuxer(const char* names) {
    // A demuxer's name may itself be a list ("mov,mp4,m4a,3gp,3g2,mj2").
    std::string all = names == nullptr ? "" : names;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find(',', start), all.size());
        const std::string one = all.substr(start, end - start);
        for (const char* allowed : kDemuxers) {
            if (one == allowed) {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

// FFmpeg calls io_open when a demuxer wants a further resource. The main input does not pass
// through here, because it is already attached as pb.
int refuseIoOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

}  // namespace

// Everything one open file needs, built step by step in openDecoder. Each pointer starts null so
// that the destructor can clear up after a failure at any step.
struct SorvaneFfDecoder {
    SorvaneFfReader reader{};
    // A copy of the caller's struct; its opaque pointer is still shared, so what that points to
    // must stay valid until the decoder is closed.
    int64_t position = 0;
    // Kept from opening so that each read can set a new deadline of the same length.
    std::chrono::milliseconds allowance{0};
    Clock::time_point deadline;

    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;

    int sampleRate = 0;
    int channels = 0;
    // Length in frames at sampleRate, as the container declares it, or -1 when it gives none. It
    // is not corrected by what decoding really yields.
    int64_t frames = -1;
    AVChannelLayout outLayout{};

    // What the resampler was set up for; a stream may change its format midway.
    int swrRate = 0;
    int swrFormat = AV_SAMPLE_FMT_NONE;
    AVChannelLayout swrLayout{};

    // Interleaved floats already converted but not yet handed out; pendingUsed counts the floats,
    // not frames, already copied. The size is a multiple of channels, so whole frames remain
    // between reads.
    std::vector<float> pending;
    size_t pendingUsed = 0;
    // Set when the demuxer has no more packets, while the decoder may still hold frames. Only
    // finished says that nothing more will be added to pending.
    bool inputDone = false;
    bool finished = false;
    int badPackets = 0;

    ~SorvaneFfDecoder() {
        swr_free(&swr);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        // The format context goes before io because its pb points there. AVFMT_FLAG_CUSTOM_IO
        // makes FFmpeg leave pb alone, so freeing it remains the job of the lines below.
        avformat_close_input(&format);
        if (io != nullptr) {
            // Probing may swap the buffer for another one, so the current pointer in the context
            // is freed, not the one allocated in openDecoder. avio_context_free does not free the
            // buffer itself.
            av_freep(&io->buffer);
        }
        avio_context_free(&io);
        av_channel_layout_uninit(&outLayout);
        av_channel_layout_uninit(&swrLayout);
    }

    bool pastDeadline() const { return Clock::now() > deadline; }
};

namespace {

// Feeds FFmpeg from the caller's readAt, which takes an explicit offset, so the file position is
// tracked here. A result of 0 has to be turned into AVERROR_EOF, as FFmpeg does not take 0 to mean
// the end.
int readPacket(void* opaque, uint8_t* buffer, int size) {
    auto* d = static_cast<SorvaneFfDecoder*>(opaque);
    if (d->pastDeadline()) {
        return AVERROR_EXIT;
    }
    const int64_t got = d->reader.readAt(d->reader.opaque, d->position, buffer, size);
    if (got < 0) {
        return AVERROR(EIO);
    }
    if (got == 0) {
        return AVERROR_EOF;
    }
    d->position += got;
    return static_cast<int>(got);
}

// Moves only the tracked position; no bytes are read. With a size of 1000, SEEK_END and offset
// -128 gives 872. A position past the end is accepted, and the next readAt decides what it yields.
int64_t seekTo(void* opaque, int64_t offset, int whence) {
    auto* d = static_cast<SorvaneFfDecoder*>(opaque);
    // AVSEEK_FORCE is a flag FFmpeg may add to whence, so it is removed before the switch compares
    // values.
    whence &= ~AVSEEK_FORCE;
    int64_t base = 0;
    switch (whence) {
        // FFmpeg asks for the total size this way, and the position must not move.
        case AVSEEK_SIZE:
            return d->reader.size;
        case SEEK_SET:
            break;
        case SEEK_CUR:
            base = d->position;
            break;
        case SEEK_END:
            base = d->reader.size;
            break;
        default:
            return AVERROR(EINVAL);
    }
    // The first test avoids signed overflow before adding. A negative offset cannot overflow,
    // since base is never below zero: the position starts at 0 and opening refuses a negative
    // size.
    if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset) || base + offset < 0) {
        return AVERROR(EINVAL);
    }
    d->position = base + offset;
    return d->position;
}

int interrupted(void* opaque) { return static_cast<SorvaneFfDecoder*>(opaque)->pastDeadline(); }

// Sets up `layout` for `channels` when the stream names no channel order.
void layoutFor(const AVChannelLayout& source, AVChannelLayout* layout) {
    // The resampler needs a definite channel order, so a missing or invalid one becomes FFmpeg's
    // default for that count, such as stereo for 2. Both callers pass a zeroed layout and own what
    // is put into it.
    if (source.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&source) == 0) {
        av_channel_layout_default(layout, source.nb_channels);
    } else {
        av_channel_layout_copy(layout, &source);
    }
}

// Takes the bytes from probing to a ready codec and returns an empty string on success or the
// reason on failure. It frees almost nothing itself on the way out; the caller deletes d, whose
// destructor releases what was built so far. The deadline must be set before the call, because the
// first probe already goes through readPacket.
std::string openDecoder(SorvaneFfDecoder* d) {
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    if (buffer == nullptr) {
        return avReason(AVERROR(ENOMEM));
    }
    d->io = avio_alloc_context(buffer, kIoBufferBytes, 0, d, readPacket, nullptr, seekTo);
    if (d->io == nullptr) {
        // No AVIOContext took the buffer over, so the destructor would not find it.
        av_free(buffer);
        return avReason(AVERROR(ENOMEM));
    }
    d->format = avformat_alloc_context();
    if (d->format == nullptr) {
        return avReason(AVERROR(ENOMEM));
    }
    d->format->pb = d->io;
    d->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    d->format->interrupt_callback = {interrupted, d};
    d->format->io_open = refuseIoOpen;
    // The context frees both whitelist strings with FFmpeg's allocator, which is why they are
    // duplicated and not pointed at constants.
    d->format->protocol_whitelist = av_strdup("file");
    d->format->format_whitelist = av_strdup(kDemuxerList);
    d->format->probesize = kProbeBytes;

    // Probe first, so a refused container can be named in the message.
    const AVInputFormat* container = nullptr;
    // The probe gives the bytes it read back to the AVIOContext, so avformat_open_input starts at
    // the beginning of the file again. Passing it the container found here also spares a second
    // probe.
    int result = av_probe_input_buffer2(d->io, &container, "", d->format, 0, kProbeBytes);
    if (result < 0 || container == nullptr) {
        return result == AVERROR_EXIT
                   ? avReason(result)
                   : sorvane::englishReason(sorvane::DecodeFailure::Unrecognised);
    }
    if (!allowedDemuxer(container->name)) {
        return std::string(sorvane::englishReason(sorvane::DecodeFailure::UnsupportedContainer)) +
               " (" + container->name + ")";
    }
    result = avformat_open_input(&d->format, "", container, nullptr);
    if (result < 0) {
        return avReason(result);  // avformat_open_input has freed the context
    }
    result = avformat_find_stream_info(d->format, nullptr);
    if (result < 0) {
        return avReason(result);
    }

    const AVCodec* decoder = nullptr;
    // Also picks the decoder. Finding no audio stream at all is told apart from finding one that
    // this FFmpeg build has no decoder for.
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (d->stream == AVERROR_STREAM_NOT_FOUND) {
        return sorvane::englishReason(sorvane::DecodeFailure::NoAudio);
    }
    if (d->stream < 0 || decoder == nullptr) {
        return sorvane::englishReason(sorvane::DecodeFailure::UnsupportedCoding);
    }
    for (unsigned i = 0; i < d->format->nb_streams; ++i) {
        if (static_cast<int>(i) != d->stream) {
            // Spares the demuxer work on video, cover art and other streams. decodeMore still
            // checks the stream index of each packet.
            d->format->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    AVStream* stream = d->format->streams[d->stream];

    d->codec = avcodec_alloc_context3(decoder);
    if (d->codec == nullptr) {
        return avReason(AVERROR(ENOMEM));
    }
    result = avcodec_parameters_to_context(d->codec, stream->codecpar);
    if (result < 0) {
        return avReason(result);
    }
    // The codec parameters do not carry the time base, and the decoder needs it to make sense of
    // packet timestamps.
    d->codec->pkt_timebase = stream->time_base;
    // Keeps decoding on the calling thread.
    d->codec->thread_count = 1;
    result = avcodec_open2(d->codec, decoder, nullptr);
    if (result < 0) {
        return avReason(result);
    }

    d->sampleRate = d->codec->sample_rate;
    d->channels = d->codec->ch_layout.nb_channels;
    if (d->sampleRate <= 0 || d->channels <= 0 || d->channels > kMaxChannels) {
        return sorvane::englishReason(sorvane::DecodeFailure::BrokenFormat);
    }
    // Rate, channel count and layout are fixed here. Later frames in another format are converted
    // to them, so what sorvane_ffdec_format reports holds for the whole file.
    layoutFor(d->codec->ch_layout, &d->outLayout);
    // The stream's own duration is preferred to that of the whole container. At 44100 Hz, 2500
    // ticks of 1/1000 s give 110250 frames; the container counts microseconds, so 2500000 gives
    // the same.
    if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE && stream->time_base.num > 0) {
        d->frames = av_rescale_q(stream->duration, stream->time_base, AVRational{1, d->sampleRate});
    } else if (d->format->duration > 0 && d->format->duration != AV_NOPTS_VALUE) {
        d->frames = av_rescale(d->format->duration, d->sampleRate, AV_TIME_BASE);
    }

    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (d->packet == nullptr || d->frame == nullptr) {
        return avReason(AVERROR(ENOMEM));
    }
    return {};
}

// Makes sure the resampler takes `frame` as it is; returns an FFmpeg error code.
int prepareResampler(SorvaneFfDecoder* d, const AVFrame* frame) {
    AVChannelLayout inLayout{};
    layoutFor(frame->ch_layout, &inLayout);
    // swr is non-null only after a successful set-up, so the remembered rate, format and layout
    // are valid whenever they are compared.
    if (d->swr != nullptr && d->swrRate == frame->sample_rate && d->swrFormat == frame->format &&
        av_channel_layout_compare(&d->swrLayout, &inLayout) == 0) {
        av_channel_layout_uninit(&inLayout);
        return 0;
    }
    swr_free(&d->swr);
    int result = swr_alloc_set_opts2(&d->swr, &d->outLayout, AV_SAMPLE_FMT_FLT, d->sampleRate,
                                     &inLayout, static_cast<AVSampleFormat>(frame->format),
                                     frame->sample_rate, 0, nullptr);
    if (result >= 0) {
        result = swr_init(d->swr);
    }
    if (result < 0) {
        // Leaves swr null, so a later frame starts a fresh set-up instead of using a half-made
        // one.
        swr_free(&d->swr);
        av_channel_layout_uninit(&inLayout);
        return result;
    }
    d->swrRate = frame->sample_rate;
    d->swrFormat = frame->format;
    av_channel_layout_uninit(&d->swrLayout);
    // The struct copy hands over any memory the layout owns, so inLayout must not be uninitialised
    // on this path.
    d->swrLayout = inLayout;
    return 0;
}

// Converts `frame` (or, given none, what the resampler still holds) onto `pending`.
int convert(SorvaneFfDecoder* d, const AVFrame* frame) {
    if (frame != nullptr) {
        // Such a frame cannot configure the resampler. This error goes straight back through
        // decodeMore and is not counted as a skippable packet.
        if (frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0) {
            return AVERROR_INVALIDDATA;
        }
        const int result = prepareResampler(d, frame);
        if (result < 0) {
            return result;
        }
    }
    // Reached when flushing a stream that never gave a frame, so there is nothing to drain.
    if (d->swr == nullptr) {
        return 0;
    }
    // This is an upper bound that includes samples the resampler holds back, so pending is sized
    // for it first and cut to the real count afterwards. If 1024 stereo frames come out, 2048
    // floats remain.
    const int room = swr_get_out_samples(d->swr, frame != nullptr ? frame->nb_samples : 0);
    if (room < 0) {
        return room;
    }
    if (room == 0) {
        return 0;
    }
    // Writing starts at the front and replaces the contents, so pending must have been used up.
    // sorvane_ffdec_read clears it before calling decodeMore.
    d->pending.resize(static_cast<size_t>(room) * d->channels);
    auto* out = reinterpret_cast<uint8_t*>(d->pending.data());
    const int got =
        frame != nullptr
            ? swr_convert(d->swr, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                          frame->nb_samples)
            : swr_convert(d->swr, &out, room, nullptr, 0);
    if (got < 0) {
        d->pending.clear();
        return got;
    }
    d->pending.resize(static_cast<size_t>(got) * d->channels);
    return 0;
}

// Damaged data and features FFmpeg does not implement concern single packets; other errors end the
// read.
bool skippable(int code) { return code == AVERROR_INVALIDDATA || code == AVERROR_PATCHWELCOME; }

// Fills `pending` with the next decoded samples; returns an FFmpeg error code.
int decodeMore(SorvaneFfDecoder* d) {
    for (;;) {
        // Frames are drained before a new packet is read, since one packet can yield several
        // frames. A packet is sent only after the decoder has answered EAGAIN.
        int result = avcodec_receive_frame(d->codec, d->frame);
        if (result == 0) {
            d->badPackets = 0;
            result = convert(d, d->frame);
            av_frame_unref(d->frame);
            // The resampler may keep a short frame and give nothing yet. Returning then would add
            // no samples, so the loop goes on to the next frame.
            if (result < 0 || !d->pending.empty()) {
                return result;
            }
            continue;
        }
        if (result == AVERROR_EOF) {
            d->finished = true;
            return convert(d, nullptr);
        }
        if (result != AVERROR(EAGAIN)) {
            // The counter is shared with the sending step below and reset by any decoded frame.
            // Errors 1 to 64 in a row are skipped; the 65th is returned.
            if (skippable(result) && ++d->badPackets <= kMaxBadPacketsInARow) {
                continue;
            }
            return result;
        }
        if (d->inputDone) {
            // The decoder wants input we no longer have; it has nothing more to give.
            d->finished = true;
            return convert(d, nullptr);
        }
        result = av_read_frame(d->format, d->packet);
        if (result == AVERROR_EOF) {
            d->inputDone = true;
            // A null packet tells the decoder that input has ended, so that it releases the frames
            // it still holds. The loop then collects them until AVERROR_EOF.
            avcodec_send_packet(d->codec, nullptr);
            continue;
        }
        if (result < 0) {
            return result;
        }
        if (d->packet->stream_index == d->stream) {
            result = avcodec_send_packet(d->codec, d->packet);
            if (result < 0 && result != AVERROR(EAGAIN) &&
                !(skippable(result) && ++d->badPackets <= kMaxBadPacketsInARow)) {
                av_packet_unref(d->packet);
                return result;
            }
        }
        // The packet is reused for each read, so its data is released whether it was sent, skipped
        // or belonged to another stream.
        av_packet_unref(d->packet);
    }
}

}  // namespace

extern "C" {

// Gives the number compiled into the module, which a loader can compare with the one in its own
// header.
int sorvane_ffdec_abi_version(void) { return SORVANE_FFDEC_ABI_VERSION; }

SorvaneFfDecoder* sorvane_ffdec_open(const SorvaneFfReader* reader, int timeoutMs, char* error,
                                     size_t errorSize) {
    // Checked before any allocation; the seek arithmetic also relies on the size not being
    // negative.
    if (reader == nullptr || reader->readAt == nullptr || reader->size < 0) {
        setError(error, errorSize, sorvane::englishReason(sorvane::DecodeFailure::NoSource));
        return nullptr;
    }
    // The module speaks through its return values; FFmpeg's own log would only clutter
    // the program's standard error.
    av_log_set_level(AV_LOG_QUIET);
    auto* d = new SorvaneFfDecoder;
    d->reader = *reader;
    d->allowance = std::chrono::milliseconds(timeoutMs);
    // Covers all of openDecoder, from probing to opening the codec.
    d->deadline = Clock::now() + d->allowance;
    const std::string failure = openDecoder(d);
    if (!failure.empty()) {
        setError(error, errorSize, failure);
        delete d;
        return nullptr;
    }
    return d;
}

// The values were settled at opening and do not change. Each output pointer may be null, but
// decoder may not.
void sorvane_ffdec_format(const SorvaneFfDecoder* decoder, int* sampleRate, int* channels,
                          int64_t* frames) {
    if (sampleRate != nullptr) {
        *sampleRate = decoder->sampleRate;
    }
    if (channels != nullptr) {
        *channels = decoder->channels;
    }
    if (frames != nullptr) {
        *frames = decoder->frames;
    }
}

// Alternates between copying from pending and refilling it until maxFrames are copied or the
// stream ends, so a count below maxFrames means the end was reached. out must hold maxFrames times
// channels floats.
int64_t sorvane_ffdec_read(SorvaneFfDecoder* d, float* out, int64_t maxFrames, char* error,
                           size_t errorSize) {
    // Each call gets the same allowance as opening did, so a crafted file cannot keep
    // one read busy for ever.
    d->deadline = Clock::now() + d->allowance;
    int64_t done = 0;
    while (done < maxFrames) {
        const size_t available = d->pending.size() - d->pendingUsed;
        if (available > 0) {
            // Leftovers stay for the next call. With 2048 stereo floats pending and maxFrames
            // 1000, 2000 floats are copied, and the next call starts with the remaining 24 frames.
            const int64_t frames =
                std::min<int64_t>(maxFrames - done, static_cast<int64_t>(available) / d->channels);
            std::memcpy(out + done * d->channels, d->pending.data() + d->pendingUsed,
                        static_cast<size_t>(frames) * d->channels * sizeof(float));
            d->pendingUsed += static_cast<size_t>(frames) * d->channels;
            done += frames;
            continue;
        }
        d->pending.clear();
        d->pendingUsed = 0;
        // Tested only once pending is empty, because decodeMore sets finished in the same step in
        // which it adds the resampler's last samples.
        if (d->finished) {
            break;
        }
        const int result = decodeMore(d);
        if (result < 0) {
            setError(error, errorSize, avReason(result));
            return -1;
        }
    }
    return done;
}

// The destructor releases all FFmpeg objects; a null pointer does nothing.
void sorvane_ffdec_close(SorvaneFfDecoder* decoder) { delete decoder; }

}  // extern "C"
