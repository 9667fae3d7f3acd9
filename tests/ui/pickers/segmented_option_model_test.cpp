// The thirteen segmented controls' table against the enumerations they pick
// from, and the tile model's selection, colours and writes, without a window.

#include "support/ModelContract.h"
#include "platform/SymbolImage.h"
#include "platform/SettingsFile.h"
#include "settings/AppOptions.h"
#include "settings/SettingsStore.h"
#include "settings/ThemeOptions.h"
#include "support/TempHome.h"
#include "ui/pickers/SegmentedOptionMembers.h"
#include "ui/pickers/SegmentedOptionModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using halcyonite::ui::SegmentedOptionModel;

// Lists the raw values of an enumeration in the order allCases gives them. Since the expected rows
// come from the enumeration itself, a case added there but not to the control's table makes the
// row counts differ. The text is read from a bare pointer, so rawValue must return null-terminated
// text.
template <class E>
QStringList declaredRawValues()
{
    QStringList raw;
    for (E e : halcyonite::allCases<E>())
        raw << QString::fromUtf8(halcyonite::rawValue(e).data());
    return raw;
}

// What one control should offer and how it should look. The texts and colours are written out by
// hand, while the raw values come from the enumeration, so the model's table is held against both.
struct ExpectedMember {
    const char* name;
    QStringList rawValues;
    // Must have an entry for each raw value, in the same order, because it is indexed by row
    // without a check.
    QStringList labels;
    // May be empty for a control that shows text alone; the test then expects an empty symbol for
    // its rows.
    QStringList symbols;
    // Gives red, green and blue only. The opacity is kept apart because it differs between the
    // light and the dark appearance.
    QColor fill;
    double fillLight, fillDark;
    QColor border;
    // The border's opacity holds in both appearances. The second number is the opacity of
    // unselected text in the light one; in the dark one the test expects 0.55 for all controls.
    double borderOpacity, unselectedLight;
    const char* layout;
};

