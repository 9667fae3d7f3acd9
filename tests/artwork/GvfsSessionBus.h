#pragma once
// A session bus of the test's own, with GVfs's metadata daemon started on it
// on demand, for the tests that read and write folder icons where GNOME-style
// file managers read them.
//
// GIO chooses its file-system layer at its first call, so the bus must come
// up before anything touches GIO: a test binary of its own takes it in a
// namespace-scope initialiser (gvfsBusStarted), before main(). It is started
// with popen, as no Qt application object exists yet.

#include <QTemporaryDir>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace halcyonite::test {

struct GvfsSessionBus {
    QTemporaryDir home;
    QString address;
    long pid = 0;

    GvfsSessionBus()
    {
        // GVfs keeps its metadata under the data folder of the daemon's
        // environment: a temporary one, never the user's.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        qunsetenv("GIO_USE_VFS");
        FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        if (!out)
            return;
        char line[1024];
        if (std::fgets(line, sizeof line, out))
            address = QString::fromUtf8(line).trimmed();
        if (std::fgets(line, sizeof line, out))
            pid = std::strtol(line, nullptr, 10);
        ::pclose(out);
        if (!address.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    ~GvfsSessionBus()
    {
        if (pid > 0) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            // GVfs's metadata daemon leaves with the bus; let it go before
            // its folder is removed.
            ::usleep(300000);
        }
    }
};

inline GvfsSessionBus& gvfsBus()
{
    static GvfsSessionBus instance;
    return instance;
}

} // namespace halcyonite::test
