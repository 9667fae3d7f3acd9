#include "ui/main/SceneCardModel.h"

#include "scenes/SceneLibraryStore.h"

#include <QDateTime>
#include <QLocale>

#include <filesystem>
#include <system_error>

namespace halcyonite::ui {

SceneCardModel::SceneCardModel(QObject* parent) : QObject(parent)
{
    // The view may ask before it has handed in the library or the scene (a
    // panel given the window's state after its cards were made).
    connect(this, &SceneCardModel::sceneChanged, this, &SceneCardModel::lookForPreview);
}

SceneLibraryStore* SceneCardModel::sceneLibrary() const
{
    return library_;
}

void SceneCardModel::setSceneLibrary(SceneLibraryStore* library)
{
    if (library_)
        library_->disconnect(this);
    library_ = library;
    if (library_)
        connect(library_, &SceneLibraryStore::scenesChanged, this, &SceneCardModel::sceneChanged);
    emit sceneChanged();
}

void SceneCardModel::setSceneId(const QString& id)
{
    if (id != sceneId_ && (!preview_.isEmpty() || previewReady_)) {
        // Another scene's picture is not this one's.
        preview_ = QUrl();
        previewReady_ = false;
        emit previewChanged();
    }
    sceneId_ = id;
    emit sceneChanged();
}

const SceneRecord* SceneCardModel::record() const
{
    if (!library_)
        return nullptr;
    const QUuid id(sceneId_);
    for (const SceneRecord& scene : library_->scenes())
        if (scene.id == id)
            return &scene;
    return nullptr;
}

QString SceneCardModel::name() const
{
    const SceneRecord* scene = record();
    return scene ? QString::fromStdString(scene->name) : QString();
}

QString SceneCardModel::dateText() const
{
    const SceneRecord* scene = record();
    if (!scene)
        return {};
    const auto when = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(scene->updatedAt.unixTime() * 1000.0));
    return QLocale().toString(when, QLocale::ShortFormat);
}

QString SceneCardModel::detailText() const
{
    const SceneRecord* scene = record();
    return scene ? SceneCardRules::liquidGlassDetail(scene->payload).value_or(QString()) : QString();
}

QString SceneCardModel::applyKind() const
{
    return tile().kind == SceneTileKind::applied ? QStringLiteral("applied") : QStringLiteral("primary");
}

void SceneCardModel::loadPreviewIfNeeded()
{
    previewWanted_ = true;
    lookForPreview();
}

void SceneCardModel::lookForPreview()
{
    if (!previewWanted_ || previewReady_ || !preview_.isEmpty())
        return;
    const SceneRecord* scene = record();
    if (!scene)
        return;
    // A missing file is looked for again at the next appearance; naming it
    // now would only have the view report that it cannot open it.
    std::error_code error;
    if (const auto path = library_->previewPath(*scene); path && std::filesystem::is_regular_file(*path, error)) {
        preview_ = QUrl::fromLocalFile(QString::fromStdString(path->string()));
        emit previewChanged();
    }
}

void SceneCardModel::previewFailed()
{
    // Forgotten, so the next appearance names the file again.
    preview_ = QUrl();
    previewReady_ = false;
    emit previewChanged();
}

} // namespace halcyonite::ui
