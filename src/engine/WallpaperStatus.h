#pragma once
// Whether this run draws the wallpaper at all and, where it cannot, why, in
// words a person understands, with what would help: "The wallpaper can't be
// drawn: needs OpenGL 4.5; this system offers 3.3 (llvmpipe). ..." The
// application says so once, when the engine could not be made; the main
// window (its notice and its power button), the tray menu and the log all
// read it from here. Main thread.

#include <QObject>
#include <QString>

namespace halcyonite {

class WallpaperStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isDrawable() const { return reason_.isEmpty(); }
    // What keeps the wallpaper from being drawn, as the engine found it
    // ("needs OpenGL 4.5; this system offers 3.3 (llvmpipe)"); empty while
    // it can be drawn.
    QString reason() const { return reason_; }
    // The whole sentence a person reads; empty while it can be drawn.
    QString notice() const { return reason_.isEmpty() ? QString() : noticeFor(reason_); }

    // An empty reason counts as an unknown one: the wallpaper is still not
    // drawn.
    void setUndrawable(const QString& reason);

    static QString noticeFor(const QString& reason);
    static QString unknownReason() { return QStringLiteral("the graphics system could not be set up"); }

signals:
    void changed();

private:
    QString reason_;
};

} // namespace halcyonite
