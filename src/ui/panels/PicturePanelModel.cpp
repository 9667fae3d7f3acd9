/*
 * Checks a picture the user chose and keeps the message that says why one was refused.
 */
#include "ui/panels/PicturePanelModel.h"

#include "ui/panels/ChosenFiles.h"

namespace halcyonite::ui {

QStringList PicturePanelModel::imageNameFilters() const
{
    return pictureNameFilters();
}

std::optional<QString> PicturePanelModel::acceptedPicture(const QVariant& chosen)
{
    const std::optional<QString> path = chosenLocalPath(chosen);
    if (!settings() || !path)
        return std::nullopt;
    const QString problem = pictureFileProblem(*path);
    // Set before the test, so an accepted picture clears the previous message; a choice without a
    // local path leaves it standing.
    setImageError(problem);
    if (!problem.isEmpty())
        return std::nullopt;
    return path;
}

void PicturePanelModel::setImageError(const QString& error)
{
    if (error == imageError_)
        return;
    imageError_ = error;
    emit imageErrorChanged();
}

} // namespace halcyonite::ui
