#pragma once
// One scene packed for the trip out of one library and into another: the
// record exactly as its library held it, and the bytes of its preview JPEG
// (absent when the scene had none or it could not be read).

#include "platform/PropertyList.h"
#include "scenes/SceneRecord.h"

#include <cstdint>
#include <optional>

namespace halcyonite {

struct SceneExchangeFile {
    // The only version written and the only one accepted on import.
    static constexpr std::int64_t currentVersion = 1;

    std::int64_t version = currentVersion;
    SceneRecord scene;
    std::optional<platform::PropertyList::Data> previewJPEGData;
};

} // namespace halcyonite
