// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes through the fast loader and through the plain one in ReferenceLoad.h:
// the Shift-JIS decoding (text, size and the bytes it could not decode), the UTF-8
// walk, and a whole file's lines and report must come out the same.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "ReferenceLoad.h"
#include "quiz/LineStore.h"
#include "quiz/ShiftJisDecoder.h"
#include "quiz/TextDecoding.h"

namespace {

using sorvane::fuzz::check;

// The total and the listed entries are compared separately, so two equal lists with different
// counts still differ. The size test must come before the loop, since it keeps b.first[i] in
// range.
bool sameBytes(const sorvane::BytesFound& a, const sorvane::BytesFound& b) {
    if (a.count != b.count || a.first.size() != b.first.size()) return false;
    for (std::size_t i = 0; i < a.first.size(); ++i) {
        if (a.first[i].offset != b.first[i].offset || a.first[i].line != b.first[i].line ||
            a.first[i].value != b.first[i].value) {
            return false;
        }
    }
    return true;
}

bool sameTally(const sorvane::LineEndTally& a, const sorvane::LineEndTally& b) {
    return a.count == b.count && a.firstLine == b.firstLine;
}

// Checks the whole input first, then a prefix of it treated as a line inside a larger buffer.
// Offsets of undecodable bytes are compared as ordered lists, so a missed, repeated or misplaced
// one fails.
void compareDecoding(std::string_view bytes) {
    std::vector<std::size_t> expectedBad;
    const std::string expected = sorvane::reference::decodeShiftJis(bytes, &expectedBad);
    check(sorvane::decodeShiftJis(bytes) == expected, "Shift-JIS decodes as the reference does");
    std::vector<std::size_t> bad;
    const char* const p = bytes.data();
    check(sorvane::shiftjis::decodedSize(p, p + bytes.size(), bad) == expected.size(),
          "decoded size is the reference's");
    check(bad == expectedBad, "undecodable bytes are the reference's");
    check(sorvane::shiftjis::decodedSize(p, p + bytes.size()) == expected.size(),
          "decoded size without the report is the reference's");

    // A line with more text after it, which may be read but is never decoded.
    if (bytes.empty()) return;
    // The input's own first byte picks the cut, so an input always gives the same line. The
    // remainder is below the size, so at least one byte follows the line: 10 bytes starting with
    // 0x83 (131) cut at 1, which parts that lead byte from the byte after it. A cut of 0 tests an
    // empty line.
    const std::size_t cut = static_cast<unsigned char>(bytes[0]) % bytes.size();
    std::vector<std::size_t> lineBad;
    const std::string line = sorvane::reference::decodeShiftJis(bytes.substr(0, cut), &lineBad);
    // Still holds the whole input's offsets, which must not mix with the line's.
    bad.clear();
    const char* const readable = p + bytes.size();
    check(sorvane::shiftjis::decodedSize(p, p + cut, bad, readable) == line.size(),
          "a line's decoded size is the reference's, whatever follows it");
    check(bad == lineBad, "a line's undecodable bytes are the reference's");
    // Room for the expected text plus the decoder's slack. The length compared below comes from
    // the returned end pointer, so the slack never counts as text.
    std::vector<char> out(line.size() + sorvane::shiftjis::kWriteSlack);
    const char* const written = sorvane::shiftjis::decode(p, p + cut, out.data(), readable);
    check(std::string_view(out.data(), static_cast<std::size_t>(written - out.data())) == line,
          "a line decodes as the reference does, whatever follows it");
}

// The expected values come from stepping through the input: a length of 0 marks one bad byte and
// moves on by one, any other length skips the whole character. For 41 FF C3 A9 that gives bad
// offset 1 and one counted character.
void compareUtf8(std::string_view bytes) {
    std::vector<std::size_t> expectedBad;
    std::size_t expectedCharacters = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = sorvane::reference::utf8Length(bytes, i);
        if (n == 0) {
            expectedBad.push_back(i++);
            continue;
        }
        // Only characters longer than one byte are counted, so pure ASCII text gives 0.
        expectedCharacters += n > 1 ? 1 : 0;
        i += n;
    }
    std::vector<std::size_t> bad;
    // Answers true each time, because the comparison needs every bad offset and not just the
    // first.
    const sorvane::Utf8Walk walk = sorvane::walkUtf8(bytes, [&bad](std::size_t at) {
        bad.push_back(at);
        return true;
    });
    check(bad == expectedBad, "bytes that are no UTF-8 are the reference's");
    check(walk.characters == expectedCharacters, "UTF-8 characters counted as the reference");
    check(sorvane::isValidUtf8(bytes) == expectedBad.empty(), "UTF-8 check is the reference's");
}

