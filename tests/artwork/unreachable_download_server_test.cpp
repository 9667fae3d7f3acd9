// A download server that is set but cannot be reached, on loopback: a port
// nobody listens on (the connection is refused) and one that takes the
// connection and never says a word. Every folder card leaves its spinner
// within the transfer time-out and says its picture could not come, with a
// Retry that asks again; the theme covers stand on the pictures shipped with
// the application; the failure is logged once, not once a picture.
#include "ArtworkTestSupport.h"
#include "artwork/CoverImageManager.h"
#include "artwork/DownloadServer.h"
#include "artwork/FolderAssignmentStore.h"
#include "artwork/FolderIcon.h"
#include "artwork/FolderIconManager.h"
#include "artwork/FoldersPageModel.h"
#include "platform/SettingsFile.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace halcyonite {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::runUntil;

// Short for the test; the application's own is DownloadServer's default.
constexpr auto timeout = 800ms;
// What the event loop and the failures' bookkeeping may add to it.
constexpr int slackMs = 2500;

// "https://127.0.0.1:<port>" of a server that refuses or one that is silent.
struct Unreachable {
    const char* what;
    std::function<QString(QTcpServer&)> open;
};

const Unreachable unreachable[] = {
    {"refused",
     [](QTcpServer& listener) {
         // A port that was free a moment ago and that nobody listens on now.
         if (!listener.listen(QHostAddress::LocalHost))
             return QString();
         const quint16 port = listener.serverPort();
         listener.close();
         return QStringLiteral("https://127.0.0.1:%1").arg(port);
     }},
    {"silent",
     [](QTcpServer& listener) {
         // Connections are taken and kept; nothing is ever sent, not even
         // the other half of the TLS handshake.
         if (!listener.listen(QHostAddress::LocalHost))
             return QString();
         listener.setMaxPendingConnections(1000);
         return QStringLiteral("https://127.0.0.1:%1").arg(listener.serverPort());
     }},
};

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

QString idOf(const FolderIcon& icon)
{
    return QString::fromUtf8(icon.id.data(), qsizetype(icon.id.size()));
}

QString themeName(Theme theme)
{
    const std::string_view raw = rawValue(theme);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

class UnreachableServerTest : public testing::TestWithParam<Unreachable> {
protected:
    void SetUp() override
    {
        server.baseUrl = GetParam().open(listener);
        ASSERT_FALSE(server.baseUrl.isEmpty()) << listener.errorString().toStdString();
        server.applicationSupport = fs::path(dir.path().toStdString()) / "support";
        server.transferTimeout = timeout;
    }

    QTemporaryDir dir;
    QTcpServer listener;
    DownloadServer server;
};

TEST_P(UnreachableServerTest, FolderCardsStopWaitingSayWhyAndRetry)
{
    const fs::path root = dir.path().toStdString();
    FolderAssignmentStore store(root / "data");
    platform::SettingsFile defaults(root / "settings.plist");
    FolderIconManager manager(server);
    FolderIconServices::install({&manager, &store, &defaults, {}});
    FoldersPageModel page;
    const auto& icons = FolderIcon::builtInIcons();
    const auto allSettled = [&] {
        return std::none_of(icons.begin(), icons.end(), [&](const FolderIcon& i) { return page.isWaiting(idOf(i)); });
    };

    ::testing::internal::CaptureStderr();
    QElapsedTimer clock;
    clock.start();
    page.startLoadingPass();
    EXPECT_TRUE(page.isWaiting(idOf(icons[0]))) << "a card waits while its picture may come";
    const bool settled = runUntil(allSettled, int(timeout.count()) + slackMs);
    const qint64 took = clock.elapsed();
    ASSERT_TRUE(settled) << "cards still waiting after " << took << " ms";
    EXPECT_LE(took, timeout.count() + slackMs);
    for (const FolderIcon& icon : icons) {
        const QString id = idOf(icon);
        EXPECT_EQ(page.downloadFailureText(id), "Couldn't download this icon.") << id.toStdString();
        EXPECT_EQ(page.applyUnavailableReason(id), "The icon could not be downloaded") << id.toStdString();
        EXPECT_FALSE(page.canApply(id));
    }

    // Retry asks for every failed picture again: the cards wait again, then
    // fail again within the time-out, and the log keeps its one line.
    page.retryDownloads();
    for (const FolderIcon& icon : icons) {
        EXPECT_TRUE(page.isWaiting(idOf(icon))) << idOf(icon).toStdString();
        EXPECT_EQ(page.downloadFailureText(idOf(icon)), "");
    }
    EXPECT_TRUE(runUntil(allSettled, int(timeout.count()) + slackMs));
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(logged, "image cache: cannot download"), 1) << logged;
    EXPECT_NE(logged.find(server.baseUrl.toStdString() + "/folder-icons/"), std::string::npos) << logged;
    FolderIconServices::install({});
}

TEST_P(UnreachableServerTest, ThemeCoversStandOnTheShippedPictures)
{
    ::testing::internal::CaptureStderr();
    CoverImageManager covers(server);
    // While the downloads run, and after they failed, every card has the
    // theme's own picture.
    for (const auto& cover : CoverImageManager::coverFileNames()) {
        const QString theme = themeName(cover.theme);
        EXPECT_FALSE(covers.image(cover.theme).isNull()) << theme.toStdString();
        EXPECT_EQ(covers.imageUrl(theme), "image://covers/" + theme + "?r=0");
    }
    const auto anyRunning = [&] {
        return std::any_of(CoverImageManager::coverFileNames().begin(), CoverImageManager::coverFileNames().end(),
                           [&](const auto& c) {
                               const QString theme = themeName(c.theme);
                               return covers.cache().isDownloading(theme) || !covers.cache().hasFailed(theme);
                           });
    };
    ASSERT_TRUE(runUntil([&] { return !anyRunning(); }, int(timeout.count()) + slackMs));
    for (const auto& cover : CoverImageManager::coverFileNames()) {
        const QString theme = themeName(cover.theme);
        EXPECT_FALSE(covers.image(cover.theme).isNull()) << theme.toStdString();
        EXPECT_FALSE(covers.coverPending(theme)) << theme.toStdString();
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(logged, "image cache: cannot download"), 1) << logged;
}

INSTANTIATE_TEST_SUITE_P(Servers, UnreachableServerTest, testing::ValuesIn(unreachable),
                         [](const testing::TestParamInfo<Unreachable>& param) { return std::string(param.param.what); });

} // namespace
} // namespace halcyonite
