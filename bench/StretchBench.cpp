// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// CPU to play 60 s of the sample quiz's speech slower through TimeStretcher, pulled in
// the blocks a feed loop asks for, at 16 kHz mono (as the sample quiz) and at 44.1 kHz
// stereo. bench.py holds the CPU time against the sound's length.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/SpeechMaterial.h"
#include "sound/TimeStretcher.h"

namespace {

using sorvane::bench::Material;

// Frames from memory, so the figure is the stretcher's work alone.
class MemorySource : public sorvane::AudioDecoder {
public:
    explicit MemorySource(const Material& m) : m_(m) {}
    sorvane::AudioFormat format() const override { return {m_.rate, m_.channels}; }
    std::int64_t frameCount() const override { return std::int64_t(m_.frames()); }
    std::int64_t read(float* out, std::int64_t maxFrames) override {
        const std::int64_t n = std::min<std::int64_t>(maxFrames, frameCount() - at_);
        std::copy_n(m_.samples.begin() + at_ * m_.channels, n * m_.channels, out);
        at_ += n;
        return n;
    }

private:
    const Material& m_;
    std::int64_t at_ = 0;
};

void stretch(benchmark::State& state, const Material* material, double speed) {
    // About what a feed loop pulls when the server asks for 10 ms.
    const std::int64_t block = material->rate / 100;
    std::vector<float> out(std::size_t(block * material->channels));
    std::int64_t frames = 0;
    for (auto _ : state) {
        sorvane::TimeStretcher stretcher(std::make_unique<MemorySource>(*material), speed);
        while (const std::int64_t got = stretcher.read(out.data(), block)) frames += got;
    }
    state.counters["sound_s"] = material->seconds();
    state.counters["out_s"] =
        double(frames) / material->rate / double(std::max<std::int64_t>(1, state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
    static const Material mono = sorvane::bench::sampleSpeech(SORVANE_EXAMPLES, 60.0);
    static const Material stereo = sorvane::bench::convertTo(mono, 44100, 2);
    for (const double speed : {0.75, 0.5}) {
        const std::string at = std::to_string(int(speed * 100));
        benchmark::RegisterBenchmark(("Stretch60s/16k-mono/" + at).c_str(), stretch, &mono, speed)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Stretch60s/44k-stereo/" + at).c_str(), stretch, &stereo,
                                     speed)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
