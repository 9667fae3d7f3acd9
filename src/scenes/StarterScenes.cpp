/*
 * Finds the starter scenes and their previews under one resource root and loads the scenes as
 * records. Both lookups try the StarterScenes folder first and the root itself second. Loading
 * goes from path to bytes to decoded records, and a failure at one of these steps gives no value,
 * without its reason.
 */
#include "scenes/StarterScenes.h"

#include "scenes/PreviewFileName.h"
#include "scenes/SceneRecordCoding.h"
#include "scenes/WholeFileReader.h"

#include <QFileInfo>

namespace halcyonite {

namespace {

std::optional<QString> firstFile(std::initializer_list<QString> candidates)
{
    // The order of the candidates is their priority. A directory of that name is passed over,
    // since isFile is false for it.
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return candidate;
    return std::nullopt;
}

} // namespace

StarterScenes::StarterScenes(QString resourceRoot) : root_(std::move(resourceRoot)) {}

std::optional<QString> StarterScenes::starterFilePath() const
{
    return firstFile({root_ + "/StarterScenes/scenes.binplist", root_ + "/scenes.binplist"});
}

std::optional<std::vector<SceneRecord>> StarterScenes::readStarterFile() const
{
    auto path = starterFilePath();
    if (!path)
        return std::nullopt;
    auto bytes = WholeFileReader::read(*path);
    if (!bytes)
        return std::nullopt;
    // A starter the library could not save again is left out rather than
    // failing the merge of the others.
    auto records = decodeWritableSceneRecords(*bytes);
    if (!records)
        return std::nullopt;
    return std::move(records->scenes);
}

std::optional<QString> StarterScenes::previewPath(std::string_view fileName) const
{
    // Checked before the name is joined to a path, so a refused name is never looked up.
    if (!isPlainFileName(fileName))
        return std::nullopt;
    const QString name = QString::fromUtf8(fileName.data(), qsizetype(fileName.size()));
    return firstFile({root_ + "/StarterScenes/Previews/" + name, root_ + "/" + name});
}

} // namespace halcyonite
