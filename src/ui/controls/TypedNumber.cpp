#include "ui/controls/TypedNumber.h"

#include "platform/NumberText.h"

namespace halcyonite::ui {

QString TypedNumber::rangeMessage(double minimum, double maximum)
{
    return QStringLiteral("Enter %1 to %2.")
        .arg(QString::fromStdString(platform::formatFixed(minimum, 2)),
             QString::fromStdString(platform::formatFixed(maximum, 2)));
}

TypedNumber TypedNumber::read(const QString& text, double minimum, double maximum)
{
    QString trimmed = text.trimmed();
    trimmed.remove(QLatin1Char('%'));
    const QByteArray utf8 = trimmed.toUtf8();
    // An overflow reads as its infinity, which the range then refuses: the
    // person typed a number, just too large a one.
    const std::optional<double> parsed = platform::parseDouble(
        std::string_view(utf8.constData(), std::size_t(utf8.size())), platform::Overflow::infinity);
    if (!parsed)
        return {std::nullopt, invalidNumberMessage};
    // Not-a-number fails both comparisons, so it is refused as out of range.
    if (!(minimum <= *parsed && *parsed <= maximum))
        return {std::nullopt, rangeMessage(minimum, maximum)};
    return {*parsed, QString()};
}

} // namespace halcyonite::ui
