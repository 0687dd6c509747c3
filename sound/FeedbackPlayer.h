#pragma once

#include <QObject>
#include <QString>

#include "run/Sound.h"

namespace sorvane {

// Plays "seikai.wav" / "gotou.wav" to its end, letting the window repaint but handling
// no user input meanwhile. Files are looked up in the current directory first, then in
// `dataFolder` (empty: no fallback).
class FeedbackPlayer : public QObject, public FeedbackSound {
    Q_OBJECT
public:
    explicit FeedbackPlayer(QString dataFolder, QObject* parent = nullptr);
    void play(const std::string& fileName) override;
};

// The file to use for a bare sound name: in the current directory if it is there,
// else in `dataFolder` if it is there, else an empty string.
QString findSoundFile(const QString& name, const QString& dataFolder);

}  // namespace sorvane
