#pragma once
// The main settings window, titled "Halcyonite", at least 980 by 640 (less
// on a screen smaller than that with the window manager's frame around it:
// MainWindowPlacement.h). Made
// hidden at start and shown by the application lifecycle; closing it only
// hides it, so the same window comes back when it is opened again.
//
// Its taskbar button follows the "Dock icon" setting; the hint
// is written again before every show, because the window manager forgets it
// when the window is hidden.
//
// Where a compositing manager runs when the window is made, the window asks
// for an alpha channel (before its surface exists: it cannot be added later)
// and for the desktop to be blurred behind it, and clears to transparent so
// the content's own backdrop decides what shows through. Elsewhere it stays
// opaque, filled with the appearance's colour.

#include "settings/UIAppearanceMode.h"

#include <QQuickWindow>
#include <QMargins>
#include <QSize>

namespace halcyonite {

class MainWindow : public QQuickWindow {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Halcyonite");
    static constexpr QSize minimumContentSize{980, 640};

    explicit MainWindow(QWindow* parent = nullptr);

    // Whether the window was made see-through over a compositing manager.
    bool isTranslucent() const { return translucent_; }

    void setShowsInTaskbar(bool shown);
    bool showsInTaskbar() const { return showsInTaskbar_; }

    // The window's background in the chosen appearance.
    void applyAppearance(UIAppearanceMode mode);
    static QColor backgroundColor(UIAppearanceMode mode);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    void fitFrameInsideScreen();

    QMargins fittedFrame_;
    bool showsInTaskbar_ = true;
    bool translucent_ = false;
};

} // namespace halcyonite
