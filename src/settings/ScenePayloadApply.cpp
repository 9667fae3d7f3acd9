/*
 * Writes a scene payload into settings through a PayloadWriter, the shared keys first and then
 * those of the theme. A key's value is looked up and dropped if its floats are unusable; the key's
 * rule then decides between writing it, writing a fallback or leaving the setting alone. The
 * settings live in the writer: a step copies its current values, edits the copy and hands it back
 * with the one property to publish.
 */
#include "settings/ScenePayloadApply.h"

#include "settings/SettingsPropertyTable.h"

#include "settings/PayloadIndex.h"
#include "settings/PayloadKeyTable.h"
#include "settings/ScenePayloadCapture.h"

#include <algorithm>
#include <cmath>

namespace halcyonite {

namespace {

// A number or colour component that is not finite is refused as if absent:
// taken into the settings it would make every later save of the runtime
// payload fail, and the user's changes would silently stop being kept.
bool usable(const PayloadKey& key, const PayloadValue& value)
{
    switch (key.map) {
    case PayloadMap::numbers: return std::isfinite(std::get<float>(value));
    case PayloadMap::colors: {
        const auto& components = std::get<std::vector<float>>(value);
        // Too few components refuse the colour, while surplus ones are neither counted against it
        // nor checked. With a minimum of 3 and a maximum of 4, a list of five passes when its
        // first four are finite, whatever the fifth is.
        if (components.size() < key.minComponents)
            return false;
        const auto used = std::min<std::size_t>(components.size(), key.maxComponents);
        return std::all_of(components.begin(), components.begin() + std::ptrdiff_t(used),
                           [](float c) { return std::isfinite(c); });
    }
    case PayloadMap::bools:
    case PayloadMap::strings: return true;
    }
    return false;
}

std::optional<PayloadValue> usableValue(const ScenePayload& payload, const PayloadKey& key)
{
    // payloadValue builds the alternative that belongs to key.map, which is what lets usable()
    // call std::get without first asking which kind the value holds.
    auto value = payloadValue(payload, key);
    if (value && usable(key, *value))
        return value;
    return std::nullopt;
}

void runWrites(const PayloadKey& key, const PayloadValue& value, PayloadWriter& writer)
{
    for (const PayloadWrite& step : key.writeSteps()) {
        // Copied anew for each step, because the write before it may have run an observer that
        // changed the settings. One copy shared by all steps would put back the older fields.
        SettingsValues next = writer.values();
        step.write(next, value);
        writer.write(step.target, next);
    }
}

PayloadValue indexValue(const PayloadKey& key, const std::optional<PayloadValue>& given, PayloadWriter& writer)
{
    // An absent or refused index falls back to the current one and still goes through the same
    // truncation and clamping, with 0 when truncatedIndex gives nothing. The count comes from the
    // settings as they stand now, so a list written earlier in the group already limits its index
    // here.
    const PayloadValue raw = given ? *given : key.read(writer.values());
    std::int64_t index = truncatedIndex(std::get<float>(raw)).value_or(0);
    if (key.rule == PayloadRule::index)
        index = clampedIndex(index, key.listCount(writer.values()));
    return PayloadValue(std::in_place_index<0>, static_cast<float>(index));
}

// A scene without the helix list brings back one helix: the current first
// one (or the default) with the scene's strand values.
void buildSingleHelix(const PayloadKey& listKey, std::span<const PayloadKey> group, const ScenePayload& payload,
                      PayloadWriter& writer)
{
    // The strand edits gather in one local copy, so a single write publishes the finished helix
    // and no observer sees it half built. Only the first write step of a strand is used and its
    // target is not consulted; an edit survives only if it lies within the list key's property.
    SettingsValues next = writer.values();
    const HelixInstance start = next.helix.instances.empty() ? HelixInstance{} : next.helix.instances.front();
    next.helix.instances = {start};
    for (const PayloadKey& strand : group) {
        if (strand.rule != PayloadRule::helixStrand)
            continue;
        if (const auto value = usableValue(payload, strand))
            strand.writes[0].write(next, *value);
    }
    writer.write(listKey.property(), next);
}

void applyKey(const PayloadKey& key, std::span<const PayloadKey> group, const ScenePayload& payload,
              PayloadWriter& writer)
{
    const std::optional<PayloadValue> value = usableValue(payload, key);
    switch (key.rule) {
    case PayloadRule::number:
    case PayloadRule::flag:
    case PayloadRule::text:
    case PayloadRule::choice:
        // Absent: the current value is written again (for the 64-bit
        // controls that rounds them to 32-bit precision).
        runWrites(key, value ? *value : key.read(writer.values()), writer);
        break;
    case PayloadRule::index:
    case PayloadRule::indexUnclamped: runWrites(key, indexValue(key, value, writer), writer); break;
    // An absent colour causes no write at all, so the current one stays and no observer runs.
    case PayloadRule::colour:
        if (value)
            runWrites(key, *value, writer);
        break;
    case PayloadRule::list:
        // Absence here means an empty list, so the rule writes an empty text; listIfPresent below
        // leaves the current list as it is.
        runWrites(key, value ? *value : PayloadValue(std::in_place_index<2>, QString()), writer);
        break;
    case PayloadRule::listIfPresent:
        if (value)
            runWrites(key, *value, writer);
        break;
    case PayloadRule::helixList:
        if (value)
            runWrites(key, *value, writer);
        else
            buildSingleHelix(key, group, payload, writer);
        break;
    // Strand keys have no write of their own: buildSingleHelix reads them when the helix list is
    // absent, and with a usable list they are ignored.
    case PayloadRule::helixStrand: break;
    }
}

} // namespace

void applyPayloadKeys(std::span<const PayloadKey> keys, const ScenePayload& payload, PayloadWriter& writer)
{
    for (const PayloadKey& key : keys)
        applyKey(key, keys, payload, writer);
}

void applyScenePayloadKeys(const ScenePayload& payload, Theme theme, PayloadWriter& writer)
{
    applyPayloadKeys(commonPayloadKeys(), payload, writer);
    applyPayloadKeys(themePayloadKeys(theme), payload, writer);
}

void SettingsValuesWriter::write(SettingsProperty property, const SettingsValues& next)
{
    copyProperty(property, next, values_);
    writes_.push_back(property);
}

void copyProperty(SettingsProperty property, const SettingsValues& from, SettingsValues& to)
{
    // The property is known only at run time, while each row's member pointer is a compile-time
    // constant of its own type. So the rows are walked and compared, and the one that matches does
    // the copy.
    forEachPublishedProperty([&](auto row) {
        if (row.property == property)
            to.*row.member = from.*row.member;
    });
}

} // namespace halcyonite
