// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

/* The C interface of the FFmpeg decoder module (sorvane-ffmpeg.so). The program loads
   the module only when libsndfile cannot read a file, so FFmpeg's many libraries cost
   nothing at start-up. Raise the version whenever anything below changes. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SORVANE_FFDEC_ABI_VERSION 1

typedef struct SorvaneFfReader {
    void* opaque;
    int64_t size;
    /* Copies up to n bytes from pos into out; returns how many, 0 at the end, -1 on error. */
    int64_t (*readAt)(void* opaque, int64_t pos, void* out, int64_t n);
} SorvaneFfReader;

typedef struct SorvaneFfDecoder SorvaneFfDecoder;

/* Returns SORVANE_FFDEC_ABI_VERSION of the module's build. */
typedef int (*SorvaneFfAbiVersionFn)(void);
/* Probes and opens the bytes, giving up after timeoutMs. The reader must outlive the
   decoder. On failure returns NULL and writes the reason (UTF-8) into error. */
typedef SorvaneFfDecoder* (*SorvaneFfOpenFn)(const SorvaneFfReader* reader, int timeoutMs,
                                             char* error, size_t errorSize);
/* frames is -1 when the file does not tell its length. */
typedef void (*SorvaneFfFormatFn)(const SorvaneFfDecoder* decoder, int* sampleRate, int* channels,
                                  int64_t* frames);
/* Decodes up to maxFrames interleaved float frames; returns the count, 0 at the end, or -1
   with the reason in error. */
typedef int64_t (*SorvaneFfReadFn)(SorvaneFfDecoder* decoder, float* out, int64_t maxFrames,
                                   char* error, size_t errorSize);
typedef void (*SorvaneFfCloseFn)(SorvaneFfDecoder* decoder);

#define SORVANE_FFDEC_EXPORT __attribute__((visibility("default")))

SORVANE_FFDEC_EXPORT int sorvane_ffdec_abi_version(void);
SORVANE_FFDEC_EXPORT SorvaneFfDecoder* sorvane_ffdec_open(const SorvaneFfReader* reader,
                                                          int timeoutMs, char* error,
                                                          size_t errorSize);
SORVANE_FFDEC_EXPORT void sorvane_ffdec_format(const SorvaneFfDecoder* decoder, int* sampleRate,
                                               int* channels, int64_t* frames);
SORVANE_FFDEC_EXPORT int64_t sorvane_ffdec_read(SorvaneFfDecoder* decoder, float* out,
                                                int64_t maxFrames, char* error, size_t errorSize);
SORVANE_FFDEC_EXPORT void sorvane_ffdec_close(SorvaneFfDecoder* decoder);

#ifdef __cplusplus
}
#endif
