// The single instance as starts meet it: another local user squatting on the
// socket's name never keeps us from starting, and starts racing each other
// leave one instance, whether or not each has a runtime folder. Each start is its own process (a claim of the real
// SingleInstance); the squatter is Python, run as another user through
// setpriv where the test runs as root.

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halcyonite {
namespace {

constexpr uid_t otherUser = 65534; // nobody

// Listens on every socket path it is given and reports each request it reads
// ("heard show"); "lock:<path>" holds that file's flock instead. Folders on
// the way are made private to whoever runs it.
const char* const squatterScript = R"(
import fcntl, os, select, socket, sys
held, sockets = [], []
for p in sys.argv[1:]:
    if p.startswith("lock:"):
        f = open(p[5:], "a"); os.chmod(p[5:], 0o666); fcntl.flock(f, fcntl.LOCK_EX); held.append(f); continue
    os.makedirs(os.path.dirname(p), mode=0o700, exist_ok=True)
    s = socket.socket(socket.AF_UNIX); s.bind(p); os.chmod(p, 0o777); s.listen(16); sockets.append(s)
print("ready", flush=True)
while True:
    for s in select.select(sockets, [], [])[0]:
        c, _ = s.accept(); c.settimeout(2)
        try: print("heard", c.recv(64).decode(errors="replace").strip(), flush=True)
        except OSError: pass
        c.close()
)";

QString hashedName(const QString& settingsFolder)
{
    return QStringLiteral("halcyonite-")
        + QString::fromLatin1(
               QCryptographicHash::hash(QDir::cleanPath(settingsFolder).toUtf8(), QCryptographicHash::Sha256)
                   .toHex()
                   .left(16));
}

bool canRunAsAnotherUser()
{
    return ::geteuid() == 0 && QFile::exists("/usr/bin/setpriv");
}

// A command run as `uid` (through setpriv), or as we are.
void startAs(QProcess& process, std::optional<uid_t> uid, const QString& program, const QStringList& arguments)
{
    if (!uid) {
        process.start(program, arguments);
        return;
    }
    const QString id = QString::number(*uid);
    process.start("/usr/bin/setpriv",
                  QStringList{"--reuid=" + id, "--regid=" + id, "--clear-groups", "--", program} + arguments);
}

class Squatter {
public:
    Squatter(std::optional<uid_t> uid, const QStringList& paths, const QProcessEnvironment& environment)
    {
        process_.setProcessEnvironment(environment);
        startAs(process_, uid, "/usr/bin/python3", QStringList{"-c", squatterScript} + paths);
        ready_ = process_.waitForReadyRead(10000) && process_.readLine().trimmed() == "ready";
    }
    ~Squatter()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool ready() const { return ready_; }
    QString heard()
    {
        process_.waitForReadyRead(200);
        return QString::fromUtf8(process_.readAllStandardOutput());
    }
    QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }

private:
    QProcess process_;
    bool ready_ = false;
};

// One start: its role ("first", "another"), and for the first how many later
// starts asked it to show its window.
struct Claim {
    QString role;
    int shown = -1;
    QString errors;
};

Claim finish(QProcess& process)
{
    Claim claim;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        claim.role = "hung";
        return claim;
    }
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    claim.role = lines.value(0);
    if (lines.size() > 1 && lines[1].startsWith("shown "))
        claim.shown = lines[1].mid(6).toInt();
    claim.errors = QString::fromUtf8(process.readAllStandardError());
    return claim;
}

// A user's home for the starts: config, data and a shared temporary folder
// anyone may write to, as /tmp is.
struct Home {
    QTemporaryDir root;
    QString home() const { return root.path() + "/home"; }
    QString settingsFolder() const { return home() + "/config/Halcyonite"; }
    QString shared() const { return root.path() + "/shared"; }

