// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/ByteSource.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "quiz/RegularFile.h"
#include "sound/AudioDecoder.h"
#include "sound/DecodeReasons.h"

namespace sorvane {

namespace {

// Opens a regular file once and serves positioned reads from that descriptor, with failures to
// open rethrown as AudioDecodeError in the decoders' English. The size noted at opening decides
// where reads report the end.
std::string reasonFor(const FileReadError& error) {
    if (error.why() != FileReadError::Why::System)
        return englishReason(DecodeFailure::NotRegularFile);
    switch (error.systemError()) {
        case ENOENT:
            return englishReason(DecodeFailure::NotFound);
        case EACCES:
        case EPERM:
            return englishReason(DecodeFailure::NoPermission);
        default:
            return error.what();
    }
}

}  // namespace

FileSource::FileSource(const std::string& path) {
    if (path.empty()) {
        throw AudioDecodeError(englishReason(DecodeFailure::NoFileName));
    }
    try {
        const OpenedFile opened = openRegularFile(path);
        fd_ = opened.fd;
        size_ = opened.size;
    } catch (const FileReadError& error) {
        throw AudioDecodeError(reasonFor(error));
    }
}

// A constructor that throws never gets here, so the descriptor is one that openRegularFile
// returned.
FileSource::~FileSource() { ::close(fd_); }

std::int64_t FileSource::readAt(std::int64_t pos, void* out, std::int64_t n) {
    if (pos < 0 || n < 0) {
        return -1;
    }
    // Only the start is held against the size; a read that runs over the end comes back short, so
    // 20 bytes asked at 90 of 100 give 10.
    if (pos >= size_ || n == 0) {
        return 0;
    }
    for (;;) {
        const ssize_t got = ::pread(fd_, out, static_cast<size_t>(n), pos);
        if (got >= 0) {
            return got;
        }
        // A signal that interrupts the read before any byte arrives is no error, so the read is
        // tried again.
        if (errno != EINTR) {
            return -1;
        }
    }
}

}  // namespace sorvane
