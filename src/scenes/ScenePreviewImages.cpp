#include "scenes/ScenePreviewImages.h"

#include "platform/ImageFileGuard.h"

#include "settings/Theme.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace halcyonite {

namespace {

constexpr double canvasWidth = ScenePreviewImages::width;
constexpr double canvasHeight = ScenePreviewImages::height;

// The drawing below is laid out with the origin at the bottom left and y
// growing upwards; QPainter's y grows downwards.
QPointF fromBottomLeft(double x, double y)
{
    return {x, canvasHeight - y};
}

// Starts from a default tint and replaces it one component at a time, so a short or damaged colour
// still gives a usable one: {0.5} becomes (0.5, 0.92, 0.98), a component that is not finite keeps
// its default, and 1.4 is clamped to 1. Components after the third are ignored; the opacity comes
// from the caller.
QColor tintColor(const ScenePayload& payload, double alpha)
{
    constexpr float defaults[3] = {0.72f, 0.92f, 0.98f};
    float rgb[3] = {defaults[0], defaults[1], defaults[2]};
    if (auto found = payload.colors.find("tint"); found != payload.colors.end())
        for (std::size_t i = 0; i < 3 && i < found->second.size(); ++i)
            if (std::isfinite(found->second[i]))
                rgb[i] = found->second[i];
    QColor color;
    color.setRgbF(std::clamp(rgb[0], 0.0f, 1.0f), std::clamp(rgb[1], 0.0f, 1.0f), std::clamp(rgb[2], 0.0f, 1.0f),
                  static_cast<float>(alpha));
    return color;
}

QColor rgba(double r, double g, double b, double a)
{
    QColor color;
    color.setRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
    return color;
}

// Compares the stored text itself, so a payload with an unknown theme is simply not liquid glass
// and gets neither a picture nor a detail line.
bool isLiquidGlass(const ScenePayload& payload)
{
    return payload.themeRawValue == rawValue(Theme::liquidGlass);
}

// A path from a scene is read only when what it opens is a regular file of
// a sane size (opened once, without waiting, so a FIFO cannot block); the
// picture is decoded from the bytes that were checked.
std::optional<QImage> loadBackgroundImage(const ScenePayload& payload)
{
    if (!isLiquidGlass(payload))
        return std::nullopt;
    auto found = payload.strings.find("liquidGlassImagePath");
    if (found == payload.strings.end() || found->second.empty())
        return std::nullopt;
    auto picture = platform::ImageFileGuard::readImage(QString::fromStdString(found->second),
                                                       ScenePreviewImages::backgroundImageLimit);
    // Having no usable picture is not an error here: the caller falls back to the gradient.
    if (!picture || picture->image.isNull())
        return std::nullopt;
    return picture->image;
}

// A linear gradient across the whole canvas at `degrees` (counter-clockwise
// from the x axis, y up), reaching from corner to opposite corner.
QLinearGradient gradientAtAngle(double degrees, const QColor& start, const QColor& end)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const double dx = std::cos(radians);
    const double dy = std::sin(radians);
    // Half the canvas's extent measured along the gradient's direction, so the end colours fall
    // exactly on the outermost corners. At -35 degrees this is (420 * 0.819 + 236 * 0.574) / 2,
    // about 240 pixels either side of the centre. The absolute values keep it positive for every
    // angle.
    const double halfLength = (std::abs(canvasWidth * dx) + std::abs(canvasHeight * dy)) / 2.0;
    const QPointF centre = fromBottomLeft(canvasWidth / 2.0, canvasHeight / 2.0);
    // The y part is negated because the angle is counted with y upwards while the painter's y
    // grows downwards; -35 degrees therefore runs from the upper left to the lower right.
    const QPointF direction(dx * halfLength, -dy * halfLength);
    QLinearGradient gradient(centre - direction, centre + direction);
    gradient.setColorAt(0.0, start);
    gradient.setColorAt(1.0, end);
    return gradient;
}

void drawGradientBackground(QPainter& painter, const ScenePayload& payload)
{
    const QRectF canvas(0, 0, canvasWidth, canvasHeight);
    painter.fillRect(canvas, gradientAtAngle(-35.0, tintColor(payload, 0.58), rgba(0.08, 0.09, 0.12, 1)));

    QPainterPath curve(fromBottomLeft(16, 59));
    curve.cubicTo(fromBottomLeft(117.6, 231.28), fromBottomLeft(268.8, 7.08), fromBottomLeft(404, 169.92));
    QPen pen(tintColor(payload, 0.78), 5.0);
    painter.strokePath(curve, pen);
}

