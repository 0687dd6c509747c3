// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

namespace sorvane {
class AudioEngine;
class Recording;
}  // namespace sorvane

namespace sorvane::edit {

// What a take holds once it has ended: interleaved frames as the input gave them.
struct RecordedTake {
    std::vector<float> frames;
    int channels = 0;
    int rate = 0;
    double seconds() const {
        return channels > 0 && rate > 0 ? double(frames.size()) / channels / rate : 0.0;
    }
};

// Record: one take at a time from the desktop's default input, through the program's
// own audio engine. The one place the editor records. The window's thread gathers what
// the audio thread has recorded about 30 times a second, which also feeds the meter;
// the audio thread is never waited on beyond the engine's lock.
class TakeRecorder : public QObject {
    Q_OBJECT
public:
    // `engine` must outlive the recorder.
    explicit TakeRecorder(AudioEngine& engine);
    ~TakeRecorder() override;

    bool recording() const { return recording_ != nullptr; }
    // Starts a take and returns at once; `started`, `level` and `ended` tell the rest.
    void start();
    // Ends the take and hands over all it recorded.
    RecordedTake stop();
    // Ends the take and drops what it recorded.
    void cancel();

    // How long the take under way is so far, as the server delivered it.
    double seconds() const {
        return take_.channels > 0 && take_.rate > 0 ? double(samples_) / take_.channels / take_.rate
                                                    : 0.0;
    }

    // How often the window gathers and the meter moves while a take runs.
    static constexpr int kGatherMs = 33;

signals:
    // The input delivers: its name as the desktop shows it.
    void started(const QString& inputName);
    // The largest magnitude since the last gathering, 0 to 1.
    void level(float peak);
    // The take ended by itself: `lost` when the server or the input went away after
    // recording something (stop() then hands that over), otherwise it never started (no
    // server, no input) and there is nothing to hand over.
    void ended(bool lost);

private:
    void gather();
    void takeWhatIsLeft();
    void reset();

    AudioEngine& engine_;
    std::shared_ptr<Recording> recording_;
    // What was gathered, as the audio thread handed it over: moved, never copied, until
    // the take is handed on whole.
    std::vector<std::vector<float>> pieces_;
    std::size_t samples_ = 0;
    RecordedTake take_;  // its format; its frames are joined from pieces_ at the end
    bool told_ = false;  // `started` sent for this take
    QTimer timer_;
};

}  // namespace sorvane::edit
