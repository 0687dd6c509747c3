#pragma once

#include <QObject>
#include <QString>

#include <string>

#include "run/Sound.h"

namespace sorvane {

class MediaChannel;

// The question player MediaPlayer1 on Qt Multimedia. Open waits (bounded) until the
// media is loaded and has an audio stream; Play returns at once.
class MediaPlayer : public QObject, public QuestionPlayer {
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileNameQ)
public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    void setFileName(const std::string& fileName) override;
    std::string fileName() const override;
    QString fileNameQ() const;
    void Open() override;
    void Play() override;
    // Stops and closes the open sound, if any.
    void Close();
    bool isOpen() const;
    bool isPlaying() const;
    // Where the open sound stands, in milliseconds (for tests).
    qint64 position() const;

private:
    MediaChannel* channel_;
    std::string fileName_;
    bool open_ = false;
};

}  // namespace sorvane
