// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The feed loop against a sink of our own: what it writes, and its one end rule. No
// sound server and no event loop.

#include "sound/FeedLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <stdexcept>
#include <vector>

#include "sound/TimeStretcher.h"

namespace sorvane {
namespace {

using Clock = FeedLoop::Clock;
using namespace std::chrono_literals;

// Mono frames counting up from 0 (scaled), optionally failing after `breakAt` frames.
class CountingSource : public AudioDecoder {
public:
    CountingSource(std::int64_t frames, int rate, std::int64_t breakAt = -1)
        : frames_(frames), rate_(rate), breakAt_(breakAt) {}
    AudioFormat format() const override { return {rate_, 1}; }
    std::int64_t frameCount() const override { return frames_; }
    std::int64_t read(float* out, std::int64_t maxFrames) override {
        if (breakAt_ >= 0 && at_ >= breakAt_) throw AudioDecodeError("broken further in");
        std::int64_t n = std::min(maxFrames, frames_ - at_);
        if (breakAt_ >= 0) n = std::min(n, breakAt_ - at_);
        for (std::int64_t i = 0; i < n; ++i) out[i] = float(at_ + i) / 1e6f;
        at_ += n;
        return n;
    }

private:
    std::int64_t frames_;
    int rate_;
    std::int64_t breakAt_;
    std::int64_t at_ = 0;
};

// Samples given, in order, one frame each.
class ListSource : public AudioDecoder {
public:
    explicit ListSource(std::vector<float> samples) : samples_(std::move(samples)) {}
    AudioFormat format() const override { return {8000, 1}; }
    std::int64_t frameCount() const override { return std::int64_t(samples_.size()); }
    std::int64_t read(float* out, std::int64_t maxFrames) override {
        const auto n = std::min<std::int64_t>(maxFrames, std::int64_t(samples_.size()) - at_);
        for (std::int64_t i = 0; i < n; ++i) out[i] = samples_[std::size_t(at_ + i)];
        at_ += n;
        return n;
    }

private:
    std::vector<float> samples_;
    std::int64_t at_ = 0;
};

struct SinkState {
    std::vector<float> written;
    bool draining = false;
    bool drained = false;
    bool failed = false;
    std::int64_t played = 0;
};

class RecordingSink : public AudioSink {
public:
    explicit RecordingSink(SinkState& state) : s_(state) {}
    void write(const float* samples, std::int64_t frames) noexcept override {
        s_.written.insert(s_.written.end(), samples, samples + frames);
    }
    void drain() noexcept override { s_.draining = true; }
    bool drained() const noexcept override { return s_.drained; }
    bool failed() const noexcept override { return s_.failed; }
    std::int64_t playedFrames() const noexcept override { return s_.played; }
    bool audible() const noexcept override { return true; }

private:
    SinkState& s_;
};

struct Fixture {
    std::vector<FeedLoop::Event> events;
    SinkState sink;
    Clock::time_point start = Clock::now();

