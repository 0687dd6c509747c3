// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What reading a quiz file reports besides its lines: the facts the quiz checker words
// for a teacher, taken from the one reading the program itself does.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestLines.h"
#include "quiz/LineStore.h"
#include "quiz/LoadReport.h"
#include "quiz/RegularFile.h"

namespace sorvane {
namespace {

using namespace std::string_literals;

// Writes known bytes to a temporary file, reads it with LineStore::ReadFile and compares the
// LoadReport that comes back with a table of expected facts: encoding, line ends, the first NUL
// and the bytes that do not decode. Found bytes pass through plain into a simple struct that can
// be compared and printed. Each table row is read twice, once with full UTF-8 evidence and once
// stopping at the first bad byte, and the two readings must agree on everything else compared.
// Further tests cover trailing NULs, the cap on kept places and the wording of errors.
struct Tally {
    std::size_t count;
    int firstLine;
};

// The offset counts from 0 at the start of the file, the line from 1.
struct Bytes {
    std::size_t offset;
    int line;
    unsigned char value;
};

struct ReportRow {
    const char* name;
    std::string bytes;
    QuizEncoding encoding;
    bool bom;
    std::size_t nulOffset;
    // 0 when the text has no NUL, as real lines start at 1.
    int nulLine;
    // A kind of line end that does not occur is {0, 0}.
    Tally crLf, lf, cr;
    std::vector<Bytes> undecodable;
    std::vector<Bytes> notUtf8;
    // Counts multi-byte characters only, and is 0 in the rows read as UTF-8, even the one with a
    // byte-order mark and Japanese text.
    std::size_t utf8Characters;
};

// Takes only the places that were kept, so the total in count has to be checked separately.
std::vector<Bytes> plain(const BytesFound& found) {
    std::vector<Bytes> out;
    for (const ByteAt& b : found.first) out.push_back({b.offset, b.line, b.value});
    return out;
}

bool operator==(const Bytes& a, const Bytes& b) {
    return a.offset == b.offset && a.line == b.line && a.value == b.value;
}

// The value goes through int so that it prints as a number, 0x82 as 130, and not as a raw byte.
void PrintTo(const Bytes& b, std::ostream* out) {
    *out << "{offset " << b.offset << ", line " << b.line << ", " << int(b.value) << "}";
}

// A file that cannot be opened gives an empty string, which then fails the row's line-end counts.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr std::size_t kNone = LoadReport::kNoNul;

TEST(LoadReport, SaysWhatTheReadingFound) {
    // cp932-broken.txt: each of these bytes is neither Shift-JIS nor UTF-8.
    const std::vector<Bytes> brokenShiftJis = {{0, 1, 0x82},  {5, 2, 0x85},  {10, 3, 0x80},
                                               {11, 3, 0xA0}, {12, 3, 0xFD}, {13, 3, 0xFE},
                                               {14, 3, 0xFF}, {18, 4, 0x82}, {24, 5, 0x88}};
    const std::vector<ReportRow> rows = {
        {"CR LF, lone CR and lone LF: counts and the first line each ends",
         fileBytes(test::dataPath("ends-mixed.txt")),
         QuizEncoding::Utf8,
         false,
         kNone,
         0,
         {2, 1},
         {1, 3},
         {1, 2},
         {},
         {},
         0},
        {"LF CR is two line ends",
         fileBytes(test::dataPath("ends-lf-cr.txt")),
         QuizEncoding::Utf8,
         false,
         kNone,
         0,
         {0, 0},
         {2, 1},
         {1, 2},
         {},
         {},
         0},
        {"a NUL in the sixth line ends the text there; later line ends do not count",
         fileBytes(test::dataPath("nul-line5.txt")),
         QuizEncoding::Utf8,
         false,
         18,
         6,
         {0, 0},
         {5, 1},
         {0, 0},
         {},
         {},
         0},
        {"a NUL right after a CR stands in the next line",
         "a\r\0b\n"s,
         QuizEncoding::Utf8,
         false,
         2,
         2,
         {0, 0},
         {0, 0},
         {1, 1},
         {},
         {},
         0},
        {"byte-order mark",
         fileBytes(test::dataPath("quiz-utf8-bom.txt")),
         QuizEncoding::Utf8,
         true,
         kNone,
         0,
         {9, 1},
         {0, 0},
         {0, 0},
         {},
         {},
         0},
        {"clean Shift-JIS: its lead bytes are no UTF-8, its pairs all characters",
         "\x95\x5C/\x83\x5C\n"s,
         QuizEncoding::ShiftJis,
         false,
         kNone,
         0,
         {0, 0},
         {1, 1},
         {0, 0},
         {},
         {{0, 1, 0x95}, {3, 1, 0x83}},
         0},
        {"broken Shift-JIS: every byte shown as U+FFFD, by file offset and line",
         fileBytes(test::dataPath("cp932-broken.txt")),
         QuizEncoding::ShiftJis,
         false,
         kNone,
         0,
         {4, 1},
         {0, 0},
         {0, 0},
         brokenShiftJis,
         brokenShiftJis,
         0},
        {"UTF-8 spoilt by one stray byte: read as Shift-JIS, the byte and the good characters",
         "\xE5\x8D\x98\xE5\x85\x83\n\xE4\xBD\x95\xE9/x\n"s,
         QuizEncoding::ShiftJis,
         false,
         kNone,
         0,
         {0, 0},
         {2, 1},
         {0, 0},
         {{4, 1, 0x85}},
         {{10, 2, 0xE9}},
         3},
        {"a lead byte cut off by the line end is no character",
         "\xE5\x8D\r\n"s,
         QuizEncoding::ShiftJis,
         false,
         kNone,
         0,
         {1, 1},
         {0, 0},
         {0, 0},
         {},
         {{0, 1, 0xE5}, {1, 1, 0x8D}},
         0},
    };
    // The process id keeps test processes that run side by side from writing to the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("load-report-" + std::to_string(::getpid()));
    for (const ReportRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(file, std::ios::binary) << row.bytes;
        LineStore store;
        const LoadReport report = store.ReadFile(file.string());
        // The size is that of the whole file, even where a NUL ends the text early: 5 for the row
        // whose text stops after two bytes.
        EXPECT_EQ(report.fileSize, row.bytes.size());
        EXPECT_EQ(report.encoding, row.encoding);
        EXPECT_EQ(report.bom, row.bom);
        EXPECT_EQ(report.nulOffset, row.nulOffset);
        EXPECT_EQ(report.nulLine, row.nulLine);
        EXPECT_EQ(report.crLf.count, row.crLf.count);
        EXPECT_EQ(report.crLf.firstLine, row.crLf.firstLine);
        EXPECT_EQ(report.lf.count, row.lf.count);
        EXPECT_EQ(report.lf.firstLine, row.lf.firstLine);
        EXPECT_EQ(report.cr.count, row.cr.count);
        EXPECT_EQ(report.cr.firstLine, row.cr.firstLine);
        EXPECT_EQ(plain(report.undecodable), row.undecodable);
        // Equal to the list's length only while a row has no more bad bytes than
        // BytesFound::kKept.
        EXPECT_EQ(report.undecodable.count, row.undecodable.size());
        EXPECT_EQ(plain(report.notUtf8), row.notUtf8);
        EXPECT_EQ(report.utf8Characters, row.utf8Characters);

        // The player's reading: the same lines and the same report, but the UTF-8
        // evidence only up to the first byte that is no UTF-8.
        LineStore brief;
        const LoadReport first = brief.ReadFile(file.string(), LineStore::Utf8Evidence::FirstByte);
        // Stops here on a mismatch, so the loop does not ask the shorter store for a line it
        // lacks.
        ASSERT_EQ(brief.Count(), store.Count());
        for (int i = 0; i < store.Count(); ++i) EXPECT_EQ(brief.Get(i), store.Get(i)) << i;
        EXPECT_EQ(first.encoding, report.encoding);
        EXPECT_EQ(first.nulLine, report.nulLine);
        EXPECT_EQ(first.crLf.count, report.crLf.count);
        EXPECT_EQ(first.lf.count, report.lf.count);
        EXPECT_EQ(first.cr.count, report.cr.count);
        EXPECT_EQ(plain(first.undecodable), plain(report.undecodable));
        std::vector<Bytes> firstBad = row.notUtf8;
        // Nine bad bytes shrink to the first, {0, 1, 0x82}. An empty list must be left alone,
        // because resize(1) would add an entry of zeros.
        if (!firstBad.empty()) firstBad.resize(1);
        EXPECT_EQ(plain(first.notUtf8), firstBad);
        if (firstBad.empty()) {
            EXPECT_EQ(first.utf8Characters, report.utf8Characters);
        } else {
            // The short reading stops counting at the first bad byte, so good characters after it
            // may be missing from its number.
            EXPECT_LE(first.utf8Characters, report.utf8Characters);
        }
    }
    std::filesystem::remove(file);
}

TEST(LoadReport, OnlyNulsToTheEndAreToldApart) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("load-nul-" + std::to_string(::getpid()));
    // Both texts have their first NUL at offset 3; a single x after the NULs is enough to turn the
    // answer to false. The s suffix keeps the NULs in the strings.
    for (const auto& [bytes, only] : {std::pair{"a\nb\0\0\0"s, true}, {"a\nb\0\0x"s, false}}) {
        std::ofstream(file, std::ios::binary) << bytes;
        LineStore store;
        const LoadReport report = store.ReadFile(file.string());
        EXPECT_EQ(report.nulOffset, 3u);
        EXPECT_EQ(report.onlyNulsFrom, only) << bytes.size();
    }
    std::filesystem::remove(file);
}

TEST(LoadReport, KeepsTheFirstPlacesOfManyBadBytesAndCountsThemAll) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("load-many-" + std::to_string(::getpid()));
    // More than are kept, so the list fills up while the count has to go on.
    const std::size_t many = BytesFound::kKept + 500;
    // 0x80 decodes in neither encoding, so each byte is one find and the find's index equals its
    // offset. The last one kept is therefore at kKept - 1.
    std::ofstream(file, std::ios::binary) << std::string(many, '\x80');
    LineStore store;
    const LoadReport report = store.ReadFile(file.string());
    EXPECT_EQ(report.undecodable.count, many);
    ASSERT_EQ(report.undecodable.first.size(), BytesFound::kKept);
    EXPECT_EQ(report.undecodable.first.back().offset, BytesFound::kKept - 1);
    std::filesystem::remove(file);
}

TEST(LoadReport, UnreadableFilesSayWhyInEnglish) {
    const struct {
        std::string path;
        FileReadError::Why why;
        const char* reason;
    } rows[] = {
        {std::filesystem::temp_directory_path().string(), FileReadError::Why::Folder,
         "is a folder"},
        {"/dev/null", FileReadError::Why::NotRegularFile, "is not a regular file"},
        {"/nonexistent/quiz.txt", FileReadError::Why::System, "No such file or directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        LineStore store;
        try {
            store.ReadFile(row.path);
            // Without this, a read that wrongly succeeded would pass, since the checks stand in
            // the handler.
            ADD_FAILURE() << "it was read";
        } catch (const FileReadError& error) {
            EXPECT_EQ(error.why(), row.why);
            EXPECT_STREQ(error.what(), row.reason);
        }
    }
}

}  // namespace
}  // namespace sorvane
