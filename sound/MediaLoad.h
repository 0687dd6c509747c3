#pragma once

#include <QString>
#include <QUrl>

class QMediaPlayer;

namespace sorvane {

// The outcome of handing a player a new source and waiting for it to load.
struct MediaLoad {
    bool loaded = false;
    // Why it did not load, in the media layer's own words where it gave any.
    QString error;
};

// Stops the player, forgets its old source, then loads `url` and waits, at most
// `boundMs`, until it is loaded or has failed. Only non-input events are handled
// meanwhile. A source that loads without an audio stream (a picture, say) counts as
// a failure. On failure the player is left with no source.
MediaLoad loadMedia(QMediaPlayer& player, const QUrl& url, int boundMs);

// The URL of a local file name, resolved against the current directory. A name is
// never read as a URL, so "http://host/a.mp3" is a relative path like any other.
QUrl localFileUrl(const QString& name);

}  // namespace sorvane
