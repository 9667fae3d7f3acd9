#include "platform/ScriptSafeJson.h"

#include <QJsonDocument>

namespace halcyonite::platform {

std::string scriptSafeJson(std::string_view json)
{
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8; inside JSON
        // they can only stand in strings, where \u escapes mean the same.
        if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80'
            && (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else if (c == '<' && i + 1 < json.size() && json[i + 1] == '/') {
            out += "<\\/";
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString scriptLiteral(const QJsonObject& object)
{
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return QString::fromStdString(scriptSafeJson(std::string_view(json.constData(), std::size_t(json.size()))));
}

} // namespace halcyonite::platform
