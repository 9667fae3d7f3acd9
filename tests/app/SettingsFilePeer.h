#pragma once
// Python's plistlib as an outside reader and writer of the settings file, so
// the tests see the file as another program would. Values that are data
// holding JSON (the runtime payload, the pause shortcut) come back parsed.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace halcyonite::test {

inline std::optional<QJsonObject> readSettingsFile(const QString& path)
{
    static const char* script = R"(
import json, plistlib, sys
with open(sys.argv[1], 'rb') as f:
    values = plistlib.load(f)
out = {}
for key, value in values.items():
    if isinstance(value, bytes):
        try:
            value = json.loads(value.decode('utf-8'))
        except ValueError:
            value = {'<data>': value.hex()}
    out[key] = value
print(json.dumps(out))
)";
    QProcess python;
    python.start("python3", {"-c", script, path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return std::nullopt;
    const auto document = QJsonDocument::fromJson(python.readAllStandardOutput());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// Writes `values` (JSON: strings, numbers, booleans) as a binary property
// list; an object becomes data holding its JSON (the runtime payload), as
// readSettingsFile reads it back.
inline bool writeSettingsFile(const QString& path, const QJsonObject& values)
{
    static const char* script = R"(
import json, plistlib, sys
values = {key: json.dumps(value).encode('utf-8') if isinstance(value, dict) else value
          for key, value in json.loads(sys.argv[2]).items()}
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(values, f, fmt=plistlib.FMT_BINARY)
)";
    QProcess python;
    python.start("python3", {"-c", script, path, QString::fromUtf8(QJsonDocument(values).toJson())});
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

} // namespace halcyonite::test
