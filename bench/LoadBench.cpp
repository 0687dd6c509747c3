// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How fast a large quiz loads, against reading the same file and counting its lines,
// and how much heap the line store needs at its peak while loading.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/HeapCounter.h"
#include "bench/QuizText.h"
#include "quiz/LineStore.h"
#include "support/fakes/QuizFolder.h"

namespace {

using sorvane::LineStore;

// 333,332 questions and one note line after them: 1,000,000 lines.
constexpr int kQuestions = 333332;
constexpr int kTrailing = 1;

// The Japanese quiz in UTF-8 and in Shift-JIS, and quizzes of as many lines in plain
// ASCII (the same bytes in either encoding) and in half-width katakana.
struct QuizFiles {
    sorvane::fakes::QuizFolder folder;
    std::vector<std::pair<std::string, std::string>> paths;  // name, path
    QuizFiles() {
        using sorvane::bench::QuizScript;
        const std::string japanese = sorvane::bench::makeQuizText(kQuestions, kTrailing);
        const std::string kana =
            sorvane::bench::makeQuizText(kQuestions, kTrailing, QuizScript::HalfWidthKana);
        paths = {
            {"UTF-8", folder.writeBytes("quiz-utf8.txt", japanese)},
            {"Shift-JIS", folder.writeBytes("quiz-sjis.txt", sorvane::bench::toShiftJis(japanese))},
            {"ASCII", folder.writeBytes("quiz-ascii.txt", sorvane::bench::makeQuizText(
                                                              kQuestions, kTrailing, QuizScript::Ascii))},
            {"kana-UTF-8", folder.writeBytes("quiz-kana-utf8.txt", kana)},
            {"kana-Shift-JIS",
             folder.writeBytes("quiz-kana-sjis.txt", sorvane::bench::toShiftJis(kana))},
        };
    }
};

const QuizFiles& files() {
    static const QuizFiles instance;
    return instance;
}

// The floor: one read of the whole file and a memchr count of its line feeds.
std::size_t readAndCountLines(const std::string& path, std::size_t& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + path);
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    std::string buffer(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data() + used, buffer.size() - used);
        if (n <= 0) {
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::size_t lines = 0;
    const char* p = buffer.data();
    const char* const end = p + used;
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        ++lines;
        p = static_cast<const char*>(lf) + 1;
    }
    bytes = used;
    return lines;
}

void readCountLinesBench(benchmark::State& state, const std::string* path) {
    std::size_t bytes = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = readAndCountLines(*path, bytes);
        benchmark::DoNotOptimize(lines);
    }
    if (lines != static_cast<std::size_t>(sorvane::bench::quizLineCount(kQuestions, kTrailing))) {
        state.SkipWithError("the baseline counted the wrong number of lines");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["lines"] = static_cast<double>(lines);
}

void loadBench(benchmark::State& state, const std::string* path,
               LineStore::Utf8Evidence evidence) {
    std::size_t bytes = 0;
    const std::size_t lines = readAndCountLines(*path, bytes);
    for (auto _ : state) {
        LineStore store;
        store.ReadFile(*path, evidence);
        benchmark::DoNotOptimize(store.Count());
    }

    // Once more outside the timing, counting the heap from an empty store.
    LineStore store;
    const std::size_t before = sorvane::bench::heapInUse();
    sorvane::bench::resetHeapPeak();
    store.ReadFile(*path, evidence);
    const std::size_t peak = sorvane::bench::heapPeak() - before;
    if (static_cast<std::size_t>(store.Count()) != lines ||
        store.Get(3).substr(0, 11) != "sounds/unit" || store.Get(2) != "14") {
        state.SkipWithError("the store holds the wrong lines");
        return;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["lines"] = static_cast<double>(store.Count());
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.counters["memory_used"] = static_cast<double>(store.memoryUsed());
}

}  // namespace

// Registered by name before main() runs; BENCHMARK_MAIN runs them.
const bool registered = [] {
    const QuizFiles& quiz = files();
    for (const auto& [name, path] : quiz.paths) {
        benchmark::RegisterBenchmark(("ReadCountLines/" + name).c_str(), readCountLinesBench,
                                     &path)
            ->Unit(benchmark::kMillisecond);
        // As the player reads it; the quiz checker asks for every byte that is no UTF-8,
        // which only a Shift-JIS file has.
        benchmark::RegisterBenchmark(("Load/" + name).c_str(), loadBench, &path,
                                     LineStore::Utf8Evidence::FirstByte)
            ->Unit(benchmark::kMillisecond);
        if (name.find("Shift-JIS") != std::string::npos)
            benchmark::RegisterBenchmark(("LoadForCheck/" + name).c_str(), loadBench, &path,
                                         LineStore::Utf8Evidence::All)
                ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

BENCHMARK_MAIN();
