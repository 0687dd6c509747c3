// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QSaveFile;

namespace sorvane::edit {

// The two steps of an atomic save that can fail on their own: writing the bytes to the
// temporary file, and putting it in the old file's place. Tests replace one of them to
// see that a failure leaves the old file as it was (they run as root, where a read-only
// folder stops nothing).
struct SaveSteps {
    std::function<bool(QSaveFile& file, const QByteArray& bytes)> write;
    std::function<bool(QSaveFile& file)> commit;

    static SaveSteps real();
};

struct SaveOutcome {
    bool saved = false;
    QString error;  // why not, worded for the window
};

// Writes `bytes` to `path` through a temporary file in the same folder, flushed and
// renamed over the old file; on any failure the old file is left as it was and the
// temporary file removed.
SaveOutcome saveAtomically(const QString& path, const QByteArray& bytes,
                           const SaveSteps& steps = SaveSteps::real());

// What the file on disk held when it was last read or written, to notice a change made
// by another program before overwriting it.
struct DiskStamp {
    bool existed = false;
    QByteArray digest;

    bool operator==(const DiskStamp&) const = default;
};
DiskStamp stampOf(const QString& path);
DiskStamp stampOfBytes(const QByteArray& bytes);

}  // namespace sorvane::edit