// Channels run from 0 to 1, and the resulting colour is opaque.
QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// The order is part of the contract: the test compares these entries with segmentedOptionMembers()
// position by position, so a control added to one list has to be put at the same place in the
// other.
std::vector<ExpectedMember> expectedMembers()
{
    using namespace halcyonite;
    // Two families of controls share their colours: the frame rate, video and taskbar icon
    // controls use the blue pair, and the four ASCII controls use the other. A change to either
    // pair changes what is expected of the whole family.
    const QColor blue = rgb(0.20, 0.56, 0.78), blueBorder = rgb(0.24, 0.68, 0.90);
    const QColor ascii = rgb(0.50, 0.50, 0.72), asciiBorder = rgb(0.62, 0.62, 0.86);
    return {
        {"FrameRateSegmentedControl",
         declaredRawValues<FrameRateLimit>(),
         {"30", "48", "60", "60+"},
         {},
         blue,
         0.34,
         0.60,
         blueBorder,
         0.88,
         0.62,
         "frameRateText"},
        {"VideoQualitySegmentedControl",
         declaredRawValues<VideoQualityPreset>(),
         {"Performance", "Balanced", "High", "Ultra"},
         {},
         blue,
         0.34,
         0.60,
         blueBorder,
         0.85,
         0.64,
         "text"},
        {"VideoScaleSegmentedControl",
         declaredRawValues<VideoScaleMode>(),
         {"Fill", "Fit"},
         {},
         blue,
         0.34,
         0.60,
         blueBorder,
         0.85,
         0.64,
         "text"},
        {"TaskbarIconSegmentedControl",
         declaredRawValues<TaskbarIconStyle>(),
         {"Default", "Dark"},
         {"sun.max.fill", "moon.fill"},
         blue,
         0.34,
         0.60,
         blueBorder,
         0.88,
         0.62,
         "previewRow"},
        {"GlyphSourceSegmentedControl",
         declaredRawValues<GlyphItemSource>(),
         {"Emoji", "Symbol", "Shape", "Letter"},
         {"face.smiling", "star.circle", "seal", "textformat"},
         rgb(0.46, 0.78, 0.58),
         0.30,
         0.55,
         rgb(0.56, 0.88, 0.66),
         0.85,
         0.64,
         "symbolColumn"},
        {"NetShapeSegmentedControl",
         declaredRawValues<NetHoleShape>(),
         {"Square", "Hexagon", "Triangle", "Spider"},
         {"square.grid.2x2", "hexagon", "triangle", "circle.hexagongrid.circle"},
         rgb(0.48, 0.74, 0.94),
         0.30,
         0.55,
         rgb(0.58, 0.84, 1.00),
         0.85,
         0.64,
         "compactSymbolRow"},
        {"MagneticModeSegmentedControl",
         declaredRawValues<MagneticMode>(),
         {"Classic", "Real-World"},
         {},
         rgb(0.58, 0.74, 0.94),
         0.30,
         0.55,
         rgb(0.68, 0.84, 1.00),
         0.85,
         0.64,
         "text"},
        {"GlyphShapeWrapControl",
         declaredRawValues<GlyphShapePreset>(),
         {"Circle", "Rounded Square", "Triangle", "Diamond", "Hexagon", "Star"},
         {"circle.fill", "squareshape.fill", "triangle.fill", "diamond.fill", "hexagon.fill", "star.fill"},
         rgb(0.86, 0.64, 0.34),
         0.28,
         0.52,
         rgb(0.94, 0.74, 0.41),
         0.85,
         0.64,
         "gridTile"},
        {"NeonWireStyleSegmentedControl",
         declaredRawValues<NeonWireStyle>(),
         {"Single Rail", "Dual Rail", "Lattice"},
         {"minus", "equal", "grid"},
         rgb(0.18, 0.68, 0.74),
         0.30,
         0.50,
         rgb(0.27, 0.92, 0.98),
         0.85,
         0.64,
         "wideSymbolRow"},
        {"AsciiModeSegmentedControl",
         declaredRawValues<AsciiContentMode>(),
         {"Random", "Image"},
         {"shuffle", "photo"},
         ascii,
         0.34,
         0.55,
         asciiBorder,
         0.85,
         0.64,
         "symbolRow"},
        {"AsciiCharsetModeSegmentedControl",
         declaredRawValues<AsciiCharsetMode>(),
         {"Optimized", "Custom"},
         {},
         ascii,
         0.34,
         0.55,
         asciiBorder,
         0.85,
         0.64,
         "text"},
        {"AsciiCharsetPresetSegmentedControl",
         declaredRawValues<AsciiCharsetPreset>(),
         {"Balanced", "Detailed", "Blocks"},
         {"equal", "text.alignleft", "square.grid.3x3.fill"},
         ascii,
         0.34,
         0.55,
         asciiBorder,
         0.85,
         0.64,
         "symbolRow"},
        {"AsciiImageSizingSegmentedControl",
         declaredRawValues<AsciiImageSizingMode>(),
         {"Fit", "Fill", "Original"},
         {},
         ascii,
         0.34,
         0.55,
         asciiBorder,
         0.85,
         0.64,
         "text"},
    };
}

// Compares red, green and blue with one colour and the opacity with a separate number, so the
// opacity of rgbPart is ignored. The tolerance is needed because QColor keeps its channels as
// 16-bit integers, and a value such as 0.34 does not come back exactly.
void expectColour(const QColor& actual, const QColor& rgbPart, double alpha)
{
    EXPECT_NEAR(actual.redF(), rgbPart.redF(), 1e-3);
    EXPECT_NEAR(actual.greenF(), rgbPart.greenF(), 1e-3);
    EXPECT_NEAR(actual.blueF(), rgbPart.blueF(), 1e-3);
    EXPECT_NEAR(actual.alphaF(), alpha, 1e-3);
}

