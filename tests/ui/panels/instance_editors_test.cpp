// The selected-element rule and the helix and garden editors over a real
// settings store and main-window state: the clamp, the fallbacks, one
// whole-record write per change, the placement and plant cycle of new
// items, the list that never empties, and the watering can's button.

#include "support/ModelContract.h"
#include "ui/main/MainWindowFixture.h"

#include "settings/QColorConversion.h"
#include "ui/gizmos/HelixPositionPickerModel.h"
#include "ui/panels/GardenInstanceEditor.h"
#include "ui/panels/HelixInstanceEditor.h"
#include "ui/panels/SelectedElementBinding.h"
#include "ui/panels/ThemePanelModel.h"

#include <QSignalSpy>

#include <functional>

namespace halcyonite::ui {
namespace {

// These tests put known records into a settings store, run one operation through an editor, a
// selection binding or a model, then read back both places a selection lives: the index inside the
// stored record and the one in the window's editing state. Helix reads and field writes go by the
// window's index, garden ones by the record's, which is why many set-ups make the two differ.
// Indexes may be stored out of range and are clamped on use. Writes are counted through the
// store's snapshotRebuilt signal, with the spy attached after the set-up writes so that the
// operation alone is measured.
HelixInstance helixAt(float x, float radius = 0.3f)
{
    HelixInstance h;
    h.positionX = x;
    h.radius = radius;
    return h;
}

// Position x and the plant are the arguments; everything else is left alone, and later
// expectations lean on that, such as the scale of 0.9 that an untouched plant must still have.
GardenInstance plantAt(float x, GardenPlantStyle plant = GardenPlantStyle::corgi)
{
    GardenInstance p;
    p.positionX = x;
    p.setPlant(plant);
    return p;
}

// Both editors work on one store and one editing state, so a hook count covers writes from either
// of them, and a change made by one is visible to the other.
class InstanceEditors : public test::MainWindowFixture {
protected:
    // The base set-up has to run first, because the loop takes raw pointers out of settings and
    // state.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The two editors are of different classes, and a braced list in a range-for needs one
        // element type, hence the casts to their common base.
        for (WindowPanelModel* editor :
             {static_cast<WindowPanelModel*>(&helix), static_cast<WindowPanelModel*>(&garden)}) {
            editor->setStore(settings.get());
            editor->setEditingState(&state->panelEditing());
        }
    }

    // Stores both indexes exactly as given, without clamping, so a test can begin with a stale
    // one. The rest of the helix record is kept because the current record is copied first. The
    // window's index is set last, so the argument stands whatever the record write did to that
    // cell.
    void setHelices(std::vector<HelixInstance> instances, std::int64_t stored, int window)
    {
        HelixParameters h = settings->helix();
        h.instances = std::move(instances);
        h.selectedInstanceIndex = stored;
        settings->setHelix(h);
        state->panelEditing().setSelectedHelixInstanceIndex(window);
    }

    // Takes no window index, because the garden's selected plant is looked up from the record
    // alone. A test that needs the window's cell to differ must set it after this call.
    void setPlants(std::vector<GardenInstance> instances, std::int64_t stored)
    {
        GardenParameters g = settings->garden();
        g.instances = std::move(instances);
        g.selectedInstanceIndex = stored;
        settings->setGarden(g);
    }

    // Reduces the list to its x positions in order. Tests give each plant its own x, so the result
    // shows which plant was removed and that the others kept their order.
    std::vector<float> plantXs() const
    {
        std::vector<float> xs;
        for (const GardenInstance& p : settings->garden().instances)
            xs.push_back(p.positionX);
        return xs;
    }

