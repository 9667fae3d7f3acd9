#pragma once
// JSON text made safe to stand as an expression inside a script: JSON is a
// valid script expression except for a few characters where the two differ
// in practice (U+2028 and U+2029, line terminators to older script engines,
// and "</", which would end an enclosing script element). Those are written
// as escapes, which read back as the same JSON. Values reach a script only
// this way, as data, never pasted into its code.

#include <QJsonObject>
#include <QString>

#include <string>
#include <string_view>

namespace halcyonite::platform {

// The JSON text with U+2028, U+2029 and "</" escaped.
std::string scriptSafeJson(std::string_view json);

// The object as compact JSON, escaped as above.
QString scriptLiteral(const QJsonObject& object);

} // namespace halcyonite::platform
