// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <iterator>
#include <string>
#include <string_view>

namespace sorvane {

// Why a sound file cannot be decoded, in the decoders' own English and in the Japanese
// the window's message boxes use. Header only: the FFmpeg module speaks these too.
enum class DecodeFailure {
    NoFileName,
    NotFound,
    NoPermission,
    NotRegularFile,
    Empty,
    Unrecognised,
    UnsupportedContainer,  // followed by the container's name
    BrokenFormat,
    NoAudio,
    UnsupportedCoding,
    TooSlow,
    NoSource,
    ModuleMissing,  // followed by what the loader said
};

struct DecodeReason {
    const char* english;
    // "{}" stands for what follows the English text (a format's name); without it,
    // anything that follows is appended.
    const char* japanese;
};

// In the order of DecodeFailure.
// clang-format off
inline constexpr DecodeReason kDecodeReasons[] = {
    {"no file name", "ファイル名がありません。"},
    {"file not found", "ファイルが見つかりません。"},
    {"no permission to read the file", "ファイルを読む権限がありません。"},
    {"not a regular file", "通常のファイルではありません。"},
    {"the file is empty", "空のファイルです。"},
    {"format not recognised", "形式を認識できません。"},
    {"this format is not supported", "この形式には対応していません{}。"},
    {"the sound's format is broken", "音声の形式が壊れています。"},
    {"it holds no audio", "音声が含まれていません。"},
    {"this audio coding is not supported", "この音声の符号化方式には対応していません。"},
    {"reading did not finish in time", "時間内に読み終わりませんでした。"},
    {"nothing to read from", "読み込み元がありません。"},
    {"cannot load the FFmpeg decoder module (sorvane-ffmpeg.so) this format needs",
     "この形式を読むための FFmpeg 復号モジュール (sorvane-ffmpeg.so) を読み込めません。"},
};
// clang-format on
static_assert(std::size(kDecodeReasons) ==
              static_cast<std::size_t>(DecodeFailure::ModuleMissing) + 1);

// The decoders' English for `failure`.
constexpr const char* englishReason(DecodeFailure failure) {
    return kDecodeReasons[static_cast<int>(failure)].english;
}

// The window's words for a decoder's English reason: the Japanese of a reason above
// (what followed its English kept), or the text as it is (a library's own words).
inline std::string japaneseDecodeReason(std::string_view english) {
    for (const DecodeReason& reason : kDecodeReasons) {
        const std::string_view known = reason.english;
        if (!english.starts_with(known)) continue;
        const std::string_view rest = english.substr(known.size());
        std::string japanese = reason.japanese;
        const std::size_t slot = japanese.find("{}");
        if (slot != std::string::npos) return japanese.replace(slot, 2, rest);
        return japanese + std::string(rest);
    }
    return std::string(english);
}

}  // namespace sorvane
