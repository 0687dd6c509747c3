// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "check/ReportOutput.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "quiz/TextDecoding.h"

namespace sorvane::check {

namespace {

// Turns finished quiz reports into compiler-style text or one JSON document, and derives the
// process exit status from them. Both writers walk the reports in the order given and only read
// them, while small helpers word severities, plurals and durations and escape JSON strings. The
// JSON writer also calls the exit status function, so the number in the document follows the same
// rule as the status itself.
const char* severityName(Severity severity) {
    switch (severity) {
        case Severity::Error:
            return "error";
        case Severity::Warning:
            return "warning";
        case Severity::Note:
            break;
    }
    return "note";
}

std::string count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Whole minutes are cut off first and the rest is padded to four characters, so 65.5 seconds
// splits into 1 and 5.5 and prints as 1:05.5.
std::string soundLength(double seconds) {
    char out[32];
    const int minutes = static_cast<int>(seconds / 60);
    std::snprintf(out, sizeof out, "%d:%04.1f", minutes, seconds - 60.0 * minutes);
    return out;
}

// JSON text must be valid UTF-8: a file name given in another encoding keeps its ASCII
// and shows U+FFFD for the rest.
std::string jsonString(std::string_view text) {
    const std::string valid = isValidUtf8(text) ? std::string(text) : decodeShiftJis(text);
    std::string out = "\"";
    for (const char ch : valid) {
        // Bytes of a multi-byte character are 0x80 and above; as a signed char they would be
        // negative and be taken for control characters below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

// An unreadable file decides the result at once, whatever came before it; errors only raise the
// status to 1 and let the search go on.
int exitStatus(const std::vector<QuizReport>& reports) {
    int status = 0;
    for (const QuizReport& r : reports) {
        if (!r.readable) return 2;
        if (r.summary.errors > 0) status = 1;
    }
    return status;
}

void writeText(std::ostream& out, const std::vector<QuizReport>& reports) {
    for (const QuizReport& r : reports) {
        // Findings come before the readable test, so those of an unreadable file are still
        // printed.
        for (const Finding& f : r.findings) {
            out << r.file;
            if (f.line > 0) out << ":" << f.line;
            out << ": " << severityName(f.severity) << ": " << f.message << "\n";
        }
        // A file that could not be read has nothing to sum up.
        if (!r.readable) continue;
        const QuizSummary& s = r.summary;
        out << r.file << ": summary: " << count(s.questions, "question", "questions") << " ("
            << s.choice << " choice, " << s.typed << " typed), " << soundLength(s.soundSeconds)
            << " of sound, " << count(s.errors, "error", "errors") << ", "
            << count(s.warnings, "warning", "warnings") << "\n";
    }
}

void writeJson(std::ostream& out, const std::vector<QuizReport>& reports) {
    int errors = 0;
    int warnings = 0;
    out << "{\n  \"files\": [";
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const QuizReport& r = reports[i];
        const QuizSummary& s = r.summary;
        errors += s.errors;
        warnings += s.warnings;
        char seconds[32];
        // Three fixed decimals, because the stream's default of six significant digits would
        // shorten 1234.567 to 1234.57.
        std::snprintf(seconds, sizeof seconds, "%.3f", s.soundSeconds);
        // The separator is written before an element, so no comma trails the last one, which JSON
        // forbids.
        out << (i == 0 ? "\n" : ",\n") << "    {\n      \"file\": " << jsonString(r.file)
            << ",\n      \"readable\": " << (r.readable ? "true" : "false");
        if (!r.readable) out << ",\n      \"readError\": " << jsonString(r.readError);
        out << ",\n      \"encoding\": " << jsonString(r.encoding)
            << ",\n      \"questions\": " << s.questions << ",\n      \"choice\": " << s.choice
            << ",\n      \"typed\": " << s.typed << ",\n      \"soundSeconds\": " << seconds
            << ",\n      \"errors\": " << s.errors << ",\n      \"warnings\": " << s.warnings
            << ",\n      \"findings\": [";
        for (std::size_t k = 0; k < r.findings.size(); ++k) {
            const Finding& f = r.findings[k];
            out << (k == 0 ? "\n" : ",\n") << "        {\"line\": " << f.line
                << ", \"severity\": \"" << severityName(f.severity) << "\", \"code\": \"" << f.code
                << "\", \"message\": " << jsonString(f.message) << "}";
        }
        out << (r.findings.empty() ? "]" : "\n      ]") << "\n    }";
    }
    // The totals can only follow the array, as they are summed while it is written.
    out << (reports.empty() ? "]" : "\n  ]") << ",\n  \"errors\": " << errors
        << ",\n  \"warnings\": " << warnings << ",\n  \"exitStatus\": " << exitStatus(reports)
        << "\n}\n";
}

}  // namespace sorvane::check
