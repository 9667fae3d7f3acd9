#pragma once
// The video panel's source: the chosen file's name line, the upload
// button's label and the Clear button. The name line trims the path before
// it decides there is none ("No video selected"); the button and Clear
// look at the path as stored, so a path of spaces (from a scene) reads "No
// video selected" beside "Replace Video" and a Clear that empties it.
//
// A chosen file is stored as the plain path the dialog gave; whether it
// plays is the video background's business (it refuses what is no regular
// file), so nothing here opens it. Clear empties the path alone: the
// speed, volume, dimming, switches, sizing and quality stay for the next
// video. The sliders, switches and choices are the "video" table.

#include "ui/panels/StorePanelModel.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

class VideoPanelModel : public StorePanelModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString fileNameText READ fileNameText NOTIFY videoChanged)
    Q_PROPERTY(QString uploadLabel READ uploadLabel NOTIFY videoChanged)
    Q_PROPERTY(bool showsClear READ showsClear NOTIFY videoChanged)
    Q_PROPERTY(QStringList videoNameFilters READ videoNameFilters CONSTANT)

public:
    using StorePanelModel::StorePanelModel;

    QString fileNameText() const;
    QString uploadLabel() const;
    bool showsClear() const;
    QStringList videoNameFilters() const;

    // A file URL or path from the dialog; nothing chosen changes nothing.
    Q_INVOKABLE bool chooseVideo(const QVariant& chosen);
    Q_INVOKABLE void clearVideo();

signals:
    void videoChanged();

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit videoChanged(); }

private:
    void setFilePath(const QString& path);
};

} // namespace halcyonite::ui
