/*
 * Checks, against temporary folders and an in-memory desktop, how the black wallpaper picture is
 * written and how a picture is put on screens. The writer tests come first and look at the file on
 * disk: its path, size, pixels and the error when its folder can't be made. The service tests then
 * hand a fake desktop to the service, keep a raw pointer to it, and read back what each screen
 * ended up with. Two policies are pinned down: the black wallpaper run stops at the first refusing
 * screen, while a chosen picture skips it and goes on.
 */
#include "app/WallpaperFileWriter.h"
#include "app/WallpaperService.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halcyonite {
namespace {

// Pixels are compared as 0xAARRGGBB, so a transparent black pixel (0x00000000) fails too. An image
// of no size has no pixels to check and gives true, so callers must check the size first.
bool allOpaqueBlack(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0xFF000000u)
                return false;
    return true;
}

TEST(WallpaperFileWriter, WritesOneBlackPictureInTheDataFolder)
{
    QTemporaryDir base;
    // The lambda captures the temporary folder by reference, so the folder has to outlive the
    // writer.
    const WallpaperFileWriter writer([&] { return std::filesystem::path(base.path().toStdString()); });
    // The second run meets the file left by the first, so overwriting is covered as well as
    // creating.
    for (int run = 0; run < 2; ++run) {
        const auto file = writer.writeBlackWallpaper();
        ASSERT_TRUE(file) << file.error();
        EXPECT_EQ(QString::fromStdString(file->string()), base.path() + "/Halcyonite/Onboarding/black-wallpaper.png");
    }
    // Twice leaves one file and nothing half-written beside it.
    EXPECT_EQ(QDir(base.path() + "/Halcyonite/Onboarding").entryList(QDir::Files | QDir::Hidden),
              QStringList{"black-wallpaper.png"});
    const QImage image(base.path() + "/Halcyonite/Onboarding/black-wallpaper.png", "PNG");
    // A picture that fails to load is 0 by 0 and would pass the pixel check below, so a wrong size
    // ends the test here.
    ASSERT_EQ(image.size(), QSize(1920, 1080));
    EXPECT_TRUE(allOpaqueBlack(image));
}

TEST(WallpaperFileWriter, WithoutADataFolderTheTemporaryFolder)
{
    QTemporaryDir temporary;
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toUtf8());
    const auto file = WallpaperFileWriter([] { return std::nullopt; }).writeBlackWallpaper();
    // Put back before the assertion, because a failing ASSERT_TRUE returns at once and later tests
    // would then run with TMPDIR naming a removed folder.
    qputenv("TMPDIR", before);
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(QString::fromStdString(file->string()), temporary.path() + "/black-wallpaper.png");
}

TEST(WallpaperFileWriter, AFolderThatCannotBeMadeIsAnError)
{
    QTemporaryDir base;
    QFile blocker(base.path() + "/Halcyonite");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder goes
    blocker.close();
    const auto file =
        WallpaperFileWriter([&] { return std::filesystem::path(base.path().toStdString()); }).writeBlackWallpaper();
    ASSERT_FALSE(file);
    // The message has to name the folder that couldn't be made, not just report a failure.
    EXPECT_NE(file.error().find("Halcyonite/Onboarding"), std::string::npos) << file.error();
}

// Screens and their options as a desktop keeps them; one may refuse.
class DesktopOfScreens : public platform::DesktopWallpaperClient {
public:
    // The tests fill this by position, so the field order matters: {"second", {}, {}, true} is a
    // name, no options, no picture, and a refusal.
    struct Screen {
        QString name;
        Options options;
        QString picture;
        bool refuses = false;
    };
    std::vector<Screen> screenList;
    std::string unreachable; // the desktop cannot be asked when set
    std::vector<std::pair<QString, Options>> calls;

    platform::Expected<QStringList> screens() override
    {
        // Only the listing fails when the desktop is unreachable; the other two methods ignore
        // this field, so tests check the call log to see that no screen was set.
        if (!unreachable.empty())
            return platform::Expected<QStringList>::failure(unreachable);
        QStringList names;
        for (const auto& screen : screenList)
            names << screen.name;
        return names;
    }
    std::optional<Options> desktopImageOptions(const QString& name) override
    {
        if (Screen* screen = find(name))
            return screen->options;
        return std::nullopt;
    }
    platform::Status setDesktopImage(const QString& path, const QString& name, const Options& options) override
    {
        // Logged before the lookup and the refusal, so the log counts attempts, including those
        // that fail or name an unknown screen.
        calls.emplace_back(name, options);
        Screen* screen = find(name);
        if (!screen)
            return {};
        // Returns before anything is stored, so a refusing screen keeps its earlier picture and
        // options.
        if (screen->refuses)
            return platform::Status::failure("screen " + name.toStdString() + " refused");
        screen->picture = path;
        screen->options = options;
        return {};
    }

private:
    // Gives the first screen of that name, or null. The pointer goes into the vector and is valid
    // only until the vector is resized.
    Screen* find(const QString& name)
    {
        for (auto& screen : screenList)
            if (screen.name == name)
                return &screen;
        return nullptr;
    }
};

