#include "ui/main/LiquidGlassBackdrop.h"

#include "platform/ImageFileGuard.h"
#include "settings/SettingsStore.h"

#include <QImage>
#include <QSaveFile>

#include <system_error>

namespace halcyonite::ui {

LiquidGlassBackdrop::LiquidGlassBackdrop(SettingsStore& settings, Sources sources)
    : settings_(settings), sources_(std::move(sources))
{}

bool LiquidGlassBackdrop::isPlaceholderPicture(const QString& path)
{
    return path.contains(QStringLiteral("Transparent.tiff")) || path.contains(QStringLiteral("Solid Colors"));
}

void LiquidGlassBackdrop::load()
{
    const std::optional<QString> picture = sources_.desktopPicture ? sources_.desktopPicture() : std::nullopt;
    // A picture that cannot be shown (gone, a folder, a FIFO, not a
    // picture) counts as none: the desktop's colour is used instead.
    if (picture && !isPlaceholderPicture(*picture) && platform::ImageFileGuard::checkImageFile(*picture)) {
        LiquidGlassParameters glass = settings_.liquidGlass();
        glass.imagePath = *picture;
        settings_.setLiquidGlass(glass);
        return;
    }
    const std::optional<QColor> color = sources_.solidColor ? sources_.solidColor() : std::nullopt;
    if (!color || !sources_.writeSolidColorPicture)
        return;
    const std::optional<QString> path = sources_.writeSolidColorPicture(*color);
    if (!path)
        return;
    // Three writes, each published: the first snapshot already carries the
    // new picture with the old highlights.
    LiquidGlassParameters glass = settings_.liquidGlass();
    glass.imagePath = *path;
    settings_.setLiquidGlass(glass);
    glass.specular = 0;
    settings_.setLiquidGlass(glass);
    glass.fresnel = 0;
    settings_.setLiquidGlass(glass);
}

std::optional<QString> LiquidGlassBackdrop::writeSolidColorPicture(const QColor& color,
                                                                   const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return std::nullopt;
    // The picture is opaque, so its colour's red, green and blue name it.
    const QString name = QStringLiteral("liquid-glass-solid-color-%1.png").arg(color.name(QColor::HexRgb).mid(1));
    const QString path = QString::fromStdString((folder / name.toStdString()).string());
    // A picture of this colour made before is this picture: paths that
    // name it (a saved scene, a cache) stay right, and nothing is rewritten.
    if (std::filesystem::is_regular_file(path.toStdString(), error))
        return path;
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(color.rgb());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return std::nullopt;
    return path;
}

} // namespace halcyonite::ui
