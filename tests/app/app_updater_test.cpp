// Software updates against a real HTTPS server on the loopback (with a
// certificate only these tests trust) and a signing key made here with
// libsodium: each step of a cycle writes its line in order, only a download
// with a valid signature is kept (and nothing when the application quits
// mid-download), the settings file holds the session before
// an update is moved into place, the launch check waits 2 s and steps aside
// for a running check, blank settings keep updates off and a plain http://
// feed is never contacted.

#include "app/AppUpdater.h"
#include "app/SettingsFilePeer.h"
#include "app/UpdateDialogModel.h"
#include "app/UpdaterController.h"
#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/CapturedStandardError.h"
#include "support/LoopbackHttpsServer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace halcyonite {
namespace {

using test::CapturedStandardError;
using test::LoopbackHttpsServer;

struct SigningKey {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];

    SigningKey()
    {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
    }
    QString publicBase64() const
    {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(publicKey), sizeof publicKey).toBase64());
    }
    QByteArray sign(const QByteArray& message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(message.constData()),
                             static_cast<unsigned long long>(message.size()), secretKey);
        return signature;
    }
};

struct Item {
    std::string shortVersion;
    std::string buildVersion;
    std::string path; // on the server
    qint64 length;
    QByteArray signature;
};

QByteArray feedOf(const QString& base, const std::vector<Item>& items)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<updates>\n";
    for (const Item& item : items)
        xml += "  <item><shortVersion>" + QByteArray::fromStdString(item.shortVersion) + "</shortVersion><buildVersion>"
            + QByteArray::fromStdString(item.buildVersion) + "</buildVersion><enclosure url=\"" + base.toUtf8()
            + QByteArray::fromStdString(item.path) + "\" length=\"" + QByteArray::number(item.length)
            + "\" signature=\"" + item.signature.toBase64() + "\"/></item>\n";
    return xml + "</updates>\n";
}

// The lines a run wrote, in order, each found after the one before.
void expectLinesInOrder(const std::string& log, const std::vector<std::string>& lines)
{
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing (in order): " << line << "\nlog:\n" << log;
        at = found + line.size();
    }
}

double payloadIntensity(const QJsonObject& settings)
{
    return settings.value("runtime_scene_payload_v1")
        .toObject()
        .value("numbers")
        .toObject()
        .value("masterIntensity")
        .toDouble();
}

QStringList filesIn(const std::filesystem::path& folder)
{
    return QDir(QString::fromStdString(folder.string()))
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class AppUpdaterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.ok()) << server.error().toStdString(); }

    AppUpdater::Configuration configuration(QString feedUrl)
    {
        AppUpdater::Configuration c;
        c.feedUrl = std::move(feedUrl);
        c.publicKey = key.publicBase64();
        c.shortVersion = "1.0";
        c.buildVersion = "100";
        c.trustedCertificates = server.certificates();
        c.updatesFolder = updatesFolder;
        c.openFolder = [this](const std::filesystem::path& folder) {
            opened.push_back(folder);
            if (onOpenFolder)
                onOpenFolder();
        };
        c.makeDialogWindow = [](UpdateDialogModel&) { return std::unique_ptr<QObject>(); };
        return c;
    }

    // Runs the event loop until the cycle under way has ended.
    static bool waitForCycleEnd(AppUpdater& updater, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return updater.controller()->canCheckForUpdates(); }, ms);
    }

    test::TempHome home;
    LoopbackHttpsServer server;
    SigningKey key;
    std::filesystem::path updatesFolder = home.dataHome().toStdString() + "/Halcyonite/Updates";
    std::vector<std::filesystem::path> opened;
    std::function<void()> onOpenFolder;
};

