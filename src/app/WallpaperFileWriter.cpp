/*
 * Draws a black picture, encodes it as PNG in memory and writes it to a fixed file name below the
 * folder the provider gives. Each step that fails returns its own error text, and the path comes
 * back only once the file is written.
 */
#include "app/WallpaperFileWriter.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <span>
#include <system_error>

namespace halcyonite {

WallpaperFileWriter::WallpaperFileWriter(BaseDirectoryProvider baseDirectory) : baseDirectory_(std::move(baseDirectory))
{}

std::optional<std::filesystem::path> WallpaperFileWriter::dataHome()
{
    // The application's data folder is "Halcyonite" inside it.
    return platform::Paths::applicationSupport().parent_path();
}

platform::Expected<std::filesystem::path> WallpaperFileWriter::writeBlackWallpaper() const
{
    using Result = platform::Expected<std::filesystem::path>;
    // An empty provider counts like one that finds no folder; both lead to the temporary folder.
    const auto base = baseDirectory_ ? baseDirectory_() : std::nullopt;
    const std::filesystem::path folder =
        base ? *base / "Halcyonite" / "Onboarding" : std::filesystem::path(QDir::tempPath().toStdString());
    std::error_code error;
    // A folder that already exists is no error here, so repeated runs pass.
    std::filesystem::create_directories(folder, error);
    if (error)
        return Result::failure("cannot make the folder " + folder.string() + ": " + error.message());

    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Encoded completely before the disk is touched, so a failed encoding leaves an earlier
    // picture as it was.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty())
        return Result::failure(generationErrorText);

    const std::filesystem::path file = folder / "black-wallpaper.png";
    // Only a view into png, which must stay alive and unchanged until the write returns.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size()));
    if (const auto written = platform::writeFileAtomically(file, bytes); !written)
        return Result::failure(written.error());
    return file;
}

} // namespace halcyonite