    Home()
    {
        ::chmod(root.path().toLocal8Bit().constData(), 0755);
        QDir().mkpath(settingsFolder());
        QDir().mkpath(shared());
        ::chmod(shared().toLocal8Bit().constData(), 01777);
    }
    QProcessEnvironment environment(const QString& runtimeFolder) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home());
        environment.insert("XDG_CONFIG_HOME", home() + "/config");
        environment.insert("XDG_DATA_HOME", home() + "/data");
        environment.insert("TMPDIR", shared());
        if (runtimeFolder.isEmpty())
            environment.remove("XDG_RUNTIME_DIR");
        else
            environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }
    void giveTo(uid_t uid) const
    {
        for (const QString& path : {home(), home() + "/config", settingsFolder()})
            if (::chown(path.toLocal8Bit().constData(), uid, uid) != 0)
                ADD_FAILURE() << "chown " << path.toStdString();
    }
};

Claim claimOnce(const Home& home, const QString& runtimeFolder, std::optional<uid_t> uid = std::nullopt)
{
    QProcess start;
    start.setProcessEnvironment(home.environment(runtimeFolder));
    startAs(start, uid, SINGLE_INSTANCE_CLAIM, {home.settingsFolder(), "claim", "300"});
    return finish(start);
}

std::string userName(uid_t uid)
{
    const passwd* entry = ::getpwuid(uid);
    return entry ? entry->pw_name : std::to_string(uid);
}

TEST(SingleInstance, AnotherUsersListenerDoesNotStopAStart)
{
    if (!canRunAsAnotherUser())
        GTEST_SKIP() << "needs root and setpriv to run the squatter as another user";

    enum class Runtime { unset, anotherUsers, oursButOpen, oursWithAForeignPeer };
    struct Case {
        const char* what;
        Runtime runtime;
    };
    const Case cases[] = {
        {"no runtime folder; another user made the fallback runtime folder and listens at the names in it and in "
         "the temporary folder",
         Runtime::unset},
        {"the runtime folder is another user's, who listens there and at the fallback names", Runtime::anotherUsers},
        {"our runtime folder is open to everyone, and another user listens in it", Runtime::oursButOpen},
        {"in our own instance folder, a process of another user holds the lock and answers",
         Runtime::oursWithAForeignPeer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        const QString name = hashedName(home.settingsFolder()) + ".socket";
        const QString runtime = home.root.path() + "/runtime";
        const QString fallbackRuntime = home.shared() + "/runtime-" + QString::fromStdString(userName(::geteuid()));
        QStringList squatted;
        std::optional<uid_t> squatterUid = otherUser;
        std::optional<uid_t> starter;
        QString runtimeForStart;
        // The runtime folder the start is given, with its mode and owner.
        auto makeRuntime = [&](mode_t mode, uid_t owner) {
            QDir().mkpath(runtime);
            ::chmod(runtime.toLocal8Bit().constData(), mode);
            runtimeForStart = runtime;
            return ::chown(runtime.toLocal8Bit().constData(), owner, owner) == 0;
        };
        switch (c.runtime) {
        case Runtime::unset: squatted = {fallbackRuntime + "/" + name, home.shared() + "/" + name}; break;
        case Runtime::anotherUsers:
            ASSERT_TRUE(makeRuntime(0700, otherUser));
            squatted = {runtime + "/" + name, fallbackRuntime + "/" + name, home.shared() + "/" + name};
            break;
        case Runtime::oursButOpen:
            ASSERT_TRUE(makeRuntime(0777, ::geteuid()));
            squatted = {runtime + "/" + name};
            break;
        case Runtime::oursWithAForeignPeer: {
            // The start runs as the other user, in a home and runtime folder
            // of its own; we (root) answer in its place.
            const QString instance = home.settingsFolder() + "/instance";
            QDir().mkpath(instance);
            ::chmod(instance.toLocal8Bit().constData(), 0700);
            home.giveTo(otherUser);
            ASSERT_EQ(::chown(instance.toLocal8Bit().constData(), otherUser, otherUser), 0);
            ASSERT_TRUE(makeRuntime(0700, otherUser));
            squatted = {"lock:" + instance + "/lock", instance + "/socket"};
            squatterUid.reset();
            starter = otherUser;
            break;
        }
        }
        Squatter squatter(squatterUid, squatted, home.environment({}));
        ASSERT_TRUE(squatter.ready()) << squatter.errors().toStdString();

        const Claim start = claimOnce(home, runtimeForStart, starter);
        EXPECT_EQ(start.role, "first") << start.errors.toStdString();
        const QString heard = squatter.heard();
        EXPECT_FALSE(heard.contains("heard show"))
            << "the squatter was asked to show a window: " << heard.toStdString();
    }
}

// A socket left by a killed instance: bound, nobody listening.
bool leaveDeadSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(), std::min<std::size_t>(bytes.size(), sizeof address.sun_path - 1));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

