/*
 * Strips from an imported scene what the library cannot use and words the message about it.
 * cutName, cleanPayload and keepPreview each handle their own part and note the outcome in the
 * object's counters, nameCut and previewProblem; describe turns those notes into one sentence. The
 * notes only add up and are not reset, so one object serves one file, and describe belongs after
 * the other three.
 */
#include "scenes/ImportedSceneCheck.h"

#include "settings/PayloadKeyTable.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

namespace halcyonite {

namespace {

// Hands each entry to unusable once, so a predicate can count its own reason as it goes;
// cleanPayload relies on that and ignores the total given back here.
template <typename Map, typename Unusable>
std::size_t dropIf(Map& map, Unusable unusable)
{
    return std::erase_if(map, [&](const auto& entry) { return unusable(entry.first, entry.second); });
}

std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// A setting of this version in that map (a name in another map than its
// own is no setting of this version either).
bool isKnown(std::string_view key, PayloadMap map)
{
    const PayloadKey* known = findPayloadKey(key);
    return known != nullptr && known->map == map;
}

// Entries of `map` this version has no setting for, beyond `room`, are
// dropped: the last ones in key order. Gives how many went.
template <typename Map>
std::size_t keepUnknown(Map& map, PayloadMap which, std::size_t& room)
{
    std::size_t dropped = 0;
    for (auto it = map.begin(); it != map.end();) {
        if (isKnown(it->first, which)) {
            ++it;
        } else if (room > 0) {
            --room;
            ++it;
        } else {
            // erase gives the entry after the removed one, so this branch must not step forward as
            // well.
            it = map.erase(it);
            ++dropped;
        }
    }
    return dropped;
}

template <typename Map>
std::size_t knownIn(const Map& map, PayloadMap which)
{
    return std::size_t(
        std::count_if(map.begin(), map.end(), [which](const auto& entry) { return isKnown(entry.first, which); }));
}

} // namespace

// The byte count is enough to pass short texts, because UTF-8 never takes fewer bytes for a
// character than UTF-16 takes units.
std::optional<std::string> ImportedSceneCheck::firstUnits(const std::string& text, std::size_t units)
{
    // Most texts are short: only a long one is measured in UTF-16.
    if (text.size() <= units)
        return std::nullopt;
    QString wide = QString::fromStdString(text);
    if (std::size_t(wide.size()) <= units)
        return std::nullopt;
    // With units 3 and a text of two letters and an emoji (six bytes, four units), unit 2 is the
    // emoji's first half, so length drops to 2 and only the letters are given.
    qsizetype length = qsizetype(units);
    // Never half a character: a pair of surrogates stays whole or goes.
    if (length > 0 && wide.at(length - 1).isHighSurrogate())
        --length;
    return wide.left(length).toStdString();
}

void ImportedSceneCheck::cutName(std::string& name)
{
    if (auto cut = firstUnits(name, longestName)) {
        name = std::move(*cut);
        nameCut = true;
    }
}

void ImportedSceneCheck::keepMostSettings(ScenePayload& payload)
{
    // The settings this version knows are kept whatever their number (at
    // most the 284 it has, each in its own map); the rest fill what room is
    // left.
    const std::size_t known = knownIn(payload.numbers, PayloadMap::numbers) + knownIn(payload.bools, PayloadMap::bools)
        + knownIn(payload.strings, PayloadMap::strings) + knownIn(payload.colors, PayloadMap::colors);
    // With 54 known entries, 970 others fit. The four calls share this room and spend it in order:
    // 1,000 unknown numbers lose 30 and leave nothing for unknown entries of the other maps. The
    // comparison keeps the unsigned subtraction from wrapping round to a huge room.
    std::size_t room = known < mostSettings ? mostSettings - known : 0;
    settingsBeyondMost += keepUnknown(payload.numbers, PayloadMap::numbers, room);
    settingsBeyondMost += keepUnknown(payload.bools, PayloadMap::bools, room);
    settingsBeyondMost += keepUnknown(payload.strings, PayloadMap::strings, room);
    settingsBeyondMost += keepUnknown(payload.colors, PayloadMap::colors, room);
}

void ImportedSceneCheck::cleanPayload(ScenePayload& payload)
{
    // Each map tests the key length first and stops there, so an entry that is unusable in two
    // ways is counted once. Adding drop adds 0 or 1.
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
        // A colour counts once however many of its components are not finite; one without
        // components passes.
        const bool drop = !std::all_of(components.begin(), components.end(), [](float c) { return std::isfinite(c); });
        nonFiniteNumbers += drop;
        return drop;
    });
    dropIf(payload.bools, [&](const std::string& key, bool) { return overlong(key); });
    dropIf(payload.strings, [&](const std::string& key, const std::string& text) {
        if (overlong(key))
            return true;
        const bool drop = text.size() > longestText;
        overlongTexts += drop;
        return drop;
    });
    // Comes last so that entries already dropped as unusable take no room from the usable ones.
    keepMostSettings(payload);
}

bool ImportedSceneCheck::keepPreview(const platform::Bytes& bytes)
{
    if (static_cast<std::int64_t>(bytes.size()) > previewSizeCap) {
        previewProblem = "larger than " + std::to_string(previewSizeCap / (1024 * 1024)) + " MB";
        return false;
    }
    // fromRawData shares the caller's bytes instead of copying them, so bytes must outlive data,
    // buffer and reader; all three end with this call.
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // Holds the reader to the JPEG format named above, so a picture of another format is refused
    // and not recognised by its content.
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid()) {
        previewProblem = "not a JPEG picture";
        return false;
    }
    // The size comes from the header, so an oversized picture is turned away before read() has to
    // allocate its pixels.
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
    if (overlongTexts > 0)
        parts.push_back(counted(overlongTexts, "setting whose text is too long", "settings whose texts are too long"));
    if (settingsBeyondMost > 0)
        parts.push_back(counted(settingsBeyondMost, "setting", "settings") + " beyond the "
                        + std::to_string(mostSettings) + " a scene may hold");
    if (previewProblem)
        parts.push_back("its preview (" + *previewProblem + ")");
    std::string text = "\"" + fileName + "\": ";
    if (nameCut)
        text += "its name was cut to " + std::to_string(longestName) + " characters" + (parts.empty() ? "" : "; ");
    // Two parts read "a and b", three read "a, b and c".
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    // The verb follows the number of things left out, not of parts: a single part of "2 settings"
    // still takes "were".
    if (!parts.empty())
        text += leftOutCount() == 1 ? " was left out" : " were left out";
    return text + '.';
}

} // namespace halcyonite