// One cycle each, from the manual check to its last line.
TEST_F(AppUpdaterTest, EachStepOfACycleWritesItsLine)
{
    const QByteArray payload = QByteArray("the new version's archive ").repeated(200);
    const SigningKey otherKey;
    enum class Answer { none, download, later };
    struct Case {
        const char* what;
        std::vector<Item> items;
        std::function<void(LoopbackHttpsServer&)> routes;
        Answer answer;
        std::vector<std::string> lines;
        QString dialogAfter; // its state once the cycle ended; empty: hidden
        QStringList kept;    // in the Updates folder
    };
    const QString base = server.baseUrl();
    const std::string url = base.toStdString();
    const Case cases[] = {
        {"no items",
         {},
         {},
         Answer::none,
         {"Manual update check requested", "Update feed fetched and parsed (0 items)",
          "No update available: Halcyonite 1.0 (build 100) is the newest version available.",
          "Update cycle finished successfully"},
         "upToDate",
         {}},
        {"two items, none newer",
         {{"0.9", "90", "/a.tar.gz", 3, key.sign("abc")}, {"1.0", "100.0", "/b.tar.gz", 3, key.sign("abc")}},
         {},
         Answer::none,
         {"Update feed fetched and parsed (2 items). Latest listed: short=0.9 build=90",
          "No update available: ", "Update cycle finished successfully"},
         "upToDate",
         {}},
        {"found and installed: the highest build, not the first listed",
         {{"1.1", "101", "/old.tar.gz", 3, key.sign("abc")},
          {"1.2", "120", "/Halcyonite-1.2.tar.gz", payload.size(), key.sign(payload)},
          {"1.0.1", "99", "/older.tar.gz", 3, key.sign("abc")}},
         [&](LoopbackHttpsServer& s) { s.route("/Halcyonite-1.2.tar.gz", 200, payload); },
         Answer::download,
         {"Update feed fetched and parsed (3 items). Latest listed: short=1.1 build=101",
          "Update available. Current short=1.0 build=100; latest short=1.2 build=120",
          "Downloading update from " + url + "/Halcyonite-1.2.tar.gz",
          "Update 120 is verified and will install (signature validation passed)",
          "Update cycle finished successfully"},
         "downloaded",
         {"Halcyonite-1.2.tar.gz"}},
        {"found, and the user says later",
         {{"1.2", "120", "/Halcyonite-1.2.tar.gz", payload.size(), key.sign(payload)}},
         {},
         Answer::later,
         {"Update available. Current short=1.0 build=100; latest short=1.2 build=120",
          "Update cycle finished successfully"},
         "",
         {}},
        {"download failure",
         {{"1.2", "120", "/gone.tar.gz", payload.size(), key.sign(payload)}},
         {},
         Answer::download,
         {"Downloading update from " + url + "/gone.tar.gz", "Update download failed for 120: The server answered 404",
          "Update cycle finished with error: The server answered 404"},
         "failed",
         {}},
        {"a download longer than the feed lists",
         {{"1.2", "120", "/long.tar.gz", payload.size(), key.sign(payload)}},
         [&](LoopbackHttpsServer& s) { s.routeRepeated("/long.tar.gz", 200, payload, 2, false); },
         Answer::download,
         {"Update download failed for 120: The server sent more than the", "Update cycle finished with error: "},
         "failed",
         {}},
        {"a download shorter than the feed lists",
         {{"1.2", "120", "/short.tar.gz", payload.size() + 1, key.sign(payload)}},
         [&](LoopbackHttpsServer& s) { s.route("/short.tar.gz", 200, payload); },
         Answer::download,
         {"Update download failed for 120: The server announced", "Update cycle finished with error: "},
         "failed",
         {}},
        {"signed by another key",
         {{"1.2", "120", "/Halcyonite-1.2.tar.gz", payload.size(), otherKey.sign(payload)}},
         [&](LoopbackHttpsServer& s) { s.route("/Halcyonite-1.2.tar.gz", 200, payload); },
         Answer::download,
         {"Downloading update from ",
          "Update cycle aborted: The signature of Halcyonite 1.2 is not valid; the download was removed.",
          "Update cycle finished with error: The signature of Halcyonite 1.2 is not valid"},
         "failed",
         {}},
        {"a feed that is not there",
         {},
         [](LoopbackHttpsServer& s) { s.route("/feed.xml", 404, "no"); },
         Answer::none,
         {"Update cycle aborted: The update feed could not be fetched: The server answered 404",
          "Update cycle finished with error: The update feed could not be fetched"},
         "failed",
         {}},
        {"a feed over 1 MiB",
         {},
         [](LoopbackHttpsServer& s) { s.routeRepeated("/feed.xml", 200, QByteArray(64 * 1024, ' '), 17, false); },
         Answer::none,
         {"Update cycle aborted: The update feed could not be fetched: The server sent more than the"},
         "failed",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(updatesFolder);
        opened.clear();
        server.route("/feed.xml", 200, feedOf(base, c.items));
        if (c.routes)
            c.routes(server);
        AppUpdater updater(configuration(base + "/feed.xml"));
        CapturedStandardError captured;
        updater.startUpdater();
        updater.checkForUpdatesManually();
        UpdateDialogModel& dialog = updater.controller()->dialog();
        if (c.answer != Answer::none) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.state() == "available" && dialog.shown(); }, 20000));
            EXPECT_FALSE(updater.controller()->canCheckForUpdates()) << "the offer is part of the cycle";
            if (c.answer == Answer::download)
                dialog.accept();
            else
                dialog.dismiss();
        }
        ASSERT_TRUE(waitForCycleEnd(updater));
        const std::string log = captured.finish();
        expectLinesInOrder(log, c.lines);
        EXPECT_EQ(dialog.shown() ? dialog.state() : QString(), c.dialogAfter);
        EXPECT_EQ(filesIn(updatesFolder), c.kept) << "nothing else, no hidden download either";
        if (!c.kept.isEmpty()) {
            QFile kept(QString::fromStdString((updatesFolder / c.kept.front().toStdString()).string()));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), payload);
            EXPECT_EQ(opened, std::vector<std::filesystem::path>{updatesFolder});
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
}

