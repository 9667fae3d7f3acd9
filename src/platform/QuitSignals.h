#pragma once

#include <QObject>

class QSocketNotifier;

namespace halcyonite::platform {

// Turns SIGINT, SIGTERM and SIGHUP into a Qt signal on the main thread, so the
// application shuts down through its normal path (state flushed, windows
// closed) instead of dying inside a signal handler. One instance per process.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested(int signalNumber);

private:
    void drain();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace halcyonite::platform
