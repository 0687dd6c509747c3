/*
 * Opens a sound file by path, refusing an empty one with AudioDecodeError before the source
 * reaches the libsndfile decoder.
 */
#include "sound/AudioDecoder.h"

#include "sound/ByteSource.h"
#include "sound/SndfileDecoder.h"

namespace sorvane {

std::unique_ptr<AudioDecoder> openAudioDecoder(const std::string& path) {
    auto source = std::make_shared<FileSource>(path);
    if (source->size() == 0) {
        throw AudioDecodeError("空のファイルです。");
    }
    return openSndfileDecoder(source);
}

}  // namespace sorvane