// The session is in the settings file when the update is moved into place,
// though the file would otherwise be written an hour later.
TEST_F(AppUpdaterTest, TheSettingsFileHoldsTheSessionBeforeTheUpdateIsInstalled)
{
    const QString settingsPath = home.path() + "/settings.plist";
    platform::SettingsFile::Options slow;
    slow.flushDelay = std::chrono::hours(1);
    platform::SettingsFile defaults(settingsPath.toStdString(), slow);
    SettingsStore store(defaults);
    ASSERT_TRUE(defaults.synchronize());
    store.setMasterIntensity(0.625);
    const auto before = test::readSettingsFile(settingsPath);
    ASSERT_TRUE(before);
    ASSERT_NE(payloadIntensity(*before), 0.625) << "the change is not in the file yet";

    const QByteArray payload = "a signed archive";
    server.route("/feed.xml", 200,
                 feedOf(server.baseUrl(), {{"1.2", "120", "/u.tar.gz", payload.size(), key.sign(payload)}}));
    server.route("/u.tar.gz", 200, payload);
    std::optional<QJsonObject> atInstall;
    bool fileInPlace = false;
    onOpenFolder = [&] {
        atInstall = test::readSettingsFile(settingsPath);
        fileInPlace = std::filesystem::exists(updatesFolder / "u.tar.gz");
    };
    AppUpdater updater(configuration(server.baseUrl() + "/feed.xml"));
    updater.setSettingsStore(&store, &defaults);
    updater.startUpdater();
    updater.checkForUpdatesManually();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater.controller()->dialog().state() == "available"; }, 20000));
    updater.controller()->dialog().accept();
    ASSERT_TRUE(waitForCycleEnd(updater));

    ASSERT_TRUE(fileInPlace);
    ASSERT_TRUE(atInstall);
    EXPECT_DOUBLE_EQ(payloadIntensity(*atInstall), 0.625);
}

// Quitting during a download ends it: no delivery afterwards, nothing kept.
TEST_F(AppUpdaterTest, QuittingDuringADownloadKeepsNothing)
{
    server.route("/feed.xml", 200,
                 feedOf(server.baseUrl(), {{"1.2", "120", "/slow.tar.gz", 1000, key.sign(QByteArray(1000, 'x'))}}));
    server.routeSilent("/slow.tar.gz");
    {
        AppUpdater updater(configuration(server.baseUrl() + "/feed.xml"));
        updater.startUpdater();
        updater.checkForUpdatesManually();
        ASSERT_TRUE(QTest::qWaitFor([&] { return updater.controller()->dialog().state() == "available"; }, 20000));
        updater.controller()->dialog().accept();
        ASSERT_TRUE(server.waitForRequests(2, 10000));
    }
    // A fixed time, as it proves that nothing happens: a delivery left
    // behind would have come within it.
    QTest::qWait(100);
    EXPECT_TRUE(filesIn(updatesFolder).isEmpty());
    EXPECT_TRUE(opened.empty());
}

