/*
 * Describes each segmented control as a row of a static table and answers lookups by control name.
 * A template builds each row from its enumeration: it fills in the raw values and stores two
 * function pointers, so code that handles a row can convert values without knowing the
 * enumeration's type. The table is built on first use and not altered afterwards, so the spans and
 * pointers handed out stay valid.
 */
#include "ui/pickers/SegmentedOptionMembers.h"

#include "settings/AppOptions.h"
#include "settings/ThemeOptions.h"

#include <vector>

namespace halcyonite::ui {

namespace {

template <TabledEnum E>
QStringList rawValuesOf()
{
    QStringList values;
    // A string_view carries its own length and need not end in a null character, so the size is
    // passed explicitly.
    for (E e : allCases<E>())
        values << QString::fromUtf8(rawValue(e).data(), qsizetype(rawValue(e).size()));
    return values;
}

template <TabledEnum E>
QVariant enumVariant(const QString& raw)
{
    // Text that names no case gives an invalid QVariant instead of some default case.
    const std::optional<E> e = parseEnum<E>(raw.toStdString());
    return e ? QVariant::fromValue(*e) : QVariant();
}

template <TabledEnum E>
QString enumRawValue(const QVariant& value)
{
    // The type must match exactly. A plain int holding the same number is refused and gives an
    // empty string, which callers can tell apart from a real raw value as long as no case has an
    // empty one.
    if (value.metaType() != QMetaType::fromType<E>())
        return {};
    const std::string_view raw = rawValue(value.value<E>());
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

// Colours shared by several rows. They are stored opaque; the opacity for each scheme stands
// beside them in the row and is applied when the colour is read.
const QColor kBlueFill = QColor::fromRgbF(0.20f, 0.56f, 0.78f);
const QColor kBlueBorder = QColor::fromRgbF(0.24f, 0.68f, 0.90f);
const QColor kAsciiFill = QColor::fromRgbF(0.50f, 0.50f, 0.72f);
const QColor kAsciiBorder = QColor::fromRgbF(0.62f, 0.62f, 0.86f);

template <TabledEnum E>
SegmentedOptionMember member(std::string_view name, QStringList labels, QStringList symbols, QColor fill,
                             double fillLight, double fillDark, QColor border, double borderOpacity,
                             SegmentLabelLayout layout, double unselectedTextLight = 0.64)
{
    // The values initialise the struct by position, so their order must follow its field order.
    // Neighbouring doubles would swap without a compile error.
    return {name,
            rawValuesOf<E>(),
            std::move(labels),
            std::move(symbols),
            fill,
            fillLight,
            fillDark,
            border,
            borderOpacity,
            unselectedTextLight,
            layout,
            &enumVariant<E>,
            &enumRawValue<E>};
}

const std::vector<SegmentedOptionMember>& table()
{
    using L = SegmentLabelLayout;
    // Labels and symbols pair with the enumeration's cases by position: "60+" at index 3 belongs
    // to the fourth frame rate case. Reordering or inserting a case therefore means changing the
    // lists here as well, since nothing checks their lengths. The names are the lookup keys and
    // should stay unique, because a search stops at the first match.
    static const std::vector<SegmentedOptionMember> members{
        member<FrameRateLimit>("FrameRateSegmentedControl", {"30", "48", "60", "60+"}, {}, kBlueFill, 0.34, 0.60,
                               kBlueBorder, 0.88, L::frameRateText, 0.62),
        member<VideoQualityPreset>("VideoQualitySegmentedControl", {"Performance", "Balanced", "High", "Ultra"}, {},
                                   kBlueFill, 0.34, 0.60, kBlueBorder, 0.85, L::text),
        member<VideoScaleMode>("VideoScaleSegmentedControl", {"Fill", "Fit"}, {}, kBlueFill, 0.34, 0.60, kBlueBorder,
                               0.85, L::text),
        // The symbols are the previews' fallbacks; the app may register the
        // pictures themselves (see SegmentedOptionModel::previewSource).
        member<TaskbarIconStyle>("TaskbarIconSegmentedControl", {"Default", "Dark"}, {"sun.max.fill", "moon.fill"},
                                 kBlueFill, 0.34, 0.60, kBlueBorder, 0.88, L::previewRow, 0.62),
        member<GlyphItemSource>("GlyphSourceSegmentedControl", {"Emoji", "Symbol", "Shape", "Letter"},
                                {"face.smiling", "star.circle", "seal", "textformat"},
                                QColor::fromRgbF(0.46f, 0.78f, 0.58f), 0.30, 0.55,
                                QColor::fromRgbF(0.56f, 0.88f, 0.66f), 0.85, L::symbolColumn),
        member<NetHoleShape>("NetShapeSegmentedControl", {"Square", "Hexagon", "Triangle", "Spider"},
                             {"square.grid.2x2", "hexagon", "triangle", "circle.hexagongrid.circle"},
                             QColor::fromRgbF(0.48f, 0.74f, 0.94f), 0.30, 0.55, QColor::fromRgbF(0.58f, 0.84f, 1.00f),
                             0.85, L::compactSymbolRow),
        member<MagneticMode>("MagneticModeSegmentedControl", {"Classic", "Real-World"}, {},
                             QColor::fromRgbF(0.58f, 0.74f, 0.94f), 0.30, 0.55, QColor::fromRgbF(0.68f, 0.84f, 1.00f),
                             0.85, L::text),
        member<GlyphShapePreset>(
            "GlyphShapeWrapControl", {"Circle", "Rounded Square", "Triangle", "Diamond", "Hexagon", "Star"},
            {"circle.fill", "squareshape.fill", "triangle.fill", "diamond.fill", "hexagon.fill", "star.fill"},
            QColor::fromRgbF(0.86f, 0.64f, 0.34f), 0.28, 0.52, QColor::fromRgbF(0.94f, 0.74f, 0.41f), 0.85,
            L::gridTile),
        member<NeonWireStyle>("NeonWireStyleSegmentedControl", {"Single Rail", "Dual Rail", "Lattice"},
                              {"minus", "equal", "grid"}, QColor::fromRgbF(0.18f, 0.68f, 0.74f), 0.30, 0.50,
                              QColor::fromRgbF(0.27f, 0.92f, 0.98f), 0.85, L::wideSymbolRow),
        member<AsciiContentMode>("AsciiModeSegmentedControl", {"Random", "Image"}, {"shuffle", "photo"}, kAsciiFill,
                                 0.34, 0.55, kAsciiBorder, 0.85, L::symbolRow),
        member<AsciiCharsetMode>("AsciiCharsetModeSegmentedControl", {"Optimized", "Custom"}, {}, kAsciiFill, 0.34,
                                 0.55, kAsciiBorder, 0.85, L::text),
        member<AsciiCharsetPreset>("AsciiCharsetPresetSegmentedControl", {"Balanced", "Detailed", "Blocks"},
                                   {"equal", "text.alignleft", "square.grid.3x3.fill"}, kAsciiFill, 0.34, 0.55,
                                   kAsciiBorder, 0.85, L::symbolRow),
        member<AsciiImageSizingMode>("AsciiImageSizingSegmentedControl", {"Fit", "Fill", "Original"}, {}, kAsciiFill,
                                     0.34, 0.55, kAsciiBorder, 0.85, L::text),
    };
    return members;
}

} // namespace

std::string_view layoutName(SegmentLabelLayout layout)
{
    // With no default branch, a compiler can warn when a new layout lacks a name. The return after
    // the switch covers a value outside the enumerators.
    switch (layout) {
    case SegmentLabelLayout::text: return "text";
    case SegmentLabelLayout::frameRateText: return "frameRateText";
    case SegmentLabelLayout::symbolRow: return "symbolRow";
    case SegmentLabelLayout::compactSymbolRow: return "compactSymbolRow";
    case SegmentLabelLayout::wideSymbolRow: return "wideSymbolRow";
    case SegmentLabelLayout::symbolColumn: return "symbolColumn";
    case SegmentLabelLayout::gridTile: return "gridTile";
    case SegmentLabelLayout::previewRow: return "previewRow";
    }
    return "text";
}

std::span<const SegmentedOptionMember> segmentedOptionMembers()
{
    // The span views the static vector without copying it.
    return table();
}

const SegmentedOptionMember* findSegmentedOptionMember(const QString& name)
{
    // A linear scan, with the name compared exactly, letter case included. The view's size is
    // passed along, so no temporary QString is built for each row.
    for (const SegmentedOptionMember& m : table())
        if (QLatin1String(m.name.data(), qsizetype(m.name.size())) == name)
            return &m;
    return nullptr;
}

QString segmentedCaseLabel(const QString& name, const QString& rawValue)
{
    const SegmentedOptionMember* member = findSegmentedOptionMember(name);
    if (!member)
        return {};
    // The position of the raw value selects the label: in the video scale control, the second raw
    // value gives "Fit". An unknown raw value is stopped at -1, and value() gives an empty string
    // where the label list is shorter than the list of cases.
    const qsizetype at = member->rawValues.indexOf(rawValue);
    return at < 0 ? QString() : member->labels.value(at);
}

} // namespace halcyonite::ui
