#pragma once
// The base of a panel model whose panel takes a picture from a file dialog
// (the ASCII picture, the liquid glass wallpaper): the dialog's filter, and
// the check of what the dialog hands back. A file that is no picture the
// themes can draw is refused with the reason in `imageError`; an accepted
// one clears it. What a taken picture changes is the panel's own.

#include "ui/panels/WindowPanelModel.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace halcyonite::ui {

// Qt 6.4 finds the QML type of a base by its full name.
class PicturePanelModel : public halcyonite::ui::WindowPanelModel {
    Q_OBJECT

    // Why the last chosen file was refused; empty after an accepted one.
    Q_PROPERTY(QString imageError READ imageError NOTIFY imageErrorChanged)
    Q_PROPERTY(QStringList imageNameFilters READ imageNameFilters CONSTANT)

public:
    using WindowPanelModel::WindowPanelModel;

    QString imageError() const { return imageError_; }
    QStringList imageNameFilters() const;

signals:
    void imageErrorChanged();

protected:
    // The path to take from the dialog's answer; none for nothing chosen
    // (no reason given), no store, or a refused file (its reason given).
    std::optional<QString> acceptedPicture(const QVariant& chosen);

private:
    void setImageError(const QString& error);

    QString imageError_;
};

} // namespace halcyonite::ui
