// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/URLLabel.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPointer>

#include "controls/WebOpener.h"

namespace sorvane {

namespace {

// The hand's hot spot is the tip of the index finger.
constexpr int kHandHotX = 7;
constexpr int kHandHotY = 1;

}  // namespace

TURLLabel::TURLLabel(QWidget* parent) : QLabel(parent) {
    // Without the picture the label keeps the default arrow; a missing cursor is no
    // reason to bother the user.
    const QPixmap hand(QStringLiteral(":/images/handpoint.png"));
    if (!hand.isNull()) {
        setCursor(QCursor(hand, kHandHotX, kHandHotY));
    }
}

bool TURLLabel::Executable() const { return executable_; }

void TURLLabel::setExecutable(bool executable) { executable_ = executable; }

bool TURLLabel::HotTrack() const { return hotTrack_; }

void TURLLabel::setHotTrack(bool hotTrack) {
    if (hotTrack == hotTrack_) {
        return;
    }
    hotTrack_ = hotTrack;
    requestRepaint();
}

QColor TURLLabel::HotColor() const { return hotColor_; }

void TURLLabel::setHotColor(const QColor& color) {
    if (color == hotColor_) {
        return;
    }
    hotColor_ = color;
    requestRepaint();
}

QColor TURLLabel::PushedColor() const { return pushedColor_; }

void TURLLabel::setPushedColor(const QColor& color) {
    if (color == pushedColor_) {
        return;
    }
    pushedColor_ = color;
    requestRepaint();
}

void TURLLabel::setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

QUrl TURLLabel::webAddress(const QString& caption) {
    const QUrl url(caption.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return {};
    }
    // QUrl keeps schemes in lower case.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        return {};
    }
    return url;
}

QColor TURLLabel::fontColor() const { return palette().color(QPalette::WindowText); }

void TURLLabel::setFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TURLLabel::requestRepaint() { update(); }

void TURLLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (hotTrack_) {
        savedColor_ = fontColor();
        setFontColor(hotColor_);
        requestRepaint();
    }
}

void TURLLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (hotTrack_) {
        setFontColor(savedColor_);
        requestRepaint();
    }
}

void TURLLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    // The link consumes its own presses; the panel beneath has nothing to do with them.
    event->accept();
    pressed();
}

// Qt turns the second press of a double click into this event, so it counts as a press.
void TURLLabel::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TURLLabel::pressed() {
    if (hotTrack_) {
        setFontColor(pushedColor_);
        requestRepaint();
    }
    if (executable_) {
        openCaption();
    }
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (hotTrack_) {
        // Where the pointer is now decides: back to hovering, or gone.
        const bool inside = rect().contains(event->position().toPoint());
        setFontColor(inside ? hotColor_ : savedColor_);
        requestRepaint();
    }
}

void TURLLabel::openCaption() {
    // Only web addresses: the caption must never turn into a file, a script or a
    // command line.
    const QUrl url = webAddress(text());
    if (url.isEmpty()) {
        return;
    }
    QPointer<TURLLabel> self(this);
    auto onFailure = [self, url] {
        if (self) emit self->openFailed(url);
    };
    if (opener_) {
        opener_(url, std::move(onFailure));
    } else {
        openWithDesktop(url, this, std::move(onFailure));
    }
}

}  // namespace sorvane
