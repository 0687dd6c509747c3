#pragma once

#include <QDir>
#include <QString>

namespace sorvane::test {

inline QString dataFile(const QString& name) {
    return QDir(QStringLiteral(SORVANE_SOUND_TEST_DATA)).filePath(name);
}

inline QString shippedSounds() { return QStringLiteral(SORVANE_SHIPPED_SOUNDS); }

// Makes `folder` the current directory for the life of the object.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& folder) : previous_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~CurrentDirectory() { QDir::setCurrent(previous_); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    QString previous_;
};

}  // namespace sorvane::test
