// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/MessageBox.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

#include "app/AppInfo.h"
#include "sound/DecodeReasons.h"
#include "sound/MediaPlayer.h"

namespace sorvane {

namespace {

// Room for a typical absolute path and a short reason on one line each; longer
// text still wraps.
constexpr int kRoomInCharacters = 60;
// Never wider than this, whatever the text: a huge path wraps instead.
constexpr int kMaxRoomInCharacters = 100;

}  // namespace

void prepareMessageBox(QMessageBox& box, const QString& text) {
    box.setWindowTitle(AppInfo::name());
    box.setText(text);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The text label is the one QMessageBox names; widening it widens the box.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics metrics(label->font());
        const int average = metrics.averageCharWidth();
        int longest = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            longest = std::max(longest, metrics.horizontalAdvance(line));
        }
        const int width = std::clamp(longest + average, kRoomInCharacters * average,
                                     kMaxRoomInCharacters * average);
        label->setMinimumWidth(width);
    }
}

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(parent);
    box.setIcon(icon);
    prepareMessageBox(box, text);
    box.exec();
}

QString errorMessage(const std::exception& error) {
    if (const auto* open = dynamic_cast<const SoundOpenError*>(&error)) {
        return QStringLiteral("サウンドファイル \"%1\" を開けません: %2")
            .arg(QString::fromStdString(open->fileName()),
                 QString::fromStdString(japaneseDecodeReason(open->reason())));
    }
    return QString::fromUtf8(error.what());
}

}  // namespace sorvane
