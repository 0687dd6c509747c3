// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window waits for after Stop: a 10 s take as a desktop input gives it
// (48 kHz stereo: 8 s of the sample quiz's speech with a second of room noise on each
// side) mixed, trimmed, evened out and written as a WAV. bench.py holds it against
// 100 ms.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>

#include "bench/SpeechMaterial.h"
#include "sound/TakeFile.h"
#include "sound/TakeShaping.h"

namespace {

using sorvane::bench::Material;

Material tenSecondTake() {
    const Material speech = sorvane::bench::convertTo(
        sorvane::bench::sampleSpeech(SORVANE_EXAMPLES, 8.0), 48000, 2);
    Material take{48000, 2, std::vector<float>(std::size_t(10 * 48000 * 2))};
    std::copy(speech.samples.begin(), speech.samples.end(), take.samples.begin() + 48000 * 2);
    std::mt19937 random(1);
    std::normal_distribution<float> noise(0.0f, 0.00316f);  // -50 dBFS
    for (float& s : take.samples) s += noise(random);
    return take;
}

void stopToWritten(benchmark::State& state, const Material* take) {
    char pattern[] = "/tmp/sorvane-take-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    for (auto _ : state) {
        const sorvane::ShapedTake shaped = sorvane::shapeTake(take->samples, take->channels,
                                                              take->rate);
        if (shaped.refusal != sorvane::TakeRefusal::None) {
            state.SkipWithError("the take was refused");
            break;
        }
        const auto file = sorvane::writeTake(folder, shaped.samples, shaped.rate);
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["take_s"] = take->seconds();
}

}  // namespace

int main(int argc, char** argv) {
    static const Material take = tenSecondTake();
    benchmark::RegisterBenchmark("StopToWritten/10s-48k-stereo", stopToWritten, &take)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
