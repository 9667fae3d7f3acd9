/*
 * Carries a panel row's value between the controls and the settings store, and decides whether a
 * row shows or is locked. Reads and writes switch on the row's binding kind: payload keys go
 * through the key table, store properties through Qt's meta-object, and element rows are handed on
 * with the window's index. The conditions read the store through the same helpers, so a name that
 * isn't found gives an empty result, which each condition then settles in its own way.
 */
#include "ui/panels/PanelBinding.h"

#include "settings/PayloadKeyTable.h"
#include "settings/QColorConversion.h"
#include "settings/SettingsStore.h"
#include "ui/panels/PairedFieldRules.h"
#include "ui/panels/SelectedElementBinding.h"

#include <QColor>
#include <QMetaProperty>

#include <algorithm>

namespace halcyonite::ui {

namespace {

// Tries the alternatives in turn; what is left must be the component list, since std::get throws
// for anything else. Components that make no colour show as white.
QVariant toVariant(const PayloadValue& value)
{
    if (const auto* number = std::get_if<float>(&value))
        return double(*number);
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    const auto& components = std::get<std::vector<float>>(value);
    return qColorFromRgb(RGBColor::fromComponents(components).value_or(RGBColor{1, 1, 1}));
}

// The key's map, not the incoming value, decides the payload type; nullopt tells the caller to
// leave the store alone.
std::optional<PayloadValue> toPayload(const PayloadKey& key, const QVariant& value)
{
    switch (key.map) {
    case PayloadMap::numbers: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QString)
            return std::nullopt;
        return PayloadValue(float(number));
    }
    case PayloadMap::bools:
        if (value.typeId() != QMetaType::Bool)
            return std::nullopt;
        return PayloadValue(value.toBool());
    case PayloadMap::strings:
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return PayloadValue(value.toString());
    case PayloadMap::colors: return PayloadValue(rgbFromQColor(value.value<QColor>()).components());
    }
    return std::nullopt;
}

const PayloadKey* keyOf(std::string_view name)
{
    return findPayloadKey(name);
}

// Gives an invalid property for an unknown name, so callers test isValid() before use.
QMetaProperty storeProperty(const SettingsStore& store, std::string_view name)
{
    const QMetaObject* meta = store.metaObject();
    // The QByteArray copy supplies the terminating zero that indexOfProperty needs and a
    // string_view doesn't promise.
    const int index = meta->indexOfProperty(QByteArray(name.data(), qsizetype(name.size())).constData());
    return index < 0 ? QMetaProperty() : meta->property(index);
}

std::optional<PayloadValue> readKey(const SettingsStore& store, std::string_view name)
{
    const PayloadKey* key = keyOf(name);
    if (!key)
        return std::nullopt;
    return key->read(store.values());
}

// A missing key or one that holds no number counts as 0, so blends and paired rules still compute.
float readNumber(const SettingsStore& store, std::string_view name)
{
    const auto value = readKey(store, name);
    const float* number = value ? std::get_if<float>(&*value) : nullptr;
    return number ? *number : 0.0f;
}

} // namespace

QVariant readPanelRow(const SettingsStore& store, const PanelRow& row, std::optional<std::int64_t> windowIndex)
{
    const PanelBinding& bind = row.binding;
    switch (bind.kind) {
    case BindingKind::field:
        if (const auto value = readKey(store, bind.key))
            return toVariant(*value);
        return {};
    case BindingKind::property: {
        const QMetaProperty property = storeProperty(store, bind.key);
        return property.isValid() ? property.read(&store) : QVariant();
    }
    // With weights 0.75 and 0.25, fields of 1 and 0.5 read as 0.875.
    case BindingKind::blend:
        // Weighed in float, as the weather engine mixes the two.
        return double(readNumber(store, bind.key) * bind.firstWeight
                      + readNumber(store, bind.secondKey) * bind.secondWeight);
    case BindingKind::paired: {
        const PairedFieldRule* rule = findPairedFieldRule(bind.key);
        return rule
            ? QVariant(double(rule->read(readNumber(store, rule->firstKey), readNumber(store, rule->secondKey))))
            : QVariant();
    }
    case BindingKind::custom: return {};
    case BindingKind::element: return readElementRow(store, bind, windowIndex);
    }
    return {};
}

