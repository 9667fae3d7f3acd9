/*
 * Runs the backdrop loader against a real settings store on a temporary home, with three callbacks
 * standing in for the desktop: the picture it reports, the colour it reports, and the writer that
 * turns a colour into a picture file. A test sets the fixture's fields, calls load() on a fresh
 * backdrop, then reads the outcome from the stored glass parameters and the writer's call count.
 * The cases run from a usable picture, through a solid colour and files that are no picture, to a
 * write that fails.
 */
#include "ui/main/LiquidGlassBackdrop.h"

#include "platform/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace halcyonite::ui {
namespace {

// The backdrop over fake desktop sources and a real settings store.
class LiquidGlassBackdropTest : public testing::Test {
protected:
    // Both highlights start above zero, so a test can tell a load that cleared them from one that
    // left them alone.
    void SetUp() override
    {
        LiquidGlassParameters glass = settings.liquidGlass();
        glass.specular = 0.28f;
        glass.fresnel = 0.42f;
        settings.setLiquidGlass(glass);
    }

    // The callbacks read the fixture's fields when they are called, so a test may change picture
    // or color between two loads. They hold this, so the backdrop must not outlive the fixture.
    LiquidGlassBackdrop backdrop()
    {
        return LiquidGlassBackdrop(settings,
                                   {
                                       [this] { return picture; },
                                       [this] { return color; },
                                       [this](const QColor& c) {
                                           // Counted before the failure is decided, so a refused
                                           // write still shows as one call.
                                           ++writes;
                                           return writerFails ? std::nullopt
                                                              : LiquidGlassBackdrop::writeSolidColorPicture(
                                                                  c, (home.path() + "/support").toStdString());
                                       },
                                   });
    }

    // The format is given outright, so the file holds a PNG whatever its name suggests. EXPECT is
    // used because ASSERT cannot return from a function that gives a value.
    QString makePicture(const QString& name)
    {
        const QString path = home.path() + "/" + name;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Declaration order matters: defaults takes its path from home, and settings is built over
    // defaults.
    test::TempHome home;
    platform::SettingsFile defaults{(home.path() + "/settings.plist").toStdString()};
    SettingsStore settings{defaults};
    std::optional<QString> picture;
    std::optional<QColor> color;
    bool writerFails = false;
    int writes = 0;
};

TEST_F(LiquidGlassBackdropTest, ARealPictureIsTakenAsItIsTwice)
{
    picture = makePicture("lake.png");
    QSignalSpy published(&settings, &SettingsStore::liquidGlassChanged);
    backdrop().load();
    // The second load meets the path it has already stored and still publishes, hence a count of
    // two.
    backdrop().load();
    EXPECT_EQ(settings.liquidGlass().imagePath, *picture);
    EXPECT_FLOAT_EQ(settings.liquidGlass().specular, 0.28f);
    EXPECT_FLOAT_EQ(settings.liquidGlass().fresnel, 0.42f);
    EXPECT_EQ(published.count(), 2);
    EXPECT_EQ(writes, 0);
}

TEST_F(LiquidGlassBackdropTest, ASolidColourPictureGivesAWrittenPictureWithoutHighlights)
{
    // This file is a readable PNG too, so it is not a broken picture that sends load() to the
    // colour.
    picture = makePicture("Solid Colors.png");
    color = QColor(0x1a, 0x2b, 0x3c);
    QSignalSpy published(&settings, &SettingsStore::liquidGlassChanged);
    backdrop().load();
    const QString path = settings.liquidGlass().imagePath;
    // The file name carries the colour's hex digits: 0x1a, 0x2b, 0x3c gives 1a2b3c.
    EXPECT_TRUE(path.endsWith("liquid-glass-solid-color-1a2b3c.png")) << path.toStdString();
    EXPECT_EQ(QImage(path).pixelColor(3, 3), *color);
    EXPECT_FLOAT_EQ(settings.liquidGlass().specular, 0.0f);
    EXPECT_FLOAT_EQ(settings.liquidGlass().fresnel, 0.0f);
    EXPECT_EQ(published.count(), 3) << "picture, specular and fresnel are three published writes";

    // Another colour is another file: a scene saved with the first keeps it.
    color = QColor(Qt::white);
    backdrop().load();
    EXPECT_NE(settings.liquidGlass().imagePath, path);
    EXPECT_EQ(QImage(path).pixelColor(3, 3), QColor(0x1a, 0x2b, 0x3c));
}

TEST_F(LiquidGlassBackdropTest, AMissingPictureWithoutAColourChangesNothing)
{
    // No colour is set in any round, so there is nothing to fall back on and the writer must stay
    // unused.
    for (const std::optional<QString>& gone : {std::optional<QString>(home.path() + "/deleted.png"),
                                               std::optional<QString>(home.path()), // a folder is no picture
                                               std::optional<QString>()}) {
        picture = gone;
        backdrop().load();
        EXPECT_TRUE(settings.liquidGlass().imagePath.isEmpty());
        EXPECT_FLOAT_EQ(settings.liquidGlass().specular, 0.28f);
    }
    EXPECT_EQ(writes, 0);
}

TEST_F(LiquidGlassBackdropTest, WhatIsNoPictureGivesTheDesktopsColourInstead)
{
    QFile text(home.path() + "/notes.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all, whatever its name says\n");
    text.close();
    // A FIFO would hold an open that waits for a writer: it must be refused
    // at once.
    const QString fifo = home.path() + "/pipe.png";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // A picture's own formats are taken: an SVG as Xfce ships its default.
    QFile svg(home.path() + "/shapes.svg");
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    // The long comment pushes the svg tag more than 6000 bytes in, so a check of only the first
    // few kilobytes would not meet it.
    svg.write("<?xml version=\"1.0\"?>\n<!-- " + QByteArray(6000, '-')
              + " -->\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" "
                "height=\"8\"/></svg>\n");
    svg.close();

    color = QColor(0x20, 0x40, 0x60);
    const std::pair<QString, bool> cases[] = {{text.fileName(), false}, {fifo, false}, {svg.fileName(), true}};
    for (const auto& [path, taken] : cases) {
        // Cleared each round: the text file and the FIFO expect the same colour file, so a path
        // left from the first would let the second pass unearned.
        settings.setLiquidGlass({});
        picture = path;
        backdrop().load();
        if (taken)
            EXPECT_EQ(settings.liquidGlass().imagePath, path);
        else
            EXPECT_TRUE(settings.liquidGlass().imagePath.endsWith("liquid-glass-solid-color-204060.png"))
                << path.toStdString() << " gave " << settings.liquidGlass().imagePath.toStdString();
    }
}

TEST_F(LiquidGlassBackdropTest, AFailedWriteLeavesThePathAsItWas)
{
    picture = makePicture("Transparent.tiff.png");
    color = QColor(Qt::red);
    writerFails = true;
    backdrop().load();
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(settings.liquidGlass().imagePath.isEmpty());
    // The highlights are kept as well: they must not be cleared for a picture that was never
    // written.
    EXPECT_FLOAT_EQ(settings.liquidGlass().fresnel, 0.42f);

    // The real writer reports failure too when its folder cannot be made.
    QFile blocker(home.path() + "/blocked");
    // An ordinary file now sits where a parent folder is needed, so making the folder below it
    // fails whatever the user's permissions.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(LiquidGlassBackdrop::writeSolidColorPicture(Qt::red, (home.path() + "/blocked/inside").toStdString()));
}

} // namespace
} // namespace halcyonite::ui
