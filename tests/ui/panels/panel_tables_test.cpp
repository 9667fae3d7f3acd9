// Every panel table held to the payload key table, and the panel model
// over a real settings store: each row writes exactly its own field through
// one run of the change hook, rows come and go with their conditions
// without a reset, and the neon sign's text is cut and counted by
// characters as a reader sees them.

#include "support/ModelContract.h"
#include "platform/SettingsFile.h"
#include "scenes/StarterScenes.h"
#include "settings/PayloadKeyRange.h"
#include "settings/PayloadKeyTable.h"
#include "settings/QColorConversion.h"
#include "settings/SettingsStore.h"
#include "support/TempHome.h"
#include "ui/controls/FloatFormat.h"
#include "ui/pickers/SegmentedOptionMembers.h"
#include "ui/main/PanelEditingState.h"
#include "ui/panels/NeonPanelModel.h"
#include "ui/panels/PairedFieldRules.h"
#include "ui/panels/PanelBinding.h"
#include "ui/panels/PanelRegistry.h"
#include "ui/panels/SelectedElementBinding.h"
#include "ui/panels/ThemePanelModel.h"

#include <QColor>
#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace halcyonite::ui {
namespace {

std::string str(std::string_view s)
{
    return std::string(s);
}

PayloadMap mapFor(RowKind kind)
{
    switch (kind) {
    case RowKind::slider: return PayloadMap::numbers;
    case RowKind::toggle: return PayloadMap::bools;
    case RowKind::colour: return PayloadMap::colors;
    default: return PayloadMap::strings;
    }
}

// A condition names keys of the kind it tests (each alternative of an
// `anyOf` too, and an `anyOf` has some).
void expectConditionKeysExist(const ShowWhen& when)
{
    if (when.kind == ShowKind::flagOn || when.kind == ShowKind::flagOff)
        EXPECT_EQ(findPayloadKey(when.key) ? findPayloadKey(when.key)->map : PayloadMap::numbers, PayloadMap::bools)
            << when.key;
    if (when.kind == ShowKind::choiceIs || when.kind == ShowKind::choiceIsNot || when.kind == ShowKind::choiceIn)
        EXPECT_EQ(findPayloadKey(when.key) ? findPayloadKey(when.key)->rule : PayloadRule::number, PayloadRule::choice)
            << when.key;
    if (when.kind == ShowKind::propertyOn)
        EXPECT_GE(SettingsStore::staticMetaObject.indexOfProperty(str(when.key).c_str()), 0) << when.key;
    if (when.kind == ShowKind::anyOf) {
        EXPECT_GE(when.alternatives.size(), 2u);
        for (const ShowWhen& alternative : when.alternatives)
            expectConditionKeysExist(alternative);
    }
}

TEST(PanelTables, EveryRowNamesAKeyOfItsKindAndARangeTheShadersAccept)
{
    const QMetaObject& storeMeta = SettingsStore::staticMetaObject;
    const QMetaObject& windowMeta = PanelEditingState::staticMetaObject;
    const auto isBoolKey = [](std::string_view name) {
        const PayloadKey* key = findPayloadKey(name);
        return key && key->map == PayloadMap::bools;
    };
    for (const PanelTable* table : PanelRegistry::tables()) {
        EXPECT_EQ(PanelRegistry::table(table->id), table);
        for (std::size_t g = 0; g < table->groups.size(); ++g) {
            const PanelGroup& group = table->groups[g];
            SCOPED_TRACE(str(table->id) + " group " + std::to_string(g));
            EXPECT_GE(group.columns, 1);
            // Locks and headers: bool keys, a bool cell of the window that
            // keeps the header open, and no header holding groups past the end.
            for (const LockWhen* lock : {&group.locked, &group.header.locked, &group.header.switchLocked}) {
                if (lock->kind == LockKind::flagOn) {
                    EXPECT_TRUE(isBoolKey(lock->key)) << lock->key;
                }
            }
            if (group.header.isSet()) {
                EXPECT_EQ(group.header.enable.kind, BindingKind::field);
                EXPECT_TRUE(isBoolKey(group.header.enable.key)) << group.header.enable.key;
                const int cell = windowMeta.indexOfProperty(str(group.header.expandedCell).c_str());
                ASSERT_GE(cell, 0) << group.header.expandedCell;
                EXPECT_EQ(windowMeta.property(cell).metaType(), QMetaType::fromType<bool>());
                EXPECT_GE(group.header.groups, 1);
                EXPECT_LE(g + std::size_t(group.header.groups), table->groups.size());
            }
            for (const PanelRow& row : group.rows) {
                SCOPED_TRACE(str(table->id) + ": " + str(row.label));
                const PanelBinding& bind = row.binding;
                if (row.kind == RowKind::slider) {
                    EXPECT_LT(row.min, row.max);
                    EXPECT_FALSE(FloatFormat::parse(QString::fromUtf8(row.format.data(), qsizetype(row.format.size())))
                                     .numeric.isEmpty());
                }
                std::vector<std::string_view> keys;
                if (bind.kind == BindingKind::field)
                    keys = {bind.key};
                else if (bind.kind == BindingKind::blend)
                    keys = {bind.key, bind.secondKey};
                for (std::string_view name : keys) {
                    const PayloadKey* key = findPayloadKey(name);
                    ASSERT_NE(key, nullptr) << name;
                    // A panel's own card takes the key's kind as it is.
                    if (row.kind != RowKind::slot) {
                        EXPECT_EQ(key->map, mapFor(row.kind)) << name;
                    }
                    // The panel never offers a value the shader would clamp away.
                    if (const PayloadKeyRange* range = findPayloadKeyRange(name)) {
                        EXPECT_GE(float(row.min), range->minimum) << name;
                        EXPECT_LE(float(row.max), range->maximum) << name;
                    }
                }
                if (bind.kind == BindingKind::element)
                    EXPECT_TRUE(isElementField(bind.key, bind.secondKey)) << bind.key << "." << bind.secondKey;
                if (bind.kind == BindingKind::property)
                    EXPECT_GE(storeMeta.indexOfProperty(str(bind.key).c_str()), 0) << bind.key;
                if (bind.kind == BindingKind::paired) {
                    // Both fields are numbers, and what the slider's ends write
                    // over the starting fields stays where the shader draws.
                    const PairedFieldRule* rule = findPairedFieldRule(bind.key);
                    ASSERT_NE(rule, nullptr) << bind.key;
                    const auto start = [](std::string_view name) {
                        const PayloadKeyRange* range = findPayloadKeyRange(name);
                        return range ? range->fallback : 0.0f;
                    };
                    for (const double end : {row.min, row.max}) {
                        const auto [first, second] =
                            rule->write(float(end), start(rule->firstKey), start(rule->secondKey));
                        for (const auto& [name, number] :
                             {std::pair{rule->firstKey, first}, std::pair{rule->secondKey, second}}) {
                            const PayloadKey* key = findPayloadKey(name);
                            ASSERT_NE(key, nullptr) << name;
                            EXPECT_EQ(key->map, PayloadMap::numbers) << name;
                            if (const PayloadKeyRange* range = findPayloadKeyRange(name)) {
                                EXPECT_GE(number, range->minimum) << name;
                                EXPECT_LE(number, range->maximum) << name;
                            }
                        }
                    }
                }
                for (const ShowWhen* when : {&row.shown, &group.shown})
                    expectConditionKeysExist(*when);
            }
        }
    }
}

// The net's two sliders that each move two fields: what they write and
// what they show.
TEST(PanelTables, PairedSlidersWriteAndReadTheirFields)
{
    const PairedFieldRule* mesh = findPairedFieldRule("netMeshScale");
    const PairedFieldRule* physics = findPairedFieldRule("netPhysicsResponse");
    ASSERT_TRUE(mesh && physics);
    const struct {
        const PairedFieldRule* rule;
        float value;
        float first, second;
    } writes[] = {
        {mesh, 0.0f, 0.25f, 2.4f},   {mesh, 1.0f, 3.0f, 0.5f},        {physics, 0.0f, 0.0f, 2.0f},
        {physics, 2.0f, 2.0f, 0.6f}, {physics, 1.26f, 1.26f, 1.118f},
    };
    for (const auto& w : writes) {
        const auto [first, second] = w.rule->write(w.value, 0.0f, 0.0f);
        EXPECT_NEAR(first, w.first, 1e-6) << w.rule->id << " " << w.value;
        EXPECT_NEAR(second, w.second, 1e-6) << w.rule->id << " " << w.value;
        EXPECT_NEAR(w.rule->read(first, second), w.value, 1e-6) << "reads back as the value that wrote it";
    }
    const struct {
        const PairedFieldRule* rule;
        float first, second, shown;
    } reads[] = {
        {mesh, 0.91f, 1.944f, 0.24f}, // the starting net
        {mesh, 3.0f, 2.4f, 0.5f},     // both at their upper ends, from a scene
        {mesh, 0.1f, 0.3f, 0.5f},     // below both mappings: density gives 0, hole size the full half
        {physics, 1.25f, 1.125f, 1.25f},
    };
    for (const auto& r : reads)
        EXPECT_NEAR(r.rule->read(r.first, r.second), r.shown, 1e-5) << r.rule->id;
}

TEST(PanelTables, StepsFollowTheFormats)
{
    const struct {
        const char* format;
        double step;
    } cases[] = {{"%.0fpt", 1}, {"%.0f%%", 1}, {"%.2f rad", 0.01}, {"%.2f", 0.01}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FloatFormat::parse(c.format).step, c.step) << c.format;
}

// The cases a choice condition names: one, or a list one space apart.
std::vector<std::string_view> casesOf(const ShowWhen& when)
{
    std::vector<std::string_view> cases;
    std::string_view rest = when.raw;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        cases.push_back(rest.substr(0, space));
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    }
    return cases;
}