    std::unique_ptr<FeedLoop> loop(std::unique_ptr<AudioDecoder> source) {
        auto loop = std::make_unique<FeedLoop>(
            std::move(source), [this](FeedLoop::Event e) { events.push_back(e); }, start);
        loop->attach(std::make_unique<RecordingSink>(sink));
        return loop;
    }
    int count(FeedLoop::Event e) const { return int(std::count(events.begin(), events.end(), e)); }
};

TEST(FeedLoop, WritesWhatTheSinkAsksForAndEndsOnlyWhenItHasDrained) {
    Fixture f;
    auto loop = f.loop(std::make_unique<CountingSource>(10000, 8000));
    loop->wants(3000);
    ASSERT_EQ(f.sink.written.size(), 3000u);
    EXPECT_EQ(f.count(FeedLoop::Event::FirstBlock), 1);
    loop->wants(6000);
    loop->wants(6000);  // 1000 left, then the end of the source
    ASSERT_EQ(f.sink.written.size(), 10000u);
    for (std::size_t i = 0; i < f.sink.written.size(); i += 997)
        ASSERT_FLOAT_EQ(f.sink.written[i], float(i) / 1e6f) << "frame " << i;
    EXPECT_TRUE(f.sink.draining);
    // Everything written is not everything heard: no end until the sink has drained.
    EXPECT_FALSE(loop->ended());
    f.sink.played = 10000;
    loop->check(f.start + 10s);
    EXPECT_FALSE(loop->ended());
    f.sink.drained = true;
    loop->changed();
    EXPECT_TRUE(loop->ended());
    EXPECT_EQ(f.count(FeedLoop::Event::FirstBlock), 1);
    EXPECT_EQ(f.count(FeedLoop::Event::Ended), 1);
    EXPECT_EQ(loop->lengthMs(), 1250);
    // Nothing is written after the end, and the end is told once.
    loop->wants(100);
    loop->changed();
    EXPECT_EQ(f.sink.written.size(), 10000u);
    EXPECT_EQ(f.count(FeedLoop::Event::Ended), 1);
    EXPECT_NE(loop->releaseSink(), nullptr);
}

TEST(FeedLoop, EndsWhenTheSinkFails) {
    Fixture f;
    auto loop = f.loop(std::make_unique<CountingSource>(80000, 8000));
    loop->wants(4000);
    f.sink.failed = true;
    loop->changed();
    EXPECT_TRUE(loop->ended());
    EXPECT_EQ(f.count(FeedLoop::Event::Ended), 1);
    loop->wants(4000);
    EXPECT_EQ(f.sink.written.size(), 4000u);
}

TEST(FeedLoop, TheStallBoundEndsASoundWhoseSinkStopsPlaying) {
    struct Row {
        const char* name;
        bool attached;  // false: the sink never came (a server that took the connection
                        // and never answered)
    };
    for (const Row row : {Row{"sink stops playing", true}, Row{"no sink ever", false}}) {
        SCOPED_TRACE(row.name);
        std::vector<FeedLoop::Event> events;
        SinkState sink;
        const Clock::time_point t0 = Clock::now();
        FeedLoop loop(
            std::make_unique<CountingSource>(80000, 8000),
            [&](FeedLoop::Event e) { events.push_back(e); }, t0);
        if (row.attached) {
            loop.attach(std::make_unique<RecordingSink>(sink));
            loop.wants(800);
        }
        // Progress keeps it alive however long it takes.
        for (int step = 1; step <= 20 && row.attached; ++step) {
            sink.played = step * 40;
            loop.check(t0 + step * 1s);
        }
        ASSERT_FALSE(loop.ended());
        const Clock::time_point last = t0 + (row.attached ? 20s : 0s);
        loop.check(last + FeedLoop::kStall - 100ms);
        EXPECT_FALSE(loop.ended());
        loop.check(last + FeedLoop::kStall + 100ms);
        EXPECT_TRUE(loop.ended());
        EXPECT_EQ(std::count(events.begin(), events.end(), FeedLoop::Event::Ended), 1);
    }
}

TEST(FeedLoop, BrokenDataFurtherInPlaysWhatCameBefore) {
    Fixture f;
    auto loop = f.loop(std::make_unique<CountingSource>(10000, 8000, 5000));
    loop->wants(8000);
    EXPECT_EQ(f.sink.written.size(), 5000u);
    EXPECT_TRUE(f.sink.draining);
    EXPECT_EQ(loop->lengthMs(), 625);
    EXPECT_FALSE(loop->ended());
    f.sink.drained = true;
    loop->changed();
    EXPECT_TRUE(loop->ended());
}

TEST(FeedLoop, ASourceWithNothingInItEndsAtOnceWithoutAFirstBlock) {
    Fixture f;
    auto loop = f.loop(std::make_unique<CountingSource>(0, 8000));
    loop->wants(800);
    EXPECT_TRUE(loop->ended());
    EXPECT_EQ(f.count(FeedLoop::Event::FirstBlock), 0);
    EXPECT_EQ(f.count(FeedLoop::Event::Ended), 1);
}

TEST(FeedLoop, StopEndsWithoutTellingAndWritesNoMore) {
    Fixture f;
    auto loop = f.loop(std::make_unique<CountingSource>(80000, 8000));
    loop->wants(100);
    loop->stop();
    loop->wants(100);
    f.sink.failed = true;
    loop->changed();
    loop->check(f.start + 60s);
    EXPECT_TRUE(loop->ended());
    EXPECT_EQ(f.sink.written.size(), 100u);
    EXPECT_EQ(f.count(FeedLoop::Event::Ended), 0);
}

TEST(FeedLoop, SamplesOutsideFullScaleAreClippedAndNaNIsSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in = {0.5f, -0.25f, 1.0f, -1.0f, 1.5f, -3.0f, nan, inf, -inf};
    const std::vector<float> out = {0.5f, -0.25f, 1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f, -1.0f};
    Fixture f;
    auto loop = f.loop(std::make_unique<ListSource>(in));
    loop->wants(100);
    ASSERT_EQ(f.sink.written.size(), out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(f.sink.written[i], out[i]) << "sample " << i << " was " << in[i];
}

// The same rule on the way through the stretcher, at 1.0 (samples passed on as they
// are) and slowed (libsonic, which keeps 16-bit samples): a run of one value comes out
// as that value made playable, with nothing outside full scale and no NaN anywhere.
TEST(FeedLoop, ThroughTheStretcherEveryValueComesOutPlayable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        float in, out;
    };
    const Row rows[] = {{"NaN", nan, 0.0f},    {"+Inf", inf, 1.0f},    {"-Inf", -inf, -1.0f},
                        {"+2.0", 2.0f, 1.0f}, {"-2.0", -2.0f, -1.0f}};
    for (const double speed : {1.0, 0.75}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(speed));
            Fixture f;
            auto loop = f.loop(std::make_unique<TimeStretcher>(
                std::make_unique<ListSource>(std::vector<float>(8000, row.in)), speed));
            loop->wants(20000);
            ASSERT_GT(f.sink.written.size(), 8000u * 0.9 / speed);
            int outside = 0, off = 0;
            for (const float v : f.sink.written) {
                if (!(v >= -1.0f && v <= 1.0f)) ++outside;
                // libsonic's 16 bits and its overlap at the ends: within a step or two.
                if (std::abs(v - row.out) > 0.01f) ++off;
            }
            EXPECT_EQ(outside, 0);
            // Away from its first and last pitch periods, a constant stays that constant.
            EXPECT_LT(off, 800) << off << " of " << f.sink.written.size() << " samples";
        }
    }
}

