#pragma once

#include <QColor>
#include <QLabel>
#include <QUrl>

#include <functional>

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
    using UrlOpener = std::function<void(const QUrl&)>;

    explicit TURLLabel(QWidget* parent = nullptr);

    bool Executable() const;
    void setExecutable(bool executable);
    bool HotTrack() const;
    void setHotTrack(bool hotTrack);
    QColor HotColor() const;
    void setHotColor(const QColor& color);
    QColor PushedColor() const;
    void setPushedColor(const QColor& color);

    // Replaces how addresses are opened (tests record them instead).
    static void setUrlOpener(UrlOpener opener);
};

}  // namespace sorvane
