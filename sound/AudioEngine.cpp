// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/AudioEngine.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "sound/AudioThread.h"
#include "sound/ClockSink.h"
#include "sound/PulseLibrary.h"
#include "sound/PulseSink.h"

namespace sorvane {

namespace {

// How often each sound's loop is checked against the stall bound.
constexpr pa_usec_t kCheckUs = 100000;
// The longest the engine waits at its end for stopped sounds to fade out.
constexpr pa_usec_t kCloseFadeUs = 500000;

// Matches by address, not by value. Dropping the entry may release the last reference, so a caller
// that goes on using `item` must hold a shared_ptr of its own.
template <typename T>
void removeFrom(std::vector<std::shared_ptr<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [item](const std::shared_ptr<T>& p) { return p.get() == item; }),
               list.end());
}

}  // namespace

// The atomic exchange lets one caller print the line, whichever thread it is on; later calls find
// `said` true and stay silent.
void reportNoAudioOutput() {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        std::cerr << "Sorvane: no audio output device; sounds are timed but not heard.\n";
    }
}

AudioEngine::Playback::Playback(std::unique_ptr<AudioDecoder> source, FeedLoop::Notify notify)
    : loop_(std::move(source), std::move(notify), FeedLoop::Clock::now()) {}

// Must not be taken on the audio thread itself: the loop's callbacks already run with this lock
// held. Before the loop exists the Lock does nothing, and it stays that way even if the loop is
// created during its life.
AudioEngine::Lock::Lock(AudioEngine& engine) : mainloop_(engine.mainloop_) {
    if (mainloop_) pulse().threaded_mainloop_lock(mainloop_);
}

AudioEngine::Lock::~Lock() {
    if (mainloop_) pulse().threaded_mainloop_unlock(mainloop_);
}

AudioEngine::AudioEngine() = default;

// The order matters: sounds fade while the loop still runs, then the connection goes, and then the
// thread is stopped. The inner scope releases the lock first, because threaded_mainloop_stop()
// waits for the thread and must not be called with the lock held.
AudioEngine::~AudioEngine() {
    if (mainloop_) {
        {
            Lock lock(*this);
            // retire() edits live_, so the walk is over a detached list, which also keeps each
            // playback alive until the loop is done.
            for (const auto& playback : std::exchange(live_, {})) {
                playback->loop_.stop();
                retire(*playback, true);
            }
            waiting_.clear();
            waitForFades();
            endRecordings(false);
            posted_.clear();
            dropContext();
        }
        pulse().threaded_mainloop_stop(mainloop_);
        pulse().threaded_mainloop_free(mainloop_);
    }
}

// Callers run this before they take their Lock, since a Lock made while mainloop_ is null locks
// nothing. Failure aborts because there is nothing to fall back to: the silent ClockSink is built
// on this loop's api_ too. The post() at the end calls back into this method, which returns at
// once as mainloop_ is set by then.
void AudioEngine::ensureStarted() {
    if (mainloop_) return;
    mainloop_ = pulse().threaded_mainloop_new();
    if (!mainloop_) {
        std::cerr << "Sorvane: cannot start the audio thread\n";
        std::abort();
    }
    pulse().threaded_mainloop_set_name(mainloop_, "sorvane-audio");
    api_ = pulse().threaded_mainloop_get_api(mainloop_);
    if (pulse().threaded_mainloop_start(mainloop_) < 0) {
        std::cerr << "Sorvane: cannot start the audio thread\n";
        std::abort();
    }
    // Where the system allows it, the audio thread runs ahead of ordinary threads, as
    // the sound server's own do: on a machine busy with other programs it must still
    // answer the server within the buffer's 200 ms. Its work per wake-up is small (one
    // buffer's decoding). Where it is not allowed, it runs as any thread.
    post([] {
        // This has to run as a posted command so that pthread_self() is the audio thread and not
        // the caller. SCHED_RESET_ON_FORK keeps the priority from passing to child threads and
        // processes. The result is ignored: a refusal leaves the thread as it was.
        sched_param param{};
        param.sched_priority = 5;
        pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &param);
    });
}

