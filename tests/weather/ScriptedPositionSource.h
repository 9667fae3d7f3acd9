#pragma once
// A position source that answers each request the way the test tells it to:
// an error, a position, or nothing at all. Counts the requests.

#include <QGeoPositionInfoSource>
#include <QTimer>

#include <optional>

namespace halcyonite::testing {

class ScriptedSource final : public QGeoPositionInfoSource {
public:
    explicit ScriptedSource(QObject* parent) : QGeoPositionInfoSource(parent) {}

    std::optional<Error> failWith;
    std::optional<QGeoPositionInfo> answer;
    int requests = 0;

    void requestUpdate(int) override
    {
        ++requests;
        if (failWith)
            QTimer::singleShot(0, this, [this] { emit errorOccurred(*failWith); });
        if (answer)
            QTimer::singleShot(0, this, [this] { emit positionUpdated(*answer); });
    }
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return failWith.value_or(NoError); }
    void startUpdates() override {}
    void stopUpdates() override {}
};

} // namespace halcyonite::testing
