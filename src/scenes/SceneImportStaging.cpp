#include "scenes/SceneImportStaging.h"

#include "scenes/PreviewFileName.h"
#include "scenes/SceneExchangeFile.h"
#include "scenes/SceneRecordCoding.h"
#include "settings/Theme.h"

namespace halcyonite {

std::variant<StagedImport, SceneLibraryImportError> stageSceneImport(std::span<const std::uint8_t> fileBytes,
                                                                     const std::string& fileName, const QUuid& newId,
                                                                     SceneTime now)
{
    auto file = decodeSceneExchangeFile(fileBytes);
    if (!file)
        return SceneLibraryImportError::invalidFileContent(fileName, file.error());
    if (file->version != SceneExchangeFile::currentVersion)
        return SceneLibraryImportError::unsupportedVersion(fileName, file->version);
    // The library would list it as a weather scene that applies as nothing
    // the person saved.
    if (!parseEnum<Theme>(file->scene.payload.themeRawValue))
        return SceneLibraryImportError::unknownTheme(fileName, file->scene.payload.themeRawValue);

    StagedImport staged{std::move(file->scene), std::nullopt, {}};
    staged.record.id = newId;
    staged.record.updatedAt = now;
    staged.record.previewFileName.reset();
    staged.check.cutName(staged.record.name);
    staged.check.cleanPayload(staged.record.payload);
    // The reader takes what the library's writer refuses (a NUL character
    // in a text): such a scene could never be saved, so it is refused here,
    // by the file's name, before anything of the import is written.
    if (auto writable = encodeSceneRecords(std::span(&staged.record, 1)); !writable)
        return SceneLibraryImportError::invalidFileContent(fileName, writable.error());
    if (file->previewJPEGData && !file->previewJPEGData->empty() && staged.check.keepPreview(*file->previewJPEGData)) {
        staged.record.previewFileName = previewFileNameForId(newId);
        staged.previewData = std::move(file->previewJPEGData);
    }
    return staged;
}

} // namespace halcyonite