    HelixInstanceEditor helix;
    GardenInstanceEditor garden;
};

// Too high an index becomes the last one (7 of 3 gives 2) and a negative one becomes 0. An empty
// list also gives 0, which names no element there, so a caller must still ask whether there is one
// before using the index.
TEST(SelectedElementIndex, IsClampedIntoTheListAndZeroForAnEmptyOne)
{
    const struct {
        std::int64_t stored;
        std::size_t count;
        std::int64_t index;
    } cases[] = {{7, 3, 2}, {-4, 2, 0}, {1, 3, 1}, {0, 0, 0}, {5, 0, 0}, {-1, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(clampedElementIndex(c.stored, c.count), c.index) << c.stored << " of " << c.count;
}

// With three helices and the window at 7, the strand fields of helix 2 are
// read and written; the record's own index stays as stored, and so does
// everything else of the record. Every write runs the hook, also a repeat.
TEST_F(InstanceEditors, AHelixFieldIsReadAndWrittenOnTheWindowsClampedHelix)
{
    // The record points at helix 1 and the window at 7, which clamps to 2. The last helix alone
    // has radius 0.5, so following the record by mistake would read 0.3.
    setHelices({helixAt(-1), helixAt(0), helixAt(1, 0.5f)}, 1, 7);
    HelixParameters before = settings->helix();
    // A camera distance set on purpose makes the comparison of whole records below notice a write
    // that loses fields outside the instance list.
    before.distanceToCamera = 2.5f;
    settings->setHelix(before);

    const SelectedHelix selected = selectedHelix(*settings, state->panelEditing().selectedHelixInstanceIndex());
    EXPECT_EQ(selected.index(), 2);
    // The fallback 9.0 matches no radius in the list, so it could not pass for a value that was
    // really read.
    EXPECT_EQ(selected.read([](const HelixInstance& h) { return double(h.radius); }, 9.0), 0.5);

    // Attached after the set-up writes, which would otherwise be counted too.
    QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(selected.write([](HelixInstance& h) { h.radius = 0.7f; }));
    EXPECT_EQ(hooks.count(), 2) << "the same value written twice runs the hook twice";

    // Starting from the earlier record and changing one radius lets a single comparison prove that
    // the other helices, the camera distance and the stored index 1 are untouched.
    HelixParameters expected = before;
    expected.instances[2].radius = 0.7f;
    EXPECT_EQ(settings->helix(), expected);
}

TEST_F(InstanceEditors, APlantIsChosenByTheRecordsClampedIndexAndAnEmptyListGivesTheFallback)
{
    // With -4 stored, the clamp picks plant 0. The write must go there and leave the stored -4 as
    // it is: choosing an element does not repair the index.
    setPlants({plantAt(-0.5f), plantAt(0.5f)}, -4);
    const SelectedPlant selected = selectedPlant(*settings);
    selected.write([](GardenInstance& p) { p.scale = 1.4f; });
    EXPECT_EQ(settings->garden().instances[0].scale, 1.4f);
    EXPECT_EQ(settings->garden().instances[1].scale, 0.9f);
    EXPECT_EQ(settings->garden().selectedInstanceIndex, -4);

    TickerParameters ticker = settings->ticker();
    // The ticker's bands go through the same kind of binding, and the store accepts an empty list
    // for them, which gives a binding without an element.
    ticker.bands.clear();
    settings->setTicker(ticker);
    const SelectedBand band = selectedBand(*settings);
    QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
    EXPECT_FALSE(band.hasElement());
    // With no band to hand to the function, read returns the fallback, and the write below reports
    // false without running the hook.
    EXPECT_EQ(band.read([](const TickerBand& b) { return b.content; }, QStringLiteral("none")), "none");
    EXPECT_FALSE(band.write([](TickerBand& b) { b.content = "typed"; }));
    EXPECT_EQ(hooks.count(), 0);

    // A binding over a store it may not change reads, and writes nothing.
    const SettingsStore& readOnly = *settings;
    EXPECT_FALSE(selectedPlant(readOnly).write([](GardenInstance& p) { p.scale = 0.6f; }));
    // The value is still the 1.4 written earlier, so the 0.6 was dropped. Reading 0.0 here would
    // mean that the fallback was used although a plant exists.
    EXPECT_EQ(selectedPlant(readOnly).read([](const GardenInstance& p) { return p.scale; }, 0.0f), 1.4f);
}

// The strand rows are table rows: with the helix editor as their group's
// own model they follow the window's selection, not the record's.
TEST_F(InstanceEditors, StrandRowsOfTheTableFollowTheWindowsSelection)
{
    // Each helix has its own radius, so the value shown tells which one was read: 0.4 is the
    // window's helix 1, while 0.2 would be the record's helix 0.
    setHelices({helixAt(-1, 0.2f), helixAt(0, 0.4f), helixAt(1, 0.6f)}, 0, 1);
    ThemePanelModel rows;
    rows.setStore(settings.get());
    rows.setTable(QStringLiteral("helixStrand"));
    rows.setCustom(&helix);
    // An assertion that ends the test, because everything after it addresses the radius as row 0
    // by number.
    ASSERT_EQ(rows.data(rows.index(0), ThemePanelModel::LabelRole).toString(), "Radius");
    const auto radius = [&] { return rows.data(rows.index(0), ThemePanelModel::ValueRole).toDouble(); };
    // The stored value is a float widened to double, which is not the same number as the literal
    // 0.4. The expectation therefore widens a float as well.
    EXPECT_EQ(radius(), double(0.4f));

    // Changing the window's selection writes no setting, so the rows have to announce the new
    // value themselves. Index 9 clamps to helix 2, and one dataChanged is expected for it.
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    state->panelEditing().setSelectedHelixInstanceIndex(9);
    EXPECT_EQ(radius(), double(0.6f));
    EXPECT_EQ(changed.count(), 1);

    // Editing the row lands on helix 2, the window's choice after clamping. Helix 0, which the
    // record names, keeps 0.2, and the record's index is not moved along. 0.75 has an exact binary
    // form, so it survives the step from double to float.
    rows.setValue(0, 0.75);
    EXPECT_EQ(settings->helix().instances[2].radius, 0.75f);
    EXPECT_EQ(settings->helix().instances[0].radius, 0.2f);
    EXPECT_EQ(settings->helix().selectedInstanceIndex, 0);

    // Without helices the row shows the default helix's radius and writes nothing.
    setHelices({}, 0, 0);
    // The comparison is with the plain double 0.3, unlike the widened floats above: with no helix
    // to read, the value does not come from a stored float.
    EXPECT_EQ(radius(), 0.3);
    QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
    rows.setValue(0, 0.5);
    EXPECT_EQ(hooks.count(), 0);
}

// The helix and garden operations, case by case: what is set up, what the
// user does, what the store and the window hold after, and how many times
// the change hook ran.
TEST_F(InstanceEditors, EditingCases)
{
    // The steps reach the fixture's members through this test's own type.
    using Self = std::remove_reference_t<decltype(*this)>;
    using Step = std::function<void(Self&)>;
    // None of the components is a round binary fraction, and the colour differs from the default
    // pots and strands, so it is easy to recognise wherever it arrives.
    const RGBColor teal{0.1f, 0.6f, 0.55f};
    // QColor keeps its channels as 16-bit integers, so this colour need not convert back to
    // exactly teal. Expectations on it compare with rgbFromQColor of the same QColor instead of
    // with teal itself. The opacity of 0.4 is there to be thrown away by the setters.
    const QColor translucentTeal = QColor::fromRgbF(teal.red, teal.green, teal.blue, 0.4f);
    // One row runs as setUp, then act, then expect, and hooks is the number of store changes
    // during act alone. The steps take Self and not the fixture class, because C++ lets a derived
    // class reach protected members only through an object of its own type.
    const struct Case {
        const char* name;
        Step setUp;
        Step act;
        int hooks;
        Step expect;
    } cases[] = {
        {"deleting the only helix leaves one default helix, selected",
         [](auto& t) { t.setHelices({helixAt(0.7f)}, 0, 0); }, [](auto& t) { t.helix.deleteInstance(0); }, 1,
         [](auto& t) {
             // The replacement is a plain default helix, so the x of 0.7 is gone as well. The one
             // hook run means the deletion and the refill reach the store as a single write.
             EXPECT_EQ(t.settings->helix().instances, std::vector<HelixInstance>{HelixInstance{}});
             EXPECT_EQ(t.settings->helix().selectedInstanceIndex, 0);
             EXPECT_EQ(t.state->panelEditing().selectedHelixInstanceIndex(), 0);
         }},
        {"Add DNA beside the default helix lands on it and is selected",
         [](auto& t) { t.setHelices({HelixInstance{}}, 0, 0); }, [](auto& t) { t.helix.addInstance(); }, 1,
         [](auto& t) {
             // The assertion returns from this lambda only, which is enough to keep the index
             // access below inside the list. The remaining cases still run.
             ASSERT_EQ(t.settings->helix().instances.size(), 2u);
             // Placement goes by the number of helices already there. Slot 1 is the middle of the
             // first row, exactly where the default helix stands, so the new one equals it and
             // overlaps it.
             EXPECT_EQ(t.settings->helix().instances[1], HelixInstance{});
             EXPECT_EQ(t.settings->helix().selectedInstanceIndex, 1);
             EXPECT_EQ(t.state->panelEditing().selectedHelixInstanceIndex(), 1);
             EXPECT_EQ(t.helix.selectedIndex(), 1);
         }},
        {"Add DNA with three helices starts the second row",
         [](auto& t) {
             // All three stand at x 0, which shows that the new position comes from their number
             // and not from where there is room.
             t.setHelices({helixAt(0), helixAt(0), helixAt(0)}, 0, 0);
         },
         [](auto& t) { t.helix.addInstance(); }, 1,
         [](auto& t) {
             // Three helices fill a row, so slot 3 is the first column of the next one: x -0.45
             // and y -0.35. Using at() makes a list that is too short throw instead of reading
             // past its end.
             const HelixInstance& added = t.settings->helix().instances.at(3);
             EXPECT_FLOAT_EQ(added.positionX, -0.45f);
             EXPECT_FLOAT_EQ(added.positionY, -0.35f);
             EXPECT_EQ(added.radius, 0.3f);
             EXPECT_EQ(t.state->panelEditing().selectedHelixInstanceIndex(), 3);
         }},
        {"deleting a helix in front of the selected one keeps the index",
         [](auto& t) {
             // Deleting index 0 leaves x 1, 2 and 3. Index 2 is still in range, so it stays and
             // now means the helix at x 3; the selection does not follow the helix at x 2 that was
             // selected before.
             t.setHelices({helixAt(0), helixAt(1), helixAt(2), helixAt(3)}, 2, 2);
         },
         [](auto& t) { t.helix.deleteInstance(0); }, 1,
         [](auto& t) {
             EXPECT_EQ(t.helix.selectedIndex(), 2);
             EXPECT_EQ(t.settings->helix().instances[2].positionX, 3.0f) << "now the next helix";
             EXPECT_EQ(t.settings->helix().selectedInstanceIndex, 2);
         }},
        {"deleting the selected last helix selects the new last one",
         [](auto& t) {
             // Two helices remain after the deletion, so the old index 2 is clamped to 1, in the
             // record and in the window alike.
             t.setHelices({helixAt(0), helixAt(1), helixAt(2)}, 2, 2);
         },
         [](auto& t) { t.helix.deleteInstance(2); }, 1,
         [](auto& t) {
             EXPECT_EQ(t.settings->helix().selectedInstanceIndex, 1);
             EXPECT_EQ(t.state->panelEditing().selectedHelixInstanceIndex(), 1);
         }},
        {"deleting outside the list does nothing",
         [](auto& t) {
             t.setHelices({helixAt(0), helixAt(1)}, 1, 1);
         },
         [](auto& t) {
             // With two helices, index 2 is the first one past the end. The expected hook count of
             // 0 covers all three calls, the garden's included, since both editors write to the
             // same store.
             t.helix.deleteInstance(2);
             t.helix.deleteInstance(-1);
             t.garden.deletePlant(5);
         },
         0, [](auto& t) { EXPECT_EQ(t.settings->helix().instances.size(), 2u); }},
        {"selecting -3 selects 0",
         [](auto& t) {
             // Starts at 1 in both places, so that both have to move for the check to pass.
             t.setHelices({helixAt(0), helixAt(1)}, 1, 1);
         },
         [](auto& t) { t.helix.selectInstance(-3); }, 1,
         [](auto& t) {
             EXPECT_EQ(t.settings->helix().selectedInstanceIndex, 0);
             EXPECT_EQ(t.state->panelEditing().selectedHelixInstanceIndex(), 0);
         }},
        {"selecting 99 of four selects 3, and the record is written even unchanged",
         [](auto& t) {
             // The record already holds 3 and only the window is at 0. Selecting 99 clamps to 3
             // again, yet one hook run is expected. The garden editor differs here: it skips a
             // selection that the record already has.
             t.setHelices({helixAt(0), helixAt(1), helixAt(2), helixAt(3)}, 3, 0);
         },
         [](auto& t) { t.helix.selectInstance(99); }, 1,
         [](auto& t) {
             EXPECT_EQ(t.settings->helix().selectedInstanceIndex, 3);
             EXPECT_EQ(t.state->panelEditing().selectedHelixInstanceIndex(), 3);
         }},
        {"the picker's empty helix list becomes the default helix",
         [](auto& t) {
             // An empty list from outside gets the same treatment as deleting the last helix: one
             // default helix, with index 0 in both places.
             t.setHelices({helixAt(0), helixAt(1)}, 1, 1);
         },
         [](auto& t) { t.helix.setInstances({}); }, 1,
         [](auto& t) {
             EXPECT_EQ(t.settings->helix().instances, std::vector<HelixInstance>{HelixInstance{}});
             EXPECT_EQ(t.settings->helix().selectedInstanceIndex, 0);
             EXPECT_EQ(t.state->panelEditing().selectedHelixInstanceIndex(), 0);
         }},
        {"the picker's helix list is written even when unchanged, with the camera distance kept",
         [](auto& t) {
             // The record's stale 5 and the window's 0 tell apart which index survives. The result
             // is 1, the record's 5 clamped to two helices, and it is then copied to the window.
             t.setHelices({helixAt(0), helixAt(1)}, 5, 0);
             HelixParameters h = t.settings->helix();
             // The picker hands over only the list, so the camera distance has to be carried over
             // from the stored record.
             h.distanceToCamera = 3.0f;
             t.settings->setHelix(h);
         },
         [](auto& t) { t.helix.setInstances(t.helix.instances()); }, 1,
         [](auto& t) {
             EXPECT_EQ(t.settings->helix().selectedInstanceIndex, 1);
             EXPECT_EQ(t.state->panelEditing().selectedHelixInstanceIndex(), 1);
             EXPECT_EQ(t.settings->helix().distanceToCamera, 3.0f);
         }},
        {"a strand colour with opacity is stored opaque on the selected helix",
         [](auto& t) {
             // The record names helix 0 and the window helix 1. The colour must land on helix 1
             // and leave helix 0 with its default red of 0.38.
             t.setHelices({helixAt(0), helixAt(1)}, 0, 1);
         },
         [&](auto& t) { t.helix.setStrandColor(translucentTeal); }, 1,
         [&](auto& t) {
             const HelixInstance& h = t.settings->helix().instances[1];
             // The extra parentheses are needed because the preprocessor would split the macro
             // arguments at the commas inside the braces.
             EXPECT_EQ((RGBColor{h.strandColorR, h.strandColorG, h.strandColorB}), rgbFromQColor(translucentTeal));
             EXPECT_EQ(t.helix.strandColor().alphaF(), 1.0f);
             EXPECT_EQ(t.settings->helix().instances[0].strandColorR, 0.38f);
         }},
        {"without helices the colour and rotation show their fallbacks and take no writes",
         [](auto& t) { t.setHelices({}, 0, 0); },
         [](auto& t) {
             // Both setters act on the selected helix. With none they must return quietly, not
             // create a helix and not run the hook.
             t.helix.setStrandColor(Qt::red);
             t.helix.setRotation(2.0);
         },
         0,
         [](auto& t) {
             // The fallbacks equal what a default helix shows, so the controls look the same with
             // an empty list as with a fresh helix.
             EXPECT_EQ(t.helix.strandColor(), qColorFromRgb({0.38f, 0.84f, 0.98f}));
             EXPECT_EQ(t.helix.rotation(), 1.0);
         }},
        {"Add Plant beside the default corgi adds a mochi at the left",
         [](auto& t) { t.setPlants(defaultGardenInstances(), 0); }, [](auto& t) { t.garden.addPlant(); }, 1,
         [](auto& t) {
             // Style and position both follow from the one plant already there: the second style
             // in the cycle is mochi, and the second column is at -0.46.
             const GardenInstance& added = t.settings->garden().instances.at(1);
             EXPECT_EQ(added.plantRawValue, "mochi");
             EXPECT_FLOAT_EQ(added.positionX, -0.46f);
             EXPECT_EQ(added.positionY, 0.0f);
             EXPECT_EQ(added.scale, 0.9f);
             EXPECT_EQ(added.leafGrowthScale, 0.7f);
             // The pot is coloured with the new style's own light tint, not copied from the plant
             // that was selected.
             EXPECT_EQ((RGBColor{added.vaseColorR, added.vaseColorG, added.vaseColorB}),
                       lightTint(GardenPlantStyle::mochi));
             EXPECT_EQ(t.settings->garden().selectedInstanceIndex, 1);
             EXPECT_EQ(t.state->panelEditing().selectedGardenInstanceIndex(), 1);
         }},
        {"Add Plant with four plants starts the second row",
         [](auto& t) {
             t.setPlants({plantAt(0), plantAt(0), plantAt(0), plantAt(0)}, 0);
         },
         [](auto& t) { t.garden.addPlant(); }, 1,
         [](auto& t) {
             // A garden row holds four plants, so slot 4 goes back to the first column at -0.92
             // and down to y -0.35. Columns are 0.46 apart, which puts slot 1 at the -0.46 of the
             // case above.
             const GardenInstance& added = t.settings->garden().instances.at(4);
             EXPECT_FLOAT_EQ(added.positionX, -0.92f);
             EXPECT_FLOAT_EQ(added.positionY, -0.35f);
             // The style follows the number of plants, not the styles in use: four corgis still
             // give the fifth style. The cycle has 18 entries, so in the next case 18 plants lead
             // back to the first, corgi, although all of them are tofu.
             EXPECT_EQ(added.plantRawValue, "boba");
         }},
        {"the 19th plant added without a choice is a corgi again",
         [](auto& t) { t.setPlants(std::vector<GardenInstance>(18, plantAt(0, GardenPlantStyle::tofu)), 0); },
         [](auto& t) { t.garden.addPlant(); }, 1,
         [](auto& t) { EXPECT_EQ(t.settings->garden().instances.at(18).plantRawValue, "corgi"); }},
        {"the catalogue's chosen plant comes with its own pot",
         [](auto& t) { t.setPlants(defaultGardenInstances(), 0); },
         [](auto& t) { t.garden.addPlant(QStringLiteral("cactusBarrel")); }, 1,
         [](auto& t) {
             // A style given by name overrides the one the count would choose, which would have
             // been mochi for the second plant.
             const GardenInstance& added = t.settings->garden().instances.at(1);
             EXPECT_EQ(added.plantRawValue, "cactusBarrel");
             EXPECT_EQ((RGBColor{added.vaseColorR, added.vaseColorG, added.vaseColorB}),
                       lightTint(GardenPlantStyle::cactusBarrel));
         }},
        {"removing the only plant leaves the default corgi",
         [](auto& t) { t.setPlants({plantAt(0.3f, GardenPlantStyle::nori)}, 0); },
         [](auto& t) { t.garden.deletePlant(0); }, 1,
         [](auto& t) {
             // The whole list is compared with the default one, so neither nori nor its x of 0.3
             // may survive in the replacement.
             EXPECT_EQ(t.settings->garden().instances, defaultGardenInstances());
             EXPECT_EQ(t.state->panelEditing().selectedGardenInstanceIndex(), 0);
         }},
        {"removing the selected last plant selects the new last one",
         [](auto& t) {
             t.setPlants({plantAt(0), plantAt(1), plantAt(2)}, 2);
         },
         [](auto& t) { t.garden.deletePlant(2); }, 1,
         [](auto& t) {
             // The positions prove that the plant at x 2 went and the other two stayed in order.
             // The old index 2 is then clamped to 1.
             EXPECT_EQ(t.plantXs(), (std::vector<float>{0, 1}));
             EXPECT_EQ(t.settings->garden().selectedInstanceIndex, 1);
             EXPECT_EQ(t.state->panelEditing().selectedGardenInstanceIndex(), 1);
         }},
        {"the board's identical list with the same selection writes nothing",
         [](auto& t) {
             // Neither the list nor the valid index 1 would change, so the hook must not run. The
             // helix editor, by contrast, writes an unchanged list all the same.
             t.setPlants({plantAt(0), plantAt(1)}, 1);
         },
         [](auto& t) { t.garden.setInstances(t.garden.instances()); }, 0,
         [](auto& t) { EXPECT_EQ(t.settings->garden().selectedInstanceIndex, 1); }},
        {"the board's identical list with a stale selection writes the clamped one",
         [](auto& t) {
             // The list is again the same, but 6 clamps to 1 and so differs from what is stored.
             // That difference alone is enough for one write.
             t.setPlants({plantAt(0), plantAt(1)}, 6);
         },
         [](auto& t) { t.garden.setInstances(t.garden.instances()); }, 1,
         [](auto& t) {
             EXPECT_EQ(t.settings->garden().selectedInstanceIndex, 1);
             EXPECT_EQ(t.state->panelEditing().selectedGardenInstanceIndex(), 1);
         }},
        {"the board's empty list becomes the default corgi",
         [](auto& t) {
             t.setPlants({plantAt(0), plantAt(1)}, 1);
         },
         [](auto& t) { t.garden.setInstances({}); }, 1,
         [](auto& t) {
             // Checks the refill together with the index: the old selection of 1 would point past
             // the single default plant.
             EXPECT_EQ(t.settings->garden().instances, defaultGardenInstances());
             EXPECT_EQ(t.settings->garden().selectedInstanceIndex, 0);
         }},
        {"selecting the plant already selected writes only the window",
         [](auto& t) {
             t.setPlants({plantAt(0), plantAt(1)}, 1);
             // Comes after setPlants so that the window really disagrees with the record.
             // Selecting 1 then has to move the window to 1 while the record, already at 1, is
             // left unwritten.
             t.state->panelEditing().setSelectedGardenInstanceIndex(0);
         },
         [](auto& t) { t.garden.selectInstance(1); }, 0,
         [](auto& t) { EXPECT_EQ(t.state->panelEditing().selectedGardenInstanceIndex(), 1); }},
        {"selecting another plant writes the record, clamped",
         [](auto& t) {
             t.setPlants({plantAt(0), plantAt(1)}, 1);
         },
         [](auto& t) { t.garden.selectInstance(-2); }, 1,
         [](auto& t) {
             // Here -2 clamps to 0, which differs from the stored 1, so this selection does cost a
             // write.
             EXPECT_EQ(t.settings->garden().selectedInstanceIndex, 0);
             EXPECT_EQ(t.state->panelEditing().selectedGardenInstanceIndex(), 0);
         }},
        {"Reset Selected Growth touches only the selected plant's growth",
         [](auto& t) {
             std::vector<GardenInstance> plants{plantAt(0), plantAt(1)};
             // Both growth values differ from the default 0.7, so resetting the wrong plant, or
             // both of them, would show.
             plants[0].leafGrowthScale = 1.0f;
             plants[1].leafGrowthScale = 1.1f;
             t.setPlants(plants, 1);
         },
         [](auto& t) { t.garden.resetSelectedGrowth(); }, 1,
         [](auto& t) {
             EXPECT_EQ(t.settings->garden().instances[1].leafGrowthScale, 0.7f);
             EXPECT_EQ(t.settings->garden().instances[0].leafGrowthScale, 1.0f);
             // Position x is checked to show that only the growth was reset, not the whole plant.
             EXPECT_EQ(t.settings->garden().instances[1].positionX, 1.0f);
             EXPECT_EQ(t.garden.growthScale(), double(0.7f));
         }},
        {"a vase colour picked for one plant reaches the plant, the store's colour and the record's own",
         [](auto& t) {
             t.setPlants({plantAt(0), plantAt(1)}, 1);
         },
         [&](auto& t) { t.garden.setVaseColor(translucentTeal); }, 2,
         [&](auto& t) {
             // Three places must hold the colour after only two hook runs, so at least two of them
             // change in the same write. A change that stores each place separately would break
             // the count.
             const RGBColor picked = rgbFromQColor(translucentTeal);
             const GardenInstance& p = t.settings->garden().instances[1];
             EXPECT_EQ((RGBColor{p.vaseColorR, p.vaseColorG, p.vaseColorB}), picked);
             EXPECT_EQ(t.settings->gardenVaseColor(), picked);
             EXPECT_EQ(t.settings->garden().vaseColor, picked);
             // The unselected plant keeps the red of its own pot.
             EXPECT_EQ(t.settings->garden().instances[0].vaseColorR, 248.0f / 255.0f);
             EXPECT_EQ(t.garden.vaseColor().alphaF(), 1.0f);
         }},
        {"without plants the vase colour shows the store's and takes no writes",
         [](auto& t) {
             t.setPlants({}, 0);
             // The store's own colour differs from the red tried below. This write belongs to the
             // set-up and is not counted.
             t.settings->setGardenVaseColor({0.5f, 0.25f, 1.0f});
         },
         [](auto& t) {
             // Both operations need a selected plant. The colour setter in particular must not
             // fall through to the store's colour, although that colour is what the editor shows
             // when there are no plants.
             t.garden.setVaseColor(Qt::red);
             t.garden.resetSelectedGrowth();
         },
         0,
         [](auto& t) {
             EXPECT_EQ(t.garden.vaseColor(), qColorFromRgb({0.5f, 0.25f, 1.0f}));
             EXPECT_EQ(t.garden.growthScale(), double(0.7f));
             EXPECT_EQ(t.garden.chipText(0), "Plant");
         }},
        {"Apply Vase Color puts the selected pot on every plant, the record and the store",
         [&](auto& t) {
             // Only the selected plant 2 has the teal pot, so teal on the others can have come
             // from nowhere else.
             std::vector<GardenInstance> plants{plantAt(0), plantAt(1), plantAt(2)};
             plants[2].vaseColorR = teal.red;
             plants[2].vaseColorG = teal.green;
             plants[2].vaseColorB = teal.blue;
             t.setPlants(plants, 2);
         },
         [](auto& t) { t.state->panelEditing().applyVaseColorToAllPlants(); }, 2,
         [&](auto& t) {
             for (const GardenInstance& p : t.settings->garden().instances)
                 EXPECT_EQ((RGBColor{p.vaseColorR, p.vaseColorG, p.vaseColorB}), teal);
             // Two hook runs are expected for plants, record and store together, the same as for
             // picking one pot's colour.
             EXPECT_EQ(t.settings->garden().vaseColor, teal);
             EXPECT_EQ(t.settings->gardenVaseColor(), teal);
         }},
        {"choosing a catalogue style gives the selected plant that style and its own pot, also its own style",
         [&](auto& t) {
             std::vector<GardenInstance> plants{plantAt(0), plantAt(0.46f, GardenPlantStyle::pocky)};
             // The plant is already a pocky, but its pot has been recoloured. Choosing pocky again
             // must bring back the style's own pot, so an early return for an unchanged style
             // would fail here.
             plants[1].vaseColorR = teal.red;
             plants[1].scale = 1.3f;
             t.setPlants(plants, 1);
         },
         [](auto& t) { t.garden.chooseStyle(QStringLiteral("pocky")); }, 1,
         [](auto& t) {
             const GardenInstance& p = t.settings->garden().instances.at(1);
             EXPECT_EQ(p.plantRawValue, "pocky");
             // Written as numbers rather than through lightTint, so this case also pins the tint
             // itself and not just the fact that it is used.
             EXPECT_EQ((RGBColor{p.vaseColorR, p.vaseColorG, p.vaseColorB}),
                       (RGBColor{204 / 255.0f, 100 / 255.0f, 83 / 255.0f}));
             // Choosing a style replaces the plant and its pot only. Position, scale and selection
             // stay, and the neighbour is compared as a whole.
             EXPECT_EQ(p.positionX, 0.46f);
             EXPECT_EQ(p.scale, 1.3f);
             EXPECT_EQ(t.settings->garden().selectedInstanceIndex, 1);
             EXPECT_EQ(t.settings->garden().instances.at(0), plantAt(0));
         }},
        {"Prickly Pear comes in the corgi's pot",
         [](auto& t) { t.setPlants({plantAt(0, GardenPlantStyle::mochi)}, 0); },
         [](auto& t) { t.garden.chooseStyle(QStringLiteral("cactusPricklyPear")); }, 1,
         [](auto& t) {
             // The plant starts as a mochi, so the corgi's tint has to be put on by the choice and
             // cannot be left over from before.
             const GardenInstance& p = t.settings->garden().instances.at(0);
             EXPECT_EQ((RGBColor{p.vaseColorR, p.vaseColorG, p.vaseColorB}), lightTint(GardenPlantStyle::corgi));
             EXPECT_EQ(t.garden.selectedStyle(), "cactusPricklyPear");
         }},
        {"a style nobody knows, or no plant to give it to, writes nothing",
         [](auto& t) { t.setPlants({plantAt(0)}, 0); },
         [](auto& t) {
             // The single expected hook run is the setPlants call in the middle. The unknown name
             // before it and the choice without a plant after it must add none.
             t.garden.chooseStyle(QStringLiteral("fern"));
             t.setPlants({}, 0);
             t.garden.chooseStyle(QStringLiteral("mochi"));
         },
         1, [](auto& t) { EXPECT_TRUE(t.settings->garden().instances.empty()); }},
        {"a selection the board writes into the record moves the window's cell",
         [](auto& t) {
             t.setPlants({plantAt(0), plantAt(1), plantAt(2)}, 0);
             t.state->panelEditing().setSelectedGardenInstanceIndex(0);
         },
         [](auto& t) {
             // This goes straight to the store and past the editor. The window must still follow,
             // with 9 clamped to 2. The count stays at 1, so the clamped index is not written back
             // into the record.
             GardenParameters g = t.settings->garden();
             g.selectedInstanceIndex = 9;
             t.settings->setGarden(g);
         },
         1, [](auto& t) { EXPECT_EQ(t.state->panelEditing().selectedGardenInstanceIndex(), 2); }},
        {"a catalogue page sets the window's delta, then counts a command",
         [](auto& t) { t.state->panelEditing().setGardenCatalogScrollCommandID(4); },
         [](auto& t) { t.garden.scrollCatalog(-420); }, 0,
         [](auto& t) {
             // The command number goes from 4 to 5 with each page, so two pages by the same delta
             // can still be told apart. Nothing is stored in the settings, hence no hook run.
             EXPECT_EQ(t.state->panelEditing().gardenCatalogScrollDelta(), -420.0);
             EXPECT_EQ(t.state->panelEditing().gardenCatalogScrollCommandID(), 5);
         }},
        {"a watering-can colour with opacity is stored opaque", [](auto&) {},
         [&](auto& t) { t.garden.setWateringCanColor(translucentTeal); }, 1,
         [&](auto& t) {
             const GardenWateringCan& can = t.settings->garden().wateringCan;
             EXPECT_EQ((RGBColor{can.colorR, can.colorG, can.colorB}), rgbFromQColor(translucentTeal));
         }},
        {"hiding the selected can leaves it hidden and not selected",
         [](auto& t) {
             // The first press shows the can and raises the request number from 0 to 1. The press
             // under test hides it, and the number must still be 1 afterwards: hiding clears the
             // selection but asks for none.
             t.garden.toggleWateringCan();
             t.state->panelEditing().setSelectedGardenWateringCan(true);
         },
         [](auto& t) { t.garden.toggleWateringCan(); }, 1,
         [](auto& t) {
             EXPECT_FALSE(t.settings->garden().wateringCan.isVisible);
             EXPECT_FALSE(t.state->panelEditing().selectedGardenWateringCan());
             EXPECT_EQ(t.state->panelEditing().selectGardenWateringCanRequestID(), 1);
         }},
        {"showing the can asks the board to select it, once",
         [](auto& t) { t.state->panelEditing().setSelectGardenWateringCanRequestID(41); },
         [](auto& t) { t.garden.toggleWateringCan(); }, 1,
         [](auto& t) {
             EXPECT_TRUE(t.settings->garden().wateringCan.isVisible);
             // An immediately called lambda builds a default can with only its visibility changed,
             // so one comparison covers all its other fields.
             EXPECT_EQ(t.settings->garden().wateringCan, ([] {
                           GardenWateringCan shown;
                           shown.isVisible = true;
                           return shown;
                       }()))
                 << "the can keeps its place, size and colour";
             EXPECT_EQ(t.state->panelEditing().selectGardenWateringCanRequestID(), 42);
         }},
        {"two presses put the can back and change one of the two window values",
         [](auto& t) { t.state->panelEditing().setSelectedGardenWateringCan(false); },
         [](auto& t) {
             // The first press shows the can and asks for its selection, the second hides it. The
             // request number therefore ends at 1, not 2, and the selected flag was false all
             // along. Each press is one write.
             t.garden.toggleWateringCan();
             t.garden.toggleWateringCan();
         },
         2,
         [](auto& t) {
             EXPECT_FALSE(t.settings->garden().wateringCan.isVisible);
             EXPECT_EQ(t.state->panelEditing().selectGardenWateringCanRequestID(), 1);
             EXPECT_FALSE(t.state->panelEditing().selectedGardenWateringCan());
         }},
        {"the board's can is written always, its animation switch only when it changes", [](auto&) {},
         [](auto& t) {
             // The two expected hook runs are the unchanged can and the switch to true. Setting
             // the switch to false, which it already is, adds none.
             t.garden.setWateringCan(t.settings->garden().wateringCan);
             t.garden.setSuppressPlantAnimations(false);
             t.garden.setSuppressPlantAnimations(true);
         },
         2, [](auto& t) { EXPECT_TRUE(t.settings->garden().suppressPlantAnimations); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start. The request number, for example, is expected to be 1 in a
        // case that runs after another one left it at 42. The editors are then given their
        // pointers again, as in SetUp, before any step uses them.
        open();
        helix.setStore(settings.get());
        helix.setEditingState(&state->panelEditing());
        garden.setStore(settings.get());
        garden.setEditingState(&state->panelEditing());
        c.setUp(*this);
        // Has to be created after open(), to watch the current store, and after setUp, whose
        // writes are not part of the expected count.
        QSignalSpy hooks(settings.get(), &SettingsStore::snapshotRebuilt);
        c.act(*this);
        // Read before the expect step, so the number covers exactly what act did.
        EXPECT_EQ(hooks.count(), c.hooks);
        c.expect(*this);
    }
}

// The placement picker given the editor selects and moves through the
// panel's rules: the window's selection is what it shows and what it sets.
TEST_F(InstanceEditors, ThePlacementPickerSelectsAndMovesThroughTheEditor)
{
    // The record names helix 0, so index 2 in the picker can only be the window's 7 after
    // clamping.
    setHelices({helixAt(-1), helixAt(0), helixAt(1)}, 0, 7);
    HelixPositionPickerModel picker;
    test::checkModelContract(&picker);
    picker.setStore(settings.get());
    picker.setBinding(&helix);
    // The size turns pixels into a position: 180 of 240 is a quarter of the width right of the
    // centre, and 30 of 120 a quarter of the height above it. Those give x 0.6 and y -0.6, so y
    // grows downwards.
    picker.setWidth(240);
    picker.setHeight(120);
    EXPECT_EQ(picker.selectedIndex(), 2);

    picker.drag(1, 180, 30); // three quarters across, a quarter down
    // The drag names helix 1 while 2 was selected, so it has to select as well as move. The window
    // and the record both end at 1.
    EXPECT_EQ(state->panelEditing().selectedHelixInstanceIndex(), 1);
    EXPECT_EQ(settings->helix().selectedInstanceIndex, 1);
    EXPECT_FLOAT_EQ(settings->helix().instances[1].positionX, 0.6f);
    EXPECT_FLOAT_EQ(settings->helix().instances[1].positionY, -0.6f);
    EXPECT_EQ(settings->helix().instances[0].positionX, -1.0f);
    // The row's role is read through the model, to confirm that the picker shows the selection it
    // has just made.
    EXPECT_TRUE(picker.data(picker.index(1), HelixPositionPickerModel::selectedRole).toBool());
}

// A label is the index plus one, followed by the plant's display name. An index with no plant
// gives a bare "Plant" without a number.
TEST_F(InstanceEditors, ChipsNameTheirPlants)
{
    setPlants({plantAt(0), plantAt(1, GardenPlantStyle::cactusPricklyPear)}, 0);
    GardenParameters g = settings->garden();
    g.instances.push_back(plantAt(2));
    // The raw name is set directly because setPlant takes a style from the enumeration and could
    // not produce an unknown one.
    g.instances.back().plantRawValue = QStringLiteral("unknownFern");
    settings->setGarden(g);
    EXPECT_EQ(garden.chipText(0), "1. Corgi");
    EXPECT_EQ(garden.chipText(1), "2. Prickly Pear");
    EXPECT_EQ(garden.chipText(2), "3. Corgi") << "an unknown plant is shown as the corgi";
    EXPECT_EQ(garden.chipText(3), "Plant");
}

// The catalogue's three rows take consecutive plants, the first rows one
// more while the count does not divide; the strip reads them by column.
TEST(GardenCatalog, RowsTakeConsecutivePlantsAndColumnsReadAcrossThem)
{
    // Seven plants make two per row with one left over, which the first row takes: 3, 2, 2. With
    // fewer plants than rows, the last rows are empty but still present.
    const struct {
        std::size_t plants;
        std::vector<std::size_t> rowSizes;
    } cases[] = {{18, {6, 6, 6}}, {7, {3, 2, 2}}, {2, {1, 1, 0}}, {0, {0, 0, 0}}};
    for (const auto& c : cases) {
        const auto rows = GardenInstanceEditor::catalogRows(c.plants);
        std::vector<std::size_t> sizes;
        // Runs on across the rows and is not reset, so a gap, a repeat or a row out of order fails
        // at the first wrong index.
        std::size_t next = 0;
        for (const auto& row : rows) {
            sizes.push_back(row.size());
            for (std::size_t i : row)
                EXPECT_EQ(i, next++) << c.plants << " plants";
        }
        EXPECT_EQ(sizes, c.rowSizes) << c.plants << " plants";
    }

    const QList<QList<GardenCatalogEntry>> columns = GardenInstanceEditor::catalogColumns();
    // Must stop the test on failure, since the reads below go up to column 5.
    ASSERT_EQ(columns.size(), 6);
    const auto raw = [&](int column, int row) { return columns[column].at(row).raw; };
    // With 18 plants in rows of six, column c of row r is plant 6r + c. The first column therefore
    // holds plants 0, 6 and 12, and the last entry read here is plant 17.
    EXPECT_EQ(raw(0, 0), "corgi");
    EXPECT_EQ(raw(0, 1), "tofu");
    EXPECT_EQ(raw(0, 2), "cactusSaguaro");
    EXPECT_EQ(raw(5, 2), "cactusSegmented");
    EXPECT_EQ(columns[2].at(2).name, "Prickly Pear");
}

TEST_F(InstanceEditors, GrowthAndPlacementReadAsTheSelectedPlantStands)
{
    // The readout is the growth divided by the default 0.7 and held between 1.00 and 1.60: 0.84
    // gives 1.20 and 1.12 gives 1.60. Outside that range, 2.0 would be about 2.86 and 0.5 about
    // 0.71, and they show the nearest limit.
    const struct {
        float leaf;
        const char* growth;
    } cases[] = {{0.7f, "Growth 1.00x"},
                 {0.84f, "Growth 1.20x"},
                 {1.12f, "Growth 1.60x"},
                 {2.0f, "Growth 1.60x"},
                 {0.5f, "Growth 1.00x"}};
    for (const auto& c : cases) {
        GardenInstance p = plantAt(0.46f);
        p.positionY = -0.35f;
        p.leafGrowthScale = c.leaf;
        setPlants({p}, 0);
        EXPECT_EQ(garden.growthText(), c.growth) << c.leaf;
    }
    // Reads the plant left behind by the last pass of the loop; all the passes used the same
    // position.
    EXPECT_EQ(garden.placementText(), "x 0.46  y -0.35");
    setPlants({plantAt(0)}, 0);
    EXPECT_EQ(garden.placementText(), "x 0.00  y 0.00");
}

} // namespace
} // namespace halcyonite::ui

namespace halcyonite::ui {
namespace {

// The readouts beside the placement pad and the gizmo follow the window's
// selected helix, two decimals in the C locale; they fall back with no helix.
TEST_F(InstanceEditors, HelixReadoutsFollowTheSelectedHelix)
{
    // In the first case the empty set-up is intended, because the loop has already stored a single
    // default helix.
    const struct {
        const char* name;
        std::function<void()> setUp;
        QString placement;
        QString rotation;
    } cases[] = {
        {"the default helix", [] {}, "x 0.00  y 0.00", "1.00 rad"},
        {"the fourth added",
         [this] {
             // Together with the default helix this makes four. Each addition selects the new
             // helix, so the text describes the one in slot 3, at the start of the second row.
             helix.addInstance();
             helix.addInstance();
             helix.addInstance();
         },
         "x -0.45  y -0.35", "1.00 rad"},
        {"window past the list: the last",
         [this] {
             // The values need rounding: 0.126 becomes 0.13 and -3.14159 becomes -3.14. The
             // window's 9 clamps to this second helix, while the record names the plain first one.
             HelixInstance turned = helixAt(0.126f);
             turned.positionY = 1.5f;
             turned.rotation = -3.14159f;
             setHelices({helixAt(0), turned}, 0, 9);
         },
         "x 0.13  y 1.50", "-3.14 rad"},
        {"no helix", [this] { setHelices({}, 0, 0); }, "x 0.00  y 0.00", "1.00 rad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the list and both indexes between cases, since this loop keeps one window and one
        // store throughout.
        setHelices({HelixInstance{}}, 0, 0);
        c.setUp();
        EXPECT_EQ(helix.placementText(), c.placement);
        EXPECT_EQ(helix.rotationText(), c.rotation);
    }
}

} // namespace
} // namespace halcyonite::ui
