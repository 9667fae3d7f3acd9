// The folder-icon and cover caches against an HTTPS server on loopback:
// what is requested, what counts as a download, freshness, and clearing
// while answers are on their way.

#include "ArtworkTestSupport.h"
#include "artwork/CoverImageManager.h"
#include "artwork/FolderIconManager.h"
#include "platform/ServiceBaseUrl.h"
#include "platform/SettingsFile.h"
#include "support/LoopbackHttpsServer.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::pngBytes;
using test::runFor;
using test::runUntil;

class DownloadedImageCacheTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.ok()) << server.error().toStdString(); }

    DownloadServer downloadServer() const
    {
        DownloadServer s;
        s.baseUrl = server.baseUrl();
        s.trustedCertificates = server.certificates();
        s.applicationSupport = dir.path().toStdString();
        return s;
    }

    void routeEveryIcon(const QByteArray& body)
    {
        for (const auto& icon : FolderIcon::builtInIcons())
            server.route(FolderIconManager::addressPath(icon), 200, body);
    }

    fs::path iconFile(std::string_view fileName) const
    {
        return fs::path(dir.path().toStdString()) / FolderIconManager::folderName / fileName;
    }

    static std::size_t filesIn(const fs::path& folder)
    {
        std::error_code error;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder, error), fs::directory_iterator()));
    }

    static void setAge(const fs::path& file, qint64 seconds)
    {
        QFile f(QString::fromStdString(file.string()));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
    }

    static int occurrences(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    QTemporaryDir dir;
    test::LoopbackHttpsServer server;
};