TEST(SegmentedOptionMembers, EachOfTheThirteenMatchesItsEnumerationLabelsAndColours)
{
    const auto expected = expectedMembers();
    // Fatal, because the loop indexes both lists by the same position.
    ASSERT_EQ(halcyonite::ui::segmentedOptionMembers().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedMember& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(halcyonite::ui::segmentedOptionMembers()[i].name, e.name);
        // A fresh model for each control, so no selection or appearance carries over from the one
        // before. The contract checker is attached before setMember, so it sees the change of rows
        // too.
        SegmentedOptionModel model;
        halcyonite::test::checkModelContract(&model);
        model.setMember(QString::fromLatin1(e.name));
        // The loop below uses the model's rows to index the expected lists, so a differing count
        // has to stop the test.
        ASSERT_EQ(model.rowCount(), e.rawValues.size());
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            EXPECT_EQ(model.data(index, SegmentedOptionModel::ValueRole).toString(), e.rawValues[row]);
            EXPECT_EQ(model.data(index, SegmentedOptionModel::LabelRole).toString(), e.labels[row]);
            const QString symbol = model.data(index, SegmentedOptionModel::SymbolRole).toString();
            // value() gives an empty string past the end of the list, which is how a control
            // without symbols is checked by the same line.
            EXPECT_EQ(symbol, e.symbols.value(row));
            if (!symbol.isEmpty())
                EXPECT_TRUE(halcyonite::platform::SymbolImage::isKnown(symbol)) << symbol.toStdString();
        }
        EXPECT_EQ(model.layout(), e.layout);
        // The grid has 3 columns whatever its number of tiles, so the six glyph shapes make two
        // rows. The other layouts put all tiles in one row, for example 4 columns for the frame
        // rate. The string_view makes this a comparison of text rather than of pointers.
        EXPECT_EQ(model.columns(), e.layout == std::string_view("gridTile") ? 3 : model.rowCount());
        for (const bool dark : {false, true}) {
            // The same model is switched between the appearances, so the colours must be worked
            // out anew after the change.
            model.setDark(dark);
            expectColour(model.selectedFill(), e.fill, dark ? e.fillDark : e.fillLight);
            expectColour(model.selectedBorder(), e.border, e.borderOpacity);
            // For the frame rate control this is black at 0.62 in the light appearance and white
            // at 0.55 in the dark one.
            expectColour(model.unselectedText(), dark ? Qt::white : Qt::black, dark ? 0.55 : e.unselectedLight);
            expectColour(model.selectedText(), dark ? Qt::white : Qt::black, dark ? 0.96 : 0.92);
            // The unselected fill is white in both appearances and differs in opacity alone,
            // unlike the text and the border, which turn from black to white.
            expectColour(model.unselectedFill(), Qt::white, dark ? 0.06 : 0.96);
            expectColour(model.unselectedBorder(), dark ? Qt::white : Qt::black, dark ? 0.08 : 0.10);
        }
    }
}

TEST(SegmentedOptionModelTest, AClickOnTheSelectedTileWritesAndNotifiesAgain)
{
    SegmentedOptionModel model;
    halcyonite::test::checkModelContract(&model);
    model.setMember(QStringLiteral("VideoScaleSegmentedControl"));
    // The selection is made before the spy exists, so the counts below come from choose() alone.
    model.setSelection(QStringLiteral("fit"));
    QSignalSpy picked(&model, &SegmentedOptionModel::picked);
    // Row 1 is "fit", which is already selected. Two calls must give two signals, since a caller
    // may need to hear a repeated pick.
    model.choose(1);
    model.choose(1);
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[1][0].toString(), "fit");
    // The third pick changes the selection, and the highlight must leave row 1 as it comes to row
    // 0.
    model.choose(0);
    EXPECT_EQ(model.selection(), "fill");
    EXPECT_TRUE(model.data(model.index(0), SegmentedOptionModel::SelectedRole).toBool());
    EXPECT_FALSE(model.data(model.index(1), SegmentedOptionModel::SelectedRole).toBool());
    // Rows out of range do nothing.
    model.choose(7);
    // The count stays at 3 after rows 7 and -1: neither may be reported as a pick.
    model.choose(-1);
    EXPECT_EQ(picked.size(), 3);
}

