// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoders on the test files: opening a file and getting its first frames (what a
// question sound waits for before the sink gets anything), and decoding a whole file.
// The FFmpeg module is loaded once before the timed runs; its first load is reported on
// its own, since it happens once per process.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "sound/OpenAudioDecoder.h"

namespace {

const char* const kFiles[] = {"pcm_s16.wav", "ima_adpcm.wav", "mulaw.wav", "vorbis.ogg",
                              "opus.opus",   "flac_6ch.flac", "mp3.mp3",   "aac.m4a"};

std::string path(const char* file) { return std::string(SORVANE_DECODE_TEST_DATA) + "/" + file; }

void openFirstFrames(benchmark::State& state, const char* file) {
    std::vector<float> buffer(1024 * 8);
    for (auto _ : state) {
        auto decoder = sorvane::openAudioDecoder(path(file));
        benchmark::DoNotOptimize(decoder->read(buffer.data(), 1024));
    }
}

void decodeWhole(benchmark::State& state, const char* file) {
    std::vector<float> buffer(4096 * 8);
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto decoder = sorvane::openAudioDecoder(path(file));
        while (const std::int64_t got = decoder->read(buffer.data(), 4096)) {
            frames += got;
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    sorvane::openAudioDecoder(path("aac.m4a"));
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("first AAC open, loading the FFmpeg module: %.1f ms\n", loadMs);

    for (const char* file : kFiles) {
        benchmark::RegisterBenchmark((std::string("OpenFirstFrames/") + file).c_str(),
                                     openFirstFrames, file)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("DecodeWhole/") + file).c_str(), decodeWhole,
                                     file)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
