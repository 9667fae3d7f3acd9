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
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;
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
