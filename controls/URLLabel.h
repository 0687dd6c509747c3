// SPDX-FileCopyrightText: 2026 Quenvale
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QLabel>
#include <QUrl>

#include <functional>

class QEnterEvent;
class QMouseEvent;

namespace sorvane {

// A label that behaves like a link: hand cursor, colours while hovered and pressed,
// and, when Executable, opens its caption as a web address on every press.
class TURLLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool Executable READ Executable WRITE setExecutable)
    Q_PROPERTY(bool HotTrack READ HotTrack WRITE setHotTrack)
    Q_PROPERTY(QColor HotColor READ HotColor WRITE setHotColor)
    Q_PROPERTY(QColor PushedColor READ PushedColor WRITE setPushedColor)
public:
    // Opens `url`; calls `onFailure` (now or later) when it could not.
    using UrlOpener = std::function<void(const QUrl& url, std::function<void()> onFailure)>;

    explicit TURLLabel(QWidget* parent = nullptr);

    bool Executable() const;
    void setExecutable(bool executable);
    bool HotTrack() const;
    void setHotTrack(bool hotTrack);
    QColor HotColor() const;
    void setHotColor(const QColor& color);
    QColor PushedColor() const;
    void setPushedColor(const QColor& color);

    // Replaces how this label opens addresses (tests record them instead); an empty
    // opener puts back the desktop's.
    void setUrlOpener(UrlOpener opener);

    // The caption as an address worth opening: an absolute http or https URL with a
    // host, or an empty QUrl for anything else.
    static QUrl webAddress(const QString& caption);

    // The colour the text is drawn in (the palette's WindowText).
    QColor fontColor() const;

signals:
    // The desktop could not open `url` (no browser, say). The label itself reports
    // nothing: the window says so, with the address to copy.
    void openFailed(const QUrl& url);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Every repaint this label asks for goes through here, so tests can see them.
    virtual void requestRepaint();

private:
    void setFontColor(const QColor& color);
    void pressed();
    void openCaption();

    UrlOpener opener_;
    bool executable_ = false;
    bool hotTrack_ = true;
    // Black until the pointer first enters, as the colour to restore after a press
    // that did not start with an enter.
    QColor savedColor_ = QColor(0, 0, 0);
    QColor hotColor_ = QColor(0x00, 0xFF, 0xFF);     // clAqua
    QColor pushedColor_ = QColor(0xFF, 0x00, 0x00);  // clRed
};

}  // namespace sorvane