void compareLoad(std::string_view bytes) {
    const std::string& path = sorvane::fuzz::scratchFile();
    // Binary mode keeps CR and LF as they are, and truncation removes what an earlier input left
    // in the file.
    FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr, "write scratch file");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes the bytes, so it must come before ReadFile opens the path.
    std::fclose(f);

    sorvane::LineStore store;
    // A line from before the load: if ReadFile kept it, the line count below would be one too
    // many.
    store.Add("previous");
    const sorvane::LoadReport report = store.ReadFile(path);
    const sorvane::reference::Loaded expected = sorvane::reference::load(bytes);
    // Must hold before the loop, which indexes the expected lines by the store's count.
    check(static_cast<std::size_t>(store.Count()) == expected.lines.size(),
          "as many lines as the reference");
    for (int i = 0; i < store.Count(); ++i) {
        check(store.Get(i) == expected.lines[static_cast<std::size_t>(i)],
              "each line is the reference's");
    }
    const sorvane::LoadReport& want = expected.report;
    check(report.fileSize == want.fileSize, "report: file size");
    check(report.encoding == want.encoding, "report: encoding");
    check(report.bom == want.bom, "report: byte-order mark");
    check(report.nulOffset == want.nulOffset && report.nulLine == want.nulLine &&
              report.onlyNulsFrom == want.onlyNulsFrom,
          "report: first NUL");
    check(sameTally(report.crLf, want.crLf) && sameTally(report.lf, want.lf) &&
              sameTally(report.cr, want.cr),
          "report: line ends");
    check(sameBytes(report.undecodable, want.undecodable), "report: undecodable bytes");
    check(sameBytes(report.notUtf8, want.notUtf8), "report: bytes that are no UTF-8");
    check(report.utf8Characters == want.utf8Characters, "report: UTF-8 characters");

    // The player's reading stops checking UTF-8 at the first bad byte: the same lines.
    sorvane::LineStore brief;
    const sorvane::LoadReport first =
        brief.ReadFile(path, sorvane::LineStore::Utf8Evidence::FirstByte);
    check(brief.Count() == store.Count(), "player's reading: as many lines");
    for (int i = 0; i < brief.Count(); ++i) {
        check(brief.Get(i) == store.Get(i), "player's reading: each line the same");
    }
    check(first.encoding == want.encoding, "player's reading: encoding");
    // Any number of bad bytes in the full report becomes 1 here: 5 of them with the first at
    // offset 12 must give count 1 and, if an entry is listed, offset 12. The count is tested
    // first, so a clean reference fails there before its empty list could be read.
    check(first.notUtf8.count == (want.notUtf8.count == 0 ? 0u : 1u) &&
              (first.notUtf8.first.empty() ||
               first.notUtf8.first.front().offset == want.notUtf8.first.front().offset),
          "player's reading: the first byte that is no UTF-8");
}

}  // namespace

// Each comparison gets the same unchanged view of the input, so none depends on another having
// run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    compareDecoding(bytes);
    compareUtf8(bytes);
    compareLoad(bytes);
    return 0;
}
