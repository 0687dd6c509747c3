// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/FfmpegModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <mutex>

#include "sound/DecodeReasons.h"
#include "sound/ffmpeg/FfmpegDecoderAbi.h"

namespace sorvane {

namespace {

constexpr char kModuleFile[] = "sorvane-ffmpeg.so";

struct ModuleApi {
    SorvaneFfOpenFn open = nullptr;
    SorvaneFfFormatFn format = nullptr;
    SorvaneFfReadFn read = nullptr;
    SorvaneFfCloseFn close = nullptr;
};

// Guards loadedApi and testFolders, so two threads that open their first file together still load
// the module once.
std::mutex moduleMutex;
// Loaded once and never unloaded: open decoders point into it.
const ModuleApi* loadedApi = nullptr;
std::vector<std::string> testFolders;

// Folders in the order they are tried. Call with moduleMutex held, since testFolders is read here.
QStringList moduleFolders() {
    QStringList folders;
    if (!testFolders.empty()) {
        for (const std::string& folder : testFolders) {
            folders << QString::fromStdString(folder);
        }
        return folders;
    }
    // Resolves the link to the running program, so the folder does not depend on the current
    // directory; it is empty when the link cannot be resolved.
    const QString programFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (!programFolder.isEmpty()) {
        folders << programFolder
                << QDir(programFolder)
                       .filePath(QStringLiteral("../" SORVANE_INSTALL_LIBDIR "/sorvane"));
    }
    folders << QStringLiteral(SORVANE_INSTALL_FULL_LIBDIR "/sorvane")
            << QStringLiteral(SORVANE_FFMPEG_MODULE_BUILD_DIR);
    return folders;
}

// Returns the module's functions, loading it if need be; throws FfmpegModuleMissing.
const ModuleApi& moduleApi() {
    // Held for the whole search. A failed search is not remembered, so the next call looks through
    // the folders again.
    std::lock_guard lock(moduleMutex);
    if (loadedApi != nullptr) {
        return *loadedApi;
    }
    QString lastError;
    for (const QString& folder : moduleFolders()) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(kModuleFile));
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        // Deleting a QLibrary does not unload it, which is why a rejected module needs its own
        // unload() below.
        auto* library = new QLibrary(path);
        if (!library->load()) {
            // Present but unloadable: usually one of FFmpeg's libraries is missing.
            lastError = library->errorString();
            delete library;
            continue;
        }
        // The casts cannot check a signature; only the version number vouches for them, so it is
        // compared before any other function of the module is called.
        auto version =
            reinterpret_cast<SorvaneFfAbiVersionFn>(library->resolve("sorvane_ffdec_abi_version"));
        auto* api = new ModuleApi{
            reinterpret_cast<SorvaneFfOpenFn>(library->resolve("sorvane_ffdec_open")),
            reinterpret_cast<SorvaneFfFormatFn>(library->resolve("sorvane_ffdec_format")),
            reinterpret_cast<SorvaneFfReadFn>(library->resolve("sorvane_ffdec_read")),
            reinterpret_cast<SorvaneFfCloseFn>(library->resolve("sorvane_ffdec_close"))};
        // The null test comes first, so a library without the version function is rejected and not
        // called through a null pointer.
        if (version == nullptr || version() != SORVANE_FFDEC_ABI_VERSION || !api->open ||
            !api->format || !api->read || !api->close) {
            // Only the last rejected candidate is reported: if the first folder's file fails to
            // load and the second's has the wrong version, the message names the second. Folders
            // without the file leave it alone.
            lastError = QStringLiteral("%1 is of another version").arg(path);
            delete api;
            library->unload();
            delete library;
            continue;
        }
        // Set only after every pointer has been checked, so a non-null loadedApi means a complete
        // table.
        loadedApi = api;  // the library stays loaded for the rest of the process
        return *loadedApi;
    }
    std::string reason = englishReason(DecodeFailure::ModuleMissing);
    if (!lastError.isEmpty()) {
        reason += " " + lastError.toStdString();
    }
    throw FfmpegModuleMissing(reason);
}

class FfmpegDecoder : public AudioDecoder {
public:
    FfmpegDecoder(const ModuleApi& api, std::shared_ptr<ByteSource> source)
        : api_(api), source_(std::move(source)) {
        // A raw pointer; source_ keeps the object alive for as long as the decoder may read from
        // it.
        reader_.opaque = source_.get();
        reader_.size = source_->size();
        // It captures nothing, so it converts to a plain function pointer; the source arrives
        // through `opaque`.
        reader_.readAt = [](void* opaque, int64_t pos, void* out, int64_t n) -> int64_t {
            return static_cast<ByteSource*>(opaque)->readAt(pos, out, n);
        };
        char error[512] = {};
        decoder_ = api_.open(&reader_, kFfmpegTimeoutMs, error, sizeof error);
        // Throwing from the constructor skips the destructor, so close() is never handed a null
        // decoder.
        if (decoder_ == nullptr) {
            throw AudioDecodeError(error[0] != '\0' ? error
                                                    : englishReason(DecodeFailure::Unrecognised));
        }
        // A negative count gets through to frameCount(); FeedbackPlayer then reserves no memory
        // and counts frames as it reads.
        int64_t frames = -1;
        api_.format(decoder_, &format_.sampleRate, &format_.channels, &frames);
        frames_ = frames;
    }

    // Runs before the members are destroyed, so reader_ and source_ still exist while the module
    // closes.
    ~FfmpegDecoder() override { api_.close(decoder_); }

    AudioFormat format() const override { return format_; }
    std::int64_t frameCount() const override { return frames_; }

    std::int64_t read(float* out, std::int64_t maxFrames) override {
        if (maxFrames <= 0) {
            return 0;
        }
        char error[512] = {};
        const int64_t got = api_.read(decoder_, out, maxFrames, error, sizeof error);
        // A negative result becomes an exception, so callers see only zero or more frames.
        if (got < 0) {
            throw AudioDecodeError(error);
        }
        return got;
    }

private:
    const ModuleApi& api_;
    std::shared_ptr<ByteSource> source_;
    SorvaneFfReader reader_{};
    SorvaneFfDecoder* decoder_ = nullptr;
    AudioFormat format_;
    std::int64_t frames_ = -1;
};

}  // namespace

std::unique_ptr<AudioDecoder> openFfmpegDecoder(std::shared_ptr<ByteSource> source) {
    // The lock is released once moduleApi() returns, so opening and decoding files do not hold it.
    return std::make_unique<FfmpegDecoder>(moduleApi(), std::move(source));
}

bool ffmpegModuleLoaded() {
    // Waits while another thread is in the middle of loading.
    std::lock_guard lock(moduleMutex);
    return loadedApi != nullptr;
}

void setFfmpegModuleFoldersForTesting(std::vector<std::string> folders) {
    std::lock_guard lock(moduleMutex);
    testFolders = std::move(folders);
}

}  // namespace sorvane
