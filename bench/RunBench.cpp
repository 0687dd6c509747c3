// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The run's handlers against the fake window on large quizzes: OPEN, RANDOM, and the
// typed-answer check on every keystroke of a long answer.

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/QuizText.h"
#include "run/Controls.h"
#include "run/QuizRun.h"
#include "run/Random.h"
#include "support/fakes/FakeControls.h"
#include "support/fakes/FakeSound.h"
#include "support/fakes/Learner.h"
#include "support/fakes/QuizFolder.h"

namespace {

using sorvane::Control;
using sorvane::QuizRun;
using sorvane::fakes::FakeControls;
using sorvane::fakes::FakeFeedback;

// A window and its run, as the program wires them.
struct Window {
    FakeControls controls;
    sorvane::fakes::FakePlayer player;
    FakeFeedback feedback;
    sorvane::SeededRandom random;
    QuizRun run{controls, player, feedback, random};
    sorvane::fakes::Learner learner{controls, run};
    Window() {
        feedback.watch(&controls);
        run.FormCreate(1);
    }
    void open(const std::string& path) {
        controls.queueDialogAnswer(path);
        run.BtHirakuClick();
    }
};

sorvane::fakes::QuizFolder& folder() {
    static sorvane::fakes::QuizFolder instance;
    return instance;
}

// Quiz files by name, written once.
const std::string& quizFile(const std::string& name, const std::string& bytes) {
    static std::map<std::string, std::string> written;
    auto found = written.find(name);
    if (found == written.end()) {
        found = written.emplace(name, folder().writeBytes(name, bytes)).first;
    }
    return found->second;
}

const std::string& numberedQuizFile(int questions, int trailing, bool shiftJis) {
    const std::string name =
        "quiz-" + std::to_string(questions) + (shiftJis ? "-sjis" : "") + ".txt";
    const std::string text = sorvane::bench::makeQuizText(questions, trailing);
    return quizFile(name, shiftJis ? sorvane::bench::toShiftJis(text) : text);
}

bool showsIntroduction(const Window& w, int questions) {
    return w.run.QuestionTotal == questions && w.run.Position == -1 &&
           w.controls.text(Control::Label1) == "音声を聞いて答えなさい。\r\n" &&
           w.run.Hint == "LISTEN でもう一度聞けます。" &&
           w.controls.text(Control::Lmonsu) == "  全 " + std::to_string(questions) + " 問";
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void openBench(benchmark::State& state, int questions, int trailing, bool shiftJis) {
    const std::string& path = numberedQuizFile(questions, trailing, shiftJis);
    Window w;
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        w.open(path);
    }
    const long faults = minorFaults() - faultsBefore;
    if (!showsIntroduction(w, questions)) {
        state.SkipWithError("OPEN did not show the quiz's introduction");
    }
    state.counters["questions"] = questions;
    // Fresh pages are much of what a large OPEN costs on some machines.
    state.counters["page_faults_per_open"] =
        static_cast<double>(faults) / static_cast<double>(state.iterations());
}

void randomBench(benchmark::State& state, int questions) {
    Window w;
    w.open(numberedQuizFile(questions, 0, false));
    const int lines = w.run.Lines.Count();
    for (auto _ : state) {
        w.run.Random1Click();
    }
    // Shuffled, yet every block whole and the header in place.
    const bool blocksWhole = w.run.Lines.Get(3).starts_with("sounds/unit") &&
                             w.run.Lines.Get(lines - 3).starts_with("sounds/unit") &&
                             w.run.Lines.Get(lines - 2).starts_with("問");
    if (!showsIntroduction(w, questions) || w.run.Lines.Count() != lines || !blocksWhole) {
        state.SkipWithError("RANDOM broke the quiz");
    }
    state.counters["questions"] = questions;
}

// One keystroke is one change of Edit1's text, judged at once. `typo`: the text is as long
// as the answer and differs only in its last character, so the comparison reads it all;
// otherwise the learner has typed all but the last one or two characters.
void keystrokeBench(benchmark::State& state, int characters, bool typo) {
    Window w;
    w.open(quizFile("typed-" + std::to_string(characters) + ".txt",
                    sorvane::bench::makeTypedQuiz(characters)));
    w.run.BtNextClick();
    const std::string answer = sorvane::bench::typedAnswerPrefix(characters);
    std::string first = sorvane::bench::typedAnswerPrefix(characters - 1);
    std::string second = sorvane::bench::typedAnswerPrefix(characters - 2);
    if (typo) {
        first += "ア";
        second += sorvane::bench::typedAnswerPrefix(1) + "イ";
    }
    bool flip = false;
    for (auto _ : state) {
        w.learner.type(flip ? first : second);
        flip = !flip;
    }
    const bool judgedWrong = w.controls.text(Control::Label2) == "残念" && w.run.CorrectCount == 0;
    // The whole answer, typed last, must count (its "seikai.wav" plays): the texts above
    // were real near misses.
    w.feedback.clear();
    w.learner.type(answer);
    const bool judgedRight = w.feedback.names() == std::vector<std::string>{"seikai.wav"};
    if (!judgedWrong || !judgedRight) {
        state.SkipWithError("the typed answer was judged wrongly");
    }
    state.counters["characters"] = characters;
}

}  // namespace

// Registered by name before main() runs; BENCHMARK_MAIN runs them.
const bool registered = [] {
    for (const int questions : {50000, 100000, 200000}) {
        const std::string n = std::to_string(questions);
        benchmark::RegisterBenchmark(("Open/" + n).c_str(), openBench, questions, 0, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Random/" + n).c_str(), randomBench, questions)
            ->Unit(benchmark::kMillisecond);
    }
    // The million-line file of the loading figures: 333,332 questions and one more line.
    benchmark::RegisterBenchmark("Open/1M-lines/UTF-8", openBench, 333332, 1, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Open/1M-lines/Shift-JIS", openBench, 333332, 1, true)
        ->Unit(benchmark::kMillisecond);
    for (const int characters : {1000, 10000}) {
        for (const bool typo : {false, true}) {
            const std::string name = std::string("Keystroke/") + (typo ? "typo/" : "prefix/") +
                                     std::to_string(characters);
            benchmark::RegisterBenchmark(name.c_str(), keystrokeBench, characters, typo)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

BENCHMARK_MAIN();
