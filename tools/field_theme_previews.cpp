// Draws the field themes (magnetic, net, pulse, smoke, and a few modes of
// each) at 640 x 360 through the engine's renderer on Mesa's software GL,
// once after a cursor sweep and once with the cursor still, and writes them
// as PNGs to look at:
//
//     LIBGL_ALWAYS_SOFTWARE=1 build/tools/field_theme_previews <folder> [theme]
//
// writes <folder>/preview_<theme><mode>.png and preview_still_....png; a
// theme name (e.g. "smoke") draws only that theme.

#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/gpu/Device.h"
#include "render/SharedFieldBuilder.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"
#include "support/ThemeTestSupport.h"

using namespace halcyonite;

namespace {

struct Variant {
    Theme theme;
    const char* themeName;
    const char* mode;
    std::function<void(SettingsSnapshot&)> change;
};

const std::vector<Variant> variants = {
    {Theme::magnetic, "magnetic", "", [](auto&) {}},
    {Theme::magnetic, "magnetic", "_real", [](auto& s) { s.magnetic.mode = MagneticMode::realWorld; }},
    {Theme::magnetic, "magnetic", "_long", [](auto& s) { s.magnetic.filingLength = 12.0f; }},
    {Theme::net, "net", "", [](auto&) {}},
    {Theme::net, "net", "_hexagon", [](auto& s) { s.net.shape = NetHoleShape::hexagon; }},
    {Theme::net, "net", "_triangle", [](auto& s) { s.net.shape = NetHoleShape::triangle; }},
    {Theme::net, "net", "_spider", [](auto& s) { s.net.shape = NetHoleShape::spider; }},
    {Theme::pulse, "pulse", "", [](auto&) {}},
    {Theme::pulse, "pulse", "_autopilot", [](auto& s) { s.autoPilotEnabled = true; }},
    {Theme::smoke, "smoke", "", [](auto&) {}},
    {Theme::smoke, "smoke", "_autopilot", [](auto& s) { s.autoPilotEnabled = true; }},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [theme]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const char* folderVariable = "HALCYONITE_FIELD_THEME_IMAGES";
    qputenv(folderVariable, argv[1]);
    const std::string only = argc > 2 ? argv[2] : "";

    halcyonite::testing::RenderHarness harness(640, 360);
    const auto windowBuffer = harness.device().makeBuffer(32); // no windows
    for (const Variant& v : variants) {
        if (!only.empty() && only != v.themeName)
            continue;
        // The theme as it first shows, with the cursor leading.
        SettingsSnapshot settings = halcyonite::testing::startingSettings(v.theme);
        settings.autoPilotEnabled = false;
        v.change(settings);
        halcyonite::testing::CursorSweep sweep{40, 20.0f, {0.35, 0.4}, {0.6, 0.55}};
        for (const char* kind : {"preview_", "preview_still_"}) {
            harness.renderer().sharedFieldBuilder().resetAllResources();
            const auto frames =
                halcyonite::testing::sweepFrames(harness.frame(settings), sweep, harness.width(), harness.height());
            const auto pixels = halcyonite::testing::renderFrames(harness, frames, windowBuffer);
            halcyonite::testing::keepPicture(
                halcyonite::testing::pictureOf(pixels, int(harness.width()), int(harness.height())), folderVariable,
                std::string(kind) + v.themeName + v.mode);
            sweep.to = sweep.from;
        }
    }
    return 0;
}
