// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "TestLines.h"
#include "quiz/LineStore.h"
#include "quiz/RegularFile.h"
#include "support/testing/WithoutReadOverride.h"

namespace sorvane {
namespace {

using test::dataPath;
using test::linesOf;
using Lines = std::vector<std::string>;

// Loads fixture files and freshly made scratch files into a LineStore and compares the lines that
// come out; for paths that cannot be read, it checks the reason given and that the old lines
// survive. The plain tests go from dataPath through ReadFile to linesOf. The LoadErrors tests work
// in a folder of their own, made before each test and deleted after it. Failing reads go through
// failedRead, which turns the exception into a Failure that the tests can compare.
struct FileRow {
    const char* file;
    Lines lines;
};

TEST(LineStoreLoad, LineEnds) {
    const std::vector<FileRow> rows = {
        {"ends-mixed.txt", {"one", "two", "three", "four"}},
        {"ends-lf-cr.txt", {"a", "", "b"}},
        {"ends-none.txt", {"a", "b"}},
        {"ends-one.txt", {"a", "b"}},
        {"ends-two.txt", {"a", "b", ""}},
        {"nul-line5.txt", {"l0", "l1", "l2", "l3", "l4", "l5a"}},
        {"empty.txt", {}},
    };
    for (const FileRow& row : rows) {
        SCOPED_TRACE(row.file);
        LineStore store;
        // This line must be gone after the load, even for empty.txt, where nothing takes its
        // place.
        store.Add("left over");
        store.ReadFile(dataPath(row.file));
        EXPECT_EQ(linesOf(store), row.lines);
    }
}

TEST(LineStoreLoad, SameQuizInEveryEncodingGivesTheSameLines) {
    // In Shift-JIS the second byte of 表, ソ and 能 is 0x5C, the code of a backslash, so these lines
    // come out right only if bytes are decoded in pairs.
    const Lines expected = {
        "単元３　聞き取り",
        "よく聞いて選びなさい。/もう一度聞くにはLISTENを押します。",
        "14",
        "q1.wav",
        "①表/ヒント：Ⅱ～髙",
        "表/ソ",
        "q2.wav",
        "能//力",
        "ポ/みどり",
    };
    for (const char* file : {"quiz-cp932.txt", "quiz-utf8.txt", "quiz-utf8-bom.txt"}) {
        SCOPED_TRACE(file);
        LineStore store;
        store.ReadFile(dataPath(file));
        EXPECT_EQ(linesOf(store), expected);
    }
}

TEST(LineStoreLoad, BrokenShiftJisBecomesReplacementCharacters) {
    // U+FFFD in UTF-8, the encoding the lines are held in. The third line has five of them because
    // each undecodable byte gets its own.
    const std::string bad = "\xEF\xBF\xBD";
    LineStore store;
    store.ReadFile(dataPath("cp932-broken.txt"));
    // A lead byte before a line end stays alone: the line end still cuts the line.
    EXPECT_EQ(linesOf(store),
              (Lines{bad + "b", bad, "a" + bad + bad + bad + bad + bad, "x" + bad, "end" + bad}));
}

TEST(LineStoreLoad, LoadingAgainReplacesTheLines) {
    LineStore store;
    store.ReadFile(dataPath("quiz-utf8.txt"));
    // Three lines after nine: a load that only overwrote from the front would leave a tail behind.
    store.ReadFile(dataPath("ends-two.txt"));
    EXPECT_EQ(linesOf(store), (Lines{"a", "b", ""}));
    store.Add("more");
    EXPECT_EQ(store.Get(3), "more");
    EXPECT_EQ(store.Get(0), "a");
}

// A scratch folder, removed afterwards.
class LoadErrors : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quiz-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so it needs a writable buffer, and the
        // real name is known only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload does not throw, so a folder that cannot be deleted does not fail
        // the test.
        std::filesystem::remove_all(dir_, ignored);
    }
    // Only joins the names and creates nothing, which is why it also serves for files that must be
    // missing.
    std::string path(const char* name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

// Files are read in pieces of 256 KiB, and the lines and the first NUL are looked for
// in each piece as it comes: a CR LF split between two pieces is one line end, and a NUL
// in a later piece still ends the text.
TEST_F(LoadErrors, LineEndsAndNulAcrossThePiecesAFileIsReadIn) {
    // Has to equal the piece size the reader uses, or the cases below no longer fall on a
    // boundary.
    constexpr std::size_t kPiece = 256 * 1024;
    // With the CR at 262142 the LF is the last byte of the first piece; at 262143 the pair is
    // split, CR last and LF first; at 262144 both open the second piece.
    for (const std::size_t crAt : {kPiece - 2, kPiece - 1, kPiece}) {
        for (const bool nul : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "CR at " << crAt << (nul ? ", then a NUL" : ""));
            std::string bytes(crAt, 'x');
            bytes += "\r\n表\r";
            bytes += std::string(kPiece / 2, 'y');
            // The length is given because the literal holds a NUL. What follows that NUL must add
            // neither a line nor a line end, so the expected lines and counts are the same in both
            // cases.
            if (nul) bytes += std::string("\0z\r\n", 4);
            const std::string file = path("pieces.txt");
            // The temporary stream is closed at the end of this statement, so all bytes are in the
            // file before it is read.
            std::ofstream(file, std::ios::binary) << bytes;
            LineStore store;
            const LoadReport report = store.ReadFile(file);
            EXPECT_EQ(linesOf(store),
                      (Lines{std::string(crAt, 'x'), "表", std::string(kPiece / 2, 'y')}));
            EXPECT_EQ(report.crLf.count, 1u);
            EXPECT_EQ(report.cr.count, 1u);
            EXPECT_EQ(report.nulOffset, nul ? bytes.size() - 4 : LoadReport::kNoNul);
        }
    }
}

// What reading `path` into a store holding one line threw: the reason, and whether the
// line was still there afterwards.
struct Failure {
    // Has to be checked first: when nothing was thrown, the other fields still hold their
    // defaults, and System looks like a real reason.
    bool thrown = false;
    FileReadError::Why why = FileReadError::Why::System;
    int systemError = 0;
    bool previousKept = false;
};

Failure failedRead(const std::string& path) {
    LineStore store;
    store.Add("previous");
    Failure failure;
    try {
        store.ReadFile(path);
    } catch (const FileReadError& error) {
        failure.thrown = true;
        failure.why = error.why();
        failure.systemError = error.systemError();
    }
    // Count is tested first, so Get(0) is not called on an empty store.
    failure.previousKept = store.Count() == 1 && store.Get(0) == "previous";
    return failure;
}

TEST_F(LoadErrors, SayWhyAndKeepThePreviousLines) {
    using Why = FileReadError::Why;
    const struct {
        const char* name;
        // Runs when its row's turn comes, so the pipe is made just before it is read and a failure
        // in making it is reported under the row's name.
        std::function<std::string()> make;  // returns the path to read
        Why why;
        int systemError;
    } rows[] = {
        {"missing file", [&] { return path("missing.txt"); }, Why::System, ENOENT},
        {"folder", [&] { return dir_.string(); }, Why::Folder, 0},
        {"named pipe",
         [&] {
             // Opening a pipe with no writer would block; it must be refused at once.
             const std::string fifo = path("pipe");
             EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
             return fifo;
         },
         Why::NotRegularFile, 0},
        {"device", [] { return std::string("/dev/zero"); }, Why::NotRegularFile, 0},
        {"missing folder on the way", [&] { return path("nowhere/quiz.txt"); }, Why::System,
         ENOENT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Failure failure = failedRead(row.make());
        ASSERT_TRUE(failure.thrown);
        EXPECT_EQ(failure.why, row.why);
        // Only a System failure has an errno to compare; the 0 in the other rows is not looked at.
        if (row.why == Why::System) {
            EXPECT_EQ(failure.systemError, row.systemError);
        }
        EXPECT_TRUE(failure.previousKept);
    }
}

TEST_F(LoadErrors, UnreadableFile) {
    const std::string file = path("locked.txt");
    std::ofstream(file) << "a\nb\nc\n";
    // Locked only after the content is written. The folder's own permissions are unchanged, so
    // TearDown can still delete the file.
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
    // Lives to the end of the test, so it covers both the probe and the real read. A privileged
    // process can open a file of mode 0, and then the probe stops the test.
    const testing::WithoutReadOverride guard;
    // Otherwise the test would prove nothing.
    ASSERT_FALSE(std::ifstream(file).is_open()) << "the file is still readable";
    const Failure failure = failedRead(file);
    ASSERT_TRUE(failure.thrown);
    EXPECT_EQ(failure.why, FileReadError::Why::System);
    EXPECT_EQ(failure.systemError, EACCES);
    EXPECT_TRUE(failure.previousKept);
}

}  // namespace
}  // namespace sorvane
