// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace sorvane {

// Random-access bytes a decoder reads from: an opened file, or a buffer in the fuzzers.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::int64_t size() const = 0;
    // Copies up to `n` bytes from `pos` into `out`; returns how many, 0 at or past the
    // end, -1 on a read error.
    virtual std::int64_t readAt(std::int64_t pos, void* out, std::int64_t n) = 0;
};

// A local regular file, opened without blocking. Anything else (a folder, a named pipe,
// a device) is refused at once: opening a pipe for reading would wait for a writer.
class FileSource : public ByteSource {
public:
    // Throws AudioDecodeError with the reason.
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::int64_t size() const override { return size_; }
    std::int64_t readAt(std::int64_t pos, void* out, std::int64_t n) override;

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
};

}  // namespace sorvane
