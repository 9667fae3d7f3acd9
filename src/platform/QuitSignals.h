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
    // A quit request that arrives while the application is still starting
    // must not kill it half-way: the application calls this first in main,
    // before any thread starts, and the signals wait until a QuitSignals is
    // made, then reach its handlers. Only on request: a held signal is held
    // in every process started meanwhile too (a mask survives exec), so a
    // program that merely links this file — a test starting an X server —
    // would start children that ignore the polite way to stop them.
    static void holdUntilReady();

    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested(int signalNumber);

private:
    void drain();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace halcyonite::platform
