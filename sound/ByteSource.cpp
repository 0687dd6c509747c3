// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sound/AudioDecoder.h"

namespace sorvane {

namespace {

std::string systemReason(int error) {
    switch (error) {
        case ENOENT:
            return "ファイルが見つかりません。";
        case EACCES:
        case EPERM:
            return "ファイルを読む権限がありません。";
        default:
            return std::strerror(error);
    }
}

}  // namespace

FileSource::FileSource(const std::string& path) {
    if (path.empty()) {
        throw AudioDecodeError("ファイル名がありません。");
    }
    // O_NONBLOCK: a FIFO opened for reading would otherwise wait for a writer before
    // fstat could tell us what it is.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        throw AudioDecodeError(systemReason(errno));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        throw AudioDecodeError(systemReason(error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw AudioDecodeError("通常のファイルではありません。");
    }
    size_ = st.st_size;
}

FileSource::~FileSource() { ::close(fd_); }

std::int64_t FileSource::readAt(std::int64_t pos, void* out, std::int64_t n) {
    if (pos < 0 || n < 0) {
        return -1;
    }
    if (pos >= size_ || n == 0) {
        return 0;
    }
    for (;;) {
        const ssize_t got = ::pread(fd_, out, static_cast<size_t>(n), pos);
        if (got >= 0) {
            return got;
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

}  // namespace sorvane
