#pragma once
// The ASCII panel's picture and font. Choosing a picture (`chooseImage`,
// with what the file dialog hands back) checks that it is one the themes
// can draw (PicturePanelModel); a refusal says why in `imageError` and
// writes nothing, so the picture in use stays. An accepted picture is three edits in this
// order, each its own change: the path, the content mode "image", and the
// density at the top of its range (3.0), which a picture's shading needs.
// The rest of the panel is the "ascii" table.

#include "ui/panels/PicturePanelModel.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class AsciiPanelModel : public halcyonite::ui::PicturePanelModel {
    Q_OBJECT
    QML_ELEMENT

    // The stored picture's file name; empty while none is stored.
    Q_PROPERTY(QString imageFileName READ imageFileName NOTIFY imageChanged)
    // The fonts the font picker offers, in its order.
    Q_PROPERTY(QStringList fonts READ fonts CONSTANT)

public:
    static constexpr float imageDensity = 3.0f;

    using PicturePanelModel::PicturePanelModel;

    QString imageFileName() const;
    QStringList fonts() const;

    // A file URL or path from the dialog; true when the picture was taken.
    // Nothing chosen (an empty answer) changes nothing and says nothing.
    Q_INVOKABLE bool chooseImage(const QVariant& chosen);

signals:
    void imageChanged();

protected:
    void followStore(SettingsStore& store) override;
    void valuesChanged() override { emit imageChanged(); }
};

} // namespace halcyonite::ui
