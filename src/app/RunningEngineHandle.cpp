#include "app/RunningEngineHandle.h"

#include "engine/DisplayManager.h"
#include "engine/WallpaperEngine.h"
#include "platform/Log.h"

#include <memory>
#include <utility>

namespace halcyonite {

namespace {

class RunningEngineHandle : public EngineHandle {
public:
    explicit RunningEngineHandle(std::unique_ptr<WallpaperEngine> coordinator) : coordinator_(std::move(coordinator)) {}

    void start() override { coordinator_->start(); }
    void suspendRendering() override { coordinator_->suspendRendering(); }
    void resumeRendering(bool force) override { coordinator_->resumeRendering(force); }
    void shutdown() override { coordinator_->shutdown(); }
    std::optional<QImage> captureSnapshotImage() override { return coordinator_->captureSnapshotImage(); }
    WallpaperEngine* coordinator() override { return coordinator_.get(); }
    void whenFirstPictureShown(QObject* context, std::function<void()> shown) override
    {
        DisplayManager& displays = coordinator_->displayManager();
        if (displays.hasShownPicture() || displays.hasNothingToShow()) {
            shown();
            return;
        }
        // Whichever comes first; the other finds nothing left to call.
        auto once = std::make_shared<std::function<void()>>(std::move(shown));
        const auto call = [once] {
            if (*once)
                std::exchange(*once, nullptr)();
        };
        QObject::connect(&displays, &DisplayManager::firstPictureShown, context, call, Qt::SingleShotConnection);
        QObject::connect(&displays, &DisplayManager::nothingToShow, context, call, Qt::SingleShotConnection);
    }

private:
    std::unique_ptr<WallpaperEngine> coordinator_;
};

} // namespace

std::unique_ptr<EngineHandle> makeEngineHandle(SettingsStore& settings)
{
    auto made = WallpaperEngine::create(settings);
    if (!made.coordinator) {
        platform::log::error(platform::log::withProductPrefix(
            "wallpaper engine unavailable: "
            + (made.error ? made.error->description().toStdString() : std::string("unknown error"))));
        return nullptr;
    }
    return engineHandleFor(std::move(made.coordinator));
}

std::unique_ptr<EngineHandle> engineHandleFor(std::unique_ptr<WallpaperEngine> coordinator)
{
    return std::make_unique<RunningEngineHandle>(std::move(coordinator));
}

} // namespace halcyonite
