#pragma once
// The liquid glass panel's wallpaper and lens shape; the sliders and
// switches are the "liquidGlass" table.
//
// The wallpaper: a chosen picture (`chooseWallpaper`, with what the file
// dialog hands back) must be one the themes can draw (PicturePanelModel);
// a refusal says why in `imageError` and changes nothing. An accepted one
// becomes the desktop's picture on every screen first (the window's
// `setDesktopPictureOnEveryScreen`, each screen keeping its options, a
// refusing screen passed over), then the record's path, in one write,
// whatever the screens made of it.
//
// The sizing chips and the shape chips write their case also when it is the
// one already chosen. A picked symbol is two edits: the name, then the shape
// `sfSymbol`; a drawn shape chosen later keeps the name.

#include "ui/panels/PicturePanelModel.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class LiquidGlassPanelModel : public halcyonite::ui::PicturePanelModel {
    Q_OBJECT
    QML_ELEMENT

    // The picture's file name, "None" while the path is blank.
    Q_PROPERTY(QString imageFileName READ imageFileName NOTIFY glassChanged)
    // The hint to upload a picture: only while the path is empty (a path
    // of spaces counts as one).
    Q_PROPERTY(bool showsUploadHint READ showsUploadHint NOTIFY glassChanged)
    Q_PROPERTY(QString imageSizing READ imageSizing NOTIFY glassChanged)
    Q_PROPERTY(bool lensEnabled READ lensEnabled NOTIFY glassChanged)
    Q_PROPERTY(QString lensShape READ lensShape NOTIFY glassChanged)
    Q_PROPERTY(QString lensSymbol READ lensSymbol NOTIFY glassChanged)

public:
    using PicturePanelModel::PicturePanelModel;

    QString imageFileName() const;
    bool showsUploadHint() const;
    QString imageSizing() const;
    bool lensEnabled() const;
    QString lensShape() const;
    QString lensSymbol() const;

    // True when the picture was taken; nothing chosen changes nothing.
    Q_INVOKABLE bool chooseWallpaper(const QVariant& chosen);
    // By raw value ("fill", "fit", "original"); another text is ignored.
    Q_INVOKABLE void setImageSizing(const QString& raw);
    // A drawn shape by raw value ("circle", "roundedSquare", "hexagon",
    // "diamond"); another text is ignored.
    Q_INVOKABLE void setLensShape(const QString& raw);
    // The symbol picker's pick, stored as it comes (empty too).
    Q_INVOKABLE void pickLensSymbol(const QString& name);

signals:
    void glassChanged();

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit glassChanged(); }
};

} // namespace halcyonite::ui
