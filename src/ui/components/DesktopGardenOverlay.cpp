/*
 * Routes the display manager's overlay states to one garden object per window. The hook set by
 * install calls sync for each window; sync finds or makes that window's garden and hands it the
 * states. apply lets lifetime_ decide whether overlay_ exists, then updates it with the slot's
 * size and the window's pixel ratio. The overlay calls back through GardenOverlayViews for its web
 * views, which are built on the same slot.
 */
#include "ui/components/DesktopGardenOverlay.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayManager.h"
#include "engine/DisplaySurfaceContainer.h"
#include "platform/web/WebView.h"

namespace halcyonite {

namespace {

// One garden view over QtWebEngine.
class GardenWebView final : public GardenOverlayWebView {
public:
    GardenWebView(QQuickItem* slot, double z, std::function<void()> loadFinished)
        : web_(slot)
    {
        web_.setZ(z);
        // web_ is also the context object, so the callback cannot run once the view is gone.
        QObject::connect(&web_, &platform::WebView::loadFinished, &web_, std::move(loadFinished));
    }

    void setFrame(const QRectF& frame) override { web_.setGeometry(frame); }
    void setHidden(bool hidden) override { web_.setVisible(!hidden); }
    void loadPage(const QString& html) override { web_.loadHtml(html); }
    void evaluate(const QString& script, ScriptDone done) override { web_.evaluate(script, std::move(done)); }

private:
    platform::WebView web_;
};

constexpr double plantZ = 0.0;
constexpr double canZ = 1.0; // the can covers the plants

} // namespace

void DesktopGardenOverlay::install(DisplayManager& manager)
{
    // The window list is read on each call, so windows made after install are reached too.
    manager.overlayHooks().garden = [&manager](const DisplayOverlayStates& states) {
        for (BackgroundDisplayWindow* window : manager.windows())
            sync(*window, states);
    };
    manager.overlayHooks().garden(manager.overlayStates());
}

// The garden slot becomes the QObject parent: it owns the object that sync creates with a bare
// new, and of finds it there. The cast is written out because GardenOverlayViews is a private
// base, which std::make_unique could not convert to by itself.
DesktopGardenOverlay::DesktopGardenOverlay(BackgroundDisplayWindow& window)
    : QObject(window.container()->gardenSlot()),
      window_(window),
      lifetime_([this] { overlay_ = std::make_unique<GardenOverlay>(static_cast<GardenOverlayViews&>(*this)); },
                [this] { overlay_.reset(); })
{
    setObjectName(QStringLiteral("DesktopGardenOverlay"));
}

DesktopGardenOverlay::~DesktopGardenOverlay() = default;

DesktopGardenOverlay* DesktopGardenOverlay::of(const BackgroundDisplayWindow& window)
{
    return window.container()->gardenSlot()->findChild<DesktopGardenOverlay*>(QString(), Qt::FindDirectChildrenOnly);
}

void DesktopGardenOverlay::sync(BackgroundDisplayWindow& window, const DisplayOverlayStates& states)
{
    DesktopGardenOverlay* garden = of(window);
    (garden ? garden : new DesktopGardenOverlay(window))->apply(states);
}

void DesktopGardenOverlay::apply(const DisplayOverlayStates& states)
{
    // follow must hear of every state, also those with the garden off. When it returns false the
    // call ends here, before overlay_, which may be null, is used.
    if (!lifetime_.follow(states.gardenTheme == FluidTheme::garden, states.gardenEnabled))
        return;
    QQuickItem* slot = window_.container()->gardenSlot();
    overlay_->update(states.gardenTheme, states.garden, states.gardenEnabled, slot->size(),
                     window_.devicePixelRatio());
}

std::unique_ptr<GardenOverlayWebView> DesktopGardenOverlay::makePlantView(std::function<void()> loadFinished)
{
    return std::make_unique<GardenWebView>(window_.container()->gardenSlot(), plantZ, std::move(loadFinished));
}

std::unique_ptr<GardenOverlayWebView> DesktopGardenOverlay::makeCanView(std::function<void()> loadFinished)
{
    return std::make_unique<GardenWebView>(window_.container()->gardenSlot(), canZ, std::move(loadFinished));
}

void DesktopGardenOverlay::setOverlayHidden(bool hidden)
{
    // Hiding the slot hides both views together and leaves each view's own visible flag as it was.
    window_.container()->gardenSlot()->setVisible(!hidden);
}

} // namespace halcyonite
