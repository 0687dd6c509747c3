// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/TakeFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "quiz/PlatformError.h"
#include "quiz/WindowsNames.h"

namespace sorvane {

namespace {

// Far more takes than a quiz has questions; past it the folder is not one to fill.
constexpr int kLastTakeNumber = 99999;

std::string describe(const std::filesystem::path& file, const std::string& why) {
    return file.string() + ": " + why;
}

// Writes the whole take through an open descriptor, which libsndfile closes.
void writeWav(int fd, const std::filesystem::path& file, std::span<const float> mono, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (!out) {
        ::close(fd);
        throw PlatformError(describe(file, sf_strerror(nullptr)));
    }
    // Rounded to the nearest step, and clipped should a sample reach full scale.
    sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto count = static_cast<sf_count_t>(mono.size());
    const sf_count_t written = sf_write_float(out, mono.data(), count);
    std::string error = written == count ? std::string() : sf_strerror(out);
    if (sf_close(out) != 0 && error.empty()) error = "the file could not be finished";
    if (!error.empty()) throw PlatformError(describe(file, error));
}

}  // namespace

std::string takeName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "q%03d.wav", number);
    return name;
}

std::filesystem::path writeTake(const std::filesystem::path& folder, std::span<const float> mono,
                                int rate) {
    for (int number = 1; number <= kLastTakeNumber; ++number) {
        const std::string name = takeName(number);
        if (lookUpWindowsName(name, folder).how != NameMatch::NotFound) continue;
        const std::filesystem::path file = folder / name;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw PlatformError(describe(file, std::strerror(errno)));
        }
        try {
            writeWav(fd, file, mono, rate);
        } catch (...) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            throw;
        }
        return file;
    }
    throw PlatformError(describe(folder, "no free name for a take"));
}

}  // namespace sorvane
