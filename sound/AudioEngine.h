// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "sound/FeedLoop.h"
#include "sound/Recording.h"

struct pa_context;
struct pa_mainloop_api;
struct pa_operation;
struct pa_threaded_mainloop;
struct pa_time_event;

namespace sorvane {

// A program's one way to the sound server: one audio thread (libpulse's threaded main
// loop), one server connection, and one feed loop per sound under way. Whoever starts
// the program makes it (`runSorvane`, a test's main) and passes it by reference to
// everything that plays; it must outlive them. Destroyed, it stops each sound, closes
// the connection and ends the thread, in that order.
//
// Nothing happens at construction: the thread starts and the server is connected on the
// first sound. A connection that has failed is replaced by a fresh one on the next
// sound; while there is none, sounds keep time on a clock and are not heard.
class AudioEngine : public QObject {
    Q_OBJECT
public:
    AudioEngine();
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // One sound on the audio thread. Its loop may be read only while a Lock is held.
    class Playback {
    public:
        Playback(std::unique_ptr<AudioDecoder> source, FeedLoop::Notify notify);
        FeedLoop& loop() { return loop_; }

    private:
        friend class AudioEngine;
        FeedLoop loop_;
        AudioEngine* engine_ = nullptr;
        pa_time_event* checkTimer_ = nullptr;
    };

    // Holds the audio thread still while it lives.
    class Lock {
    public:
        explicit Lock(AudioEngine& engine);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* mainloop_;
    };

    // Called on the window's thread. Starts `source` playing and returns at once.
    // `notify` is called on the audio thread, with the lock held, for the sound's first
    // block and its end.
    std::shared_ptr<Playback> play(std::unique_ptr<AudioDecoder> source, FeedLoop::Notify notify);
    // Stops a sound: it fades to silence just after what the server has already taken of
    // it, and `notify` is not called again.
    void stop(const std::shared_ptr<Playback>& playback);
    // Hands `command` to the audio thread, where it runs soon, in order, with the lock
    // held. Never blocks on the audio thread's work.
    void post(std::function<void()> command);

    // Called on the window's thread. Starts recording from the desktop's default input
    // and returns at once; the take is read through the Recording with a Lock held. With
    // no server, or no input, it ends at once (failed()).
    std::shared_ptr<Recording> record(Recording::Notify notify);
    // Ends a take; what it recorded stays to be taken.
    void stopRecording(const std::shared_ptr<Recording>& recording);

    // Asks the server which input a take would record from; the answer comes as
    // defaultInputFound. Connects first when nothing has yet.
    void askDefaultInput();

signals:
    // The desktop's default input as it names it ("Monitor of Null Output"), or empty
    // when there is no server or no input. Sent on the thread that made the engine.
    void defaultInputFound(const QString& name);
    // Sound had been heard in this run and the server has gone. Sent on the thread that
    // made the engine, once per loss.
    void outputLost();

private:
    enum class Link { None, Connecting, Ready, Failed };

    void ensureStarted();
    void reconnect();
    void dropContext();
    void connectSink(const std::shared_ptr<Playback>& playback);
    void attachPulse(const std::shared_ptr<Playback>& playback);
    void attachClock(const std::shared_ptr<Playback>& playback);
    // Lets go of a sound's sink; of a sound stopped before its end (`fade`), only once
    // the sink has faded it out.
    void retire(Playback& playback, bool fade);
    void fadeEnded(const AudioSink* sink);
    // At the end: waits (bounded) until the sounds just stopped have faded out.
    void waitForFades();
    void scheduleCleanup();
    void cleanup();
    void runPosted();
    void contextChanged();
    void checkPlayback(Playback& playback);
    void endRecordings(bool lost);
    void lookUpDefaultInput();
    void answerDefaultInput(const QString& name);

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_context* context_ = nullptr;
    Link link_ = Link::None;
    bool heard_ = false;      // since the last loss (or the start)
    bool everHeard_ = false;  // in this run
    // Sinks of stopped sounds, kept while their fade plays.
    struct Fading {
        std::unique_ptr<AudioSink> sink;
        bool done = false;
    };
    std::vector<Fading> fading_;
    bool closingBoundPassed_ = false;
    std::vector<std::shared_ptr<Playback>> live_;
    std::vector<std::shared_ptr<Playback>> waiting_;             // for the connection
    std::vector<std::shared_ptr<Recording>> recordings_;         // under way
    std::vector<std::shared_ptr<Recording>> waitingRecordings_;  // for the connection
    bool inputAsked_ = false;                                    // while connecting
    pa_operation* inputLookup_ = nullptr;
    QString inputFound_;
    std::deque<std::function<void()>> posted_;
    bool cleanupScheduled_ = false;
    bool postScheduled_ = false;
};

// Says once per process, on standard error, that sounds cannot be heard.
void reportNoAudioOutput();

}  // namespace sorvane
