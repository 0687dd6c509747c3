// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Puts the three time-stretching libraries Debian packages side by side on the sample
// quiz's speech and on a steady 440 Hz tone: pitch error, duration error, CPU per
// second of audio, and how much of the source each needs before its first output.
// Prints a Markdown table. Only this program links all three; Sorvane links one.
//
//   stretcher_compare EXAMPLES_FOLDER [NAME_PART]   (only the libraries whose name has it)

#include <rubberband/RubberBandStretcher.h>
#include <sonic.h>
#include <soundtouch/SoundTouch.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/SpeechMaterial.h"
#include "support/testing/PitchMeter.h"

namespace {

using sorvane::bench::Material;

// Push in, pull out, flush at the end; every library behind the same three calls.
class Stretcher {
public:
    // Engines are owned through `std::unique_ptr<Stretcher>`, so the destructor must be virtual
    // for the library's own state to be released.
    virtual ~Stretcher() = default;
    // Counts here and in `take` are frames, not floats: a stereo buffer holds twice as many floats
    // as its count.
    virtual void put(const float* frames, std::size_t count) = 0;
    // A return of 0 means that nothing is ready now, not that the sound has ended; a later `put`
    // or `finish` may bring more.
    virtual std::size_t take(float* out, std::size_t maxFrames) = 0;
    // Called once after the last `put`. The tail it releases still has to be fetched with `take`.
    virtual void finish() = 0;
};

class SonicEngine : public Stretcher {
public:
    SonicEngine(int rate, int channels, double speed, int quality)
        : stream_(sonicCreateStream(rate, channels)) {
        sonicSetSpeed(stream_, float(speed));
        sonicSetQuality(stream_, quality);
    }
    ~SonicEngine() override { sonicDestroyStream(stream_); }
    void put(const float* frames, std::size_t count) override {
        // The library's parameter is not const, hence the cast. The count it takes is per channel,
        // which is what a frame count is.
        sonicWriteFloatToStream(stream_, const_cast<float*>(frames), int(count));
    }
    std::size_t take(float* out, std::size_t maxFrames) override {
        return std::size_t(sonicReadFloatFromStream(stream_, out, int(maxFrames)));
    }
    void finish() override { sonicFlushStream(stream_); }

private:
    sonicStream stream_;
};

class SoundTouchEngine : public Stretcher {
public:
    SoundTouchEngine(int rate, int channels, double speed) {
        st_.setSampleRate(unsigned(rate));
        st_.setChannels(unsigned(channels));
        st_.setTempo(speed);
    }
    void put(const float* frames, std::size_t count) override {
        st_.putSamples(frames, unsigned(count));
    }
    std::size_t take(float* out, std::size_t maxFrames) override {
        return st_.receiveSamples(out, unsigned(maxFrames));
    }
    void finish() override { st_.flush(); }

private:
    soundtouch::SoundTouch st_;
};

// Real-time mode, as a player needs it: the speed can change while it runs. The start
// pad goes in first and the start delay is dropped from the output, as the library asks.
class RubberBandEngine : public Stretcher {
public:
    // The library wants a time ratio, the reciprocal of the speed: 0.5 becomes 2.0, twice as long.
    // The last argument, 1.0, leaves the pitch as it is.
    RubberBandEngine(int rate, int channels, double speed, bool finer)
        : rb_(std::size_t(rate), std::size_t(channels),
              RubberBand::RubberBandStretcher::OptionProcessRealTime |
                  (finer ? RubberBand::RubberBandStretcher::OptionEngineFiner
                         : RubberBand::RubberBandStretcher::OptionEngineFaster),
              1.0 / speed, 1.0),
          channels_(channels) {
        // This limit has to be set before the first `process` call, and each later call must stay
        // within it; that is why the pad and `put` are both split into `kBlock` pieces.
        rb_.setMaxProcessSize(kBlock);
        const std::vector<float> silence(rb_.getPreferredStartPad() * std::size_t(channels), 0.f);
        for (std::size_t at = 0; at < rb_.getPreferredStartPad(); at += kBlock)
            process(silence.data(), std::min(kBlock, rb_.getPreferredStartPad() - at), false);
        // Counted in output frames. `take` works this down to 0 before it hands anything to the
        // caller.
        toDrop_ = rb_.getStartDelay();
    }
    void put(const float* frames, std::size_t count) override {
        for (std::size_t at = 0; at < count; at += kBlock)
            process(frames + at * std::size_t(channels_), std::min(kBlock, count - at), false);
    }
    // Fetches planar output, discards what is left of the start delay and interleaves the rest
    // into `out`. It loops because a fetch made up wholly of delay must not return 0, which the
    // caller would read as nothing ready.
    std::size_t take(float* out, std::size_t maxFrames) override {
        for (;;) {
            const int available = rb_.available();
            // The library reports -1 once the final output has been read, so the test covers
            // negative values before the cast to an unsigned type.
            if (available <= 0) return 0;
            const std::size_t n = std::min(maxFrames, std::size_t(available));
            planes_.assign(std::size_t(channels_), std::vector<float>(n));
            std::vector<float*> ptrs;
            for (auto& p : planes_) ptrs.push_back(p.data());
            const std::size_t got = rb_.retrieve(ptrs.data(), n);
            // With 600 frames to drop and 512 fetched, all 512 go and 88 remain. If the next fetch
            // also gives 512, 88 are skipped and 424 returned.
            const std::size_t drop = std::min(got, toDrop_);
            toDrop_ -= drop;
            if (got == drop) continue;
            for (std::size_t i = drop; i < got; ++i)
                for (int c = 0; c < channels_; ++c)
                    out[(i - drop) * std::size_t(channels_) + std::size_t(c)] =
                        planes_[std::size_t(c)][i];
            return got - drop;
        }
    }
    // An empty final block marks the end of input. The null pointer is never read, because the
    // copy loop in `process` runs zero times.
    void finish() override { process(nullptr, 0, true); }

private:
    static constexpr std::size_t kBlock = 1024;
    // Splits interleaved frames into one plane per channel, as the library takes them. `count`
    // must not exceed `kBlock`.
    void process(const float* frames, std::size_t count, bool final) {
        planes_.assign(std::size_t(channels_), std::vector<float>(count));
        std::vector<const float*> ptrs;
        for (int c = 0; c < channels_; ++c) {
            for (std::size_t i = 0; i < count; ++i)
                planes_[std::size_t(c)][i] = frames[i * std::size_t(channels_) + std::size_t(c)];
            // Pointers are gathered anew on each call, because `assign` may move the planes'
            // storage.
            ptrs.push_back(planes_[std::size_t(c)].data());
        }
        rb_.process(ptrs.data(), count, final);
    }
    RubberBand::RubberBandStretcher rb_;
    int channels_;
    std::size_t toDrop_ = 0;
    // Scratch space shared by `process` and `take`; each refills it before use, so nothing in it
    // is kept between calls.
    std::vector<std::vector<float>> planes_;
};

struct Candidate {
    const char* name;
    const char* licence;
    std::function<std::unique_ptr<Stretcher>(int, int, double)> make;
};

// Counts only the calling thread's CPU time, so waiting and other programs' work stay out of the
// figure.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Outcome {
    std::vector<float> out;
    double cpuSeconds = 0;
    // Stays -1 if output comes only after `finish()`, as the pushing loop alone sets it.
    double firstOutputAfterMs = -1;  // source time pushed before the first output frame
};

