#pragma once
// One saved scene: who it is, what the user calls it, when it was made and
// last changed, the configuration, and the name of its preview picture.
//
// The id is the record's identity: the library and its lists compare scenes
// by id, never by content. The preview file name is a plain file name (no
// folder) of a picture in the library's previews folder, or of a starter
// preview shipped with the application; absent when the scene has none.

#include "platform/PropertyList.h"
#include "settings/ScenePayload.h"

#include <QUuid>

#include <optional>
#include <string>

namespace halcyonite {

// Seconds since 1 January 2001 UTC, as property-list dates count them.
using SceneTime = platform::PropertyList::Date;

struct SceneRecord {
    QUuid id;
    std::string name;
    SceneTime createdAt;
    SceneTime updatedAt;
    ScenePayload payload;
    std::optional<std::string> previewFileName;
};

} // namespace halcyonite
