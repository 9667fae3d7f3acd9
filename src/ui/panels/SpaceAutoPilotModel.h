#pragma once
// The space theme's camera autopilot switch. It lives in the space record
// (not the shared autopilot): switching it on writes the flag, then, when
// the camera has no forward speed (zero, below, or not a number), a speed
// of 0.1 as a second edit, so the camera never sits still with its
// autopilot on. Switching it off writes the flag alone; the hidden speed,
// threshold and direction keep their values.

#include "ui/panels/StorePanelModel.h"

#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class SpaceAutoPilotModel : public halcyonite::ui::StorePanelModel {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr float startingSpeed = 0.1f;

    using StorePanelModel::StorePanelModel;

    QVariant customValue(std::string_view id) const override;
    void setCustomValue(std::string_view id, const QVariant& value) override;

    void setCameraAutopilot(bool on);

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit customValuesChanged(); }
};

} // namespace halcyonite::ui
