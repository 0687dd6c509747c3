#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QAudioOutput;
class QMediaPlayer;

namespace sorvane {

// The outcome of loading a new source.
struct MediaLoad {
    bool loaded = false;
    // Why it did not load, in the media layer's own words where it gave any.
    QString error;
};

// One Qt media player with its audio output, and the bounded, synchronous load that
// both sound services need.
class MediaChannel : public QObject {
    Q_OBJECT
public:
    explicit MediaChannel(QObject* parent = nullptr);

    QMediaPlayer& player() { return *player_; }
    const QMediaPlayer& player() const { return *player_; }

    // Stops the player, forgets its old source, then loads `url` and waits, at most
    // `boundMs`, until it is loaded or has failed. Only non-input events are handled
    // meanwhile. A source that loads without an audio stream (a picture, say) counts
    // as a failure. After a failure the channel has a fresh player with no source.
    MediaLoad load(const QUrl& url, int boundMs);

    // Stops and forgets the source, closing the sound device.
    void clear();

private:
    void replacePlayer();

    QAudioOutput* output_;
    QMediaPlayer* player_ = nullptr;
};

// The URL of a local file name, resolved against the current directory. A name is
// never read as a URL, so "http://host/a.mp3" is a relative path like any other.
QUrl localFileUrl(const QString& name);

}  // namespace sorvane
