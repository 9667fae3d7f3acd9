/*
 * Turns a catalogue image into the PNG set on a folder. A requested scale goes through drawnScale,
 * its result and the image through compose, and the composed icon through writeIcon, which names
 * the file from two hashes. isPictureName recognises that same name form, so the two must change
 * together. No state is kept between calls.
 */
#include "artwork/FolderIconComposer.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace halcyonite {

namespace {

// Keeps the first 16 hex digits, 64 bits, of the SHA-256. toHex writes lowercase letters, the only
// ones isHexDigits accepts.
std::string hashText(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16).toStdString();
}

bool isHexDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::string FolderIconComposer::folderKey(const std::string& folderPath)
{
    return hashText(QByteArray::fromStdString(folderPath));
}

bool FolderIconComposer::isPictureName(std::string_view name)
{
    // The length, 37 in all, is tested first: it keeps name[16] and both substr calls within the
    // text.
    return name.size() == 16 + 1 + 16 + 4 && name[16] == '-' && name.ends_with(".png")
        && isHexDigits(name.substr(0, 16)) && isHexDigits(name.substr(17, 16));
}

std::optional<double> FolderIconComposer::drawnScale(double scale)
{
    // Must come before the clamp, which would let NaN through and turn an infinity into a limit.
    if (!std::isfinite(scale))
        return std::nullopt;
    return std::clamp(scale, smallestScale, largestScale);
}

QImage FolderIconComposer::compose(const QImage& source, double scale)
{
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    if (source.isNull())
        return icon;
    const double width = source.width();
    const double height = source.height();
    // The longer side loses equal parts at both ends: 800 by 600 gives the 600 square starting at
    // x = 100.
    QRectF square(0, 0, width, height);
    if (width > height)
        square = QRectF((width - height) / 2, 0, height, height);
    else if (width < height)
        square = QRectF(0, (height - width) / 2, width, width);

    const double drawn = scale * side;
    // Scale 0.5 draws 256 pixels from 128; scale 1.2 draws 614.4 from -51.2, and the clip cuts the
    // overflow.
    const double origin = (side - drawn) / 2;
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setOpacity(1.0);
    painter.setClipRect(QRect(0, 0, side, side));
    painter.drawImage(QRectF(origin, origin, drawn, drawn), source, square);
    painter.end();
    return icon;
}

platform::Expected<std::filesystem::path>
FolderIconComposer::writeIcon(const QImage& icon, const std::filesystem::path& folder, const std::string& folderPath)
{
    using Result = platform::Expected<std::filesystem::path>;
    // Encoded in memory first, because the file name needs the hash of the finished bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!icon.save(&buffer, "PNG"))
        return Result::failure("the icon could not be encoded");
    if (!platform::Paths::ensureDirectory(folder))
        return Result::failure("cannot create " + folder.string());
    const auto file = folder / (folderKey(folderPath) + "-" + hashText(png) + ".png");
    const auto* data = reinterpret_cast<const std::uint8_t*>(png.constData());
    if (auto written = platform::writeFileAtomically(file, {data, std::size_t(png.size())}); !written)
        return Result::failure(written.error());
    return file;
}

} // namespace halcyonite
