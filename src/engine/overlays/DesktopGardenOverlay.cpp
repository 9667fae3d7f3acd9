/*
 * Puts the garden on one desktop window by linking the shared overlay lifetime to a GardenOverlay.
 * sync() finds or makes the object in the window's garden slot and applies the states, which makes
 * the GardenOverlay when the views are wanted and then passes it the garden's settings. The
 * GardenOverlay calls back through the GardenOverlayViews methods for its web views, which become
 * items in that same slot, and to hide or show the slot as a whole.
 */
#include "engine/overlays/DesktopGardenOverlay.h"

#include "engine/BackgroundDisplayWindow.h"
#include "engine/DisplayOverlayStates.h"
#include "engine/DisplaySurfaceContainer.h"
#include "platform/web/WebView.h"

namespace halcyonite {

namespace {

// One garden view over QtWebEngine.
class GardenWebView final : public GardenOverlayWebView {
public:
    // The desktop's pictures are no document to read: the page stays out
    // of a screen reader's tree.
    GardenWebView(QQuickItem* slot, double z, std::function<void()> loadFinished)
        : web_(slot, platform::WebView::Options{.pageForReaders = false})
    {
        web_.setZ(z);
        // With the view itself as context, the connection ends with it, so the callback cannot
        // fire for a destroyed view.
        QObject::connect(&web_, &platform::WebView::loadFinished, &web_, std::move(loadFinished));
    }

    void setFrame(const QRectF& frame) override { web_.setGeometry(frame); }
    void setHidden(bool hidden) override { web_.setVisible(!hidden); }
    void loadPage(const QString& html) override { web_.loadHtml(html); }
    bool pageLost() const override { return web_.isPageLost(); }
    void evaluate(const QString& script, ScriptDone done) override { web_.evaluate(script, std::move(done)); }

private:
    platform::WebView web_;
};

constexpr double plantZ = 0.0;
constexpr double canZ = 1.0; // the can covers the plants

} // namespace

DesktopGardenOverlay::DesktopGardenOverlay(BackgroundDisplayWindow& window)
    : DesktopOverlay(window, window.container()->gardenSlot(), QStringLiteral("DesktopGardenOverlay"))
{}

DesktopGardenOverlay::~DesktopGardenOverlay() = default;

DesktopGardenOverlay* DesktopGardenOverlay::of(const BackgroundDisplayWindow& window)
{
    return find<DesktopGardenOverlay>(window.container()->gardenSlot());
}

void DesktopGardenOverlay::sync(BackgroundDisplayWindow& window, const DisplayOverlayStates& states)
{
    syncOn<DesktopGardenOverlay>(window, states);
}

bool DesktopGardenOverlay::isChosen(const DisplayOverlayStates& states) const
{
    // The garden goes by its own gardenTheme and gardenEnabled, apart from the theme and isEnabled
    // that the ticker reads.
    return states.gardenTheme == Theme::garden;
}

bool DesktopGardenOverlay::isEnabled(const DisplayOverlayStates& states) const
{
    return states.gardenEnabled;
}

void DesktopGardenOverlay::makeViews()
{
    // The base is private, so the conversion has to be made here, inside the class, rather than
    // within make_unique.
    overlay_ = std::make_unique<GardenOverlay>(static_cast<GardenOverlayViews&>(*this));
}

void DesktopGardenOverlay::releaseViews()
{
    overlay_.reset();
}

void DesktopGardenOverlay::show(const DisplayOverlayStates& states)
{
    // Slot size and pixel ratio are read afresh on each call, so a change in either reaches the
    // frames at the next apply.
    overlay_->update(states.gardenTheme, states.garden, states.gardenEnabled, slot()->size(),
                     window().devicePixelRatio());
}

std::unique_ptr<GardenOverlayWebView> DesktopGardenOverlay::makePlantView(std::function<void()> loadFinished)
{
    return std::make_unique<GardenWebView>(slot(), plantZ, std::move(loadFinished));
}

std::unique_ptr<GardenOverlayWebView> DesktopGardenOverlay::makeCanView(std::function<void()> loadFinished)
{
    return std::make_unique<GardenWebView>(slot(), canZ, std::move(loadFinished));
}

void DesktopGardenOverlay::setOverlayHidden(bool hidden)
{
    // Items in a hidden parent are not shown, so the plant views need no call of their own.
    slot()->setVisible(!hidden);
}

} // namespace halcyonite