class PanelModelTest : public ::testing::Test {
protected:
    std::unique_ptr<ThemePanelModel> model(const char* table, int group, Theme theme)
    {
        store_.setTheme(theme);
        auto m = std::make_unique<ThemePanelModel>();
        test::checkModelContract(m.get());
        m->setStore(&store_);
        m->setTable(QString::fromLatin1(table));
        m->setGroup(group);
        return m;
    }

    QStringList labels(const ThemePanelModel& m) const
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r), ThemePanelModel::LabelRole).toString();
        return out;
    }

    // Every payload key's value, to see which ones a write changed.
    std::map<std::string_view, PayloadValue> allKeys() const
    {
        std::map<std::string_view, PayloadValue> out;
        for (const PayloadKey* key : allPayloadKeys())
            out.emplace(key->key, key->read(store_.values()));
        return out;
    }

    // Turns the switch or choice a condition tests its way (an `anyOf` by
    // its first alternative); theme and property conditions stay as they are.
    void satisfy(const ShowWhen& when)
    {
        switch (when.kind) {
        case ShowKind::flagOn:
        case ShowKind::flagOff: store_.writePayloadKey(*findPayloadKey(when.key), when.kind == ShowKind::flagOn); break;
        case ShowKind::choiceIs:
            store_.writePayloadKey(*findPayloadKey(when.key),
                                   QString::fromUtf8(when.raw.data(), qsizetype(when.raw.size())));
            break;
        case ShowKind::choiceIn:
            store_.writePayloadKey(*findPayloadKey(when.key), QString::fromStdString(str(casesOf(when).front())));
            break;
        case ShowKind::anyOf: satisfy(when.alternatives.front()); break;
        default: break;
        }
    }

    test::TempHome home_;
    platform::SettingsFile defaults_{std::filesystem::path(home_.configHome().toStdString()) / "settings.plist"};
    SettingsStore store_{defaults_};
};