// Runs the whole material three times, each with a new engine so that no buffered sound carries
// over, and keeps the round with the least CPU time, the one least disturbed by the machine.
Outcome stretch(const Candidate& candidate, const Material& in, double speed) {
    constexpr std::size_t kPull = 512;  // frames per push, as a feed loop would pull them
    Outcome best;
    for (int round = 0; round < 3; ++round) {
        Outcome o;
        std::vector<float> buffer(8192 * std::size_t(in.channels));
        // The clock starts before the engine is made, so its construction, start pad and flush are
        // all part of the cost, as is collecting the output.
        const double start = threadCpuSeconds();
        auto s = candidate.make(in.rate, in.channels, speed);
        const auto drain = [&] {
            while (std::size_t got = s->take(buffer.data(), 8192))
                o.out.insert(o.out.end(), buffer.begin(),
                             buffer.begin() + long(got * std::size_t(in.channels)));
        };
        for (std::size_t at = 0; at < in.frames(); at += kPull) {
            s->put(in.samples.data() + at * std::size_t(in.channels),
                   std::min(kPull, in.frames() - at));
            drain();
            // Measured in whole pushes: at 16000 Hz one push is 32 ms, so output first seen after
            // the third gives 96 ms. The `min` keeps a short last push from counting past the end.
            if (o.firstOutputAfterMs < 0 && !o.out.empty())
                o.firstOutputAfterMs = double(std::min(at + kPull, in.frames())) * 1000 / in.rate;
        }
        s->finish();
        // Without this second drain the flushed tail would be lost and the duration error would
        // come out too low.
        drain();
        o.cpuSeconds = threadCpuSeconds() - start;
        // Round 0 is always taken, since `best` starts at 0 CPU seconds and no round could beat
        // that.
        if (round == 0 || o.cpuSeconds < best.cpuSeconds) best = std::move(o);
    }
    return best;
}

