#pragma once
// The save row's rules: whether the typed name may be used, the validation
// line, the button's look, and the save itself. One per window (see
// WindowModels), so the Wallpapers page's row and the Saved Scenes page's
// row show the same draft and the same running save. The draft, the
// validation line, the saving flag and the shared status line are the
// window's cells in its SceneLibraryState; this object adds the save in
// flight.
//
// A save fixes the theme and its settings at the click, takes the preview
// off the main thread (SceneLibraryStore::saveSceneCapturingPreview), then
// stores; the outcome goes to the window's status line.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class MainWindowState;

class SceneSaveModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window: WindowModels.sceneSave(windowState)")
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY changed)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY changed)
    // Red while the draft names a scene of the current theme, grey otherwise.
    Q_PROPERTY(bool validationIsError READ isNameTaken NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool isNameTaken READ isNameTaken NOTIFY changed)
    Q_PROPERTY(bool isReady READ isReady NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)

public:
    explicit SceneSaveModel(MainWindowState& state);

    QString draft() const;
    // Every edit clears the validation line.
    void setDraft(const QString& text);
    QString validationMessage() const;
    bool canSave() const;
    bool isNameTaken() const;
    bool isReady() const { return canSave() && !isNameTaken(); }
    bool isSaving() const;
    QString buttonTitle() const;
    QString placeholder() const;

    // The save button: the blank or taken message, or a save begins.
    Q_INVOKABLE void save();

signals:
    void changed();

private:
    void finishSave(bool ok, const QString& description);

    QPointer<MainWindowState> state_;
    // The text the running save took from the field; the field is emptied
    // after a good save only while it still holds this text.
    QString savingText_;
};

} // namespace halcyonite::ui