void writePanelRow(SettingsStore& store, const PanelRow& row, const QVariant& value,
                   std::optional<std::int64_t> windowIndex)
{
    const PanelBinding& bind = row.binding;
    switch (bind.kind) {
    case BindingKind::field: {
        const PayloadKey* key = keyOf(bind.key);
        if (!key)
            return;
        if (const auto payload = toPayload(*key, value))
            store.writePayloadKey(*key, *payload);
        return;
    }
    case BindingKind::property: {
        const QMetaProperty property = storeProperty(store, bind.key);
        QVariant converted = value;
        // convert changes the copy in place to the property's own type; if it fails, nothing is
        // written. The value doesn't pass through float here, so a 64-bit property keeps its
        // precision.
        if (property.isValid() && converted.convert(property.metaType()))
            property.write(&store, converted);
        return;
    }
    // Both keys take the same value, so the row reads back what was written only when the weights
    // add up to 1. An unknown key is skipped and the other is still written.
    case BindingKind::blend:
        for (std::string_view name : {bind.key, bind.secondKey}) {
            const PayloadKey* key = keyOf(name);
            if (!key)
                continue;
            if (const auto payload = toPayload(*key, value))
                store.writePayloadKey(*key, *payload);
        }
        return;
    case BindingKind::paired: {
        const PairedFieldRule* rule = findPairedFieldRule(bind.key);
        bool ok = false;
        const double wanted = value.toDouble(&ok);
        if (!rule || !ok || value.typeId() == QMetaType::QString)
            return;
        // Both current fields are read before either is written, because a rule may need the old
        // pair. Moving tideBasePeriod to 20 with periods 10 and 14 keeps their difference of 4 and
        // gives 18 and 22. The clamp uses the rule's range, so 3 for netPhysicsResponse becomes 2;
        // a rule without a range has infinite bounds.
        const auto [first, second] = rule->write(float(std::clamp(wanted, rule->min, rule->max)),
                                                 readNumber(store, rule->firstKey), readNumber(store, rule->secondKey));
        // One after the other, each through its own setter, as two edits.
        for (const auto& [name, number] : {std::pair{rule->firstKey, first}, std::pair{rule->secondKey, second}})
            if (const PayloadKey* key = keyOf(name))
                store.writePayloadKey(*key, PayloadValue(number));
        // Must come last: the tide's rule compares the two stored periods and swaps them if they
        // are out of order.
        if (rule->settle)
            rule->settle(store);
        return;
    }
    case BindingKind::custom: return;
    case BindingKind::element: writeElementRow(store, bind, value, windowIndex); return;
    }
}

bool isShown(const SettingsStore& store, const ShowWhen& when)
{
    switch (when.kind) {
    case ShowKind::always: return true;
    case ShowKind::flagOn:
    case ShowKind::flagOff: {
        const auto value = readKey(store, when.key);
        const bool* on = value ? std::get_if<bool>(&*value) : nullptr;
        // A missing or non-bool key hides the row under flagOn and flagOff alike.
        return on && *on == (when.kind == ShowKind::flagOn);
    }
    case ShowKind::choiceIs:
    case ShowKind::choiceIsNot: {
        const auto value = readKey(store, when.key);
        const QString* raw = value ? std::get_if<QString>(&*value) : nullptr;
        // A missing or non-text key counts as no match, so choiceIs hides the row while
        // choiceIsNot shows it.
        const bool is = raw && raw->toUtf8() == QByteArray(when.raw.data(), qsizetype(when.raw.size()));
        return is == (when.kind == ShowKind::choiceIs);
    }
    case ShowKind::choiceIn: {
        const auto value = readKey(store, when.key);
        const QString* raw = value ? std::get_if<QString>(&*value) : nullptr;
        if (!raw)
            return false;
        const QByteArray held = raw->toUtf8();
        std::string_view rest = when.raw;
        // Takes one space-separated name per pass and compares it whole, so a held "ab" doesn't
        // match a listed "abc". The last name has no space after it, which empties the rest and
        // ends the loop.
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            const std::string_view one = rest.substr(0, space);
            if (held == QByteArray(one.data(), qsizetype(one.size())))
                return true;
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        }
        return false;
    }
    case ShowKind::themeIn: return when.themes.contains(store.theme());
    case ShowKind::themeNotIn: return !when.themes.contains(store.theme());
    case ShowKind::propertyOn: {
        const QMetaProperty property = storeProperty(store, when.key);
        return property.isValid() && property.read(&store).toBool();
    }
    case ShowKind::anyOf:
        // Alternatives are tested recursively and may themselves be anyOf; an empty list hides the
        // row.
        return std::any_of(when.alternatives.begin(), when.alternatives.end(),
                           [&store](const ShowWhen& alternative) { return isShown(store, alternative); });
    }
    return true;
}

// A key that is missing or holds no bool leaves the control unlocked.
bool isLocked(const SettingsStore& store, const LockWhen& when)
{
    if (when.kind == LockKind::never)
        return false;
    const auto value = readKey(store, when.key);
    const bool* on = value ? std::get_if<bool>(&*value) : nullptr;
    return on && *on;
}

} // namespace halcyonite::ui
