// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as a quiz file: load, cut, decode, then split every line at its
// slashes and read it as a number. Checks that what comes out is well formed.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "quiz/LineCutting.h"
#include "quiz/LineStore.h"
#include "quiz/QuestionBlock.h"
#include "quiz/QuizRules.h"
#include "quiz/RegularFile.h"
#include "quiz/SlashSplit.h"
#include "quiz/TextDecoding.h"

namespace {

using sorvane::fuzz::check;
using sorvane::fuzz::scratchFile;

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr, "write scratch file");
    if (size > 0) {
        std::fwrite(data, 1, size, f);
    }
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    writeFile(scratchFile(), data, size);

    sorvane::LineStore lines;
    lines.Add("previous");
    sorvane::LoadReport report;
    try {
        report = lines.ReadFile(scratchFile());
    } catch (const sorvane::FileReadError&) {
        check(false, "a readable file must load");
    }

    // Line ends and NUL are cut on the raw bytes, before decoding; a UTF-8 file's
    // byte-order mark is not text.
    std::string_view raw = bytes;
    const std::string_view text = sorvane::textBeforeNul(raw);
    check(text.find('\0') == std::string_view::npos, "text ends at the first NUL");
    const bool utf8 = sorvane::detectQuizEncoding(text) == sorvane::QuizEncoding::Utf8;
    if (utf8 && raw.starts_with("\xEF\xBB\xBF")) {
        raw.remove_prefix(3);
    }
    const auto spans = sorvane::cutLines(raw);
    check(static_cast<size_t>(lines.Count()) == spans.size(), "one stored line per cut line");

    // The load report agrees with the bytes and the lines.
    check(report.fileSize == size, "the report counts every byte");
    check(report.nulOffset == (text.size() == size ? sorvane::LoadReport::kNoNul : text.size()),
          "the report's NUL is the first one");
    const std::size_t lineEnds = report.crLf.count + report.lf.count + report.cr.count;
    check(lineEnds == spans.size() || lineEnds + 1 == spans.size(),
          "every line but perhaps the last has one line end");
    check(report.undecodable.count == 0 || !utf8, "UTF-8 text has no undecodable bytes");
    for (const sorvane::ByteAt& b : report.undecodable.first) {
        check(b.offset < text.size() && static_cast<unsigned char>(bytes[b.offset]) == b.value,
              "an undecodable byte is where the report says");
        check(b.line >= 1 && static_cast<std::size_t>(b.line) <= spans.size(),
              "an undecodable byte lies in a line");
    }

    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line(lines.Get(i));
        if (utf8) {
            check(line == raw.substr(spans[i].offset, spans[i].length),
                  "UTF-8 text is taken as it is");
        }
        check(sorvane::isValidUtf8(line), "every stored line is UTF-8");
        check(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
              "no line end or NUL inside a line");

        // Pieces, each followed by the "/" that cut it, then the tail, give the line back.
        std::string rebuilt;
        std::string tail = sorvane::splitSlashes(line, [&](std::string_view piece) {
            rebuilt.append(piece);
            rebuilt.push_back('/');
        });
        rebuilt += tail;
        check(rebuilt == line, "pieces and tail rebuild the line");

        // The number rule is strtol's in the C locale (lines hold no CR or LF), which
        // saturates the same way.
        check(sorvane::atolRule(line) == std::strtol(line.c_str(), nullptr, 10),
              "number rule agrees with strtol");
    }
    // Every whole block of a loaded file is one the editor can write back as it reads.
    for (int n = 0; n <= sorvane::questionTotal(lines.Count()) && lines.Count() >= 3; ++n) {
        const sorvane::QuestionBlock block = sorvane::parseBlock(
            lines.Get(sorvane::soundLineOf(n)), lines.Get(sorvane::questionLineOf(n)),
            lines.Get(sorvane::answerLineOf(n)));
        const sorvane::ComposedBlock composed = sorvane::composeBlock(block);
        check(composed.lines.has_value(), "a loaded block can be written");
        check(sorvane::parseBlock(composed.lines->sound, composed.lines->question,
                                  composed.lines->answer) == block,
              "a loaded block reads back the same once written");
    }
    check(sorvane::questionTotal(lines.Count()) >= 0, "question total never negative");
    check(sorvane::questionTotal(lines.Count()) * 3 + 3 <= std::max(lines.Count(), 3),
          "every counted question has three lines");
    return 0;
}
