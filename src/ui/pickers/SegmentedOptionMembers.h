#pragma once
// The thirteen segmented option controls as one table: for each, the
// enumeration it picks from (its cases and raw values in declared order come
// from EnumTraits), the tile labels and symbols, its colour set and how a
// tile lays out its label. SegmentedOptionModel serves a row of it to QML.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>
#include <string_view>

namespace halcyonite::ui {

// How a tile lays out its label; QML reads the raw text.
enum class SegmentLabelLayout {
    text,             // the text alone
    frameRateText,    // the text alone, on a row that sets font and colour
    symbolRow,        // symbol, then text
    compactSymbolRow, // symbol at 10, one line, shrinks to 0.72
    wideSymbolRow,    // symbol, then text in the default design, wider padding
    symbolColumn,     // symbol above text
    gridTile,         // three-column grid, one line shrinking to 0.70
    previewRow,       // a 64 by 64 preview picture, then text
};

std::string_view layoutName(SegmentLabelLayout layout);

struct SegmentedOptionMember {
    std::string_view name;
    QStringList rawValues;
    QStringList labels;
    QStringList symbols; // empty, or one a case
    QColor fillAccent;
    double selectedFillLight;
    double selectedFillDark;
    QColor borderAccent;
    double selectedBorder;
    double unselectedTextLight; // the dark scheme's is 0.55 for every member
    SegmentLabelLayout layout;
    // Converts between the raw value and the enumeration held in a QVariant,
    // for a binding to an enum-typed property of a settings object.
    QVariant (*toVariant)(const QString& rawValue);
    QString (*fromVariant)(const QVariant& value);
};

std::span<const SegmentedOptionMember> segmentedOptionMembers();
// The member of that name; null for none.
const SegmentedOptionMember* findSegmentedOptionMember(const QString& name);
// The label member `name` gives the case `rawValue`; empty when there is no
// such member or case.
QString segmentedCaseLabel(const QString& name, const QString& rawValue);

} // namespace halcyonite::ui