// A value the row does not hold yet, inside its range.
QVariant otherValue(const PanelRow& row, const QVariant& now)
{
    // A card of the panel's own over a key: a number or a switch.
    if (row.kind == RowKind::slot && now.typeId() == QMetaType::Double)
        return otherValue(slider(row.label, row.binding, row.min, row.max, row.format), now);
    if (row.kind == RowKind::slot && now.typeId() == QMetaType::Bool)
        return !now.toBool();
    switch (row.kind) {
    case RowKind::slider: {
        const double mid = row.min + (row.max - row.min) * 0.37;
        return std::abs(now.toDouble() - mid) > 1e-3 ? mid : row.min + (row.max - row.min) * 0.71;
    }
    case RowKind::toggle: return !now.toBool();
    case RowKind::colour: return QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);
    case RowKind::slot: // a picker card over a text field
        return row.binding.kind == BindingKind::field ? QVariant(now.toString() == "Q" ? "R" : "Q") : now;
    case RowKind::choice: {
        // Another case of the control's.
        const SegmentedOptionMember* member = findSegmentedOptionMember(QString::fromStdString(str(row.style.member)));
        if (member)
            for (const QString& raw : member->rawValues)
                if (raw != now.toString())
                    return raw;
        return now;
    }
    default: return now;
    }
}

