/*
 * Sets Qt's media backend variable when it is unset or empty, leaving other values alone.
 */
#include "sound/MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace sorvane {

void selectMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", QByteArray("gstreamer"));
    }
}

}  // namespace sorvane
