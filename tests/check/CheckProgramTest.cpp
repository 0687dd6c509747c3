// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvane-check run as a program on a fixture folder made on purpose: each quiz file in
// data/ shows one problem (see data/make-fixtures).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Starts the checker as a child process for each case and compares its exit status, text and JSON
// with what the fixtures should give. runChecker() is the single way in: it captures both output
// streams, parse() turns the JSON into an object, and describe() flattens findings into lines for
// failure messages. The expected statuses are 0 without errors, 1 when a quiz has errors and 2 for
// wrong usage or an unreadable file, the highest one winning. The fixture folder is shared by the
// tests and must stay unchanged; `environ`, declared here, is passed on to the child.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Also the checker's default working directory, so the tests pass bare file names and see the same
// bare names in the messages.
const fs::path kData = SORVANE_CHECK_DATA;

// The status stays -1 when the program could not be started or was ended by a signal, a value no
// test expects.
struct CheckerRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads from the current offset until read() returns 0 or an error, so the caller has to rewind
// first. NUL bytes are kept, because each chunk is appended with its length.
std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(n));
    return text;
}

// Runs the checker in `folder` with `args`; stdout and stderr are read after it ends,
// through files, so a large report cannot fill a pipe and stall it.
CheckerRun runChecker(const std::vector<std::string>& args, const fs::path& folder = kData) {
    // Writable arrays, because mkstemp() replaces the XXXXXX in place; the resulting names are
    // needed again for unlink().
    char outName[] = "/tmp/sorvane-check-out-XXXXXX";
    char errName[] = "/tmp/sorvane-check-err-XXXXXX";
    const int out = ::mkstemp(outName);
    const int err = ::mkstemp(errName);
    std::vector<std::string> argv = {SORVANE_CHECK_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // These pointers lead into the strings of `argv`, so that vector must not change or go away
    // before the spawn.
    for (std::string& a : argv) raw.push_back(a.data());
    // The argument list has to end with a null pointer.
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    // Changes the folder in the child alone, before the program is executed; the test process
    // keeps its own. A relative program path would therefore be looked up from `folder`.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    CheckerRun run;
    pid_t pid = 0;
    // Returns 0 on success and an error number otherwise. After a failure there is no child to
    // wait for, and both outputs come back empty.
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::lseek(out, 0, SEEK_SET);
    ::lseek(err, 0, SEEK_SET);
    // The child wrote through the same open file descriptions and left their offsets at the end;
    // without the two rewinds above, nothing would be read here.
    run.out = readAll(out);
    run.err = readAll(err);
    ::close(out);
    ::close(err);
    ::unlink(outName);
    ::unlink(errName);
    return run;
}

// Broken JSON is recorded as a failure but does not stop the test: the caller gets an empty
// object, whose lookups yield 0, false or empty strings.
QJsonObject parse(const std::string& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// The names are sorted because a directory iterator promises no order, while the golden comparison
// needs the same order on every run. Subfolders are not entered.
std::vector<std::string> quizFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(kData)) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// One line per finding, such as `7 error sound-missing: sound file "q2.wav" not found`. One test
// compares this text exactly, so its format is more than a debugging aid.
std::string describe(const QJsonArray& findings) {
    std::string all;
    for (const auto& value : findings) {
        const QJsonObject f = value.toObject();
        all += std::to_string(f["line"].toInt()) + " " + f["severity"].toString().toStdString() +
               " " + f["code"].toString().toStdString() + ": " +
               f["message"].toString().toStdString() + "\n";
    }
    return all;
}

// One expected finding. A file may have several rows, and the exit status is that of the whole
// file: a note in "answer-ignored-piece.txt" expects 1 because the same file also has an error.
struct FindingRow {
    const char* file;
    int line;  // 0: the file as a whole
    const char* severity;
    const char* code;
    // A part of the message is enough here, so the rest of the wording can change without touching
    // the row.
    const char* messagePart;
    int exitStatus;
};

// Every row runs the checker twice, once for JSON and once for text, and both runs must end with
// the same status.
TEST(CheckProgram, EachFixtureGivesItsFindingOnItsLine) {
    const FindingRow rows[] = {
        {"clean.txt", 0, "note", "encoding", "UTF-8", 0},
        {"clean.txt", 6, "note", "answer-mode", "choice: \"a newspaper\" is correct", 0},
        {"clean.txt", 9, "note", "answer-mode", "typed: the answer is \"green\"", 0},
        {"utf8-bom.txt", 0, "note", "encoding", "UTF-8 with BOM", 0},
        {"sjis.txt", 0, "note", "encoding", "Shift-JIS", 0},
        {"sjis-backslash.txt", 4, "note", "sound-windows-name", "as \"Sounds/ソ.wav\" (line 4)", 0},
        {"sjis-undecodable.txt", 2, "warning", "undecodable-bytes", "offset 15 (0x80)", 0},
        {"utf8-stray-byte.txt", 5, "error", "stray-byte", "the byte 0xE9 at offset 85", 1},
        {"utf16.txt", 1, "error", "utf-16", "save it as UTF-8 or Shift-JIS", 1},
        {"picture.txt", 1, "error", "not-text", "PNG image", 1},
        {"too-few-lines.txt", 2, "error", "too-few-lines", "has 2 lines", 1},
        {"extra-line.txt", 7, "note", "empty-line", "line 7 is empty and is ignored", 0},
        {"extra-empty-lines.txt", 7, "note", "empty-line", "line 7 is empty and is ignored", 0},
        {"extra-empty-lines.txt", 8, "note", "empty-line", "line 8 is empty and is ignored", 0},
        {"extra-lines.txt", 7, "warning", "line-count",
         "these 2 lines make no whole question; the run ends after question 1 and never shows "
         "them",
         0},
        {"nul-byte.txt", 5, "error", "nul-byte", "offset 81", 1},
        {"mixed-line-ends.txt", 4, "note", "mixed-line-ends", "5 CR LF, 1 LF", 0},
        {"font-size-30.txt", 3, "warning", "font-size", "30 is outside 9-26", 0},
        {"font-size-full-width.txt", 3, "warning", "font-size", "full-width digits", 0},
        {"empty-title-introduction.txt", 1, "warning", "empty-title", "title", 0},
        {"empty-title-introduction.txt", 2, "warning", "empty-introduction", "introduction", 0},
        {"sound-missing.txt", 7, "error", "sound-missing", "sound file \"q2.wav\" not found", 1},
        {"sound-windows-name.txt", 4, "note", "sound-windows-name", "as \"Sounds/Q1.wav\"", 0},
        {"sound-windows-names.txt", 4, "note", "sound-windows-name",
         "\"SOUNDS\\q1.WAV\" as \"Sounds/Q1.wav\" (line 4), \"sounds/Q1.WAV\" as "
         "\"Sounds/Q1.wav\" (line 7); they play",
         0},
        {"sound-case-variants.txt", 4, "warning", "sound-case-variants",
         "(\"case/Tone.wav\", \"case/tone.wav\"); \"case/Tone.wav\"", 0},
        {"sound-windows-path.txt", 4, "error", "sound-windows-path", "absolute Windows path", 1},
        {"sound-absolute-device.txt", 4, "warning", "sound-absolute-path", "absolute path", 1},
        {"sound-absolute-device.txt", 4, "error", "sound-not-file", "not a regular file", 1},
        {"sound-no-samples.txt", 4, "error", "sound-no-audio", "no audio", 1},
        {"sound-silent.txt", 4, "warning", "sound-silent", "dBFS over 0.5 s", 0},
        {"sound-long.txt", 4, "warning", "sound-long", "lasts 5:01.0", 0},
        {"sound-truncated.txt", 4, "warning", "sound-truncated",
         "declares 0.5 s (4000 frames), but its data ends after 0.3 s (2478 frames)", 0},
        {"sound-undecodable.txt", 4, "error", "sound-undecodable",
         "cannot be decoded: format not recognised", 1},
        {"question-empty.txt", 5, "warning", "empty-question", "empty", 0},
        {"question-no-slash.txt", 5, "warning", "question-all-hint", "all of it is the hint", 0},
        {"font-size-word.txt", 3, "warning", "font-size", "\"large\" is not a number", 0},
        {"answer-ignored-piece.txt", 6, "error", "answer-ignored-pieces", "\"a\" is dropped", 1},
        {"answer-ignored-piece.txt", 6, "note", "answer-mode", "\"b\" is correct, \"c\"", 1},
        {"answer-three-choices.txt", 6, "error", "answer-ignored-pieces",
         "only two choices are possible: write the right one, \"/\" and the other, as "
         "\"野球をする/サッカーをする\"; \"テニスをする\" is dropped",
         1},
        {"answer-leading-slash.txt", 6, "warning", "answer-leading-slash", "\"b\" must be typed",
         0},
        {"answer-empty-choice.txt", 6, "warning", "answer-empty-choice", "no caption", 0},
        {"answer-identical.txt", 6, "warning", "answer-identical-choices", "either button", 0},
        {"answer-spaces.txt", 6, "warning", "answer-spaces", "\"green \"", 0},
        {"answer-width-mix.txt", 6, "warning", "answer-width-mix", "full-width and half-width", 0},
        {"answer-empty.txt", 6, "error", "answer-empty", "any NEXT counts as a correct answer", 1},
    };
    for (const FindingRow& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + row.code);
        const CheckerRun json = runChecker({"--json", row.file});
        EXPECT_EQ(json.status, row.exitStatus);
        // at(0) on an empty array gives an undefined value, which turns into an empty object; a
        // missing entry thus shows up as a finding not found rather than as a crash.
        const QJsonObject file = parse(json.out)["files"].toArray().at(0).toObject();
        const QJsonArray findings = file["findings"].toArray();
        // One match is enough, so other findings of the same file are ignored. A finding without a
        // line number reads as 0 and matches the rows for the file as a whole.
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const auto& value) {
            const QJsonObject f = value.toObject();
            return f["line"].toInt() == row.line && f["severity"].toString() == row.severity &&
                   f["code"].toString() == row.code &&
                   f["message"].toString().contains(QString::fromUtf8(row.messagePart));
        });
        EXPECT_TRUE(found) << describe(findings);

        // The same finding in the compiler-like text.
        const CheckerRun text = runChecker({row.file});
        EXPECT_EQ(text.status, row.exitStatus);
        const std::string prefix = std::string(row.file) +
                                   (row.line > 0 ? ":" + std::to_string(row.line) : "") + ": " +
                                   row.severity + ": ";
        // The newline added to both sides ties the prefix to the start of a line, the first line
        // included. Only file, line and severity are compared in the text; code and message were
        // checked in the JSON.
        EXPECT_NE(("\n" + text.out).find("\n" + prefix), std::string::npos) << text.out;
    }
}