TEST_F(DownloadedImageCacheTest, FirstPassFetchesEveryIconAtItsAddressAndASecondRunFetchesNone)
{
    routeEveryIcon(pngBytes());
    {
        FolderIconManager manager(downloadServer());
        EXPECT_TRUE(manager.images().isEmpty());
        manager.startLoadingPass();
        EXPECT_TRUE(manager.hasTriggeredFetch());
        ASSERT_TRUE(runUntil([&] { return manager.images().size() == 48; }));
        manager.cache().drainFileWork();
    }
    QStringList expected;
    for (const auto& icon : FolderIcon::builtInIcons())
        expected << "GET " + FolderIconManager::addressPath(icon);
    QStringList seen = server.requests();
    EXPECT_TRUE(seen.contains("GET /folder-icons/egyptian-floral.png?v=2"));
    EXPECT_TRUE(seen.contains("GET /folder-icons/Persian-carpet.png"));
    std::sort(expected.begin(), expected.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(fs::exists(iconFile("egyptian-floral.png"))) << "the version is not part of the file name";

    // A second run within seven days shows all 48 from disk and asks for none.
    FolderIconManager again(downloadServer());
    again.startLoadingPass();
    ASSERT_TRUE(runUntil([&] { return again.images().size() == 48; }));
    runFor(300);
    EXPECT_EQ(server.requests().size(), 48);
}

TEST_F(DownloadedImageCacheTest, AStaleFileIsShownAtOnceAndAFailedFetchKeepsIt)
{
    const QByteArray old = pngBytes(4, 4, Qt::blue);
    fs::create_directories(iconFile("batik.png").parent_path());
    for (const char* name : {"batik.png", "terrazzo.png"}) {
        QFile f(QString::fromStdString(iconFile(name).string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    setAge(iconFile("batik.png"), 8 * 24 * 3600);
    // Dated two minutes ahead: a clock set back must not keep it forever.
    setAge(iconFile("terrazzo.png"), -120);
    server.route("/folder-icons/batik.png", 500, "");
    server.route("/folder-icons/terrazzo.png", 200, pngBytes(4, 4, Qt::green));

    FolderIconManager manager(downloadServer());
    manager.startLoadingPass();
    ASSERT_TRUE(runUntil([&] { return manager.images().contains("batik"); }));
    EXPECT_EQ(manager.image("batik").pixelColor(0, 0), QColor(Qt::blue));
    ASSERT_TRUE(runUntil([&] { return manager.image("terrazzo").pixelColor(0, 0) == QColor(Qt::green); }));
    // Asked for again and answered: before its fetch begins the picture is
    // not downloading either, so the server's log says it has begun.
    ASSERT_TRUE(runUntil([&] {
        return server.requests().contains("GET /folder-icons/batik.png") && !manager.cache().isDownloading("batik");
    })) << "the stale picture is fetched again";
    EXPECT_EQ(manager.image("batik").pixelColor(0, 0), QColor(Qt::blue)) << "the failed fetch keeps the old picture";
    QFile kept(QString::fromStdString(iconFile("batik.png").string()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);
}

// What a process killed while writing a picture leaves (the temporary file
// of the atomic write) is gone once the cache is made again; a young one
// (another instance may be writing it) and the pictures themselves stay.
TEST_F(DownloadedImageCacheTest, TemporaryFilesOfAKilledWriteAreSweptWhenMade)
{
    const auto options = downloadServer().cacheOptions("Sweep");
    fs::create_directories(options.directory);
    const fs::path stale = options.directory / "batik.png.tmp-Ab12Cd";
    const fs::path young = options.directory / "terrazzo.png.tmp-Ef34Gh";
    const fs::path picture = options.directory / "batik.png";
    for (const fs::path& file : {stale, young, picture}) {
        QFile f(QString::fromStdString(file.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngBytes());
    }
    setAge(stale, 120);
    setAge(picture, 120);

    DownloadedImageCache cache(options);
    cache.drainFileWork();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(picture));
}

TEST_F(DownloadedImageCacheTest, OnlyAWholeDecodablePictureUnderStatus200Counts)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        double delay;
    };
    const QByteArray big = pngBytes(200, 200); // over the cap set below
    const std::vector<Case> cases{
        {"partial.png", 203, pngBytes(), 0},
        {"not-modified.png", 304, {}, 0},
        {"missing.png", 404, pngBytes(), 0},
        {"text.png", 200, "<html>not a picture</html>", 0},
        {"big.png", 200, big, 0},
        {"slow.png", 200, pngBytes(), 3.0},
    };
    auto options = downloadServer().cacheOptions("Cases");
    options.transferTimeout = std::chrono::milliseconds(500);
    options.bodyCap = big.size() - 1;
    DownloadedImageCache cache(options);
    for (const auto& c : cases) {
        server.route(QString("/x/") + c.name, c.status, c.body, c.delay);
        cache.fetch({c.name, c.name, QString("/x/") + c.name});
    }
    ASSERT_TRUE(runUntil([&] {
        return std::none_of(cases.begin(), cases.end(), [&](const Case& c) { return cache.isDownloading(c.name); });
    }));
    cache.drainFileWork();
    runFor(100);
    EXPECT_TRUE(cache.images().isEmpty());
    EXPECT_EQ(filesIn(options.directory), 0u);
    EXPECT_EQ(server.requests().size(), static_cast<int>(cases.size()));
}

// Pictures come only from the server the person named. One that answers
// every picture with a redirect to another host (on another loopback
// address, with a certificate the caches trust) fails every download, once
// in the log for each cache, and the other host is never asked.
TEST_F(DownloadedImageCacheTest, ARedirectFailsTheDownloadAndTheOtherHostIsNeverAsked)
{
    test::LoopbackHttpsServer otherHost(QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(otherHost.ok()) << otherHost.error().toStdString();
    DownloadServer named = downloadServer();
    named.trustedCertificates += otherHost.certificates();
    QStringList paths;
    for (const auto& cover : CoverImageManager::coverFileNames())
        paths << CoverImageManager::addressPath(cover);
    for (const auto& icon : FolderIcon::builtInIcons())
        paths << FolderIconManager::addressPath(icon);
    for (const QString& path : paths) {
        server.route(path, 302, {}, 0, {"Location: " + otherHost.baseUrl() + path});
        otherHost.route(path, 200, pngBytes());
    }

    ::testing::internal::CaptureStderr();
    CoverImageManager covers(named, QString());
    FolderIconManager icons(named);
    icons.startLoadingPass();
    const auto settled = [](const DownloadedImageCache& cache, const QStringList& keys) {
        return std::all_of(keys.begin(), keys.end(), [&](const QString& key) { return cache.hasFailed(key); });
    };
    QStringList themes;
    for (const auto& cover : CoverImageManager::coverFileNames())
        themes << QString::fromUtf8(rawValue(cover.theme).data(), qsizetype(rawValue(cover.theme).size()));
    QStringList iconIds;
    for (const auto& icon : FolderIcon::builtInIcons())
        iconIds << QString::fromUtf8(icon.id.data(), qsizetype(icon.id.size()));
    const bool failed =
        runUntil([&] { return settled(covers.cache(), themes) && settled(icons.cache(), iconIds); });
    covers.cache().drainFileWork();
    icons.cache().drainFileWork();
    otherHost.waitForRequests(1, 300);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(failed) << "every download fails";

    EXPECT_TRUE(otherHost.requests().isEmpty()) << otherHost.requests().join(", ").toStdString();
    EXPECT_EQ(server.requests().size(), paths.size());
    EXPECT_TRUE(covers.cache().images().isEmpty());
    EXPECT_TRUE(icons.images().isEmpty());
    EXPECT_EQ(filesIn(covers.cache().directory()), 0u);
    EXPECT_EQ(filesIn(icons.cache().directory()), 0u);
    EXPECT_EQ(occurrences(logged, "image cache: cannot download"), 2) << logged;
    EXPECT_EQ(occurrences(logged, "redirect"), 2) << logged;
}

// A server that keeps sending a byte now and then is never silent, so the
// silence time-out never ends its downloads; the download deadline does.
// More pictures drip than the network manager opens connections to one
// host, and a picture that answers at once is asked for before them and
// one after them, so whichever order the manager serves its queue in, one
// waits behind the dripping ones: it still comes, though its wait is longer
// than the time-out, and the dripping ones end by the deadline.
TEST_F(DownloadedImageCacheTest, ADrippingDownloadEndsAtTheDeadlineAndTheQueueBehindItGoesOn)
{
    auto options = downloadServer().cacheOptions("Drip");
    // As in the application, the deadline is longer than the time-out.
    options.transferTimeout = 800ms;
    options.downloadDeadline = 2000ms;
    DownloadedImageCache cache(options);
    QStringList dripping;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("drip-%1.png").arg(i);
        server.routeEndless("/x/" + name, 200, "x", 0.2);
        dripping << name;
    }
    const QStringList answering{"first.png", "last.png"};
    for (const QString& name : answering)
        server.route("/x/" + name, 200, pngBytes());
    const QStringList order = QStringList{answering.front()} + dripping + QStringList{answering.back()};

    ::testing::internal::CaptureStderr();
    QElapsedTimer clock;
    clock.start();
    for (const QString& name : order)
        cache.fetch({name, name, "/x/" + name});
    const bool ended = runUntil(
        [&] {
            return std::none_of(order.begin(), order.end(), [&](const QString& name) { return cache.isDownloading(name); });
        },
        20000);
    const qint64 took = clock.elapsed();
    cache.drainFileWork();
    runFor(100);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << "downloads still open after " << took << " ms";

    for (const QString& name : answering)
        EXPECT_FALSE(cache.image(name).isNull()) << name.toStdString() << "\n" << logged;
    for (const QString& name : dripping) {
        EXPECT_TRUE(cache.hasFailed(name)) << name.toStdString();
        EXPECT_FALSE(fs::exists(options.directory / name.toStdString())) << name.toStdString();
    }
    EXPECT_GE(took, 2000) << "no download is cut before its deadline";
    // Not a line for each: one, and one more should a picture come between
    // the failures.
    EXPECT_LE(occurrences(logged, "image cache: cannot download"), 2) << logged;
    EXPECT_EQ(occurrences(logged, "the server sent nothing"), 0) << logged;
    EXPECT_NE(logged.find("download deadline of 2 s"), std::string::npos) << logged;
}

// A connection that closes under one cover's download makes the network
// manager fail the requests then waiting for a connection to the server as
// well, unasked. One hostile answer among the seventeen covers fails that
// cover alone: every cover is asked for, and sixteen pictures come.
TEST_F(DownloadedImageCacheTest, OneCutAnswerFailsItsOwnCoverAndEveryOtherIsAskedFor)
{
    struct Case {
        const char* name;
        int sent; // of the 958 bytes announced
        bool reset;
    };
    const std::vector<Case> cases{
        {"truncated", 319, false},
        {"closed after its headers", 0, false},
        {"reset", 319, true},
    };
    const QString hostile = QStringLiteral("/covers/cover-neon-wireframe.png");
    QStringList everyCover;
    for (const auto& cover : CoverImageManager::coverFileNames()) {
        everyCover << "GET " + CoverImageManager::addressPath(cover);
        server.route(CoverImageManager::addressPath(cover), 200, pngBytes());
    }
    everyCover.sort();
    const auto themeName = [](Theme theme) {
        return QString::fromUtf8(rawValue(theme).data(), qsizetype(rawValue(theme).size()));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.routeCut(hostile, 200, QByteArray(958, 'x'), c.sent, c.reset);
        QTemporaryDir home;
        DownloadServer named = downloadServer();
        named.applicationSupport = home.path().toStdString();
        const qsizetype before = server.requests().size();

        CoverImageManager covers(named, QString());
        // Every cover came or failed, and none is on its way.
        const auto settled = [&] {
            const auto& covered = CoverImageManager::coverFileNames();
            return std::all_of(covered.begin(), covered.end(), [&](const CoverImageManager::Cover& cover) {
                const QString theme = themeName(cover.theme);
                return !covers.cache().isDownloading(theme)
                    && (!covers.cache().image(theme).isNull() || covers.cache().hasFailed(theme));
            });
        };
        EXPECT_TRUE(runUntil(settled, 60000));
        covers.cache().drainFileWork();
        runFor(100);

        QStringList asked = server.requests().mid(before);
        asked.sort();
        asked.removeDuplicates();
        EXPECT_EQ(asked.join(", ").toStdString(), everyCover.join(", ").toStdString());
        QStringList shown;
        for (const auto& cover : CoverImageManager::coverFileNames()) {
            const QString theme = themeName(cover.theme);
            if (!covers.imageUrl(theme).isEmpty())
                shown << theme;
        }
        EXPECT_EQ(shown.size(), 16) << shown.join(' ').toStdString();
        EXPECT_FALSE(shown.contains("neon"));
        EXPECT_TRUE(covers.cache().hasFailed("neon"));
        EXPECT_FALSE(covers.coverPending("neon"));
    }
}

TEST_F(DownloadedImageCacheTest, TwoCallsWhileDownloadingMakeOneRequest)
{
    server.route("/folder-icons/batik.png", 200, pngBytes(), 0.3);
    FolderIconManager manager(downloadServer());
    const auto batik = *FolderIcon::icon("batik");
    manager.cacheFolderIcon(batik);
    manager.cacheFolderIcon(batik);
    ASSERT_TRUE(runUntil([&] { return manager.images().contains("batik"); }));
    // Fresh and shown: a third call asks for nothing either.
    manager.cacheFolderIcon(batik);
    runFor(200);
    EXPECT_EQ(server.requests(), QStringList{"GET /folder-icons/batik.png"});
    EXPECT_EQ(manager.imageUrl("batik").left(27), "image://folder-icons/batik?");
}

TEST_F(DownloadedImageCacheTest, AClearWhileAnswersAreHeldLeavesNothingBehind)
{
    routeEveryIcon(pngBytes());
    FolderIconManager manager(downloadServer());
    manager.startLoadingPass();
    ASSERT_TRUE(runUntil([&] { return manager.images().size() == 48; }));
    manager.cache().drainFileWork();

    // Stale files, so a new pass asks for everything again; the answers wait.
    for (const auto& icon : FolderIcon::builtInIcons())
        setAge(iconFile(icon.fileName), 8 * 24 * 3600);
    FolderIconManager second(downloadServer());
    server.hold();
    second.startLoadingPass();
    // The network manager opens a few connections per host, so only the
    // first answers are on their way; the rest wait in its queue.
    ASSERT_TRUE(server.waitForRequests(49));
    runFor(300);
    ASSERT_EQ(second.images().size(), 48);

    EXPECT_TRUE(second.clearCache());
    EXPECT_TRUE(second.images().isEmpty()) << "empty at once";
    EXPECT_FALSE(second.hasTriggeredFetch());
    EXPECT_EQ(filesIn(iconFile("x").parent_path()), 0u);

    server.release();
    runFor(500);
    second.cache().drainFileWork();
    runFor(100);
    EXPECT_TRUE(second.images().isEmpty()) << "late answers publish nothing";
    EXPECT_EQ(filesIn(iconFile("x").parent_path()), 0u) << "and write nothing";
}

TEST_F(DownloadedImageCacheTest, APlainHttpServerIsNeverAsked)
{
    QTemporaryDir settings;
    platform::SettingsFile defaults(fs::path(settings.path().toStdString()) / "settings.plist");
    QString plain = server.baseUrl();
    plain.replace("https://", "http://");
    defaults.setString(platform::ServiceBaseUrl::downloadServerKey, plain.toStdString());
    auto configured = DownloadServer::standard(defaults);
    EXPECT_TRUE(configured.baseUrl.isEmpty());
    configured.applicationSupport = dir.path().toStdString();

    FolderIconManager manager(configured);
    EXPECT_FALSE(manager.downloadsEnabled());
    manager.startLoadingPass();
    CoverImageManager covers(configured, QString());
    runFor(500);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(DownloadedImageCacheTest, CoversAreAllAskedForWhenMadeAndAgainAfterAClear)
{
    for (const auto& cover : CoverImageManager::coverFileNames())
        server.route(CoverImageManager::addressPath(cover), 200, pngBytes());
    CoverImageManager covers(downloadServer());
    ASSERT_TRUE(runUntil([&] { return covers.cache().images().size() == 17; }));
    QStringList first = server.requests();
    first.sort();
    const QStringList expected{"GET /covers/cover-ascii.png",        "GET /covers/cover-contour-field.png",
                               "GET /covers/cover-custom-video.png", "GET /covers/cover-dna.png",
                               "GET /covers/cover-garden.png",       "GET /covers/cover-glyph-swarm.png",
                               "GET /covers/cover-liquid-glass.png", "GET /covers/cover-magnetic-field.png",
                               "GET /covers/cover-math.png",         "GET /covers/cover-neon-wireframe.png",
                               "GET /covers/cover-net.png",          "GET /covers/cover-pulse-ring.png",
                               "GET /covers/cover-smoke.png",        "GET /covers/cover-space.png",
                               "GET /covers/cover-ticker-v2.png",    "GET /covers/cover-tide.png",
                               "GET /covers/cover-weather.png"};
    EXPECT_EQ(first, expected);
    EXPECT_FALSE(covers.image(Theme::helix).isNull());
    EXPECT_TRUE(covers.imageUrl("helix").startsWith("image://covers/helix?r="));

    EXPECT_TRUE(covers.clearCoverCache());
    EXPECT_TRUE(covers.cache().images().isEmpty());
    ASSERT_TRUE(runUntil([&] { return covers.cache().images().size() == 17; }));
    EXPECT_EQ(server.requests().size(), 34);
}

TEST_F(DownloadedImageCacheTest, WithoutAServerCoversComeFromTheBundledPictures)
{
    QTemporaryDir bundled;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(bundled.filePath("helix.png")));
    DownloadServer none = downloadServer();
    none.baseUrl.clear();
    CoverImageManager covers(none, bundled.path());
    EXPECT_EQ(covers.image(Theme::helix).pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_TRUE(covers.image(Theme::net).isNull());
    EXPECT_EQ(covers.imageUrl("helix"), "image://covers/helix?r=0");
    EXPECT_TRUE(covers.imageUrl("net").isEmpty());
}

TEST_F(DownloadedImageCacheTest, TheApplicationCarriesThePicturesOfTheThemesPhotographed)
{
    DownloadServer none = downloadServer();
    none.baseUrl.clear();
    CoverImageManager covers(none);
    for (const char* theme : {"helix", "net", "weather"})
        EXPECT_FALSE(covers.image(*parseEnum<Theme>(theme)).isNull()) << theme;
}

} // namespace
} // namespace halcyonite
