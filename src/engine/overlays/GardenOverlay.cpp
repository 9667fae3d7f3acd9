/*
 * Turns the garden's settings into calls on web views, skipping the pages, frames and scripts that
 * a plant or the can already has. update() either hides the overlay or drops surplus plants, then
 * brings each plant and the can up to date. PlantState and CanState remember what was last sent,
 * and each script's answer sets or clears a reapply flag there, so a failed script goes out again
 * at the next update or page load. Callbacks hold weak pointers to that state and do nothing once
 * it is gone.
 */
#include "engine/overlays/GardenOverlay.h"

#include "engine/overlays/GardenOverlayLayout.h"
#include "engine/overlays/GardenOverlayScripts.h"
#include "engine/overlays/WateringCanHTML.h"

namespace halcyonite {

namespace {

// The colour the can page starts with.
constexpr std::string_view initialBodyHex = "#f29b9b";

} // namespace

GardenOverlay::GardenOverlay(GardenOverlayViews& views) : views_(views) {}

GardenOverlay::~GardenOverlay() = default;

// The pointer is good until an update drops the index or the overlay is destroyed.
const GardenOverlay::PlantState* GardenOverlay::plant(int index) const
{
    const auto found = plants_.find(index);
    return found == plants_.end() ? nullptr : found->second.get();
}

void GardenOverlay::update(Theme theme, const GardenParameters& garden, bool isEnabled, const QSizeF& display,
                           double backingScale)
{
    const bool show = isEnabled && theme == Theme::garden;
    views_.setOverlayHidden(!show);
    if (!show) {
        hide();
        return;
    }
    const double scale = GardenOverlayLayout::pixelScale(backingScale);
    const int count = int(garden.instances.size());
    // Indices start at zero, so going from five instances to three drops keys 3 and 4 together
    // with their views.
    plants_.erase(plants_.lower_bound(count), plants_.end());
    for (int i = 0; i < count; ++i)
        updatePlant(i, garden.instances[std::size_t(i)], garden, display, scale);
    updateCan(garden.wateringCan, display, scale);
}

void GardenOverlay::hide()
{
    // The plants stay as they are, hidden with the overlay; the can starts
    // over when the garden shows again.
    if (!can_)
        return;
    can_->view->setHidden(true);
    setWaterFlowPaused(false);
    can_->lastVisible = false;
    // With no frame remembered, the next visible update places the can again even if it has not
    // moved.
    can_->lastFrame.reset();
}

void GardenOverlay::updatePlant(int index, const GardenInstance& instance, const GardenParameters& garden,
                                const QSizeF& display, double scale)
{
    // For a new index this adds an empty pointer, which the test below takes as a view still to be
    // made.
    std::shared_ptr<PlantState>& plant = plants_[index];
    if (!plant) {
        plant = std::make_shared<PlantState>();
        // The state owns the view and the view's callback refers to the state; a shared pointer
        // here would keep both alive for good.
        const std::weak_ptr<PlantState> weak = plant;
        plant->view = views_.makePlantView([this, weak] {
            if (const auto loaded = weak.lock())
                plantLoadFinished(loaded);
        });
        plant->view->setHidden(false);
    }

    const GardenPlantStyle style = instance.plant();
    const RGBColor pot{instance.vaseColorR, instance.vaseColorG, instance.vaseColorB};
    constexpr auto board = GardenPlantHTML::RenderMode::board;
    // The key has to cover the same inputs as document() below, or a change in one left out would
    // not reload the page.
    const auto key =
        GardenPlantHTML::renderCacheKey(style, pot, board, true, garden.breezePower, instance.leafGrowthScale);
    // A lost page comes back at the next update (the theme chosen again, the
    // wallpaper switched on, any garden change), never in a loop of its own.
    if (plant->lastRenderKey != key || plant->view->pageLost()) {
        plant->lastRenderKey = key;
        // A fresh page runs its animations; the current play state follows.
        plant->needsAnimationStateReapply = true;
        plant->view->loadPage(
            GardenPlantHTML::document(style, pot, board, true, garden.breezePower, instance.leafGrowthScale));
    }

    const QRectF frame = GardenOverlayLayout::plantFrame(instance, display, scale);
    // At a scale of 2, frames snap to half points and the tolerance is a quarter point, so a step
    // of one pixel gets through and rounding noise does not.
    if (GardenOverlayLayout::frameMoved(plant->lastFrame, frame, scale)) {
        plant->lastFrame = frame;
        plant->view->setFrame(frame);
    }

    const bool enabled = !garden.suppressPlantAnimations;
    if (enabled != plant->lastAnimationsEnabled || plant->needsAnimationStateReapply) {
        plant->lastAnimationsEnabled = enabled;
        applyAnimationState(plant);
    }
}

void GardenOverlay::applyAnimationState(const std::shared_ptr<PlantState>& plant)
{
    const std::weak_ptr<PlantState> weak = plant;
    plant->view->evaluate(GardenOverlayScripts::animationState(plant->lastAnimationsEnabled),
                          [weak](const QVariant& result) {
                              // A failure only raises the flag and sends nothing from here, so a
                              // page that keeps failing cannot start a loop.
                              if (const auto answered = weak.lock())
                                  answered->needsAnimationStateReapply = !GardenOverlayScripts::succeeded(result);
                          });
}

void GardenOverlay::plantLoadFinished(const std::shared_ptr<PlantState>& plant)
{
    // Sent again while unconfirmed, and always when paused: a new page runs.
    if (plant->needsAnimationStateReapply || !plant->lastAnimationsEnabled)
        applyAnimationState(plant);
}

void GardenOverlay::updateCan(const GardenWateringCan& can, const QSizeF& display, double scale)
{
    if (!can_) {
        if (!can.isVisible)
            return; // no page for a can nobody sees
        can_ = std::make_shared<CanState>();
        const std::weak_ptr<CanState> weak = can_;
        can_->view = views_.makeCanView([this, weak] {
            if (weak.lock())
                canLoadFinished();
        });
        can_->view->loadPage(WateringCanHTML::overlayDocument());
    } else if (can_->view->pageLost()) {
        // The remembered colours are left alone, so canLoadFinished() can send them to the new
        // page.
        can_->view->loadPage(WateringCanHTML::overlayDocument());
    }

    can_->view->setHidden(!can.isVisible);
    if (can.isVisible) {
        const QRectF frame = GardenOverlayLayout::canFrame(can, display, scale);
        // The lastVisible test places the can again whenever it comes back into view, even at the
        // same position.
        if (GardenOverlayLayout::frameMoved(can_->lastFrame, frame, scale) || !can_->lastVisible) {
            can_->lastFrame = frame;
            can_->view->setFrame(frame);
        }
    }
    // The garden's water always flows.
    setWaterFlowPaused(false);
    // Colours are sent to a hidden can too, so it already has the right ones when it is shown.
    setCanColor(can);
    // Set last, because the frame test above needs the visibility of the previous update.
    can_->lastVisible = can.isVisible;
}

void GardenOverlay::setWaterFlowPaused(bool paused)
{
    if (paused == can_->lastWaterFlowPaused && !can_->needsWaterFlowStateReapply)
        return;
    can_->lastWaterFlowPaused = paused;
    sendWaterFlow();
}

void GardenOverlay::setCanColor(const GardenWateringCan& can)
{
    WateringCanHTML::CanColors colours = WateringCanHTML::canColors({can.colorR, can.colorG, can.colorB});
    // A new can in #f29b9b sends nothing, as lastBodyHex starts with that value. The lid is not
    // compared; both colours come from the one can colour.
    if (colours.bodyHex == can_->lastBodyHex && !can_->needsColorReapply)
        return;
    can_->lastBodyHex = std::move(colours.bodyHex);
    can_->lastLidHex = std::move(colours.lidHex);
    sendCanColors();
}

void GardenOverlay::sendWaterFlow()
{
    const std::weak_ptr<CanState> weak = can_;
    can_->view->evaluate(GardenOverlayScripts::waterFlow(can_->lastWaterFlowPaused), [weak](const QVariant& result) {
        if (const auto can = weak.lock())
            can->needsWaterFlowStateReapply = !GardenOverlayScripts::succeeded(result);
    });
}

void GardenOverlay::sendCanColors()
{
    const std::weak_ptr<CanState> weak = can_;
    // Sends the remembered colours rather than arguments, so a finished load can repeat them
    // without the garden's settings.
    can_->view->evaluate(GardenOverlayScripts::canColors(can_->lastBodyHex, can_->lastLidHex),
                         [weak](const QVariant& result) {
                             if (const auto can = weak.lock())
                                 can->needsColorReapply = !GardenOverlayScripts::succeeded(result);
                         });
}

void GardenOverlay::canLoadFinished()
{
    if (can_->needsWaterFlowStateReapply || can_->lastWaterFlowPaused)
        sendWaterFlow();
    // A fresh page is back at its starting colour, so any other colour is sent even if an earlier
    // page had confirmed it. For this, initialBodyHex and the default of lastBodyHex must stay
    // equal.
    if (can_->needsColorReapply || can_->lastBodyHex != initialBodyHex)
        sendCanColors();
}

} // namespace halcyonite
