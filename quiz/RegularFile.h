// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace sorvane {

// Why a file could not be read. what() is English, for the quiz checker; the window
// words it in Japanese from why() and systemError().
class FileReadError : public std::runtime_error {
public:
    enum class Why {
        System,          // the system refused: systemError() says why
        Folder,          // the name is a folder
        NotRegularFile,  // a named pipe, a device, a socket
        TooManyLines,    // more lines than a line store can count
    };
    explicit FileReadError(Why why, int systemError = 0);
    Why why() const { return why_; }
    int systemError() const { return systemError_; }

private:
    Why why_;
    int systemError_;
};

// A regular file opened for reading; the caller owns `fd` and closes it.
struct OpenedFile {
    int fd = -1;
    std::int64_t size = 0;
};

// Opens `path` without blocking (a named pipe opened for reading would wait for a
// writer) and refuses anything but a regular file before a byte is read. Throws
// FileReadError.
OpenedFile openRegularFile(const std::string& path);

// Asks the system to back [first, first + bytes) with huge pages where it allows them
// (Linux's transparent huge pages in "madvise" mode): a fresh buffer the size of a large
// quiz then costs a few hundred page faults instead of tens of thousands. Call it before
// the memory is first touched; it does nothing for small buffers or where refused.
void adviseHugePages(void* first, std::size_t bytes);

// The whole of a regular file. Throws FileReadError.
std::string readRegularFile(const std::string& path);
// The same, showing each piece read to onRead(first, count) as it arrives, while it is
// still in the processor's cache: a large file is then not walked once more from memory.
std::string readRegularFile(const std::string& path,
                            const std::function<void(const char*, std::size_t)>& onRead);

}  // namespace sorvane
