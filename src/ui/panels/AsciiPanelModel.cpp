/*
 * Connects the ASCII panel to the stored ASCII settings: it follows their changes, derives the
 * shown file name from the stored path, and writes a newly chosen picture back to the store as
 * separate edits.
 */
#include "ui/panels/AsciiPanelModel.h"

#include "settings/SettingsStore.h"
#include "ui/panels/ChosenFiles.h"

namespace halcyonite::ui {

void AsciiPanelModel::followStore(SettingsStore& store)
{
    follow(&store, &SettingsStore::asciiChanged);
}

QString AsciiPanelModel::imageFileName() const
{
    // No store gives the same empty name as no stored picture.
    return settings() ? lastPathComponent(settings()->ascii().imagePath) : QString();
}

QStringList AsciiPanelModel::fonts() const
{
    return {QStringLiteral("Menlo"),       QStringLiteral("Monaco"),  QStringLiteral("Courier"),
            QStringLiteral("Courier New"), QStringLiteral("SF Mono"), QStringLiteral("Andale Mono")};
}

bool AsciiPanelModel::chooseImage(const QVariant& chosen)
{
    const std::optional<QString> path = acceptedPicture(chosen);
    if (!path)
        return false;
    SettingsStore* store = settings();
    // Three edits, each read afresh: an observer of one may touch the record.
    AsciiParameters ascii = store->ascii();
    ascii.imagePath = *path;
    store->setAscii(ascii);
    ascii = store->ascii();
    // The path is already stored by now, so an observer that sees image mode finds the new picture
    // with it.
    ascii.mode = AsciiContentMode::image;
    store->setAscii(ascii);
    ascii = store->ascii();
    ascii.density = imageDensity;
    store->setAscii(ascii);
    return true;
}

} // namespace halcyonite::ui
