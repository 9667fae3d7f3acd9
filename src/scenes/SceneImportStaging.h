#pragma once
// The checks an exchange file passes before anything of it reaches the
// library: it decodes as an exchange record, its version is 1, its theme is
// one this version has, and its scene takes a new identity (a fresh id,
// updatedAt the time of the import, the preview name formed from the new
// id, or none when the file carries no preview bytes). createdAt stays as it
// is in the file, and so do the name (but for a length no name field takes)
// and the payload (but for the entries nothing can use); a preview that is
// no JPEG picture within bounds is left out (ImportedSceneCheck.h). The
// preview name the file carried is never used.

#include "platform/PropertyListCoding.h"
#include "scenes/ImportedSceneCheck.h"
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
    // The file's preview JPEG; absent when the file held none, an empty one
    // or one that is not a picture.
    std::optional<platform::Bytes> previewData;
    // What was left out of the file.
    ImportedSceneCheck check;
};

std::variant<StagedImport, SceneLibraryImportError> stageSceneImport(std::span<const std::uint8_t> fileBytes,
                                                                     const std::string& fileName, const QUuid& newId,
                                                                     SceneTime now);

} // namespace halcyonite
