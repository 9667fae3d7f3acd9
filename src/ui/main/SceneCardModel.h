#pragma once
// One saved scene's card as its view shows it: the name, the saved time
// (the user's locale, numeric date with short time), the liquid-glass
// detail badge, the Apply tile's state (SceneCardRules) and where its
// preview picture is. The host (the scene library panel) makes one per
// scene and sets the four flags; the card's tiles go back to the host.
//
// The preview: `loadPreviewIfNeeded` (run each time the card appears) names
// the scene's preview file once; the view's Image reads it off the main
// thread. A file that could not be read is named again the next time the
// card appears (`previewFailed`).

// Hidden from moc, which cannot parse the standard library's concepts
// these bring in and needs neither.
#ifndef Q_MOC_RUN
#include "scenes/SceneRecord.h"
#include "ui/main/SceneCardRules.h"
#endif

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace halcyonite {
class SceneLibraryStore;
}

namespace halcyonite::ui {

class SceneCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("scenes/SceneLibraryStore.h")
    Q_PROPERTY(halcyonite::SceneLibraryStore* sceneLibrary READ sceneLibrary WRITE setSceneLibrary NOTIFY sceneChanged)
    Q_PROPERTY(QString sceneId READ sceneId WRITE setSceneId NOTIFY sceneChanged)
    Q_PROPERTY(bool isApplied MEMBER isApplied_ NOTIFY flagsChanged)
    Q_PROPERTY(bool isApplying MEMBER isApplying_ NOTIFY flagsChanged)
    Q_PROPERTY(bool isApplyEnabled MEMBER isApplyEnabled_ NOTIFY flagsChanged)
    Q_PROPERTY(bool isActionEnabled MEMBER isActionEnabled_ NOTIFY flagsChanged)

    Q_PROPERTY(QString name READ name NOTIFY sceneChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY sceneChanged)
    Q_PROPERTY(QString detailText READ detailText NOTIFY sceneChanged)
    Q_PROPERTY(QString applyTitle READ applyTitle NOTIFY flagsChanged)
    Q_PROPERTY(QString applyIcon READ applyIcon NOTIFY flagsChanged)
    Q_PROPERTY(bool applyPressable READ applyPressable NOTIFY flagsChanged)
    Q_PROPERTY(bool applySpinning READ applySpinning NOTIFY flagsChanged)
    // "primary", "applied".
    Q_PROPERTY(QString applyKind READ applyKind NOTIFY flagsChanged)
    Q_PROPERTY(QUrl preview READ preview NOTIFY previewChanged)

public:
    explicit SceneCardModel(QObject* parent = nullptr);

    SceneLibraryStore* sceneLibrary() const;
    void setSceneLibrary(SceneLibraryStore* library);
    QString sceneId() const { return sceneId_; }
    void setSceneId(const QString& id);

    QString name() const;
    QString dateText() const;
    QString detailText() const;
    QString applyTitle() const { return tile().title; }
    QString applyIcon() const { return tile().icon; }
    bool applyPressable() const { return tile().pressable; }
    bool applySpinning() const { return tile().spinning; }
    QString applyKind() const;
    QUrl preview() const { return preview_; }

    Q_INVOKABLE void loadPreviewIfNeeded();
    Q_INVOKABLE void previewLoaded() { previewReady_ = true; }
    Q_INVOKABLE void previewFailed();

signals:
    void sceneChanged();
    void flagsChanged();
    void previewChanged();

private:
    SceneApplyTile tile() const { return SceneCardRules::applyTile(isApplied_, isApplying_, isApplyEnabled_); }
    const SceneRecord* record() const;

    QPointer<SceneLibraryStore> library_;
    QString sceneId_;
    bool isApplied_ = false;
    bool isApplying_ = false;
    bool isApplyEnabled_ = true;
    bool isActionEnabled_ = true;
    void lookForPreview();

    QUrl preview_;
    bool previewReady_ = false;
    // The view has come on screen and wants the picture: looked for again
    // whenever the scene or its library changes until it is found.
    bool previewWanted_ = false;
};

} // namespace halcyonite::ui