// Both live_ and the caller share the playback, so a sound keeps playing even if the caller drops
// its pointer. The lock is held throughout, so neither the check timer nor a server callback can
// see the playback half set up.
std::shared_ptr<AudioEngine::Playback> AudioEngine::play(std::unique_ptr<AudioDecoder> source,
                                                         FeedLoop::Notify notify) {
    ensureStarted();
    Lock lock(*this);
    auto playback = std::make_shared<Playback>(
        std::move(source), [this, notify = std::move(notify)](FeedLoop::Event event) {
            notify(event);
            // Let go of the sink after the callback that ended the sound has returned.
            if (event == FeedLoop::Event::Ended) scheduleCleanup();
        });
    const timeval at = timeFromNow(kCheckUs);
    // The timer holds a bare pointer. That is sound because retire() frees the timer before it
    // takes the playback out of live_.
    playback->checkTimer_ = api_->time_new(
        api_, &at,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
            auto* p = static_cast<Playback*>(self);
            guardAudioThread("a sound's check was skipped", [p] { p->engine_->checkPlayback(*p); });
        },
        playback.get());
    playback->engine_ = this;
    live_.push_back(playback);
    connectSink(playback);
    return playback;
}

// A time event fires once, so each check arms the next one, 100 ms on, before doing anything else.
void AudioEngine::checkPlayback(Playback& playback) {
    const timeval next = timeFromNow(kCheckUs);
    api_->time_restart(playback.checkTimer_, &next);
    // Read before check(), which may end the sound. A sound that ended here without ever getting a
    // sink was still waiting for the server.
    const bool wasWaiting = !playback.loop_.hasSink();
    playback.loop_.check(FeedLoop::Clock::now());
    if (wasWaiting && playback.loop_.ended() && link_ == Link::Connecting) {
        // The server took the connection but never answered: start afresh next time.
        dropContext();
        // The list may still hold the sound that has just ended; attachClock() passes over it.
        for (const auto& other : std::exchange(waiting_, {})) attachClock(other);
    }
}

void AudioEngine::stop(const std::shared_ptr<Playback>& playback) {
    if (!playback || !mainloop_) return;
    Lock lock(*this);
    playback->loop_.stop();
    retire(*playback, true);
}

// Ended takes are cleared out here, when the next one starts. With no connection to be had, the
// take ends at once but is still returned, so the caller gets a valid pointer in every case.
std::shared_ptr<Recording> AudioEngine::record(Recording::Notify notify) {
    ensureStarted();
    Lock lock(*this);
    auto recording = std::make_shared<Recording>(std::move(notify));
    std::erase_if(recordings_, [](const auto& r) { return r->ended(); });
    if (link_ == Link::None || link_ == Link::Failed) reconnect();
    switch (link_) {
        case Link::Ready:
            recordings_.push_back(recording);
            recording->start(context_);
            break;
        case Link::Connecting:
            waitingRecordings_.push_back(recording);
            break;
        default:
            recording->end(false, true);
            break;
    }
    return recording;
}

void AudioEngine::stopRecording(const std::shared_ptr<Recording>& recording) {
    if (!recording || !mainloop_) return;
    Lock lock(*this);
    recording->end(false, false);
    removeFrom(recordings_, recording.get());
    removeFrom(waitingRecordings_, recording.get());
}

// The first flag given to end() marks a take cut short that still has frames, the second a take
// with none. A connection lost after 4800 frames gives end(true, false), and one lost at 0 frames
// gives end(false, true). With `lost` false, a take with frames gets end(false, false).
void AudioEngine::endRecordings(bool lost) {
    for (const auto& recording : std::exchange(recordings_, {})) {
        recording->end(lost && recording->framesRecorded() > 0, recording->framesRecorded() == 0);
    }
    for (const auto& recording : std::exchange(waitingRecordings_, {})) {
        recording->end(false, true);
    }
}

// The answer comes later through defaultInputFound, with an empty name when there is none to tell.
// Several questions asked while connecting share one flag and so get one answer.
void AudioEngine::askDefaultInput() {
    ensureStarted();
    Lock lock(*this);
    if (link_ == Link::None || link_ == Link::Failed) reconnect();
    switch (link_) {
        case Link::Ready:
            lookUpDefaultInput();
            break;
        case Link::Connecting:
            inputAsked_ = true;
            break;
        default:
            answerDefaultInput({});
            break;
    }
}

