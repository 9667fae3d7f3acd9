#pragma once
// The starter scenes shipped with the application: a scenes file in the same
// format as the library and their preview pictures, looked up in the
// compiled-in resources (":/scenes/StarterScenes/…"), or at the resource
// root when that folder holds none. Tests point the root elsewhere.

#include "scenes/SceneRecord.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace halcyonite {

class StarterScenes {
public:
    static constexpr const char* defaultResourceRoot = ":/scenes";

    explicit StarterScenes(QString resourceRoot = defaultResourceRoot);

    // "StarterScenes/scenes.binplist", else "scenes.binplist" at the root.
    std::optional<QString> starterFilePath() const;

    // The records of the starter file in file order; nothing when there is no
    // file or it does not decode.
    std::optional<std::vector<SceneRecord>> readStarterFile() const;

    // "StarterScenes/Previews/<name>", else "<name>" at the root; nothing when
    // neither exists or the name is not a plain file name.
    std::optional<QString> previewPath(std::string_view fileName) const;

private:
    QString root_;
};

} // namespace halcyonite