// Over every row of every table, in a theme that shows it: a write through
// the model changes that field alone (a slider narrowed to a float, a colour
// stored opaque), with one run of the change hook (a blend two).
TEST_F(PanelModelTest, EveryRowWritesItsOwnFieldThroughOneChangeHook)
{
    int checked = 0;
    for (const PanelTable* table : PanelRegistry::tables()) {
        for (std::size_t g = 0; g < table->groups.size(); ++g) {
            for (const PanelRow& row : table->groups[g].rows) {
                if (row.binding.kind == BindingKind::custom)
                    continue; // the panel's own model: its own tests
                for (Theme theme : allCases<Theme>()) {
                    store_.setTheme(theme);
                    store_.setAutoPilotEnabled(true);
                    // Switches and choices that hide the row are turned its way; a lock is lifted.
                    for (const ShowWhen* when : {&row.shown, &table->groups[g].shown})
                        satisfy(*when);
                    if (table->groups[g].locked.kind == LockKind::flagOn)
                        store_.writePayloadKey(*findPayloadKey(table->groups[g].locked.key), false);
                    if (!isShown(store_, row.shown) || !isShown(store_, table->groups[g].shown))
                        continue;
                    SCOPED_TRACE(str(table->id) + ": " + str(row.label) + " in " + str(rawValue(theme)));
                    auto m = model(str(table->id).c_str(), int(g), theme);
                    int at = -1;
                    for (int r = 0; r < m->rowCount(); ++r)
                        if (m->panelRow(r) == &row)
                            at = r;
                    ASSERT_GE(at, 0);
                    const QVariant before = m->data(m->index(at), ThemePanelModel::ValueRole);
                    const QVariant next = otherValue(row, before);
                    const auto keysBefore = allKeys();
                    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
                    QSignalSpy changed(m.get(), &QAbstractItemModel::dataChanged);
                    m->setValue(at, next);
                    EXPECT_EQ(hooks.count(),
                              row.binding.kind == BindingKind::blend || row.binding.kind == BindingKind::paired ? 2
                                                                                                                : 1);
                    EXPECT_GE(changed.count(), 1);

                    const QVariant shown = m->data(m->index(at), ThemePanelModel::ValueRole);
                    // A record's field is a float; a store property keeps all 64 bits.
                    // A paired row shows what its mapping makes of the two fields
                    // (the tide's foam reads 0.92 of what was set): its own tests.
                    if (row.binding.kind == BindingKind::paired)
                        EXPECT_TRUE(shown.isValid());
                    else if (row.kind == RowKind::slider && row.binding.kind == BindingKind::property)
                        EXPECT_EQ(shown.toDouble(), next.toDouble());
                    else if (next.typeId() == QMetaType::Double)
                        EXPECT_EQ(shown.toDouble(), double(float(next.toDouble())));
                    else if (row.kind == RowKind::colour)
                        EXPECT_EQ(shown.value<QColor>(), qColorFromRgb(rgbFromQColor(next.value<QColor>())));
                    else
                        EXPECT_EQ(shown, next);

                    if (row.binding.kind == BindingKind::field) {
                        const auto keysAfter = allKeys();
                        for (const auto& [name, value] : keysAfter)
                            if (name != row.binding.key)
                                EXPECT_EQ(value, keysBefore.at(name)) << name << " changed too";
                        EXPECT_NE(keysAfter.at(row.binding.key), keysBefore.at(row.binding.key));
                    }
                    ++checked;
                    break; // one theme per row
                }
            }
        }
    }
    EXPECT_GT(checked, 20);
}

// The panels spell the feature one way, "Autopilot", as the menus and the
// guide do: no label, header or info text says "AutoPilot".
TEST(PanelTables, EveryTextSpellsAutopilotOneWay)
{
    for (const PanelTable* table : PanelRegistry::tables())
        for (const PanelGroup& group : table->groups) {
            EXPECT_EQ(group.header.title.find("AutoPilot"), std::string_view::npos) << group.header.title;
            for (const PanelRow& row : group.rows)
                for (std::string_view text : {row.label, row.info, row.style.subtitle})
                    EXPECT_EQ(text.find("AutoPilot"), std::string_view::npos) << table->id << ": " << text;
        }
}

// A choice condition names cases its key has: each one written shows the
// row (a misspelt case would read back as the key's fallback).
TEST_F(PanelModelTest, EveryChoiceConditionNamesCasesOfItsKey)
{
    int checked = 0;
    for (const PanelTable* table : PanelRegistry::tables())
        for (const PanelGroup& group : table->groups)
            for (const PanelRow& row : group.rows)
                for (const ShowWhen* when : {&row.shown, &group.shown}) {
                    if (when->kind != ShowKind::choiceIs && when->kind != ShowKind::choiceIn)
                        continue;
                    const PayloadKey* key = findPayloadKey(when->key);
                    ASSERT_NE(key, nullptr) << when->key;
                    for (std::string_view raw : casesOf(*when)) {
                        SCOPED_TRACE(str(table->id) + ": " + str(row.label) + " " + str(raw));
                        store_.writePayloadKey(*key, QString::fromStdString(str(raw)));
                        EXPECT_EQ(key->read(store_.values()), PayloadValue(QString::fromStdString(str(raw))));
                        EXPECT_TRUE(isShown(store_, *when));
                        ++checked;
                    }
                }
    EXPECT_GT(checked, 0);
}