// Names that play only by Windows rules make one note for the file, not one warning each.
TEST(CheckProgram, NamesFoundByWindowsRulesMakeOneNote) {
    const CheckerRun run = runChecker({"--json", "sound-windows-names.txt"});
    EXPECT_EQ(run.status, 0);
    const QJsonObject report = parse(run.out)["files"].toArray().at(0).toObject();
    const QJsonArray findings = report["findings"].toArray();
    EXPECT_EQ(report["warnings"].toInt(), 0) << describe(findings);
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [](const auto& f) {
                                return f.toObject()["code"].toString() == "sound-windows-name";
                            }),
              1)
        << describe(findings);
}

// Notes are allowed: even these files report their encoding and how each question is answered.
TEST(CheckProgram, CleanFilesHaveNoErrorsOrWarnings) {
    for (const char* file : {"clean.txt", "utf8-bom.txt", "sjis.txt"}) {
        SCOPED_TRACE(file);
        const CheckerRun run = runChecker({"--json", file});
        EXPECT_EQ(run.status, 0);
        const QJsonObject report = parse(run.out)["files"].toArray().at(0).toObject();
        EXPECT_EQ(report["errors"].toInt(), 0) << describe(report["findings"].toArray());
        EXPECT_EQ(report["warnings"].toInt(), 0) << describe(report["findings"].toArray());
    }
}

