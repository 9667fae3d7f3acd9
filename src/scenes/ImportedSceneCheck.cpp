#include "scenes/ImportedSceneCheck.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <vector>

namespace halcyonite {

namespace {

template <typename Map, typename Unusable>
std::size_t dropIf(Map& map, Unusable unusable)
{
    return std::erase_if(map, [&](const auto& entry) { return unusable(entry.first, entry.second); });
}

std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

} // namespace

void ImportedSceneCheck::cleanPayload(ScenePayload& payload)
{
    auto overlong = [this](const std::string& key) {
        const bool drop = key.size() > longestKey;
        overlongKeys += drop;
        return drop;
    };
    dropIf(payload.numbers, [&](const std::string& key, float value) {
        if (overlong(key))
            return true;
        const bool drop = !std::isfinite(value);
        nonFiniteNumbers += drop;
        return drop;
    });
    dropIf(payload.colors, [&](const std::string& key, const std::vector<float>& components) {
        if (overlong(key))
            return true;
        const bool drop = !std::all_of(components.begin(), components.end(), [](float c) { return std::isfinite(c); });
        nonFiniteNumbers += drop;
        return drop;
    });
    dropIf(payload.bools, [&](const std::string& key, bool) { return overlong(key); });
    dropIf(payload.strings, [&](const std::string& key, const std::string&) { return overlong(key); });
}

bool ImportedSceneCheck::keepPreview(const platform::Bytes& bytes)
{
    if (static_cast<std::int64_t>(bytes.size()) > previewSizeCap) {
        previewProblem = "larger than " + std::to_string(previewSizeCap / (1024 * 1024)) + " MB";
        return false;
    }
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid()) {
        previewProblem = "not a JPEG picture";
        return false;
    }
    if (size.width() > previewLargestSide || size.height() > previewLargestSide) {
        previewProblem = "a picture larger than " + std::to_string(previewLargestSide) + " pixels a side";
        return false;
    }
    // The whole picture must decode, not only its header.
    if (reader.read().isNull()) {
        previewProblem = "not a JPEG picture";
        return false;
    }
    return true;
}

std::string ImportedSceneCheck::describe(const std::string& fileName) const
{
    std::vector<std::string> parts;
    if (nonFiniteNumbers > 0)
        parts.push_back(
            counted(nonFiniteNumbers, "setting that is not a finite number", "settings that are not finite numbers"));
    if (overlongKeys > 0)
        parts.push_back(counted(overlongKeys, "setting whose name is too long", "settings whose names are too long"));
    if (previewProblem)
        parts.push_back("its preview (" + *previewProblem + ")");
    std::string text = "\"" + fileName + "\": ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    const std::size_t items = nonFiniteNumbers + overlongKeys + (previewProblem ? 1 : 0);
    return text + (items == 1 ? " was" : " were") + " left out.";
}

} // namespace halcyonite
