#pragma once
// What a saved scene's card shows that follows a rule: the liquid-glass
// detail badge read from the scene's payload, and the look and state of the
// four tiles (Apply, Rename, Export, Delete).

#include "settings/ScenePayload.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace halcyonite::ui {

enum class SceneTileKind { secondary, primary, applied };

struct SceneApplyTile {
    QString title; // "Apply", "Applied", "Applying"
    QString icon;
    bool pressable = false;
    bool spinning = false;
    SceneTileKind kind = SceneTileKind::primary;
};

class SceneCardRules {
public:
    // "R:0.350" and, with the lens on, "circle 0.05". A refraction or lens
    // size that is not a finite number counts as absent.
    static QStringList liquidGlassDetailParts(bool lensEnabled, std::optional<double> refraction, const QString& shape,
                                              std::optional<double> lensSize);
    // The badge text of a scene, or none when it is not a liquid-glass scene.
    static std::optional<QString> liquidGlassDetail(const ScenePayload& payload);

    static SceneApplyTile applyTile(bool isApplied, bool isApplying, bool isApplyEnabled);
};

} // namespace halcyonite::ui