// A value from outside the slider (a script, a scene) is clamped by the
// mapping's own range before it is written.
TEST_F(PanelModelTest, APairedWriteClampsToTheSlidersRange)
{
    const PanelRow meshScale = slider("Mesh Scale", PanelBinding::paired("netMeshScale"), 0, 1, "%.2f");
    writePanelRow(store_, meshScale, 1.5);
    EXPECT_FLOAT_EQ(store_.net().density, 3.0f);
    EXPECT_FLOAT_EQ(store_.net().holeSize, 0.5f);
    writePanelRow(store_, meshScale, QStringLiteral("0.5")); // not a slider's value
    EXPECT_FLOAT_EQ(store_.net().density, 3.0f);
}

// The tide's period sliders, written through the store from given periods.
TEST_F(PanelModelTest, TidePeriodsMoveTogetherAndStayInOrder)
{
    const PanelRow base = slider("Base Period", PanelBinding::paired("tideBasePeriod"), 4, 60, "%.1fs");
    const PanelRow offset = slider("Period Offset", PanelBinding::paired("tidePeriodOffset"), 0, 24, "%.1fs");
    const struct {
        float primary, secondary;
        const PanelRow* row;
        double value;
        float primaryAfter, secondaryAfter;
        double baseShown, offsetShown;
    } cases[] = {
        {10, 20, &base, 30, 25, 35, 30, 10},     {12, 8, &base, 20, 22, 18, 20, 0}, // the secondary stays the shorter
        {8, 12, &offset, 24, 4, 22, 13, 18},                                        // the primary held at 4
        {55, 59, &offset, 20, 47, 60, 53.5, 13},                                    // the secondary held at 60
        {2, 3, &offset, 1, 3, 4, 3.5, 1},                                           // 4 and 3 come out swapped
        {4, 28, &base, 4, -8, 16, 4, 24},                                           // only the offset clamps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.primary) + "/" + std::to_string(c.secondary) + " " + str(c.row->label));
        TideParameters tide = store_.tide();
        tide.primaryPeriod = c.primary;
        tide.secondaryPeriod = c.secondary;
        store_.setTide(tide);
        writePanelRow(store_, *c.row, c.value);
        EXPECT_FLOAT_EQ(store_.tide().primaryPeriod, c.primaryAfter);
        EXPECT_FLOAT_EQ(store_.tide().secondaryPeriod, c.secondaryAfter);
        EXPECT_NEAR(readPanelRow(store_, base).toDouble(), c.baseShown, 1e-5);
        EXPECT_NEAR(readPanelRow(store_, offset).toDouble(), c.offsetShown, 1e-5);
    }
}

// Foam Style sets persistence and threshold; it reads back at 0.92 of what
// was set, as the two weigh.
TEST_F(PanelModelTest, TideFoamStyleSetsBothAndReadsItsWeighting)
{
    const PanelRow foam = slider("Foam Style", PanelBinding::paired("tideFoamStyle"), 0, 1, "%.2f");
    writePanelRow(store_, foam, 1.0);
    EXPECT_FLOAT_EQ(store_.tide().foamPersistence, 1.0f);
    EXPECT_FLOAT_EQ(store_.tide().foamThreshold, 0.2f);
    EXPECT_NEAR(readPanelRow(store_, foam).toDouble(), 0.92, 1e-6);
    writePanelRow(store_, foam, 0.0);
    EXPECT_FLOAT_EQ(store_.tide().foamThreshold, 1.0f);
    EXPECT_NEAR(readPanelRow(store_, foam).toDouble(), 0.0, 1e-7);
}