TEST(WallpaperService, EveryScreenKeepsItsOwnOptions)
{
    QTemporaryDir base;
    auto desktop = std::make_unique<DesktopOfScreens>();
    desktop->screenList = {{"left", {{"scaling", "fit"}}, {}}, {"right", {{"scaling", "fill"}}, {}}};
    // Taken before the move, which empties the unique_ptr but leaves the object where it is;
    // usable only while the service keeps the desktop alive.
    DesktopOfScreens* screens = desktop.get();
    WallpaperService service(std::move(desktop),
                             WallpaperFileWriter([&] { return std::filesystem::path(base.path().toStdString()); }));
    const BlackWallpaperResult result = service.applyBlackWallpaper();
    const QString file = base.path() + "/Halcyonite/Onboarding/black-wallpaper.png";
    // The result carries a file URL, whereas the screens below are given the plain path.
    EXPECT_EQ(result.url, QUrl::fromLocalFile(file).toString());
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(screens->screenList[0].picture, file);
    EXPECT_EQ(screens->screenList[0].options.value("scaling"), "fit");
    EXPECT_EQ(screens->screenList[1].picture, file);
    EXPECT_EQ(screens->screenList[1].options.value("scaling"), "fill");
}

TEST(WallpaperService, ARefusingScreenEndsTheRunWithItsError)
{
    QTemporaryDir base;
    auto desktop = std::make_unique<DesktopOfScreens>();
    desktop->screenList = {{"first", {}, {}}, {"second", {}, {}, true}, {"third", {}, {}}};
    DesktopOfScreens* screens = desktop.get();
    WallpaperService service(std::move(desktop),
                             WallpaperFileWriter([&] { return std::filesystem::path(base.path().toStdString()); }));
    const BlackWallpaperResult result = service.applyBlackWallpaper();
    EXPECT_EQ(result.error, "screen second refused");
    EXPECT_EQ(result.url, "");
    EXPECT_FALSE(screens->screenList[0].picture.isEmpty()) << "set before the refusal: kept";
    EXPECT_TRUE(screens->screenList[2].picture.isEmpty());
    // The accepted call for "first" and the refused one for "second"; "third" was never tried.
    EXPECT_EQ(screens->calls.size(), 2u);
    EXPECT_TRUE(QFile::exists(base.path() + "/Halcyonite/Onboarding/black-wallpaper.png"));
}

TEST(WallpaperService, NoPictureNoScreenTouched)
{
    QTemporaryDir base;
    QFile blocker(base.path() + "/Halcyonite");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto desktop = std::make_unique<DesktopOfScreens>();
    desktop->screenList = {{"only", {}, {}}};
    DesktopOfScreens* screens = desktop.get();
    WallpaperService service(std::move(desktop),
                             WallpaperFileWriter([&] { return std::filesystem::path(base.path().toStdString()); }));
    EXPECT_NE(service.applyBlackWallpaper().error, "");
    // An empty log shows the picture is written before any screen is set.
    EXPECT_TRUE(screens->calls.empty());
}

// A desktop that cannot be asked for its screens is an error, not a run that
// set nothing.
TEST(WallpaperService, ADesktopThatCannotBeAskedIsAnError)
{
    QTemporaryDir base;
    auto desktop = std::make_unique<DesktopOfScreens>();
    desktop->screenList = {{"only", {}, {}}};
    desktop->unreachable = "the desktop's settings service is not running";
    DesktopOfScreens* screens = desktop.get();
    WallpaperService service(std::move(desktop),
                             WallpaperFileWriter([&] { return std::filesystem::path(base.path().toStdString()); }));
    EXPECT_EQ(service.applyBlackWallpaper().error, "the desktop's settings service is not running");
    EXPECT_TRUE(screens->calls.empty());
}

// A chosen picture goes to every screen with that screen's own options; a
// screen that refuses is passed over and the others still take it.
TEST(WallpaperService, AChosenPictureGoesToEveryScreenThatTakesIt)
{
    // Each row's flags follow the order of its screens, and the count equals the number of true
    // ones: with "b" refusing, "a" and "c" give 2.
    const struct {
        const char* name;
        std::vector<DesktopOfScreens::Screen> screens;
        std::string unreachable;
        int taken;
        std::vector<bool> set;
    } cases[] = {
        {"two screens, own options",
         {{"left", {{"scaling", "fit"}}, {}}, {"right", {{"color", "#102030"}}, {}}},
         {},
         2,
         {true, true}},
        {"the middle one refuses",
         {{"a", {}, {}}, {"b", {}, {}, true}, {"c", {{"scaling", "span"}}, {}}},
         {},
         2,
         {true, false, true}},
        {"no screens", {}, {}, 0, {}},
        {"the desktop cannot be asked", {{"only", {}, {}}}, "no settings service", 0, {false}},
    };
    // The space and the accented letter check that the path reaches the screens unaltered. The
    // file needn't exist, as the fake only stores the path.
    const QString picture = QStringLiteral("/home/me/Pictures/mon été.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto desktop = std::make_unique<DesktopOfScreens>();
        desktop->screenList = c.screens;
        desktop->unreachable = c.unreachable;
        DesktopOfScreens* screens = desktop.get();
        WallpaperService service(std::move(desktop));
        EXPECT_EQ(service.setPictureOnEveryScreen(picture), c.taken);
        for (std::size_t i = 0; i < c.set.size(); ++i) {
            EXPECT_EQ(screens->screenList[i].picture == picture, c.set[i]) << i;
            // Compared with the row's own list, which the run can't change because the desktop got
            // a copy; this holds for refusing screens too.
            EXPECT_EQ(screens->screenList[i].options, c.screens[i].options) << "the screen's own options, kept";
        }
    }
}

} // namespace
} // namespace halcyonite
