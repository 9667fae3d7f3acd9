// What renewing the render thread's context costs the frames around it.
//
// Where the driver keeps what it compiled for a context (llvmpipe), the
// renderer renews the context at a theme switch, before the chosen theme's
// first frame, which compiles its shaders in the new context; 10 s later the
// theme left is let go (its engine's objects deleted, the heap trimmed). For
// each theme, headless at 1280 x 720 on one desktop display (Mesa's llvmpipe
// through surfaceless EGL, as the tests have it), on a clock the bench steps,
// the switch made from neon (from contour to neon):
//
//   steady      a frame of the theme, its shaders compiled (median of 5)
//   switch      the theme's first frame after the switch, the renewal and
//               its compilation included
//   after       the dearest of the next 5 frames
//   release     the frame that lets the theme left go, 10 s on
//   next        the frame after that
//   no renewal  the switch's first frame of a renderer that keeps its
//               context (what the switch costs without the renewal)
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
    double switched = 0;
    double after = 0;
    double release = 0;
    double next = 0;
    double unrenewed = 0;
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

// The first frame of `theme` after the switch from the theme left, with or
// without the renewal; with it, the frames after too.
void measureSwitch(Theme theme, bool renews, Round& round)
{
    using std::chrono::seconds;
    // Neon is the theme left (contour's, when neon is measured).
    const Theme left = theme == Theme::neon ? Theme::contour : Theme::neon;
    Clock::time_point now{};
    RendererOptions options;
    options.startTheme = left;
    options.clock = [&now] { return now; };
    if (!renews)
        options.renewContext = [] { return false; };
    RenderHarness harness(kWidth, kHeight, options);
    for (int i = 0; i < 3; ++i)
        frameAt(harness, now, Clock::time_point{seconds(0)}, left);
    const int renewals = harness.contextRenewals();
    const double first = frameAt(harness, now, Clock::time_point{seconds(1)}, theme);
    if (!renews) {
        round.unrenewed = first;
        return;
    }
    round.switched = first;
    if (harness.contextRenewals() != renewals + 1)
        std::fprintf(stderr, "%s: no renewal at the switch\n", std::string(rawValue(theme)).c_str());
    std::vector<double> after;
    for (int i = 0; i < 5; ++i)
        after.push_back(frameAt(harness, now, Clock::time_point{seconds(1)}, theme));
    round.after = *std::max_element(after.begin(), after.end());
    std::vector<double> steady;
    for (int i = 0; i < 5; ++i)
        steady.push_back(frameAt(harness, now, Clock::time_point{seconds(2)}, theme));
    round.steady = median(steady);
    round.release = frameAt(harness, now, Clock::time_point{seconds(20)}, theme);
    round.next = frameAt(harness, now, Clock::time_point{seconds(20)}, theme);
    if (harness.contextRenewals() != renewals + 1)
        std::fprintf(stderr, "%s: renewed after the switch\n", std::string(rawValue(theme)).c_str());
}

Round measure(Theme theme)
{
    Round round;
    measureSwitch(theme, true, round);
    measureSwitch(theme, false, round);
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
    std::printf("| theme | steady | switch | after (dearest of 5) | release | next | switch, no renewal |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const auto& entry : EnumTraits<Theme>::cases) {
        if (!themeDraw(entry.value).engine)
            continue;
        std::vector<double> steady, switched, after, release, next, unrenewed;
        for (int i = 0; i < rounds; ++i) {
            const Round round = measure(entry.value);
            steady.push_back(round.steady);
            switched.push_back(round.switched);
            after.push_back(round.after);
            release.push_back(round.release);
            next.push_back(round.next);
            unrenewed.push_back(round.unrenewed);
        }
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", std::string(entry.rawValue).c_str(),
                    spread(steady).c_str(), spread(switched).c_str(), spread(after).c_str(), spread(release).c_str(),
                    spread(next).c_str(), spread(unrenewed).c_str());
        std::fflush(stdout);
    }
    return 0;
}