// A settings store over a file in a temporary home. The members are declared in the order in which
// they need each other, and are destroyed in reverse, so the home outlives the file object and the
// store.
struct StoreFixture {
    halcyonite::test::TempHome home;
    halcyonite::platform::SettingsFile defaults{std::filesystem::path(home.configHome().toStdString())
                                                / "settings.plist"};
    halcyonite::SettingsStore store{defaults};
};

TEST(SegmentedOptionModelTest, ASettingsKeyBindingFollowsAndWritesTheStore)
{
    StoreFixture f;
    SegmentedOptionModel model;
    halcyonite::test::checkModelContract(&model);
    model.setMember(QStringLiteral("NeonWireStyleSegmentedControl"));
    model.setStore(&f.store);
    model.setSettingsKey(QStringLiteral("neonWireStyle"));
    // Nothing was selected by hand: "single" is read from the fresh store once the member, the
    // store and the key are all set.
    EXPECT_EQ(model.selection(), "single");
    // Row 2 is the lattice, and the pick must be in the store as soon as choose() returns.
    model.choose(2);
    EXPECT_EQ(f.store.neon().wireStyle, halcyonite::NeonWireStyle::lattice);
    // A change from elsewhere (a scene, a reset) moves the highlight.
    halcyonite::NeonParameters neon = f.store.neon();
    // One field of a copy is changed and the whole group is set back, so the other neon settings
    // keep their values.
    neon.wireStyle = halcyonite::NeonWireStyle::dual;
    f.store.setNeon(neon);
    EXPECT_EQ(model.selection(), "dual");
}

TEST(SegmentedOptionModelTest, AnEnumPropertyBindingConvertsThroughRawValues)
{
    StoreFixture f;
    SegmentedOptionModel model;
    halcyonite::test::checkModelContract(&model);
    model.setMember(QStringLiteral("GlyphShapeWrapControl"));
    // Here the model is bound to a property of an object instead of a settings key. The property
    // holds an enumeration while the model's selection is text, so it is converted on reading and
    // again on writing.
    model.setTarget(&f.store);
    model.setTargetProperty(QStringLiteral("glyphShape"));
    // Compared with the store's own value, so the test does not depend on which shape is the
    // default.
    EXPECT_EQ(model.selection(), QString::fromUtf8(halcyonite::rawValue(f.store.glyphShape()).data()));
    // The row is looked up by raw value, so the order of the shapes does not matter here.
    model.choose(model.indexOf(QStringLiteral("star")));
    EXPECT_EQ(f.store.glyphShape(), halcyonite::GlyphShapePreset::star);
    // A write straight to the store must come back to the model as a new selection.
    f.store.setGlyphShape(halcyonite::GlyphShapePreset::diamond);
    EXPECT_EQ(model.selection(), "diamond");
}

TEST(SegmentedOptionModelTest, PreviewsComeFromTheRegisteredImagesElseNone)
{
    SegmentedOptionModel model;
    halcyonite::test::checkModelContract(&model);
    model.setMember(QStringLiteral("TaskbarIconSegmentedControl"));
    // With no image registered, a preview is an empty URL.
    EXPECT_TRUE(model.data(model.index(1), SegmentedOptionModel::PreviewRole).toUrl().isEmpty());
    // Images are registered by control name and not on a model, and the model made earlier must
    // find them as well. Only "light" is given: row 0, labelled "Default", takes it, and row 1
    // stays without a preview.
    SegmentedOptionModel::setPreviewImages(QStringLiteral("TaskbarIconSegmentedControl"),
                                           {{QStringLiteral("light"), QUrl(QStringLiteral("image://icon/light"))}});
    EXPECT_EQ(model.data(model.index(0), SegmentedOptionModel::PreviewRole).toUrl(), QUrl("image://icon/light"));
    EXPECT_TRUE(model.data(model.index(1), SegmentedOptionModel::PreviewRole).toUrl().isEmpty());
    // The registration is static and would outlast this test, so it is replaced by an empty map.
    SegmentedOptionModel::setPreviewImages(QStringLiteral("TaskbarIconSegmentedControl"), {});
}

} // namespace
