/*
 * Adapts a HalcyoniteCoordinator to the WallpaperEngine interface. The factory at the end creates
 * the coordinator and wraps it, and from then on the wrapper owns it and passes calls straight
 * through. Making the engine does not call start(); that is left to the caller.
 */
#include "app/CoordinatorEngine.h"

#include "engine/DisplayManager.h"
#include "engine/HalcyoniteCoordinator.h"
#include "platform/Log.h"

namespace halcyonite {

namespace {

class CoordinatorEngine : public WallpaperEngine {
public:
    explicit CoordinatorEngine(std::unique_ptr<HalcyoniteCoordinator> coordinator)
        : coordinator_(std::move(coordinator))
    {
    }

    void start() override { coordinator_->start(); }
    void suspendRendering() override { coordinator_->suspendRendering(); }
    void resumeRendering(bool force) override { coordinator_->resumeRendering(force); }
    void shutdown() override { coordinator_->shutdown(); }
    std::optional<QImage> captureSnapshotImage() override { return coordinator_->captureSnapshotImage(); }
    HalcyoniteCoordinator* coordinator() override { return coordinator_.get(); }
    // The shown state is tested first because a connection made after the signal has gone out
    // would not hear it. In that case the callback runs before this returns, so the caller must be
    // ready for it. Otherwise it runs once at the signal, and the connection goes with the context
    // if that is destroyed earlier.
    void whenFirstPictureShown(QObject* context, std::function<void()> shown) override
    {
        DisplayManager& displays = coordinator_->displayManager();
        if (displays.hasShownPicture()) {
            shown();
            return;
        }
        QObject::connect(&displays, &DisplayManager::firstPictureShown, context, std::move(shown),
                         Qt::SingleShotConnection);
    }

private:
    std::unique_ptr<HalcyoniteCoordinator> coordinator_;
};

} // namespace

std::unique_ptr<WallpaperEngine> makeCoordinatorEngine(SettingsStore& settings)
{
    auto made = HalcyoniteCoordinator::create(settings);
    if (!made.coordinator) {
        platform::log::error(platform::log::withProductPrefix(
            "wallpaper engine unavailable: "
            + (made.error ? made.error->description().toStdString() : std::string("unknown error"))));
        return nullptr;
    }
    return std::make_unique<CoordinatorEngine>(std::move(made.coordinator));
}

} // namespace halcyonite
