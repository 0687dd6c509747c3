// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Icons read from their files on first draw pick and grey their images as QIcon does.

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <vector>

#include "app/FileIcon.h"

namespace sorvane::test {
namespace {

// A square of one colour with a dark mark in one corner, so a scaled or greyed image
// differs from a plain one.
bool writeSquare(const QString& path, int size, QColor colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter(&image).fillRect(0, 0, size / 4, size / 4, Qt::black);
    return image.save(path, "PNG");
}

class FileIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(writeSquare(path("normal16"), 16, Qt::red));
        ASSERT_TRUE(writeSquare(path("normal32"), 32, Qt::green));
        ASSERT_TRUE(writeSquare(path("normal64"), 64, Qt::yellow));
        ASSERT_TRUE(writeSquare(path("disabled16"), 16, Qt::blue));
    }

    QString path(const char* name) const {
        return folder_.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    }

    std::vector<IconFile> files() const {
        return {{path("normal16"), QSize(16, 16), QIcon::Normal},
                {path("normal32"), QSize(32, 32), QIcon::Normal},
                {path("normal64"), QSize(64, 64), QIcon::Normal},
                {path("disabled16"), QSize(16, 16), QIcon::Disabled}};
    }

    QIcon qtIcon() const {
        QIcon icon;
        for (const IconFile& file : files()) icon.addFile(file.path, file.size, file.mode);
        return icon;
    }

    QTemporaryDir folder_;
};

TEST_F(FileIconTest, DrawsWhatQIconDrawsForEverySizeAndMode) {
    const QIcon ours = fileIcon(files());
    const QIcon theirs = qtIcon();
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        EXPECT_EQ(ours.availableSizes(mode), theirs.availableSizes(mode)) << mode;
        for (int side : {8, 16, 20, 32, 40, 64, 100}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << side << " px");
            const QSize size(side, side);
            EXPECT_EQ(ours.actualSize(size, mode), theirs.actualSize(size, mode));
            const QImage drawn = ours.pixmap(size, mode).toImage();
            ASSERT_FALSE(drawn.isNull());
            EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32),
                      theirs.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }
    // Painted into a place larger than some images and smaller than others.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        for (const QRect place : {QRect(0, 0, 40, 40), QRect(3, 5, 12, 20)}) {
            const auto painted = [&](const QIcon& icon) {
                QImage image(48, 48, QImage::Format_ARGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                icon.paint(&painter, place, Qt::AlignCenter, mode);
                return image;
            };
            EXPECT_EQ(painted(ours), painted(theirs)) << mode << " in " << place.width();
        }
    }
    // On a screen of twice the density the 16-px place takes the 32-px image.
    const QPixmap sharp = ours.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(sharp.size(), QSize(32, 32));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_EQ(sharp.toImage().pixelColor(31, 31), QColor(Qt::green));
}

TEST_F(FileIconTest, AFileIsReadWhenItsSizeIsFirstDrawnAndOnlyThen) {
    const QIcon icon = fileIcon(files());
    // Replaced after the icon is made: an icon that read its files up front would still
    // draw red.
    ASSERT_TRUE(QFile::remove(path("normal16")));
    ASSERT_TRUE(writeSquare(path("normal16"), 16, Qt::cyan));
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().pixelColor(15, 15), QColor(Qt::cyan));
    // Once drawn, a size stays as it was read.
    ASSERT_TRUE(QFile::remove(path("normal16")));
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).toImage().pixelColor(15, 15), QColor(Qt::cyan));
    // A size whose file is gone draws nothing rather than failing.
    ASSERT_TRUE(QFile::remove(path("normal64")));
    EXPECT_TRUE(icon.pixmap(QSize(64, 64)).isNull());
    EXPECT_FALSE(icon.isNull());
    EXPECT_TRUE(fileIcon({}).isNull());
}

}  // namespace
}  // namespace sorvane::test
