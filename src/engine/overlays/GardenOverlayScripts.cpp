/*
 * Builds the JavaScript that changes a loaded page's styles and judges its answer. Each builder
 * passes a fixed body and its values to withStatus, which wraps them in one function call. The
 * body reads the values by index, so their order in the array must match it.
 */
#include "engine/overlays/GardenOverlayScripts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace halcyonite {

namespace {

// (function (values) { <body> return "ok"; })(<JSON>) with throws answered.
QString withStatus(const char* body, const QJsonArray& values)
{
    // Both placeholders are filled by one arg call, so a %1 or %2 inside a value stays plain text.
    return QStringLiteral("(function (values) { try { %1 } catch (error) { return \"error: \" + error; } "
                          "return \"ok\"; })(%2);")
        .arg(QLatin1String(body), QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)));
}

} // namespace

QString GardenOverlayScripts::animationState(bool running)
{
    return withStatus("document.querySelectorAll('.plant-leaves, .mouth').forEach(function (el) "
                      "{ el.style.animationPlayState = values[0]; });",
                      {running ? QStringLiteral("running") : QStringLiteral("paused")});
}

QString GardenOverlayScripts::waterFlow(bool paused)
{
    return withStatus("document.documentElement.style.setProperty('--water-flow-play-state', values[0]);",
                      {paused ? QStringLiteral("paused") : QStringLiteral("running")});
}

QString GardenOverlayScripts::canColors(std::string_view bodyHex, std::string_view lidHex)
{
    return withStatus("document.documentElement.style.setProperty('--can-body', values[0]);\n"
                      "document.documentElement.style.setProperty('--can-lid', values[1]);",
                      {QString::fromUtf8(bodyHex.data(), qsizetype(bodyHex.size())),
                       QString::fromUtf8(lidHex.data(), qsizetype(lidHex.size()))});
}

bool GardenOverlayScripts::succeeded(const QVariant& result)
{
    // The type is checked first because toString also turns other types, such as numbers, into
    // text.
    return result.metaType() == QMetaType::fromType<QString>() && result.toString() == QLatin1String("ok");
}

} // namespace halcyonite
