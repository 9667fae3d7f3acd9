/*
 * Wraps a WallpaperEngine in the EngineHandle interface, owning it and passing most calls straight
 * through. Creation either yields a handle or logs the failure, records the reason on the status
 * and returns null, so callers must check the result.
 */
#include "app/RunningEngineHandle.h"

#include "engine/DisplayManager.h"
#include "engine/WallpaperEngine.h"
#include "engine/WallpaperStatus.h"
#include "platform/Log.h"

#include <memory>
#include <utility>

namespace halcyonite {

namespace {

class RunningEngineHandle : public EngineHandle {
public:
    explicit RunningEngineHandle(std::unique_ptr<WallpaperEngine> engine) : engine_(std::move(engine)) {}

    void start() override { engine_->start(); }
    void suspendRendering() override { engine_->suspendRendering(); }
    void resumeRendering(bool force) override { engine_->resumeRendering(force); }
    void shutdown() override { engine_->shutdown(); }
    std::optional<QImage> captureSnapshotImage() override { return engine_->captureSnapshotImage(); }
    WallpaperEngine* engine() override { return engine_.get(); }
    void whenFirstPictureShown(QObject* context, std::function<void()> shown) override
    {
        // A picture already shown, or nothing to show, is answered at once, before this call
        // returns: the signals below may have been emitted already, and waiting for them could
        // then last for good.
        DisplayManager& displays = engine_->displayManager();
        if (displays.hasShownPicture() || displays.hasNothingToShow()) {
            shown();
            return;
        }
        // Whichever comes first; the other finds nothing left to call.
        auto once = std::make_shared<std::function<void()>>(std::move(shown));
        // Both connections share one function through the pointer. It is emptied before it is
        // called, so the second signal, even one emitted from inside the callback, finds null and
        // does nothing.
        const auto call = [once] {
            if (*once)
                std::exchange(*once, nullptr)();
        };
        // Destroying `context` drops both connections, and the callback then never runs.
        QObject::connect(&displays, &DisplayManager::firstPictureShown, context, call, Qt::SingleShotConnection);
        QObject::connect(&displays, &DisplayManager::nothingToShow, context, call, Qt::SingleShotConnection);
    }

private:
    std::unique_ptr<WallpaperEngine> engine_;
};

} // namespace

std::unique_ptr<EngineHandle> makeEngineHandle(SettingsStore& settings, WallpaperStatus& status)
{
    auto made = WallpaperEngine::create(settings);
    if (!made.engine) {
        // A failure without error details still gives the status a reason, the general one.
        const QString reason = made.error ? made.error->reason() : WallpaperStatus::unknownReason();
        platform::log::error(platform::log::withProductPrefix(
            "wallpaper engine unavailable: "
            + (made.error ? made.error->description().toStdString() : std::string("unknown error")) + " ("
            + reason.toStdString() + ")"));
        status.setUndrawable(reason);
        return nullptr;
    }
    return engineHandleFor(std::move(made.engine));
}

std::unique_ptr<EngineHandle> engineHandleFor(std::unique_ptr<WallpaperEngine> engine)
{
    return std::make_unique<RunningEngineHandle>(std::move(engine));
}

} // namespace halcyonite
