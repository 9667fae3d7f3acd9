#pragma once
// The weather panel's own rules, beside its table (WeatherPanelTable):
//
// - Live sync: the status line exists only while "Match Live Weather" is
//   on, and only then does a 1 s timer run to move it. It reads the time of
//   the last applied update in the locale's time style with seconds, or
//   "Pending", and the seconds to the next one: max(0, 60 − ⌊elapsed⌋),
//   60 while there has been none. "Update Now" asks the store for a refresh.
//   When the last refresh failed (no location, no forecast), the line under
//   it says why, in the store's words ("Live weather update failed: ..."),
//   until a refresh succeeds.
// - The wind angle's text: the stored degrees rounded half away from zero,
//   and the degree sign (179.5 reads "180°").
// - The sun position: one custom row ("sunPosition") over two fields; a
//   move writes X, then Y. Its readout is each fraction × 100 in float,
//   truncated: 0.499 reads 49%.
// - The "Splashes" warning shows while splashes are on and the window has
//   not recorded its dismissal (`splashWarningDismissed`, which the panel
//   binds to the window's stored flag).

#include "ui/panels/StorePanelModel.h"

#include <QDateTime>
#include <QLocale>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class WeatherPanelModel : public halcyonite::ui::StorePanelModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool liveSyncOn READ liveSyncOn NOTIFY customValuesChanged)
    Q_PROPERTY(QString lastUpdateText READ lastUpdateText NOTIFY statusChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY statusChanged)
    Q_PROPERTY(QString liveFailureText READ liveFailureText NOTIFY statusChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY customValuesChanged)
    Q_PROPERTY(bool splashWarningDismissed READ splashWarningDismissed WRITE setSplashWarningDismissed NOTIFY
                   customValuesChanged)
    Q_PROPERTY(QString splashWarningText READ splashWarningText NOTIFY customValuesChanged)

public:
    static constexpr int refreshSeconds = 60;
    static constexpr const char* splashWarning = "Increases app energy impact. It's probably worth it though ;)";

    explicit WeatherPanelModel(QObject* parent = nullptr);

    bool liveSyncOn() const;
    QString lastUpdateText() const;
    QString countdownText() const;
    // The store's status line when it reports a failed refresh; else empty.
    QString liveFailureText() const;
    bool ticking() const { return timer_.isActive(); }
    bool splashWarningDismissed() const { return splashWarningDismissed_; }
    void setSplashWarningDismissed(bool dismissed);
    QString splashWarningText() const;

    Q_INVOKABLE void updateNow();
    Q_INVOKABLE static QString windAngleText(double degrees);
    Q_INVOKABLE static QString sunPositionText(double x, double y);

    // An invalid `lastUpdate` is no update yet.
    static int secondsUntilNextUpdate(const QDateTime& lastUpdate, const QDateTime& now);
    static QString lastUpdateText(const QDateTime& lastUpdate, const QLocale& locale);

    QVariant customValue(std::string_view id) const override;
    void setCustomValue(std::string_view id, const QVariant& value) override;

    // Tests: the time the status line is built for, and its locale.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    void setLocale(const QLocale& locale) { locale_ = locale; }

signals:
    void statusChanged();

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override;

private:
    QTimer timer_;
    bool splashWarningDismissed_ = false;
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
    QLocale locale_ = QLocale::system();
};

} // namespace halcyonite::ui