TEST_F(PanelModelTest, AColourPickedWithOpacityIsStoredOpaqueInItsRecord)
{
    store_.setTheme(Theme::net);
    auto m = model("colours", 0, Theme::net);
    const int at = int(labels(*m).indexOf("Net Color"));
    ASSERT_GE(at, 0);
    const QColor picked = QColor::fromRgbF(1.0f, 0.5f, 0.0f, 0.3f);
    m->setValue(at, picked);
    EXPECT_EQ(store_.net().color.red, 1.0f);
    EXPECT_EQ(store_.net().color.green, float(picked.greenF()));
    EXPECT_EQ(store_.net().color.blue, 0.0f);
    EXPECT_EQ(m->data(m->index(at), ThemePanelModel::ValueRole).value<QColor>().alphaF(), 1.0f);
}

// A value stored outside the row's range (an imported scene) is shown as
// it is and left alone until the user moves the control.
TEST_F(PanelModelTest, AStoredValueOutsideTheRangeIsShownNotRewritten)
{
    NeonParameters neon = store_.neon();
    neon.glowIntensity = 3.5f;
    store_.setNeon(neon);
    QSignalSpy hooks(&store_, &SettingsStore::snapshotRebuilt);
    auto m = model("neon", 0, Theme::neon);
    hooks.clear();
    const int at = int(labels(*m).indexOf("Glow Intensity"));
    EXPECT_EQ(m->data(m->index(at), ThemePanelModel::ValueRole).toDouble(), 3.5);
    EXPECT_EQ(m->data(m->index(at), ThemePanelModel::ToRole).toDouble(), 2.0);
    // Putting back the value the model shows writes nothing.
    m->setValue(at, 3.5);
    EXPECT_EQ(hooks.count(), 0);
    EXPECT_EQ(store_.neon().glowIntensity, 3.5f);
}

// Every shipped starter scene, applied as a person applies it: each number
// a control shows (sliders, and the weather dials and other cards over a
// number) lies inside that control's own range, so no slider sits pinned at
// an end while its field shows a value it would refuse. Rows under
// autopilot are read with autopilot on too.
TEST_F(PanelModelTest, EveryStarterSceneShowsEachNumberInsideItsControlsRange)
{
    const auto records = StarterScenes().readStarterFile();
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 12u);
    const auto checkShownRows = [this](const std::string& scene) {
        // The scene's own panel ("space" and "spaceAutoPilot" for the space
        // theme) and the rows every panel shares; another theme's panel
        // shows what an earlier scene left there.
        const std::string_view theme = rawValue(store_.theme());
        int numbers = 0;
        for (const PanelTable* table : PanelRegistry::tables())
            for (const PanelGroup& group : table->groups)
                for (const PanelRow& row : group.rows) {
                    const bool shared = table->id == "colours" || table->id == "autoPilot";
                    if (!shared && !table->id.starts_with(theme))
                        continue;
                    if (row.binding.kind == BindingKind::custom || !isShown(store_, group.shown)
                        || !isShown(store_, row.shown))
                        continue;
                    const QVariant shown = readPanelRow(store_, row);
                    if (shown.typeId() != QMetaType::Double)
                        continue;
                    ++numbers;
                    // The store keeps 32-bit floats: 2.4 is held as 2.4000001.
                    const float value = float(shown.toDouble());
                    EXPECT_TRUE(value >= float(row.min) && value <= float(row.max))
                        << scene << ": \"" << str(row.label) << "\" (" << str(table->id) << ") shows " << value
                        << " outside " << row.min << " to " << row.max;
                }
        EXPECT_GT(numbers, 0) << scene;
    };
    for (const SceneRecord& record : *records) {
        SCOPED_TRACE(record.name);
        store_.applyScenePayload(record.payload);
        ASSERT_EQ(rawValue(store_.theme()), record.payload.themeRawValue);
        checkShownRows(record.name);
        if (!store_.autoPilotEnabled()) {
            store_.setAutoPilotEnabled(true);
            checkShownRows(record.name + " (autopilot on)");
        }
    }
}

