// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The feed loop against a sink of our own: what it writes, and its one end rule. No
// sound server and no event loop.

#include "sound/FeedLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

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

// A stage put in front of the source mid-way (a speed change) changes what is read from
// then on, and nothing before; once the source is done there is nothing to change.
TEST(FeedLoop, AStagePutInFrontOfTheSourceChangesOnlyWhatIsReadAfterIt) {
    class Negated : public AudioDecoder {
    public:
        explicit Negated(std::unique_ptr<AudioDecoder> source) : source_(std::move(source)) {}
        AudioFormat format() const override { return source_->format(); }
        std::int64_t frameCount() const override { return source_->frameCount(); }
        std::int64_t read(float* out, std::int64_t maxFrames) override {
            const std::int64_t got = source_->read(out, maxFrames);
            for (std::int64_t i = 0; i < got; ++i) out[i] = -out[i];
            return got;
        }

    private:
        std::unique_ptr<AudioDecoder> source_;
    };
    int stages = 0;
    const auto negate = [&stages](std::unique_ptr<AudioDecoder> source) {
        ++stages;
        return std::make_unique<Negated>(std::move(source));
    };
    Fixture f;
    auto loop = f.loop(std::make_unique<CountingSource>(1000, 8000));
    loop->wants(400);
    loop->interpose(negate);
    loop->wants(2000);
    ASSERT_EQ(f.sink.written.size(), 1000u);
    EXPECT_FLOAT_EQ(f.sink.written[399], 399 / 1e6f);
    EXPECT_FLOAT_EQ(f.sink.written[400], -400 / 1e6f) << "the sound did not go on where it stood";
    EXPECT_FLOAT_EQ(f.sink.written[999], -999 / 1e6f);
    EXPECT_TRUE(f.sink.draining);
    loop->interpose(negate);
    EXPECT_EQ(stages, 1);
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