void AudioEngine::lookUpDefaultInput() {
    if (inputLookup_) return;  // the answer under way answers this question too
    inputFound_.clear();
    // The callback comes once per entry with eol 0, then a last time with eol above 0 at the end
    // of the list or below 0 on an error. The name is therefore kept in inputFound_ until that
    // last call.
    inputLookup_ = pulse().context_get_source_info_by_name(
        context_, "@DEFAULT_SOURCE@",
        [](pa_context*, const pa_source_info* info, int eol, void* self) {
            auto* engine = static_cast<AudioEngine*>(self);
            guardAudioThread("the default input was not told", [&] {
                if (eol == 0) {
                    if (info) {
                        engine->inputFound_ =
                            QString::fromUtf8(info->description ? info->description : info->name);
                    }
                    return;
                }
                // Cleared before answering, so that the next question starts a lookup of its own.
                pulse().operation_unref(std::exchange(engine->inputLookup_, nullptr));
                engine->answerDefaultInput(eol > 0 ? engine->inputFound_ : QString());
            });
        },
        this);
    if (!inputLookup_) answerDefaultInput({});
}

// The queued call emits the signal on the thread this object belongs to, not on the audio thread.
// The name is captured by value because inputFound_ may change before then.
void AudioEngine::answerDefaultInput(const QString& name) {
    QMetaObject::invokeMethod(
        this, [this, name] { emit defaultInputFound(name); }, Qt::QueuedConnection);
}

// Commands run on the audio thread in the order posted. One scheduled wake-up serves all that
// gather before it: three quick posts give one runPosted() that runs three commands.
void AudioEngine::post(std::function<void()> command) {
    ensureStarted();
    Lock lock(*this);
    posted_.push_back(std::move(command));
    if (!postScheduled_) {
        postScheduled_ = true;
        pulse().mainloop_api_once(
            api_,
            [](pa_mainloop_api*, void* self) { static_cast<AudioEngine*>(self)->runPosted(); },
            this);
    }
}

void AudioEngine::runPosted() {
    postScheduled_ = false;
    while (!posted_.empty()) {
        // Taken off the queue before it runs, so a command that throws is not left at the front to
        // run again.
        const std::function<void()> command = std::move(posted_.front());
        posted_.pop_front();
        guardAudioThread("a command to the sound under way was dropped", command);
    }
}

void AudioEngine::connectSink(const std::shared_ptr<Playback>& playback) {
    if (link_ == Link::None || link_ == Link::Failed) reconnect();
    switch (link_) {
        case Link::Ready:
            attachPulse(playback);
            break;
        case Link::Connecting:
            waiting_.push_back(playback);
            break;
        default:
            attachClock(playback);
            break;
    }
}

// Leaves link_ at Connecting or Failed as a rule, and callers switch on it right afterwards.
void AudioEngine::reconnect() {
    dropContext();
    context_ = pulse().context_new(api_, "Sorvane");
    if (!context_) {
        link_ = Link::Failed;
        return;
    }
    pulse().context_set_state_callback(
        context_,
        [](pa_context*, void* self) {
            guardAudioThread("a change of the server connection was missed",
                             [self] { static_cast<AudioEngine*>(self)->contextChanged(); });
        },
        this);
    // Set before connecting, because context_connect() can itself call the state callback, and
    // what that writes to link_ must not be overwritten.
    link_ = Link::Connecting;
    if (pulse().context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        link_ = Link::Failed;
    }
}

void AudioEngine::dropContext() {
    // Their streams go with the connection.
    fading_.clear();
    // A cancelled operation no longer calls back, so the pending question is answered here with an
    // empty name.
    if (inputLookup_) {
        pulse().operation_cancel(inputLookup_);
        pulse().operation_unref(std::exchange(inputLookup_, nullptr));
        answerDefaultInput({});
    }
    if (context_) {
        // The callback is removed first: disconnecting changes the state to terminated, which
        // would otherwise run contextChanged() in the middle of this teardown.
        pulse().context_set_state_callback(context_, nullptr, nullptr);
        pulse().context_disconnect(context_);
        pulse().context_unref(context_);
        context_ = nullptr;
    }
    link_ = Link::None;
}

void AudioEngine::contextChanged() {
    switch (pulse().context_get_state(context_)) {
        case PA_CONTEXT_READY:
            link_ = Link::Ready;
            heard_ = true;
            // Unlike heard_, this is not reset when the connection is lost. It keeps attachClock()
            // from reporting a missing output device once a server has been reached.
            everHeard_ = true;
            for (const auto& playback : std::exchange(waiting_, {})) attachPulse(playback);
            for (const auto& recording : std::exchange(waitingRecordings_, {})) {
                recordings_.push_back(recording);
                recording->start(context_);
            }
            if (std::exchange(inputAsked_, false)) lookUpDefaultInput();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED: {
            // Read before link_ is overwritten: outputLost is for a connection that had worked,
            // not for an attempt that failed. The dead context stays in place, as this runs inside
            // its own callback; the next reconnect() drops it.
            const bool wasReady = link_ == Link::Ready;
            link_ = Link::Failed;
            // The streams on this connection fail with it, and their sounds end quietly.
            for (const auto& playback : std::exchange(waiting_, {})) attachClock(playback);
            // A take ends with what it recorded.
            endRecordings(true);
            if (std::exchange(inputAsked_, false)) answerDefaultInput({});
            if (wasReady && heard_) {
                heard_ = false;
                QMetaObject::invokeMethod(
                    this, [this] { emit outputLost(); }, Qt::QueuedConnection);
            }
            break;
        }
        default:
            break;
    }
}

