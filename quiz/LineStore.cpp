// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiz/LineStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "quiz/LineCutting.h"
#include "quiz/LineWalk.h"
#include "quiz/PlatformError.h"
#include "quiz/ShiftJisDecoder.h"
#include "quiz/TextDecoding.h"

namespace sorvane {

namespace {

[[noreturn]] void failToRead(const std::string& path, const std::string& reason) {
    throw PlatformError("ファイル \"" + path + "\" を読み込めません: " + reason);
}

std::string errnoText(int error) { return std::generic_category().message(error); }

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole file in one buffer. Only regular files are read: a folder, a pipe or a
// device would fail, block or never end.
std::string readWholeFile(const std::string& path) {
    // O_NONBLOCK keeps a named pipe from blocking the open; it is refused just below.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        failToRead(path, errnoText(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        failToRead(path, errnoText(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        failToRead(path, errnoText(EISDIR));
    }
    if (!S_ISREG(info.st_mode)) {
        failToRead(path, "通常のファイルではありません");
    }

    // One byte more than the size, so the read that meets the end needs no growth.
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            bytes.resize(bytes.size() * 2);  // the file grew while we read it
        }
        const ssize_t n = ::read(file.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failToRead(path, errnoText(errno));
        }
        if (n == 0) {
            break;
        }
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

bool startsWithUtf8Bom(std::string_view text) {
    return text.size() >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF';
}

void checkIndex(int index, std::size_t count, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        throw std::out_of_range(std::string(what) + ": line " + std::to_string(index) + " of " +
                                std::to_string(count));
    }
}

}  // namespace

void LineStore::Load(const std::string& path) {
    std::string bytes = readWholeFile(path);
    const std::string_view text = textBeforeNul(bytes);

    // Fresh memory is costly on large files, so the index and the decoded text are
    // sized exactly in a first pass and written once in a second.
    LineStore loaded;
    const bool utf8 = detectQuizEncoding(text) == QuizEncoding::Utf8;
    const std::size_t skip = utf8 && startsWithUtf8Bom(text) ? 3 : 0;
    const std::string_view body = text.substr(skip);
    const char* const raw = body.data();
    std::size_t lineCount = 0;
    std::size_t decodedTotal = 0;
    forEachLine(body, [&](std::size_t offset, std::size_t length) {
        ++lineCount;
        if (!utf8) {
            decodedTotal += shiftjis::decodedSize(raw + offset, raw + offset + length);
        }
    });
    if (lineCount > static_cast<std::size_t>(INT_MAX)) {
        failToRead(path, "行が多すぎます");
    }
    loaded.spans_.reserve(lineCount);

    if (utf8) {
        // The read buffer becomes the store's text; only the index is new.
        forEachLine(body, [&loaded, skip](std::size_t offset, std::size_t length) {
            loaded.spans_.push_back(Span{offset + skip, length});
        });
        bytes.resize(text.size());
        loaded.text_ = std::move(bytes);
    } else {
        // Lines are cut on the raw bytes, then each is decoded on its own, so a lead
        // byte at a line's end never swallows the line end.
        loaded.text_.resize(decodedTotal + shiftjis::kWriteSlack);
        char* const first = loaded.text_.data();
        char* out = first;
        forEachLine(body, [&](std::size_t offset, std::size_t length) {
            const auto start = static_cast<std::uint64_t>(out - first);
            out = shiftjis::decode(raw + offset, raw + offset + length, out);
            loaded.spans_.push_back(Span{start, static_cast<std::uint64_t>(out - first) - start});
        });
        loaded.text_.resize(decodedTotal);
    }
    swap(loaded);
}

int LineStore::Count() const { return static_cast<int>(spans_.size()); }

std::string_view LineStore::Get(int index) const {
    checkIndex(index, spans_.size(), "LineStore::Get");
    const Span& span = spans_[static_cast<std::size_t>(index)];
    return std::string_view(text_.data() + span.offset, span.length);
}

void LineStore::Add(std::string_view text) {
    if (spans_.size() >= static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("LineStore::Add: too many lines");
    }
    const std::size_t offset = text_.size();
    const std::less<const char*> before;
    const bool insideOwnText = !text.empty() && !before(text.data(), text_.data()) &&
                               before(text.data(), text_.data() + text_.size());
    if (insideOwnText) {
        // Adding one of our own lines: growing the buffer would pull the text away
        // from under the view, so grow first and copy from the new place.
        const auto from = static_cast<std::size_t>(text.data() - text_.data());
        text_.reserve(text_.size() + text.size());
        text_.append(text_.data() + from, text.size());
    } else {
        text_.append(text.data(), text.size());
    }
    spans_.push_back(Span{offset, text.size()});
}

void LineStore::Delete(int index) {
    checkIndex(index, spans_.size(), "LineStore::Delete");
    spans_.erase(spans_.begin() + index);
}

void LineStore::Clear() {
    std::string().swap(text_);
    std::vector<Span>().swap(spans_);
}

void LineStore::Rearrange(std::span<const int> order) {
    if (order.size() != spans_.size()) {
        throw std::invalid_argument("LineStore::Rearrange: order has " +
                                    std::to_string(order.size()) + " entries for " +
                                    std::to_string(spans_.size()) + " lines");
    }
    std::vector<bool> seen(spans_.size(), false);
    std::vector<Span> arranged;
    arranged.reserve(spans_.size());
    for (const int from : order) {
        if (from < 0 || static_cast<std::size_t>(from) >= spans_.size() ||
            seen[static_cast<std::size_t>(from)]) {
            throw std::invalid_argument("LineStore::Rearrange: order is not a permutation");
        }
        seen[static_cast<std::size_t>(from)] = true;
        arranged.push_back(spans_[static_cast<std::size_t>(from)]);
    }
    spans_.swap(arranged);
}

void LineStore::swap(LineStore& other) noexcept {
    text_.swap(other.text_);
    spans_.swap(other.spans_);
}

std::size_t LineStore::memoryUsed() const {
    // A short string lives inside the object itself.
    const std::size_t textHeap = text_.capacity() > 15 ? text_.capacity() + 1 : 0;
    return sizeof(*this) + textHeap + spans_.capacity() * sizeof(Span);
}

}  // namespace sorvane
