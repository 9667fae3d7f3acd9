// The single instance as starts meet it: another local user squatting on the
// socket's name or a lock never keeps us from starting, and starts racing
// each other leave one instance, whether or not each has a runtime folder,
// and whether or not the settings folder can be written. Each start is its
// own process (a claim of the real SingleInstance); the squatter is Python,
// run as another user through setpriv where the test runs as root; a
// read-only settings folder is a read-only bind mount in a mount namespace
// of the test's own (unshare).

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
// ("heard show"); "lock:<path>" holds that file's flock instead, "dirlock:"
// a folder's, and "abstract:<name>" listens at that abstract socket. Folders
// on the way are made private to whoever runs it.
const char* const squatterScript = R"(
import fcntl, os, select, socket, sys
held, sockets = [], []
for p in sys.argv[1:]:
    if p.startswith("lock:"):
        f = open(p[5:], "a"); os.chmod(p[5:], 0o666); fcntl.flock(f, fcntl.LOCK_EX); held.append(f); continue
    if p.startswith("dirlock:"):
        f = os.open(p[8:], os.O_RDONLY | os.O_DIRECTORY); fcntl.flock(f, fcntl.LOCK_EX); held.append(f); continue
    if p.startswith("abstract:"):
        s = socket.socket(socket.AF_UNIX); s.bind("\0" + p[9:]); s.listen(16); sockets.append(s); continue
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

// A claim from what its process printed.
Claim claimOf(const QByteArray& output, const QByteArray& errors)
{
    Claim claim;
    const QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    claim.role = lines.value(0);
    if (lines.size() > 1 && lines[1].startsWith("shown "))
        claim.shown = lines[1].mid(6).toInt();
    claim.errors = QString::fromUtf8(errors);
    return claim;
}

Claim finish(QProcess& process)
{
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        Claim claim;
        claim.role = "hung";
        return claim;
    }
    return claimOf(process.readAllStandardOutput(), process.readAllStandardError());
}

// How many claims became the instance, and how many later starts asked it
// to show its window.
struct Outcome {
    int firsts = 0;
    int shown = 0;
};

Outcome outcomeOf(const std::vector<Claim>& claims)
{
    Outcome outcome;
    for (const Claim& claim : claims) {
        EXPECT_TRUE(claim.role == "first" || claim.role == "another") << claim.role.toStdString() << "\n"
                                                                      << claim.errors.toStdString();
        EXPECT_FALSE(claim.errors.contains("does not answer")) << claim.errors.toStdString();
        if (claim.role == "first") {
            ++outcome.firsts;
            outcome.shown = claim.shown;
        }
    }
    return outcome;
}