// A sound can end while it waits for the server, so that is checked before a stream is made. If
// the stream cannot be set up, the sound is timed by the clock instead.
void AudioEngine::attachPulse(const std::shared_ptr<Playback>& playback) {
    if (playback->loop_.ended()) return;
    auto sink =
        std::make_unique<PulseSink>(context_, api_, playback->loop_.format(), playback->loop_);
    if (sink->failed()) {
        attachClock(playback);
        return;
    }
    playback->loop_.attach(std::move(sink));
}

void AudioEngine::attachClock(const std::shared_ptr<Playback>& playback) {
    if (playback->loop_.ended()) return;
    if (!everHeard_) reportNoAudioOutput();
    playback->loop_.attach(
        std::make_unique<ClockSink>(api_, playback->loop_.format().sampleRate, playback->loop_));
}

// The caller must hold its own reference to the playback, since leaving live_ may drop the
// engine's last one and the address is used again after that.
void AudioEngine::retire(Playback& playback, bool fade) {
    if (playback.checkTimer_) {
        api_->time_free(playback.checkTimer_);
        playback.checkTimer_ = nullptr;
    }
    if (auto sink = playback.loop_.releaseSink(); sink && fade) {
        const AudioSink* faded = sink.get();
        // Stored before fadeOut() is called, so that fadeEnded() can find the entry by the sink's
        // address. When fadeOut() returns false there is no fade to wait for, and the sink is
        // destroyed at once.
        fading_.push_back({std::move(sink), false});
        if (!fading_.back().sink->fadeOut([this, faded] { fadeEnded(faded); })) {
            fading_.pop_back();
        }
    }
    removeFrom(live_, &playback);
    removeFrom(waiting_, &playback);
}

void AudioEngine::fadeEnded(const AudioSink* sink) {
    for (Fading& fading : fading_) {
        if (fading.sink.get() == sink) fading.done = true;
    }
    // Let go of it after the callback that said so has returned.
    scheduleCleanup();
    pulse().threaded_mainloop_signal(mainloop_, 0);
}

// Called with the lock held. threaded_mainloop_wait() gives the lock up while it sleeps, which
// lets the audio thread play the fades. Any signal wakes it, so both conditions are tested again
// each time; the timer ends the wait after 500 ms if some fade does not report back.
void AudioEngine::waitForFades() {
    const auto fading = [this] {
        return std::any_of(fading_.begin(), fading_.end(), [](const Fading& f) { return !f.done; });
    };
    if (!fading()) return;
    closingBoundPassed_ = false;
    const timeval bound = timeFromNow(kCloseFadeUs);
    pa_time_event* timer = api_->time_new(
        api_, &bound,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
            auto* engine = static_cast<AudioEngine*>(self);
            engine->closingBoundPassed_ = true;
            pulse().threaded_mainloop_signal(engine->mainloop_, 0);
        },
        this);
    while (fading() && !closingBoundPassed_) pulse().threaded_mainloop_wait(mainloop_);
    api_->time_free(timer);
}

void AudioEngine::scheduleCleanup() {
    if (cleanupScheduled_) return;
    cleanupScheduled_ = true;
    pulse().mainloop_api_once(
        api_,
        [](pa_mainloop_api*, void* self) {
            guardAudioThread("ended sounds were kept",
                             [self] { static_cast<AudioEngine*>(self)->cleanup(); });
        },
        this);
}

void AudioEngine::cleanup() {
    cleanupScheduled_ = false;
    // Collected first because retire() removes entries from live_, which would upset a walk over
    // it. These copies also keep each playback alive until retire() has returned.
    std::vector<std::shared_ptr<Playback>> ended;
    for (const auto& playback : live_) {
        if (playback->loop_.ended()) ended.push_back(playback);
    }
    for (const auto& playback : ended) retire(*playback, false);
    std::erase_if(fading_, [](const Fading& fading) { return fading.done; });
}

}  // namespace sorvane
