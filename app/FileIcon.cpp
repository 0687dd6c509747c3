// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FileIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <map>
#include <tuple>

namespace sorvane {
namespace {

// Serves an icon's pictures from image files that stay unopened until a pixmap is asked for.
// best() chooses an entry for the size and mode, actualSize() derives the size it is shown at, and
// pixmap() loads, scales and, for a borrowed mode, restyles it, keeping each result in drawn_.
// paint() takes the same path after converting its rectangle to device pixels. fileIcon() hands a
// new engine to QIcon, which then owns it.
class FileIconEngine final : public QIconEngine {
public:
    explicit FileIconEngine(const std::vector<IconFile>& files) {
        for (const IconFile& file : files) entries_.push_back(Entry{file, {}, false});
    }

    QIconEngine* clone() const override { return new FileIconEngine(*this); }
    QString key() const override { return QStringLiteral("SorvaneFileIcon"); }
    bool isNull() override { return entries_.empty(); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        // Sizes are listed for the Off state only, while drawing ignores the state, so an On icon
        // shows the same picture.
        if (state != QIcon::Off) return sizes;
        for (const Entry& entry : entries_)
            if (entry.file.mode == mode && !sizes.contains(entry.file.size))
                sizes.append(entry.file.size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const Entry* entry = best(size, mode);
        if (!entry) return {};
        const QSize own = entry->file.size;
        // Never enlarges: a 32x32 file asked for at 48x48 stays 32x32, and asked for at 24x16 it
        // shrinks to 16x16.
        return own.width() <= size.width() && own.height() <= size.height()
                   ? own
                   : own.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Entry* entry = best(size, mode);
        if (!entry) return {};
        const QSize shown = actualSize(size, mode, state);
        // Keyed by the shown size, not the requested one: with 32x32 as the largest file, requests
        // for 48x48 and 64x64 share one entry.
        const auto key = std::make_tuple(shown.width(), shown.height(), int(mode));
        if (auto found = drawn_.find(key); found != drawn_.end()) return found->second;

        // The flag is set even when loading fails, so a missing file is tried once and then yields
        // a null pixmap.
        if (!entry->read) {
            entry->pixmap = QPixmap(entry->file.path);
            entry->read = true;
        }
        QPixmap result = entry->pixmap;
        if (!result.isNull() && result.size() != shown)
            result = result.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A mode without files of its own is drawn from the normal image as QIcon would.
        if (entry->file.mode != mode && !result.isNull()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            result = QApplication::style()->generatedIconPixmap(mode, result, &option);
        }
        drawn_.emplace(key, result);
        return result;
    }

    // QIcon::paint has already fitted and aligned `rect` to the icon's actual size.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // At a ratio of 2, a 16x16 rectangle asks for a 32x32 pixmap, which keeps the icon sharp.
        const qreal ratio =
            painter->device() ? painter->device()->devicePixelRatioF() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    struct Entry {
        IconFile file;
        QPixmap pixmap;
        bool read = false;
    };

    FileIconEngine(const FileIconEngine& other) = default;

    // The file QIcon would pick: the requested size itself, else the smallest larger,
    // else the largest; from the mode's own files, else the normal ones.
    Entry* best(const QSize& size, QIcon::Mode mode) {
        Entry* chosen = pick(size, mode);
        return chosen ? chosen : pick(size, QIcon::Normal);
    }

    Entry* pick(const QSize& size, QIcon::Mode mode) {
        Entry* chosen = nullptr;
        const auto area = [](const QSize& s) { return qint64(s.width()) * s.height(); };
        for (Entry& entry : entries_) {
            if (entry.file.mode != mode) continue;
            if (!chosen) {
                chosen = &entry;
                continue;
            }
            const QSize have = chosen->file.size;
            const QSize next = entry.file.size;
            const bool haveFits = have.width() >= size.width() && have.height() >= size.height();
            const bool nextFits = next.width() >= size.width() && next.height() >= size.height();
            // With files of 16, 32 and 48 and a request for 24, 32 replaces 16 because it fits,
            // and 48 loses for its larger area. For 64 none fits, so the largest wins. On equal
            // areas the earlier entry stays.
            if (nextFits && (!haveFits || area(next) < area(have)))
                chosen = &entry;
            else if (!nextFits && !haveFits && area(next) > area(have))
                chosen = &entry;
        }
        return chosen;
    }

    // Filled only during construction, so the pointers pick() returns stay valid.
    std::vector<Entry> entries_;
    std::map<std::tuple<int, int, int>, QPixmap> drawn_;
};

}  // namespace

QIcon fileIcon(const std::vector<IconFile>& files) { return QIcon(new FileIconEngine(files)); }

QIcon fileIcon(const QString& pattern, std::initializer_list<int> sizes) {
    std::vector<IconFile> files;
    for (int size : sizes) files.push_back({pattern.arg(size), QSize(size, size)});
    return fileIcon(files);
}

}  // namespace sorvane