// The one test that pins the complete text report, including its order: the note on the whole
// file, then the findings by line, then the summary. Any change of wording shows up here.
TEST(CheckProgram, ReportsLikeACompilerWithASummary) {
    const CheckerRun run = runChecker({"sound-missing.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "sound-missing.txt: note: encoding: UTF-8\n"
              "sound-missing.txt:6: note: choice: \"a newspaper\" is correct, \"a magazine\" the "
              "other choice\n"
              "sound-missing.txt:7: error: sound file \"q2.wav\" not found\n"
              "sound-missing.txt:9: note: typed: the answer is \"green\"\n"
              "sound-missing.txt: summary: 2 questions (1 choice, 1 typed), 0:00.5 of sound, "
              "1 error, 0 warnings\n");
    // Problems in a quiz belong to the report on stdout; stderr stays empty.
    EXPECT_EQ(run.err, "");
}

// Every ".txt" fixture is part of this run, so adding, renaming or changing one alters the output
// and calls for a new golden file.
TEST(CheckProgram, TheWholeFolderMatchesTheGoldenJson) {
    std::vector<std::string> args = {"--json"};
    const std::vector<std::string> files = quizFiles();
    args.insert(args.end(), files.begin(), files.end());
    const CheckerRun run = runChecker(args);
    // Some fixtures have errors, but all of them can be read, hence 1 and not 2.
    EXPECT_EQ(run.status, 1);
    if (std::getenv("SORVANE_UPDATE_GOLDEN") != nullptr) {
        // The temporary stream is closed at the end of this statement, so the new bytes are on
        // file before the golden is opened again below. A run that updates therefore compares the
        // output with itself.
        std::ofstream(SORVANE_CHECK_GOLDEN, std::ios::binary) << run.out;
    }
    // Binary, so that the comparison is byte for byte.
    std::ifstream golden(SORVANE_CHECK_GOLDEN, std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(run.out, expected.str()) << "to accept the new output, run the test once with "
                                          "SORVANE_UPDATE_GOLDEN=1 and review the diff";
}

// Runs in the examples folder instead of the fixtures. Only errors are ruled out here; the warning
// count is not looked at.
TEST(CheckProgram, TheSampleQuizChecksClean) {
    for (const char* file : {"sample.txt", "sample-sjis.txt"}) {
        SCOPED_TRACE(file);
        const CheckerRun run = runChecker({"--json", file}, SORVANE_EXAMPLES);
        EXPECT_EQ(run.status, 0) << run.out;
        const QJsonObject report = parse(run.out)["files"].toArray().at(0).toObject();
        EXPECT_EQ(report["errors"].toInt(), 0) << describe(report["findings"].toArray());
        EXPECT_EQ(report["questions"].toInt(), 4);
        // More than zero seconds means that at least some of the sounds were found and measured.
        EXPECT_GT(report["soundSeconds"].toDouble(), 0.0);
    }
}

// Bytes and modification time of every file under the folder.
std::map<std::string, std::pair<std::string, std::int64_t>> folderState(const fs::path& folder) {
    // Keyed by path, so a file added or removed makes two states differ just as changed bytes do.
    // Reading the files here does not disturb the result, since access times are not recorded.
    std::map<std::string, std::pair<std::string, std::int64_t>> state;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        struct stat info {};
        ::stat(entry.path().c_str(), &info);
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // The time is kept in nanoseconds, widened to 64 bits before multiplying: 2 s and 5 ns
        // become 2,000,000,005. It reveals a file rewritten with the very same bytes.
        state[entry.path().string()] = {
            bytes.str(), std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
    }
    return state;
}

TEST(CheckProgram, JsonTotalsAreTheSumsOfTheEntries) {
    // An unreadable file is an entry of its own, with its one error.
    const CheckerRun run =
        runChecker({"--json", "sound-missing.txt", "no-such-quiz.txt", "picture.txt"});
    // The missing file decides the status, although the other two have errors of their own.
    EXPECT_EQ(run.status, 2);
    const QJsonObject all = parse(run.out);
    const QJsonArray files = all["files"].toArray();
    // Stops the test here, because the entries are picked by index below.
    ASSERT_EQ(files.size(), 3);
    int errors = 0;
    int warnings = 0;
    for (const auto& value : files) {
        errors += value.toObject()["errors"].toInt();
        warnings += value.toObject()["warnings"].toInt();
    }
    EXPECT_EQ(all["errors"].toInt(), errors);
    EXPECT_EQ(all["warnings"].toInt(), warnings);
    // Entries follow the order of the arguments, so index 1 is the missing file.
    const QJsonObject missing = files.at(1).toObject();
    EXPECT_FALSE(missing["readable"].toBool());
    EXPECT_EQ(missing["errors"].toInt(), 1);
    EXPECT_EQ(describe(missing["findings"].toArray()),
              "0 error unreadable: cannot read the file: No such file or directory\n");
    // One error from each file: the missing sound, the unreadable file and the picture. A fixed
    // number is needed too, because sums that agree could all be zero.
    EXPECT_EQ(errors, 3);
}

TEST(CheckProgram, NeverChangesAFile) {
    const auto before = folderState(kData);
    // Two empty states would be equal and prove nothing.
    ASSERT_FALSE(before.empty());
    std::vector<std::string> files = quizFiles();
    // The text and JSON forms are both run before the second look at the folder; their results do
    // not matter here.
    runChecker(files);
    files.insert(files.begin(), "--json");
    runChecker(files);
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of every fixture.
    EXPECT_TRUE(folderState(kData) == before);
}

// A command line with the status it must give and a piece of text it must show. The arguments are
// used as they stand, relative to the fixture folder.
struct UsageRow {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* outPart;  // in stdout, or in stderr when stdout is empty
};

// Covers how the statuses rank: 2 from one file beats 1 from another, and 1 beats a clean file's
// 0, whichever is named first on the command line.
TEST(CheckProgram, UsageErrorsAndUnreadableFilesExitWithTwo) {
    const UsageRow rows[] = {
        {"no file", {}, 2, "Usage: sorvane-check"},
        {"unknown option", {"--fast", "clean.txt"}, 2, "unknown option --fast"},
        {"help", {"--help"}, 0, "Exit status: 0"},
        {"version: the one people see, then the file version",
         {"--version"},
         0,
         "sorvane-check " SORVANE_SHOWN_VERSION " (" SORVANE_VERSION ")\n"},
        {"version and licence", {"--version"}, 0, "License GPL-3.0-or-later"},
        {"missing file", {"no-such-quiz.txt"}, 2, "no-such-quiz.txt: error: cannot read"},
        {"a folder", {"Sounds"}, 2, "Sounds: error: cannot read the file: is a folder"},
        // An unreadable file wins over errors in another.
        {"errors and a missing file",
         {"sound-missing.txt", "no-such-quiz.txt"},
         2,
         "sound-missing.txt:7: error:"},
        {"a file named like an option after --", {"--", "--json"}, 2, "--json: error: cannot"},
        {"clean and erroneous", {"clean.txt", "sound-missing.txt"}, 1, "clean.txt: summary:"},
    };
    for (const UsageRow& row : rows) {
        SCOPED_TRACE(row.name);
        const CheckerRun run = runChecker(row.args);
        EXPECT_EQ(run.status, row.status);
        // stderr is searched only when stdout is empty, so a row whose command prints a report
        // must look for its text there. Both operands are members of `run`, so the reference
        // refers to the original string, not a copy.
        const std::string& shown = run.out.empty() ? run.err : run.out;
        EXPECT_NE(shown.find(row.outPart), std::string::npos) << shown;
    }
}

}  // namespace
