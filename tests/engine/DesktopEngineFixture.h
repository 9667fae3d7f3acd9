#pragma once
// A fixture for tests of the whole engine on the test X server: the
// engine with its render thread over a settings store of the test's own,
// real desktop windows on both screens, frames drawn on llvmpipe and read back
// from the X server itself. Ticks are given by hand, so each test decides how
// many frames it wants.
#include "DesktopTestSupport.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayManager.h"
#include "settings/StoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace halcyonite::testing {

class DesktopEngineFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs an X server (DISPLAY)";
        launch();
    }
    void TearDown() override
    {
        if (engine_) {
            engine_->shutdown();
            spin(50);
            engine_.reset();
        }
    }

    // Builds and starts the engine; the screens are the system's unless
    // given, the settings the fixture's own unless another store is given
    // (the application's, say).
    WallpaperEngine& startEngine(std::shared_ptr<platform::ScreenList> screens = {}, SettingsStore* settings = nullptr)
    {
        EngineOptions options;
        options.screens = std::move(screens);
        options.tickSource = std::make_unique<ManualTicks>(ticks_);
        // The machine's own memory pressure must not shed the preview in the
        // middle of a test (a loaded build machine does reach it); tests
        // inject the events they mean.
        options.memoryPressurePath = "/nonexistent/pressure/memory";
        auto made = WallpaperEngine::create(settings ? *settings : store(), std::move(options));
        EXPECT_TRUE(made.engine) << (made.error ? made.error->what() : "");
        engine_ = std::move(made.engine);
        if (engine_) {
            engine_->start();
            EXPECT_TRUE(waitUntil([this] {
                const std::lock_guard lock(ticks_->mutex);
                return ticks_->running;
            }));
        }
        return *engine_;
    }

    // Frames, each followed by the main thread's share of the work.
    void frames(int count, int msBetween = 20)
    {
        for (int i = 0; i < count; ++i) {
            ManualTicks::tick(*ticks_);
            engine_->waitForRenderQueue();
            spin(msBetween);
        }
    }

    // Frames until `done` holds (at most `limit` of them); true when it does.
    bool framesUntil(const std::function<bool()>& done, int limit = 300)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }

    // The pace the engine last asked of its ticks.
    TickPace pace()
    {
        const std::lock_guard lock(ticks_->mutex);
        return ticks_->pace;
    }

    std::set<std::uint32_t> viewableDisplays()
    {
        std::set<std::uint32_t> viewable;
        for (const std::uint32_t id : engine_->displayManager().displayIDSnapshot())
            if (auto* window = engine_->displayManager().window(id); window && probe_.isViewable(window->winId()))
                viewable.insert(id);
        return viewable;
    }

    std::shared_ptr<ManualTicks::State> ticks_ = std::make_shared<ManualTicks::State>();
    std::unique_ptr<WallpaperEngine> engine_;
    XProbe probe_;
};

} // namespace halcyonite::testing
