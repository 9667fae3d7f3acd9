/*
 * Writes scene ids as text and reads them back, checking the shape itself before Qt parses the
 * text.
 */
#include "scenes/SceneIdText.h"

#include <QByteArray>

namespace halcyonite {

std::string sceneIdText(const QUuid& id)
{
    return id.toByteArray(QUuid::WithoutBraces).toUpper().toStdString();
}

std::optional<QUuid> parseSceneId(std::string_view text)
{
    constexpr std::size_t length = 36;
    if (text.size() != length)
        return std::nullopt;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (hyphenPlace ? c != '-' : !hex)
            return std::nullopt;
    }
    QUuid id = QUuid::fromString(QAnyStringView(QByteArrayView(text.data(), qsizetype(text.size()))));
    // fromString also gives a null id when it fails, so a null result is accepted only for text
    // that really spells one, with nothing but zeros and hyphens.
    if (id.isNull() && text.find_first_not_of("0-") != std::string_view::npos)
        return std::nullopt;
    return id;
}

} // namespace halcyonite
