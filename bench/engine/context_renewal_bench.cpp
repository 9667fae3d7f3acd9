// What renewing the render thread's context costs the frames around it.
//
// After a frame that let an engine go, the renderer waits for the work in
// flight, makes a new context of the same share group and destroys the old
// one (what the driver kept for it goes with it); the next frame of the theme
// still shown has its shaders compiled again by the driver. For each theme,
// headless at 1280 x 720 on one desktop display (Mesa's llvmpipe through
// surfaceless EGL, as the tests have it), on a clock the bench steps:
//
//   steady   a frame of the theme, its shaders compiled (median of 5)
//   renewal  the frame that lets another theme's engine go, the renewal after
//            it included
//   first    the next frame, its shaders compiled again for the new context
//
// each as the render thread's wall time for Renderer::render and the wait for
// the GPU, min / median / max over ROUNDS rounds (default 3), a new renderer
// each round. A measurement, never a test.
//
// Run: LIBGL_ALWAYS_SOFTWARE=1 build/bench/engine/context_renewal_bench

#include "engine/Renderer.h"
#include "engine/ThemeDrawTable.h"
#include "platform/gpu/CommandQueue.h"
#include "settings/SettingsSnapshot.h"
#include "support/RenderHarness.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace halcyonite;
using halcyonite::testing::RenderHarness;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;

struct Round {
    double steady = 0;
    double renewal = 0;
    double first = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

std::string spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f", values.front(), median(values), values.back());
    return text;
}

// One frame of `theme` at `at`: the render thread's wall time in ms.
double frameAt(RenderHarness& harness, Clock::time_point& now, Clock::time_point at, Theme theme)
{
    now = at;
    SettingsSnapshot settings;
    settings.theme = theme;
    const FrameContext frame = harness.frame(settings);
    const auto start = Clock::now();
    harness.renderer().render(harness.surface(), frame, nullptr, 0);
    harness.renderer().commandQueue()->waitUntilIdle();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Round measure(Theme theme)
{
    using std::chrono::seconds;
    // Neon is the theme left (contour's, when neon is measured).
    const Theme left = theme == Theme::neon ? Theme::contour : Theme::neon;
    Clock::time_point now{};
    RendererOptions options;
    options.startTheme = left;
    options.clock = [&now] { return now; };
    RenderHarness harness(kWidth, kHeight, options);
    frameAt(harness, now, Clock::time_point{seconds(0)}, left);
    std::vector<double> steady;
    for (int i = 0; i < 8; ++i) {
        const double ms = frameAt(harness, now, Clock::time_point{seconds(1)}, theme);
        if (i >= 3)
            steady.push_back(ms);
    }
    Round round;
    round.steady = median(steady);
    const int renewals = harness.contextRenewals();
    round.renewal = frameAt(harness, now, Clock::time_point{seconds(20)}, theme);
    if (harness.contextRenewals() != renewals + 1)
        std::fprintf(stderr, "%s: no renewal\n", std::string(rawValue(theme)).c_str());
    round.first = frameAt(harness, now, Clock::time_point{seconds(20)}, theme);
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and images of the neon, glyph and ASCII themes need the GUI side.
    QGuiApplication app(argc, argv);
    const int rounds = std::max(1, std::getenv("ROUNDS") ? std::atoi(std::getenv("ROUNDS")) : 3);
    std::printf("ms on the render thread, min / median / max of %d rounds, %u x %u\n", rounds, kWidth, kHeight);
    std::printf("%-12s %-22s %-22s %-22s\n", "theme", "steady", "renewal frame", "first frame after");
    for (const auto& entry : EnumTraits<Theme>::cases) {
        if (!themeDraw(entry.value).engine)
            continue;
        std::vector<double> steady, renewal, first;
        for (int i = 0; i < rounds; ++i) {
            const Round round = measure(entry.value);
            steady.push_back(round.steady);
            renewal.push_back(round.renewal);
            first.push_back(round.first);
        }
        std::printf("%-12s %-22s %-22s %-22s\n", std::string(entry.rawValue).c_str(), spread(steady).c_str(),
                    spread(renewal).c_str(), spread(first).c_str());
        std::fflush(stdout);
    }
    return 0;
}