TEST_F(PanelModelTest, RowsFollowTheirConditions)
{
    using Labels = QStringList;
    const struct Case {
        const char* name;
        const char* table;
        int group;
        Theme theme;
        std::function<void(SettingsStore&)> setUp;
        Labels expected;
    } cases[] = {
        {"neon single rail, flicker on",
         "neon",
         0,
         Theme::neon,
         [](SettingsStore&) {},
         {"Font Size", "Glow Intensity", "Tube Thickness", "Pulse Speed", "Tube Jitter", "Scanlines", "Enable Flicker",
          "Flicker Amount"}},
        {"neon lattice, flicker off",
         "neon",
         0,
         Theme::neon,
         [](SettingsStore& s) {
             NeonParameters n = s.neon();
             n.wireStyle = NeonWireStyle::lattice;
             n.flickerEnabled = false;
             s.setNeon(n);
         },
         {"Font Size", "Glow Intensity", "Tube Thickness", "Wire Thickness", "Pulse Speed", "Tube Jitter", "Scanlines",
          "Wire Color Mix", "Enable Flicker"}},
        {"neon floating off", "neon", 2, Theme::neon, [](SettingsStore&) {}, {}},
        {"neon floating on",
         "neon",
         2,
         Theme::neon,
         [](SettingsStore& s) {
             NeonParameters n = s.neon();
             n.floatingEnabled = true;
             s.setNeon(n);
         },
         {"Float Speed", "Float Range"}},
        {"neon sway on",
         "neon",
         3,
         Theme::neon,
         [](SettingsStore& s) {
             NeonParameters n = s.neon();
             n.rotationEnabled = true;
             s.setNeon(n);
         },
         {"Sway Speed", "Sway Amount"}},
        {"net autopilot on",
         "autoPilot",
         1,
         Theme::net,
         [](SettingsStore& s) { s.setAutoPilotEnabled(true); },
         {"Speed", "Auto Wave Intensity", "Auto Wave Speed"}},
        {"net autopilot off", "autoPilot", 1, Theme::net, [](SettingsStore& s) { s.setAutoPilotEnabled(false); }, {}},
        {"pulse autopilot on",
         "autoPilot",
         2,
         Theme::pulse,
         [](SettingsStore& s) { s.setAutoPilotEnabled(true); },
         {"Center Pulse Origin"}},
        {"smoke autopilot on",
         "autoPilot",
         1,
         Theme::smoke,
         [](SettingsStore& s) { s.setAutoPilotEnabled(true); },
         {"Speed"}},
        {"smoke no pulse origin",
         "autoPilot",
         2,
         Theme::smoke,
         [](SettingsStore& s) { s.setAutoPilotEnabled(true); },
         {}},
        {"contour colours",
         "colours",
         0,
         Theme::contour,
         [](SettingsStore&) {},
         {"Behavior Intensity", "Color Brightness", "Color"}},
        {"net colours",
         "colours",
         0,
         Theme::net,
         [](SettingsStore&) {},
         {"Behavior Intensity", "Color Brightness", "Net Color"}},
        {"neon colours", "colours", 0, Theme::neon, [](SettingsStore&) {}, {"Color Brightness", "Color"}},
        {"ticker colours", "colours", 0, Theme::ticker, [](SettingsStore&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.resetThemeToDefaults();
        store_.setTheme(c.theme);
        c.setUp(store_);
        auto m = model(c.table, c.group, c.theme);
        EXPECT_EQ(labels(*m), c.expected);
        EXPECT_EQ(m->shown(), !c.expected.isEmpty());
    }
}

// "This or that": any alternative that holds shows the row; none, or no
// alternatives at all, hides it. Alternatives may be of different kinds.
TEST_F(PanelModelTest, AnyOfHoldsWhenOneOfItsAlternativesHolds)
{
    static constexpr ShowWhen floatingOrLattice[] = {ShowWhen::flagOn("neonFloatingEnabled"),
                                                     ShowWhen::choiceIs("neonWireStyle", "lattice")};
    const ShowWhen either = ShowWhen::anyOf(floatingOrLattice);
    const struct {
        bool floating;
        NeonWireStyle wire;
        bool shown;
    } cases[] = {
        {false, NeonWireStyle::single, false},
        {true, NeonWireStyle::single, true},
        {false, NeonWireStyle::lattice, true},
        {true, NeonWireStyle::lattice, true},
    };
    for (const auto& c : cases) {
        NeonParameters neon = store_.neon();
        neon.floatingEnabled = c.floating;
        neon.wireStyle = c.wire;
        store_.setNeon(neon);
        EXPECT_EQ(isShown(store_, either), c.shown) << c.floating << " " << int(c.wire);
    }
    EXPECT_FALSE(isShown(store_, ShowWhen::anyOf({}))) << "nothing to hold";
}

TEST_F(PanelModelTest, ColourBrightnessReaches5OnlyInContour)
{
    for (Theme theme : {Theme::contour, Theme::smoke, Theme::math}) {
        auto m = model("colours", 0, theme);
        const int at = int(labels(*m).indexOf("Color Brightness"));
        ASSERT_GE(at, 0) << rawValue(theme);
        EXPECT_EQ(m->data(m->index(at), ThemePanelModel::ToRole).toDouble(), theme == Theme::contour ? 5.0 : 2.5);
    }
}

// Conditions insert and remove just their rows and never reset the model;
// the rows come back with their values untouched.
TEST_F(PanelModelTest, TurningAConditionInsertsAndRemovesOnlyItsRows)
{
    auto m = model("autoPilot", 1, Theme::net);
    store_.setAutoPilotEnabled(true);
    NetParameters net = store_.net();
    net.autoWaveSpeed = 2.25f;
    store_.setNet(net);
    ASSERT_EQ(m->rowCount(), 3);
    QSignalSpy resets(m.get(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(m.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(m.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy turned(m.get(), &ThemePanelModel::turnedShown);
    store_.setAutoPilotEnabled(false);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_FALSE(m->shown());
    store_.setAutoPilotEnabled(true);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(removed.count(), 3);
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(turned.count(), 1) << "the group comes back: its grid slides in";
    EXPECT_EQ(m->data(m->index(2), ThemePanelModel::ValueRole).toDouble(), 2.25);

    // A group that shows from the moment it is bound did not turn.
    ThemePanelModel fresh;
    QSignalSpy freshTurned(&fresh, &ThemePanelModel::turnedShown);
    fresh.setStore(&store_);
    fresh.setTable(QStringLiteral("autoPilot"));
    fresh.setGroup(1);
    EXPECT_TRUE(fresh.shown());
    EXPECT_EQ(freshTurned.count(), 0);
    EXPECT_EQ(store_.net().autoWaveSpeed, 2.25f);
}

// A write elsewhere in the store touches no row whose value stayed: their
// controls (and anything typed into them) are left alone.
TEST_F(PanelModelTest, AnUnrelatedWriteChangesNoRow)
{
    auto m = model("neon", 0, Theme::neon);
    QSignalSpy changed(m.get(), &QAbstractItemModel::dataChanged);
    store_.setMasterIntensity(0.3);
    NeonParameters n = store_.neon();
    n.text = QStringLiteral("Open");
    store_.setNeon(n);
    EXPECT_EQ(changed.count(), 0);
    n.pulseSpeed = 2.0f;
    store_.setNeon(n);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), int(labels(*m).indexOf("Pulse Speed")));
}

TEST_F(PanelModelTest, SignTextIsCutAndCountedByCharactersAsSeen)
{
    NeonPanelModel sign;
    sign.setStore(&store_);
    const QString thumbsUp = QStringLiteral("\U0001F44D\U0001F3FD"); // with a skin tone: one character
    const struct {
        QString typed;
        QString stored;
        QString counter;
    } cases[] = {
        {QString(60, QLatin1Char('x')), QString(56, QLatin1Char('x')), "56/56"},
        {QString(55, QLatin1Char('a')) + thumbsUp + "b", QString(55, QLatin1Char('a')) + thumbsUp, "56/56"},
        {thumbsUp + thumbsUp, thumbsUp + thumbsUp, "2/56"},
        {QStringLiteral("e\u0301"), QStringLiteral("e\u0301"), "1/56"},
        {QString(), QString(), "0/56"},
    };
    for (const auto& c : cases) {
        sign.edit(c.typed);
        EXPECT_EQ(store_.neon().text, c.stored) << c.typed.toStdString();
        EXPECT_EQ(sign.counterText(), c.counter) << c.typed.toStdString();
    }
}

TEST_F(PanelModelTest, TheFontAndWireStyleHeadersShowWhatIsStored)
{
    NeonPanelModel sign;
    sign.setStore(&store_);
    NeonParameters n = store_.neon();
    n.fontName = QStringLiteral("NoSuchFont-Regular");
    n.wireStyle = NeonWireStyle::dual;
    store_.setNeon(n);
    EXPECT_EQ(sign.fontName(), "NoSuchFont-Regular");
    EXPECT_EQ(sign.fontDisplayName(), "NoSuchFont-Regular") << "a name no font carries shows as stored";
    EXPECT_EQ(sign.wireStyleName(), "Dual Rail");
    // The default sign's PostScript name reads as the family it is drawn in.
    n.fontName = NeonParameters{}.fontName;
    store_.setNeon(n);
    EXPECT_EQ(sign.fontName(), "TimesNewRomanPSMT");
    EXPECT_EQ(sign.fontDisplayName(), "Liberation Serif");
    EXPECT_EQ(store_.neon().fontName, "TimesNewRomanPSMT");
    sign.pickFont(QStringLiteral("DejaVuSans"));
    EXPECT_EQ(store_.neon().fontName, "DejaVuSans");
}

} // namespace
} // namespace halcyonite::ui
