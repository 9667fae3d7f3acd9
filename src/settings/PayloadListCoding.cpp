/*
 * Turns a scene's record lists into JSON text and back through one template per direction, which
 * the named functions instantiate for their element type. Encoding goes from records to a JSON
 * value, then to UTF-8 text, then to QString; decoding retraces that path. Each decoder also
 * passes in the function that supplies its fallback list, so a failure at any stage ends in the
 * same result.
 */
#include "settings/PayloadListCoding.h"

#include "settings/JsonCoding.h"
#include "settings/JsonReader.h"
#include "settings/JsonWriter.h"

namespace halcyonite {

namespace {

template <typename T>
QString encodeList(const std::vector<T>& list)
{
    // A scene always brings back at least one element.
    const std::vector<T> written = list.empty() ? std::vector<T>{T{}} : list;
    auto text = JsonWriter::write(toJson(written));
    if (!text)
        return QString();
    return QString::fromStdString(*text);
}

template <typename T>
std::vector<T> decodeList(const std::optional<QString>& text, std::vector<T> (*fallback)())
{
    if (!text || text->isEmpty())
        return fallback();
    // The view handed to the reader borrows these bytes, so they need a named owner that outlives
    // it.
    const QByteArray utf8 = text->toUtf8();
    auto value = JsonReader::read(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (!value)
        return fallback();
    auto list = decodeJson<std::vector<T>>(*value);
    if (!list || list->empty())
        return fallback();
    return std::move(list).value();
}

// Matches the signature decodeList expects of a fallback: no arguments, list returned by value.
std::vector<HelixInstance> oneDefaultHelix()
{
    return {HelixInstance{}};
}

} // namespace

QString encodeTickerBands(const std::vector<TickerBand>& bands)
{
    return encodeList(bands);
}

QString encodeHelixInstances(const std::vector<HelixInstance>& instances)
{
    return encodeList(instances);
}

QString encodeGardenInstances(const std::vector<GardenInstance>& instances)
{
    return encodeList(instances);
}

std::vector<TickerBand> decodeTickerBands(const std::optional<QString>& text)
{
    return decodeList<TickerBand>(text, &defaultTickerBands);
}

std::vector<HelixInstance> decodeHelixInstances(const std::optional<QString>& text)
{
    return decodeList<HelixInstance>(text, &oneDefaultHelix);
}

std::vector<GardenInstance> decodeGardenInstances(const std::optional<QString>& text)
{
    return decodeList<GardenInstance>(text, &defaultGardenInstances);
}

std::optional<RGBColor> vectorFromComponents(std::span<const float> components)
{
    return RGBColor::fromComponents(components);
}

} // namespace halcyonite
