/*
 * Serves the camera autopilot switch as a custom row, reading its flag from the space record and
 * writing it back through the store. A change in that record makes the model tell its views.
 */
#include "ui/panels/SpaceAutoPilotModel.h"

#include "settings/SettingsStore.h"

namespace halcyonite::ui {

namespace {

constexpr std::string_view switchId = "spaceCameraAutopilot";

} // namespace

void SpaceAutoPilotModel::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::spaceChanged);
}

QVariant SpaceAutoPilotModel::customValue(std::string_view id) const
{
    if (id != switchId || !settings())
        return {};
    return settings()->space().cameraAutopilotEnabled;
}

void SpaceAutoPilotModel::setCustomValue(std::string_view id, const QVariant& value)
{
    // Only a real bool is taken; a number or the text "true" is ignored, not converted.
    if (id == switchId && value.typeId() == QMetaType::Bool)
        setCameraAutopilot(value.toBool());
}

void SpaceAutoPilotModel::setCameraAutopilot(bool on)
{
    SettingsStore* store = settings();
    if (!store)
        return;
    // The edit is made on a copy, so the other fields go back as read.
    SpaceParameters space = store->space();
    space.cameraAutopilotEnabled = on;
    store->setSpace(space);
    if (!on)
        return;
    // Read again: the first write's observers may have changed the record.
    space = store->space();
    if (!(space.infallSpeed > 0.0f)) { // NaN too
        space.infallSpeed = startingSpeed;
        store->setSpace(space);
    }
}

} // namespace halcyonite::ui
