#pragma once
// The guide card's content for the current step: counter, title, bullets or
// text, the black-wallpaper row on the first step, and Skip / Back / Next
// (Finish on the last step). One per window (see WindowModels); the step
// itself, its page and its spotlight are the window's OnboardingState's.
//
// The black wallpaper is set through the action the application hands in
// (WallpaperService); without one, the button reports the manual way. Its
// result line stays while the guide runs and goes when it ends.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace halcyonite::ui {

class MainWindowState;

class OnboardingGuide : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window: WindowModels.onboardingGuide(windowState)")
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The first step's list; empty on the others, which have `text`.
    Q_PROPERTY(QStringList bullets READ bullets NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool showsWallpaperRow READ showsWallpaperRow NOTIFY changed)
    Q_PROPERTY(QString wallpaperStatus READ wallpaperStatus NOTIFY changed)
    // The first step's repeat of why the wallpaper can't be drawn: the card
    // opens over the page's notice. Empty while it can be, and on the other
    // steps.
    Q_PROPERTY(QString wallpaperNotice READ wallpaperNotice NOTIFY changed)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY changed)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY changed)
    // Where the guide is, as a screen reader says it after the button that
    // keeps the keyboard while the steps change ("Tray Icon Control, step 2
    // of 6"): the counter and the title are drawn text, which a reader
    // hears of only when it walks to them.
    Q_PROPERTY(QString spokenStep READ spokenStep NOTIFY changed)

public:
    // Sets the black picture on every screen; true when it was set.
    using WallpaperAction = std::function<bool()>;

    explicit OnboardingGuide(MainWindowState& state);

    QString counterText() const;
    QString title() const;
    QStringList bullets() const;
    QString text() const;
    bool showsWallpaperRow() const;
    QString wallpaperStatus() const;
    QString wallpaperNotice() const;
    bool showsBack() const;
    QString nextTitle() const;
    QString spokenStep() const;

    void setWallpaperAction(WallpaperAction action) { wallpaperAction_ = std::move(action); }

    Q_INVOKABLE void skip();
    Q_INVOKABLE void back();
    Q_INVOKABLE void next();
    Q_INVOKABLE void applyWallpaper();

signals:
    void changed();

private:
    int stepIndex() const;

    QPointer<MainWindowState> state_;
    WallpaperAction wallpaperAction_;
};

} // namespace halcyonite::ui
