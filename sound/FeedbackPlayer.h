#pragma once

#include <QObject>
#include <QString>

#include "run/Sound.h"

namespace sorvane {

class MediaChannel;

// Plays "seikai.wav" / "gotou.wav" to its end, letting the window repaint but handling
// no user input meanwhile. Files are looked up in the current directory first, then in
// `dataFolder` (empty: no fallback).
class FeedbackPlayer : public QObject, public FeedbackSound {
    Q_OBJECT
public:
    explicit FeedbackPlayer(QString dataFolder, QObject* parent = nullptr);
    void play(const std::string& fileName) override;

signals:
    // A sound has loaded and is about to play (`file` is the path used); not sent for
    // a missing or unplayable file.
    void started(const QString& file);

private:
    QString dataFolder_;
    // Created on the first sound and kept, so later sounds start without set-up.
    MediaChannel* channel_ = nullptr;
    bool busy_ = false;
};

// The file to use for a bare sound name: in the current directory if it is there,
// else in `dataFolder` if it is there, else an empty string.
QString findSoundFile(const QString& name, const QString& dataFolder);

}  // namespace sorvane