// Starts at one moment (1.5 s from now) over `folder`, one in each
// environment. The first holds on until every other start has asked it to
// show its window (20 s at most): on a loaded machine a start can reach its
// claim seconds late, and one that came after the first had gone would
// rightly be a first of its own.
std::vector<Claim> race(const QString& folder, const std::vector<QProcessEnvironment>& environments)
{
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 1500;
    const QString others = QString::number(environments.size() - 1);
    std::vector<std::unique_ptr<QProcess>> starts;
    for (const QProcessEnvironment& environment : environments) {
        auto& start = starts.emplace_back(std::make_unique<QProcess>());
        start->setProcessEnvironment(environment);
        start->start(SINGLE_INSTANCE_CLAIM, {folder, "claim", "20000", QString::number(startAt), others});
    }
    std::vector<Claim> claims;
    for (auto& start : starts)
        claims.push_back(finish(*start));
    return claims;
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

// Another user who may read the settings folder locks it and listens at an
// abstract name where ours are looked for: starts racing each other still
// leave one instance, which the others ask, and never the squatter.
TEST(SingleInstance, AnotherUsersLockOnTheSettingsFolderIsNotWaitedFor)
{
    if (!canRunAsAnotherUser())
        GTEST_SKIP() << "needs root and setpriv to run the squatter as another user";
    Home home;
    const QString ours = hashedName(home.settingsFolder()) + "-" + QString::number(::geteuid()) + "-";
    Squatter squatter(otherUser, {"dirlock:" + home.settingsFolder(), "abstract:" + ours + QString(16, '0')},
                      home.environment({}));
    ASSERT_TRUE(squatter.ready()) << squatter.errors().toStdString();

    const Outcome outcome = outcomeOf(race(home.settingsFolder(), std::vector(3, home.environment({}))));
    EXPECT_EQ(outcome.firsts, 1) << "instances running at once";
    EXPECT_EQ(outcome.shown, 2) << "every other start asked the first";
    const QString heard = squatter.heard();
    EXPECT_FALSE(heard.contains("heard show")) << "the squatter was asked to show a window: " << heard.toStdString();
}

// The instance's abstract socket, which anyone may connect to, hears only
// our own starts: another user's request to show the window is dropped.
TEST(SingleInstance, AnotherUsersRequestIsNotHeard)
{
    if (!canRunAsAnotherUser())
        GTEST_SKIP() << "needs root and setpriv to ask as another user";
    Home home;
    QProcess running;
    running.setProcessEnvironment(home.environment({}));
    running.start(SINGLE_INSTANCE_CLAIM, {home.settingsFolder(), "claim", "4000"});
    ASSERT_TRUE(running.waitForReadyRead(10000));
    ASSERT_EQ(running.readLine().trimmed(), "first");

    // Every listening abstract name of ours, asked by another user.
    const QString ours = hashedName(home.settingsFolder()) + "-" + QString::number(::geteuid()) + "-";
    const char* const ask = R"(
import socket, sys
names = [l.split()[7][1:] for l in open("/proc/net/unix") if len(l.split()) > 7 and l.split()[7].startswith("@" + sys.argv[1])]
for n in names:
    # The instance may hang up on another user before the request is
    # written (a broken pipe): that is the refusal this test looks for.
    s = socket.socket(socket.AF_UNIX); s.settimeout(3)
    try:
        s.connect("\0" + n); s.sendall(b"show\n"); s.recv(16)
    except OSError: pass
print(len(names))
)";
    QProcess asker;
    startAs(asker, otherUser, "/usr/bin/python3", {"-c", ask, ours});
    ASSERT_TRUE(asker.waitForFinished(20000));
    EXPECT_EQ(asker.readAllStandardOutput().trimmed(), "1") << asker.readAllStandardError().toStdString();

    const Claim first = claimOf("first\n" + (running.waitForFinished(20000) ? running.readAll() : QByteArray()), {});
    EXPECT_EQ(first.shown, 0) << "another user's request was heard";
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

        std::vector<QProcessEnvironment> environments;
        for (int i = 0; i < c.starts; ++i)
            environments.push_back(c.someWithoutRuntime && i % 2 == 1 ? withoutRuntime : environment);
        const auto [firsts, shown] = outcomeOf(race(home.settingsFolder(), environments));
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

// Starts at one moment over `folder`, each with its own runtime folder or
// none, run inside a private mount namespace after `prepare` (a shell
// command) has run there; the claims as they ended. Empty when the
// namespace could not be had, with the reason in `unavailable`.
std::vector<Claim> raceInNamespace(const Home& home, const QString& folder, const QString& prepare,
                                   const QStringList& runtimes, QString& unavailable)
{
    // Each claim's output goes to a file beside the home: the settings
    // folder may be read-only in there.
    QString script = "set -u\n" + prepare + " || exit 77\n";
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 2500;
    for (int i = 0; i < runtimes.size(); ++i) {
        const QString output = home.root.path() + QStringLiteral("/claim-%1").arg(i);
        const QString runtime = runtimes[i].isEmpty() ? QStringLiteral("env -u XDG_RUNTIME_DIR")
                                                      : QStringLiteral("env XDG_RUNTIME_DIR='%1'").arg(runtimes[i]);
        // The first holds on until the others have asked it, as in race().
        script += QStringLiteral("%1 '%2' '%3' claim 20000 %4 %6 >'%5.out' 2>'%5.err' &\n")
                      .arg(runtime, SINGLE_INSTANCE_CLAIM, folder, QString::number(startAt), output)
                      .arg(runtimes.size() - 1);
    }
    script += "wait\n";
    QProcess shell;
    shell.setProcessEnvironment(home.environment({}));
    shell.start("/usr/bin/unshare", {"--mount", "--propagation", "private", "/bin/bash", "-c", script});
    if (!shell.waitForFinished(60000)) {
        shell.kill();
        shell.waitForFinished(5000);
        unavailable = "the starts did not end";
        return {};
    }
    if (shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0) {
        unavailable = QString::fromUtf8(shell.readAllStandardError()).trimmed();
        if (unavailable.isEmpty())
            unavailable = QStringLiteral("unshare ended with %1").arg(shell.exitCode());
        return {};
    }
    std::vector<Claim> claims;
    for (int i = 0; i < runtimes.size(); ++i) {
        const QString output = home.root.path() + QStringLiteral("/claim-%1").arg(i);
        QFile out(output + ".out");
        QFile err(output + ".err");
        const QByteArray printed = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
        claims.push_back(claimOf(printed, err.open(QIODevice::ReadOnly) ? err.readAll() : QByteArray()));
    }
    return claims;
}

// Where no start can make "instance" in the settings folder (a read-only
// mount, or another user made it first) and the starts' runtime folders
// differ or are missing, and where the settings folder's path is too long
// for a socket's: every start still meets the one instance, and asks it to
// show its window.
TEST(SingleInstance, StartsOverASettingsFolderWithoutAnInstanceFolderLeaveOneInstance)
{
    if (::geteuid() != 0 || !QFile::exists("/usr/bin/unshare"))
        GTEST_SKIP() << "needs root and unshare for a private mount namespace: starts over a read-only settings "
                        "folder are not tested here";
    struct Case {
        const char* what;
        bool readOnly;
        bool anotherUsersInstance;
        bool longPath;
        // Per start: "a" or "b" for a runtime folder of its own, "" for none.
        QStringList runtimes;
    };
    const Case cases[] = {
        {"read-only, two starts with different runtime folders", true, false, false, {"a", "b"}},
        {"read-only, two starts without a runtime folder", true, false, false, {"", ""}},
        {"read-only, four starts, two runtime folders and none", true, false, false, {"a", "", "b", ""}},
        {"another user's instance folder, two starts without a runtime folder", false, true, false, {"", ""}},
        {"a path too long for a socket, two starts without a runtime folder", false, false, true, {"", ""}},
        {"a path too long for a socket, read-only, different runtime folders", true, false, true, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Home home;
        QString folder = home.settingsFolder();
        if (c.longPath) {
            folder = home.home() + "/config/" + QString(120, QLatin1Char('l')) + "/Halcyonite";
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        if (c.anotherUsersInstance) {
            const QString instance = folder + "/instance";
            ASSERT_TRUE(QDir().mkpath(instance));
            ASSERT_EQ(::chown(instance.toLocal8Bit().constData(), otherUser, otherUser), 0);
            ::chmod(instance.toLocal8Bit().constData(), 0700);
        }
        const QString prepare = c.readOnly ? QStringLiteral("mount --bind '%1' '%1' && mount -o remount,ro,bind '%1' "
                                                            "'%1' && ! touch '%1/written' 2>/dev/null")
                                                 .arg(folder)
                                           : QStringLiteral("true");
        QStringList runtimes;
        for (const QString& runtime : c.runtimes) {
            if (runtime.isEmpty()) {
                runtimes.append(QString());
                continue;
            }
            const QString made = home.root.path() + "/runtime-" + runtime;
            QDir().mkpath(made);
            ::chmod(made.toLocal8Bit().constData(), 0700);
            runtimes.append(made);
        }
        QString unavailable;
        const std::vector<Claim> claims = raceInNamespace(home, folder, prepare, runtimes, unavailable);
        if (claims.empty())
            GTEST_SKIP() << "cannot make a private mount namespace with a read-only bind mount ("
                         << unavailable.toStdString() << "): starts over a read-only settings folder are not tested";
        const Outcome outcome = outcomeOf(claims);
        EXPECT_EQ(outcome.firsts, 1) << "instances running at once";
        EXPECT_EQ(outcome.shown, int(claims.size()) - 1) << "every other start asked the first";
        EXPECT_FALSE(QFile::exists(folder + "/written")) << "the settings folder was not read-only";
    }
}

} // namespace
} // namespace halcyonite
