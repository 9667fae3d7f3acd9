#pragma once
// The checks an exchange file passes before anything of it reaches the
// library: it decodes as an exchange record, its version is 1, and its scene
// takes a new identity (a fresh id, updatedAt the time of the import, the
// preview name formed from the new id, or none when the file carries no
// preview bytes). The name, createdAt and payload stay as they are in the
// file; the preview name the file carried is never used.

#include "platform/PropertyListCoding.h"
#include "scenes/SceneRecord.h"
#include "scenes/SceneLibraryImportError.h"

#include <QUuid>

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace halcyonite {

struct StagedImport {
    SceneRecord record;
    // The file's preview JPEG; absent when the file held none or an empty one.
    std::optional<platform::Bytes> previewData;
};

std::variant<StagedImport, SceneLibraryImportError> stageSceneImport(std::span<const std::uint8_t> fileBytes,
                                                                     const std::string& fileName, const QUuid& newId,
                                                                     SceneTime now);

} // namespace halcyonite