// Anything a source throws other than broken data (a stretcher out of memory, say) ends
// the sound as broken data does: what was written plays out, nothing escapes to the
// sink's callback, and standard error says so once.
TEST(FeedLoop, AnythingThrownWhileFeedingEndsTheSoundAfterWhatWasWritten) {
    class Throwing : public AudioDecoder {
    public:
        AudioFormat format() const override { return {8000, 1}; }
        std::int64_t frameCount() const override { return -1; }
        std::int64_t read(float* out, std::int64_t maxFrames) override {
            if (at_ >= 3000) throw std::runtime_error("out of something");
            const std::int64_t n = std::min<std::int64_t>(maxFrames, 1000);
            std::fill_n(out, n, 0.25f);
            at_ += n;
            return n;
        }

    private:
        std::int64_t at_ = 0;
    };
    Fixture f;
    auto loop = f.loop(std::make_unique<Throwing>());
    ::testing::internal::CaptureStderr();
    loop->wants(8000);
    loop->wants(8000);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.sink.written.size(), 3000u);
    EXPECT_TRUE(f.sink.draining);
    EXPECT_FALSE(loop->ended());
    f.sink.drained = true;
    loop->changed();
    EXPECT_TRUE(loop->ended());
    EXPECT_EQ(f.count(FeedLoop::Event::Ended), 1);
    EXPECT_NE(said.find("out of something"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(FeedLoop, PlayedTimeIsTheSinksAndNeverAheadOfWhatWasWritten) {
    Fixture f;
    auto loop = f.loop(std::make_unique<CountingSource>(80000, 8000));
    EXPECT_EQ(loop->playedMs(), 0);
    loop->wants(8000);
    f.sink.played = 4000;
    EXPECT_EQ(loop->playedMs(), 500);
    f.sink.played = 16000;  // a sink's clock running ahead
    EXPECT_EQ(loop->playedMs(), 1000);
}

}  // namespace
}  // namespace sorvane