void drawImageBackground(QPainter& painter, const ScenePayload& payload, const QImage& image)
{
    const QRectF canvas(0, 0, canvasWidth, canvasHeight);
    // At 0.85 some of the dark base shows through and dims the picture. The opacity must go back
    // to 1 before the tint is laid over it, since the painter multiplies it into every fill: 0.18
    // would otherwise come out as about 0.15.
    painter.setOpacity(0.85);
    painter.drawImage(canvas, image);
    painter.setOpacity(1.0);
    painter.fillRect(canvas, tintColor(payload, 0.18));
}

QFont monospacedFont(double size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The size is in pixels, not points, so the text keeps its proportion to the fixed canvas
    // whatever the screen's resolution. A fraction is cut off.
    font.setPixelSize(static_cast<int>(size));
    font.setWeight(weight);
    return font;
}

// Draws text whose line box has its lower-left corner at (x, y) in the
// bottom-left layout.
void drawTextFromLowerLeft(QPainter& painter, const QString& text, const QFont& font, double x, double y,
                           const QColor& color)
{
    painter.setFont(font);
    painter.setPen(color);
    QFontMetricsF metrics(font);
    // drawText places the baseline, not the bottom of the line box, so the text is raised by the
    // font's descent to keep letters such as "g" above y.
    painter.drawText(fromBottomLeft(x, y) - QPointF(0, metrics.descent()), text);
}

} // namespace

QString ScenePreviewImages::placeholderTitle(const ScenePayload& payload)
{
    auto theme = parseEnum<Theme>(payload.themeRawValue);
    const std::string_view name = theme ? displayName(*theme) : std::string_view("Scene");
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toUpper();
}

QString ScenePreviewImages::placeholderDetailText(const ScenePayload& payload)
{
    if (!isLiquidGlass(payload))
        return {};
    QStringList parts;
    if (auto refraction = payload.numbers.find("liquidGlassRefraction"); refraction != payload.numbers.end())
        parts << QString::fromStdString(fmt::format("R:{:.3f}", refraction->second));
    if (auto lens = payload.bools.find("liquidGlassLensEnabled"); lens != payload.bools.end() && lens->second) {
        auto shape = payload.strings.find("liquidGlassLensShape");
        auto size = payload.numbers.find("liquidGlassLensSize");
        // A lens that is switched on is listed even when its shape or size is not stored; these
        // defaults then fill the gap.
        const std::string shapeText = shape != payload.strings.end() ? shape->second : "circle";
        const float sizeValue = size != payload.numbers.end() ? size->second : 0.05f;
        parts << QString::fromStdString(fmt::format("Lens:{} {:.2f}", shapeText, sizeValue));
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

QImage ScenePreviewImages::drawPlaceholderPreview(const ScenePayload& payload)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // This fill has to be opaque and come first: the gradient's tinted end and the scene's picture
    // are both partly transparent and blend with it.
    image.fill(rgba(0.04, 0.05, 0.07, 1));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);

    if (auto background = loadBackgroundImage(payload))
        drawImageBackground(painter, payload, *background);
    else
        drawGradientBackground(painter, payload);

    drawTextFromLowerLeft(painter, placeholderTitle(payload), monospacedFont(14, QFont::DemiBold), 14, 12,
                          rgba(1, 1, 1, 0.85));

    const QString detail = placeholderDetailText(payload);
    if (!detail.isEmpty()) {
        const QFont font = monospacedFont(9, QFont::Medium);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(detail);
        drawTextFromLowerLeft(painter, detail, font, canvasWidth - textWidth - 10, 10, rgba(1, 1, 1, 0.6));
    }
    painter.end();
    return image;
}

std::optional<platform::Bytes> ScenePreviewImages::makePreviewJPEGData(const std::optional<QImage>& image)
{
    if (!image || image->isNull())
        return std::nullopt;
    // JPEG has no transparency, so the picture is first painted onto an opaque canvas. This also
    // brings every source to the same size: an 840 x 840 picture ends up squeezed to 420 x 236.
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, width, height), *image);
    painter.end();

    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !canvas.save(&buffer, "JPEG", jpegQuality) || encoded.isEmpty())
        return std::nullopt;
    return platform::Bytes(encoded.begin(), encoded.end());
}

} // namespace halcyonite
