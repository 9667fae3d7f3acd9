/*
 * Supplies the parts of the weather panel that are computed and not plain fields: the live update
 * status with its countdown, the sun position as one point, the wind and sun texts, and the splash
 * warning. The texts are worked out on each read from the store and the clock. While live sync is
 * on, a one-second timer emits statusChanged so that the countdown is read again.
 */
#include "ui/panels/WeatherPanelModel.h"

#include "settings/SettingsStore.h"
#include "ui/panels/PanelBinding.h"
#include "weather/LiveWeatherStatusText.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace halcyonite::ui {

namespace {

// This row and the next are not part of a table here; they serve to read and write the two sun
// fields in customValue and setCustomValue.
constexpr PanelRow sunX = slider("Sun X", PanelBinding::field("sunPositionX"), 0, 1, "%.2f");
constexpr PanelRow sunY = slider("Sun Y", PanelBinding::field("sunPositionY"), 0, 1, "%.2f");

// A number as a whole one, truncated. One no whole number holds (only a
// hand-edited scene could store it) reads as the nearest that does, and
// NaN as 0.
long long whole(double value)
{
    if (std::isnan(value))
        return 0;
    // Just inside the range of long long, which ends near 9.22e18; converting a double beyond that
    // range is undefined. Infinities are clamped too, but NaN would pass through the clamp and so
    // is handled first.
    constexpr double limit = 9.0e18;
    return static_cast<long long>(std::clamp(value, -limit, limit));
}

// The percentage a fraction reads: × 100 in float, then truncated.
long long percent(double fraction)
{
    // The float product matters because the result is truncated: 0.29 * 100 in double is slightly
    // below 29 and would read 28, while in float it rounds to 29.
    return whole(double(float(fraction) * 100.0f));
}

// The locale's long time format without its time zone ('t' outside quotes).
QString timeWithSeconds(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // The quote marks are copied as well, so literal text stays quoted in the result. A
        // doubled quote flips the flag twice and leaves it as it was.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c != QLatin1Char('t') || quoted)
            out += c;
    }
    // Removes the space left by the zone: "h:mm:ss AP t" becomes "h:mm:ss AP".
    return out.simplified();
}

} // namespace

WeatherPanelModel::WeatherPanelModel(QObject* parent) : StorePanelModel(parent)
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &WeatherPanelModel::statusChanged);
}

void WeatherPanelModel::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::weatherChanged);
    // This signal and the next touch just the status line, so they emit statusChanged without
    // customValuesChanged.
    keep(connect(&store, &SettingsStore::weatherLiveLastUpdatedAtChanged, this, &WeatherPanelModel::statusChanged));
    keep(connect(&store, &SettingsStore::weatherLiveStatusTextChanged, this, &WeatherPanelModel::statusChanged));
}

// The timer runs only while the status line is there to move.
void WeatherPanelModel::valuesChanged()
{
    // Acts only when the state differs. Calling start() on a running QTimer begins its second
    // anew, so a stream of weather writes could hold back the tick.
    if (liveSyncOn() != timer_.isActive()) {
        if (liveSyncOn())
            timer_.start();
        else
            timer_.stop();
    }
    emit customValuesChanged();
    emit statusChanged();
}

bool WeatherPanelModel::liveSyncOn() const
{
    return settings() && settings()->weather().liveSyncEnabled;
}

int WeatherPanelModel::secondsUntilNextUpdate(const QDateTime& lastUpdate, const QDateTime& now)
{
    if (!lastUpdate.isValid())
        return refreshSeconds;
    // Whole seconds, the fraction dropped towards zero.
    const qint64 elapsed = lastUpdate.msecsTo(now) / 1000;
    // Once the interval has passed, the count rests at 0 until a new update time arrives.
    return int(std::max<qint64>(0, refreshSeconds - elapsed));
}

QString WeatherPanelModel::lastUpdateText(const QDateTime& lastUpdate, const QLocale& locale)
{
    if (!lastUpdate.isValid())
        return QStringLiteral("Pending");
    // Hours, minutes and seconds as the user reads them.
    return locale.toString(lastUpdate.toLocalTime().time(), timeWithSeconds(locale));
}

QString WeatherPanelModel::lastUpdateText() const
{
    return lastUpdateText(settings() ? settings()->weatherLiveLastUpdatedAt() : QDateTime(), locale_);
}

QString WeatherPanelModel::countdownText() const
{
    // Without a store the date is invalid, and the countdown shows the full interval.
    const QDateTime last = settings() ? settings()->weatherLiveLastUpdatedAt() : QDateTime();
    return QString::number(secondsUntilNextUpdate(last, clock_())) + QLatin1Char('s');
}

QString WeatherPanelModel::liveFailureText() const
{
    if (!liveSyncOn())
        return {};
    // liveSyncOn() is false without a store, so settings() is not null here.
    const QString status = settings()->weatherLiveStatusText();
    return isFailedStatusText(status) ? status : QString();
}

void WeatherPanelModel::updateNow()
{
    if (settings())
        settings()->requestLiveWeatherRefresh(true);
}

// -22.5 reads -23° and 359.6 reads 360°, since the angle is not wrapped.
QString WeatherPanelModel::windAngleText(double degrees)
{
    // std::round takes halves away from zero.
    return QString::number(whole(std::round(degrees))) + QChar(0x00B0);
}

QString WeatherPanelModel::sunPositionText(double x, double y)
{
    return QStringLiteral("%1%, %2%").arg(percent(x)).arg(percent(y));
}

void WeatherPanelModel::setSplashWarningDismissed(bool dismissed)
{
    if (dismissed == splashWarningDismissed_)
        return;
    splashWarningDismissed_ = dismissed;
    emit customValuesChanged();
}

QString WeatherPanelModel::splashWarningText() const
{
    // The dismissal is held in this model and not in the store, so switching the splash off and on
    // does not by itself bring the warning back.
    const bool on = settings() && settings()->weather().rain.splashEnabled;
    return on && !splashWarningDismissed_ ? QString::fromLatin1(splashWarning) : QString();
}

QVariant WeatherPanelModel::customValue(std::string_view id) const
{
    if (id != "sunPosition" || !settings())
        return {};
    return QPointF(readPanelRow(*settings(), sunX).toDouble(), readPanelRow(*settings(), sunY).toDouble());
}

void WeatherPanelModel::setCustomValue(std::string_view id, const QVariant& value)
{
    if (id != "sunPosition" || !settings() || !value.canConvert<QPointF>())
        return;
    // Two separate writes follow, so between them the store holds the new x with the old y.
    const QPointF at = value.toPointF();
    writePanelRow(*settings(), sunX, at.x());
    writePanelRow(*settings(), sunY, at.y());
}

} // namespace halcyonite::ui