// A manual check that is still running at 2 s makes the launch check step
// aside; alone, the launch check runs at 2 s and not before, quietly unless
// the user asks during it.
TEST_F(AppUpdaterTest, TheLaunchCheckRunsAfterTwoSecondsUnlessACheckIsUnderWay)
{
    server.route("/feed.xml", 200, feedOf(server.baseUrl(), {}));
    {
        AppUpdater updater(configuration(server.baseUrl() + "/feed.xml"));
        CapturedStandardError captured;
        updater.startUpdater();
        // Half the launch check's time, stated: nothing may come in it.
        QTest::qWait(1000);
        EXPECT_TRUE(server.requests().isEmpty()) << "nothing before 2 s";
        ASSERT_TRUE(server.waitForRequests(1, 10000));
        ASSERT_TRUE(waitForCycleEnd(updater));
        expectLinesInOrder(captured.finish(),
                           {"Software updates started with the feed " + server.baseUrl().toStdString() + "/feed.xml",
                            "Running launch background update check", "Update feed fetched and parsed (0 items)",
                            "Update cycle finished successfully"});
        EXPECT_FALSE(updater.controller()->dialog().shown()) << "a quiet check shows no \"up to date\"";
    }
    {
        server.hold();
        AppUpdater updater(configuration(server.baseUrl() + "/feed.xml"));
        CapturedStandardError captured;
        updater.startUpdater();
        updater.checkForUpdatesManually();
        // The launch check's time comes while the manual check is held.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return captured.written().find("Launch background check skipped") != std::string::npos; }, 10000))
            << "the launch check never came";
        server.release();
        ASSERT_TRUE(waitForCycleEnd(updater));
        const std::string log = captured.finish();
        expectLinesInOrder(log,
                           {"Manual update check requested", "Launch background check skipped: updater currently busy",
                            "Update feed fetched and parsed (0 items)", "Update cycle finished successfully"});
        EXPECT_EQ(log.find("Running launch background update check"), std::string::npos);
        EXPECT_EQ(updater.controller()->dialog().state(), "upToDate");
    }
    {
        // The other way round: a manual check while the quiet one runs
        // starts nothing of its own, and the user sees the outcome.
        server.hold();
        AppUpdater updater(configuration(server.baseUrl() + "/feed.xml"));
        const int before = int(server.requests().size());
        updater.startUpdater();
        ASSERT_TRUE(server.waitForRequests(before + 1, 10000));
        updater.checkForUpdatesManually();
        server.release();
        ASSERT_TRUE(waitForCycleEnd(updater));
        // A fixed time, as it proves that nothing happens: a second fetch
        // would have been asked for within it.
        QTest::qWait(200);
        EXPECT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(updater.controller()->dialog().state(), "upToDate");
        EXPECT_TRUE(updater.controller()->dialog().shown());
    }
}

// Blank settings mean no updates: one line at start, one per manual check,
// no controller (so no launch check either).
TEST_F(AppUpdaterTest, BlankSettingsKeepUpdatesOff)
{
    struct Case {
        const char* what;
        QString feedUrl;
        QString publicKey;
        const char* feedText;
    };
    const Case cases[] = {
        {"no feed", "", key.publicBase64(), "<missing>"},
        {"a feed of spaces", "   ", key.publicBase64(), "   "},
        {"a key of line breaks", server.baseUrl() + "/feed.xml", "\n\n", nullptr},
        {"neither", "", "", "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto configured = configuration(c.feedUrl);
        configured.publicKey = c.publicKey;
        AppUpdater updater(configured);
        CapturedStandardError captured;
        EXPECT_FALSE(updater.isConfigured());
        if (c.feedText)
            EXPECT_EQ(updater.feedURLString().toStdString(), c.feedText);
        updater.startUpdater();
        updater.checkForUpdatesManually();
        EXPECT_EQ(updater.controller(), nullptr);
        expectLinesInOrder(captured.finish(),
                           {"Updates are disabled: the update feed URL or its public key is not configured",
                            "Manual update check ignored: updates are not configured"});
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// A plain http:// feed is refused before any connection is made.
TEST_F(AppUpdaterTest, APlainHttpFeedIsNeverContacted)
{
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    AppUpdater updater(configuration(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(plain.serverPort())));
    CapturedStandardError captured;
    updater.startUpdater();
    updater.checkForUpdatesManually();
    ASSERT_TRUE(waitForCycleEnd(updater));
    // A fixed time, as it proves that nothing happens: a connection would
    // have been made within it.
    QTest::qWait(300);
    EXPECT_FALSE(plain.hasPendingConnections());
    expectLinesInOrder(captured.finish(),
                       {"Update cycle aborted: The update feed address is not an https:// address",
                        "Update cycle finished with error: The update feed address is not an https:// address"});
    EXPECT_EQ(updater.controller()->dialog().state(), "failed");
}

} // namespace
} // namespace halcyonite
