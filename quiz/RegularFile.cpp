// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/RegularFile.h"

#include <sys/mman.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sorvane {

namespace {

std::string englishReason(FileReadError::Why why, int systemError) {
    switch (why) {
        case FileReadError::Why::Folder:
            return "is a folder";
        case FileReadError::Why::NotRegularFile:
            return "is not a regular file";
        case FileReadError::Why::TooManyLines:
            return "has too many lines";
        case FileReadError::Why::System:
            break;
    }
    return std::strerror(systemError);
}

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { ::close(fd_); }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileReadError::FileReadError(Why why, int systemError)
    : std::runtime_error(englishReason(why, systemError)), why_(why), systemError_(systemError) {}

OpenedFile openRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        throw FileReadError(FileReadError::Why::System, errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw FileReadError(FileReadError::Why::System, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FileReadError(S_ISDIR(info.st_mode) ? FileReadError::Why::Folder
                                                  : FileReadError::Why::NotRegularFile);
    }
    return {fd, static_cast<std::int64_t>(info.st_size)};
}

void adviseHugePages(void* first, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
    const auto from = (reinterpret_cast<std::uintptr_t>(first) + kHuge - 1) & ~(kHuge - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(first) + bytes) & ~(kHuge - 1);
    if (to > from) {
        // Only the whole huge pages inside; a refusal leaves ordinary pages.
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
#else
    (void)first;
    (void)bytes;
#endif
}

std::string readRegularFile(const std::string& path) {
    return readRegularFile(path, [](const char*, std::size_t) {});
}

std::string readRegularFile(const std::string& path,
                            const std::function<void(const char*, std::size_t)>& onRead) {
    // Pieces that stay in the cache between the read and onRead.
    constexpr std::size_t kPiece = 256 * 1024;
    const OpenedFile opened = openRegularFile(path);
    const FileHandle file(opened.fd);
    // One byte more than the size, so the read that meets the end needs no growth. The
    // buffer is grown a piece at a time within that room, so its zeroing is no pass of
    // its own over memory.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(opened.size) + 1);
    adviseHugePages(bytes.data(), bytes.capacity());
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.capacity()) {
            bytes.reserve(bytes.capacity() * 2);  // the file grew while we read it
        }
        bytes.resize(std::min(bytes.capacity(), used + kPiece));
        const ssize_t n = ::read(file.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileReadError(FileReadError::Why::System, errno);
        }
        if (n == 0) {
            break;
        }
        onRead(bytes.data() + used, static_cast<std::size_t>(n));
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace sorvane
