// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/FeedbackPlayer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "quiz/WindowsNames.h"
#include "sound/SoundOutput.h"

namespace sorvane {

namespace {

// Kept in memory up to this length; longer files are streamed like a question sound.
constexpr std::int64_t kKeptSeconds = 30;

// Plays decoded samples from memory, through the same interface as a file decoder.
class MemorySource : public AudioDecoder {
public:
    MemorySource(AudioFormat format, std::shared_ptr<const std::vector<float>> samples)
        : format_(format), samples_(std::move(samples)) {}
    AudioFormat format() const override { return format_; }
    std::int64_t frameCount() const override {
        return std::int64_t(samples_->size()) / format_.channels;
    }
    std::int64_t read(float* out, std::int64_t maxFrames) override {
        const std::int64_t frames = std::min(maxFrames, frameCount() - at_);
        if (frames <= 0) {
            return 0;
        }
        std::memcpy(out, samples_->data() + at_ * format_.channels,
                    std::size_t(frames * format_.channels) * sizeof(float));
        at_ += frames;
        return frames;
    }

private:
    AudioFormat format_;
    std::shared_ptr<const std::vector<float>> samples_;
    std::int64_t at_ = 0;
};

}  // namespace

QString findSoundFile(const QString& name, const QString& dataFolder) {
    if (name.isEmpty()) {
        return {};
    }
    // Looked up afresh every time: the current directory changes with each quiz, and
    // the quiz author's own sounds beside the quiz win over the shipped ones.
    std::vector<std::filesystem::path> folders = {QDir::currentPath().toStdString()};
    if (!dataFolder.isEmpty()) folders.emplace_back(dataFolder.toStdString());
    const std::filesystem::path found = findFile(name.toStdString(), folders);
    return found.empty() ? QString()
                         : QFileInfo(QString::fromStdString(found.string())).absoluteFilePath();
}

FeedbackPlayer::FeedbackPlayer(AudioEngine& engine, QString dataFolder, QObject* parent)
    : QObject(parent),
      dataFolder_(std::move(dataFolder)),
      output_(new SoundOutput(engine, this)) {}

FeedbackPlayer::~FeedbackPlayer() = default;

std::unique_ptr<AudioDecoder> FeedbackPlayer::sourceFor(const QString& path) {
    const QFileInfo info(path);
    const auto known = decoded_.constFind(path);
    if (known != decoded_.cend() && known->size == info.size() &&
        known->modified == info.lastModified()) {
        if (known->samples) {
            return std::make_unique<MemorySource>(known->format, known->samples);
        }
        return openPath(path);
    }

    std::unique_ptr<AudioDecoder> decoder = openPath(path);
    Decoded entry{info.size(), info.lastModified(), decoder->format(), nullptr};
    const std::int64_t limit = kKeptSeconds * entry.format.sampleRate;
    const std::int64_t declared = decoder->frameCount();
    if (declared <= limit) {
        auto samples = std::make_shared<std::vector<float>>();
        const std::int64_t channels = entry.format.channels;
        if (declared > 0) {
            samples->reserve(std::size_t(declared * channels));
        }
        std::vector<float> block(std::size_t(4096 * channels));
        std::int64_t frames = 0;
        while (frames <= limit) {
            std::int64_t got = 0;
            try {
                got = decoder->read(block.data(), 4096);
            } catch (const AudioDecodeError&) {
                // Broken further in: what decoded before the break is the sound, as for a
                // question sound. Broken from the start, it cannot play.
                if (frames == 0) throw;
            }
            if (got <= 0) {
                break;
            }
            samples->insert(samples->end(), block.begin(), block.begin() + got * channels);
            frames += got;
        }
        if (frames <= limit) {
            entry.samples = std::move(samples);
        }
    }
    decoded_.insert(path, entry);
    if (entry.samples) {
        return std::make_unique<MemorySource>(entry.format, entry.samples);
    }
    // Too long to keep: streamed from a fresh decoder, from its start.
    return openPath(path);
}

void FeedbackPlayer::play(const std::string& fileName) {
    // Non-input events still run while we wait; a sound asked for from one of them
    // would nest inside this one, so it is skipped.
    if (busy_) {
        return;
    }
    const QString path = findSoundFile(QString::fromStdString(fileName), dataFolder_);
    if (path.isEmpty()) {
        return;
    }
    std::unique_ptr<AudioDecoder> source;
    try {
        source = sourceFor(path);
    } catch (const AudioDecodeError&) {
        // A feedback sound that cannot play is silent; the answer goes on.
        return;
    }
    busy_ = true;
    emit output_->watch().started(path);

    // No watchdog of its own: the output's end rule ends every sound, heard or not.
    QEventLoop loop;
    connect(output_, &SoundOutput::finished, &loop, &QEventLoop::quit);
    output_->start(std::move(source));
    if (output_->isPlaying()) {
        waiting_ = &loop;
        // Input that arrives meanwhile stays queued and is handled after the sound.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        waiting_ = nullptr;
    }
    output_->stop();
    busy_ = false;
}

void FeedbackPlayer::stop() {
    output_->stop();
    if (waiting_) waiting_->quit();
}

OutputWatch& FeedbackPlayer::watch() { return output_->watch(); }

}  // namespace sorvane
