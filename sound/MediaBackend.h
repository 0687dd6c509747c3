#pragma once

namespace sorvane {

// Chooses the GStreamer media backend unless the environment already names one
// (QT_MEDIA_BACKEND). Call it first thing in main() and in test mains: Qt reads the
// choice when the first media object is created and never again.
void selectMediaBackend();

}  // namespace sorvane