TEST(SingleInstance, StartsAtOneMomentLeaveOneInstance)
{
    struct Case {
        const char* what;
        int starts;
        bool deadSocket;
        bool liveInstance;
        // Every other start (and the running instance) has no runtime
        // folder, as a start from cron, su or ssh has none.
        bool someWithoutRuntime = false;
    };
    const Case cases[] = {
        {"two starts", 2, false, false},
        {"eight starts", 8, false, false},
        {"two starts over a killed instance's socket", 2, true, false},
        {"eight starts over a killed instance's socket", 8, true, false},
        {"eight starts while one instance runs", 8, false, true},
        {"two starts, one with a runtime folder and one without", 2, false, false, true},
        {"eight starts, half with a runtime folder, while one without runs", 8, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        const QString runtime = home.root.path() + "/runtime";
        QDir().mkpath(runtime);
        ::chmod(runtime.toLocal8Bit().constData(), 0700);
        const QProcessEnvironment environment = home.environment(runtime);
        const QProcessEnvironment withoutRuntime = home.environment({});
        if (c.deadSocket) {
            const QString instance = home.settingsFolder() + "/instance";
            QDir().mkpath(instance);
            ::chmod(instance.toLocal8Bit().constData(), 0700);
            ASSERT_TRUE(leaveDeadSocket(instance + "/socket"));
        }

        QProcess running;
        if (c.liveInstance) {
            running.setProcessEnvironment(c.someWithoutRuntime ? withoutRuntime : environment);
            running.start(SINGLE_INSTANCE_CLAIM, {home.settingsFolder(), "claim", "6000"});
            ASSERT_TRUE(running.waitForReadyRead(10000));
            ASSERT_EQ(running.readLine().trimmed(), "first");
        }

        const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 1500;
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < c.starts; ++i) {
            auto& start = starts.emplace_back(std::make_unique<QProcess>());
            start->setProcessEnvironment(c.someWithoutRuntime && i % 2 == 1 ? withoutRuntime : environment);
            start->start(SINGLE_INSTANCE_CLAIM, {home.settingsFolder(), "claim", "2500", QString::number(startAt)});
        }
        int firsts = 0;
        int shown = 0;
        for (auto& start : starts) {
            const Claim claim = finish(*start);
            EXPECT_TRUE(claim.role == "first" || claim.role == "another") << claim.role.toStdString() << "\n"
                                                                          << claim.errors.toStdString();
            if (claim.role == "first") {
                ++firsts;
                shown = claim.shown;
            }
        }
        if (c.liveInstance) {
            EXPECT_EQ(firsts, 0) << "a start ran beside the running instance";
            const QStringList lines = QString::fromUtf8(running.waitForFinished(20000) ? running.readAll() : "")
                                          .split('\n', Qt::SkipEmptyParts);
            EXPECT_EQ(lines.value(0), QString("shown %1").arg(c.starts)) << "every start asked the running one";
        } else {
            EXPECT_EQ(firsts, 1) << "instances running at once";
            EXPECT_EQ(shown, c.starts - 1) << "every other start asked the first";
        }
    }
}

} // namespace
} // namespace halcyonite