struct Test {
    const char* name;
    Material material;
    bool isTone;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s EXAMPLES_FOLDER [NAME_PART]\n", argv[0]);
        return 2;
    }
    const Candidate candidates[] = {
        {"libsonic 0.2.0", "Apache-2.0",
         [](int r, int c, double s) { return std::make_unique<SonicEngine>(r, c, s, 0); }},
        {"libsonic 0.2.0 quality 1", "Apache-2.0",
         [](int r, int c, double s) { return std::make_unique<SonicEngine>(r, c, s, 1); }},
        {"SoundTouch 2.3.2", "LGPL-2.1+",
         [](int r, int c, double s) { return std::make_unique<SoundTouchEngine>(r, c, s); }},
        {"Rubber Band 3.1.2 R2 (faster)", "GPL-2+",
         [](int r, int c, double s) { return std::make_unique<RubberBandEngine>(r, c, s, false); }},
        {"Rubber Band 3.1.2 R3 (finer)", "GPL-2+",
         [](int r, int c, double s) { return std::make_unique<RubberBandEngine>(r, c, s, true); }},
    };
    // No length is given, so each spoken question is used once.
    const Material speech = sorvane::bench::sampleSpeech(argv[1]);
    const Test tests[] = {
        {"speech 16 kHz mono", speech, false},
        {"speech 44.1 kHz stereo", sorvane::bench::convertTo(speech, 44100, 2), false},
        {"440 Hz 16 kHz mono", sorvane::bench::tone(440, 3.0, 16000, 1), true},
        {"440 Hz 44.1 kHz stereo", sorvane::bench::tone(440, 3.0, 44100, 2), true},
    };
    std::printf(
        "| Library | Material | Speed | Pitch error | Duration error | CPU ms per s "
        "of audio | First output after |\n|---|---|---|---|---|---|---|\n");
    for (const Test& test : tests) {
        const sorvane::testing::ChannelView source{test.material.samples.data(),
                                                   test.material.frames(), test.material.channels};
        // The tone's pitch is known exactly. Speech has no such reference, so the source goes
        // through the same meter as the output and the two readings are compared.
        const double sourcePitch =
            test.isTone ? 440.0 : sorvane::testing::speechPitch(source, test.material.rate);
        for (const Candidate& candidate : candidates) {
            // The match is case-sensitive and may hit several rows: "sonic" keeps both libsonic
            // entries.
            if (argc == 3 && !std::strstr(candidate.name, argv[2])) continue;
            for (const double speed : {0.9, 0.75, 0.6, 0.5}) {
                const Outcome o = stretch(candidate, test.material, speed);
                const std::size_t frames = o.out.size() / std::size_t(test.material.channels);
                const sorvane::testing::ChannelView view{o.out.data(), frames,
                                                         test.material.channels};
                // The tone is measured away from its two ends, where it is steady.
                const double pitch =
                    test.isTone ? sorvane::testing::toneFrequency(view, test.material.rate,
                                                                  frames / 10, frames * 9 / 10)
                                : sorvane::testing::speechPitch(view, test.material.rate);
                // A 3 s tone at 16000 Hz has 48,000 frames, so speed 0.75 should give 64,000; an
                // output of 64,640 would print as +1.00%.
                const double expected = double(test.material.frames()) / speed;
                // CPU time is divided by the source's length, not by that of the longer output.
                std::printf("| %s | %s | %.2f | %+.2f%% | %+.2f%% | %.1f | %.0f ms |\n",
                            candidate.name, test.name, speed, (pitch / sourcePitch - 1) * 100,
                            (double(frames) / expected - 1) * 100,
                            o.cpuSeconds * 1000 / test.material.seconds(), o.firstOutputAfterMs);
                // Shows each row as soon as it is measured, even when the output goes to a pipe or
                // file.
                std::fflush(stdout);
            }
        }
    }
    std::printf("\nSpeech material: %.1f s, median pitch %.1f Hz. Licences: ", speech.seconds(),
                sorvane::testing::speechPitch(
                    {speech.samples.data(), speech.frames(), speech.channels}, speech.rate));
    // Lists every candidate, including those that NAME_PART left out of the table.
    for (const Candidate& candidate : candidates)
        std::printf("%s %s; ", candidate.name, candidate.licence);
    std::printf("\n");
    return 0;
}
