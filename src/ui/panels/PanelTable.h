#pragma once
// A theme panel as data. A panel is a list of groups; a group is a grid of
// rows (CompactControlGrid: `columns` cells a line, `spacing` apart); a row
// is one control — a slider, a toggle card, a colour card, a segmented
// choice, or a slot for a card the panel draws itself — with its label,
// range, number format, info text, look and the condition it shows under.
//
// Every row touches the settings store through its PanelBinding only, so
// one road carries every panel's writes: the binding assigns a store
// property (or a payload key through SettingsStore::writePayloadKey, which
// publishes the record through its setter), the store's observer runs the
// change hook, and the next frame draws with the new value. A binding
// neither clamps nor quantises: the control keeps its value in range.
//
// ThemePanelModel turns one group into a list model of its visible rows and
// ThemePanel.qml turns that into controls. A new panel is a table in its own
// .cpp (see NeonPanelTable.cpp), an entry in PanelRegistry, and a QML file
// that places the table's groups beside whatever the panel draws by hand.
//
// Tables are constexpr: no row allocates, and a test walks every table to
// hold it to the payload key table (each `field` key exists in the map its
// kind needs, the range lies inside the key's drawn range, min < max).

#include "settings/Theme.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace halcyonite::ui {

enum class RowKind : std::uint8_t {
    slider, // SliderRow: a double in [min, max], shown with `format`
    toggle, // ToggleControlCard: a bool
    colour, // ColorControlCard: a colour (sRGB, opacity dropped on write)
    choice, // SegmentedOptionControl: the case's raw value
    slot,   // a card of the panel's own, named by `binding.key` (see `card`)
};

enum class BindingKind : std::uint8_t {
    field,    // a payload key: read from the store's values, written as apply writes it
    property, // a published store property, written unchanged (64-bit)
    blend,    // two number keys shown as one weighted value; a write sets both, first first
    paired,   // two number keys through a named mapping (PairedFieldRules); first first
    custom,   // a panel's own C++ model answers (slot rows)
    element,  // a number field of the selected helix, plant or band (SelectedElementBinding.h)
};

struct PanelBinding {
    BindingKind kind = BindingKind::field;
    std::string_view key;       // payload key, property name or custom id
    std::string_view secondKey; // blend only
    float firstWeight = 1.0f;
    float secondWeight = 0.0f;
    double fallback = 0; // element only: shown while the list has no element

    static constexpr PanelBinding field(std::string_view key) { return {BindingKind::field, key}; }
    static constexpr PanelBinding property(std::string_view name) { return {BindingKind::property, name}; }
    static constexpr PanelBinding blend(std::string_view a, float wa, std::string_view b, float wb)
    {
        return {BindingKind::blend, a, b, wa, wb};
    }
    static constexpr PanelBinding paired(std::string_view rule) { return {BindingKind::paired, rule}; }
    static constexpr PanelBinding custom(std::string_view id) { return {BindingKind::custom, id}; }
    // `list` is "helix", "garden" or "ticker"; `field` a number field of its element.
    static constexpr PanelBinding element(std::string_view list, std::string_view field, double fallback)
    {
        return {BindingKind::element, list, field, 1.0f, 0.0f, fallback};
    }
};

// A set of themes, for rows that only some themes show.
struct ThemeSet {
    std::uint32_t bits = 0;
    constexpr ThemeSet(std::initializer_list<Theme> themes = {})
    {
        for (Theme theme : themes)
            bits |= 1u << static_cast<unsigned>(theme);
    }
    constexpr bool contains(Theme theme) const { return bits & (1u << static_cast<unsigned>(theme)); }
};

enum class ShowKind : std::uint8_t {
    always,
    flagOn,      // a bool payload key is on
    flagOff,     // ... is off
    choiceIs,    // a choice payload key holds `raw`
    choiceIsNot, // ... holds another case
    choiceIn,    // ... holds one of the cases in `raw`, raw values one space apart
    themeIn,     // the current theme is one of `themes`
    themeNotIn,
    propertyOn, // a bool store property is on (e.g. "autoPilotEnabled")
    anyOf,      // at least one of `alternatives` holds
};

// A row's or group's condition. A row shows when its own condition and its
// group's both hold; `anyOf` gives "this or that" (the alternatives live in
// a constexpr array of their own).
struct ShowWhen {
    ShowKind kind = ShowKind::always;
    std::string_view key;
    std::string_view raw;
    ThemeSet themes;
    std::span<const ShowWhen> alternatives; // anyOf only

    static constexpr ShowWhen always() { return {}; }
    static constexpr ShowWhen flagOn(std::string_view key) { return {ShowKind::flagOn, key}; }
    static constexpr ShowWhen flagOff(std::string_view key) { return {ShowKind::flagOff, key}; }
    static constexpr ShowWhen choiceIs(std::string_view key, std::string_view raw)
    {
        return {ShowKind::choiceIs, key, raw};
    }
    static constexpr ShowWhen choiceIsNot(std::string_view key, std::string_view raw)
    {
        return {ShowKind::choiceIsNot, key, raw};
    }
    static constexpr ShowWhen choiceIn(std::string_view key, std::string_view raws)
    {
        return {ShowKind::choiceIn, key, raws};
    }
    static constexpr ShowWhen themeIn(ThemeSet themes) { return {ShowKind::themeIn, {}, {}, themes}; }
    static constexpr ShowWhen themeNotIn(ThemeSet themes) { return {ShowKind::themeNotIn, {}, {}, themes}; }
    static constexpr ShowWhen property(std::string_view name) { return {ShowKind::propertyOn, name}; }
    static constexpr ShowWhen anyOf(std::span<const ShowWhen> alternatives)
    {
        return {ShowKind::anyOf, {}, {}, {}, alternatives};
    }
};

// sRGB components, opacity 1.
struct PanelAccent {
    float red = 0, green = 0, blue = 0;
    constexpr bool isSet() const { return red != 0 || green != 0 || blue != 0; }
};

struct RowStyle {
    std::string_view subtitle; // toggle cards
    PanelAccent accent;        // toggle cards; unset: the control set's accent
    std::string_view member;   // choice rows: the segmented control's member
    double minHeight = 0;      // colour cards
    bool fullWidth = false;    // the row takes a line of its own
};

struct PanelRow {
    RowKind kind;
    std::string_view label;
    PanelBinding binding;
    double min = 0;
    double max = 1;
    std::string_view format = "%.2f"; // C printf form: "%.0fpt", "%.0f%%", "%.2f rad"
    std::string_view info;
    RowStyle style;
    ShowWhen shown;
};

// When a group takes no input and is drawn dimmed (at 0.45): live weather
// owns the values it shows, for instance.
enum class LockKind : std::uint8_t {
    never,
    flagOn, // a bool payload key is on
};

struct LockWhen {
    LockKind kind = LockKind::never;
    std::string_view key;

    static constexpr LockWhen never() { return {}; }
    static constexpr LockWhen flagOn(std::string_view key) { return {LockKind::flagOn, key}; }
};

// A collapsible header over a group and the `groups` − 1 groups after it
// (WeatherEffectDisclosure): the title and symbol, the effect's own on/off
// switch (`enable`, a bool binding), and the main window's cell that says
// whether it is open (`expandedCell`, a PanelEditingState property: the panel
// reads and writes it by name). `locked` takes the whole disclosure from
// the user — header, switch and content; `switchLocked` only its switch.
// A group without a title has no header.
struct Disclosure {
    std::string_view title;
    std::string_view icon;
    PanelBinding enable;
    std::string_view expandedCell;
    int groups = 1;
    LockWhen locked;
    LockWhen switchLocked;

    constexpr bool isSet() const { return !title.empty(); }
};

struct PanelGroup {
    int columns = 2;
    double spacing = 12;
    std::span<const PanelRow> rows;
    ShowWhen shown;
    LockWhen locked;   // this grid alone
    Disclosure header; // unset: no header
};

struct PanelTable {
    std::string_view id; // what QML names the table by (PanelRegistry)
    std::span<const PanelGroup> groups;
};

// Row constructors, so a table reads as a list of controls.
constexpr PanelRow slider(std::string_view label, PanelBinding bind, double min, double max, std::string_view format,
                          std::string_view info = {}, ShowWhen shown = {})
{
    return {RowKind::slider, label, bind, min, max, format, info, {}, shown};
}

constexpr PanelRow toggle(std::string_view label, PanelBinding bind, RowStyle style, ShowWhen shown = {})
{
    return {RowKind::toggle, label, bind, 0, 1, {}, {}, style, shown};
}

constexpr PanelRow colour(std::string_view label, PanelBinding bind, double minHeight, ShowWhen shown = {},
                          std::string_view info = {})
{
    RowStyle style;
    style.minHeight = minHeight;
    return {RowKind::colour, label, bind, 0, 1, {}, info, style, shown};
}

// A card the panel draws itself, found in the panel's `slots` by the
// binding's key (a payload key, or a custom id its model answers): the card
// reads the row's value, range, format and info and writes through the row
// like any control (PanelRowControl.qml hands it the row). A picker card over
// a text field needs no range.
constexpr PanelRow card(std::string_view label, PanelBinding bind, ShowWhen shown = {}, double min = 0, double max = 1,
                        std::string_view format = {}, std::string_view info = {}, PanelAccent accent = {})
{
    RowStyle style;
    style.accent = accent;
    return {RowKind::slot, label, bind, min, max, format, info, style, shown};
}

// `member` names the segmented control (SegmentedOptionMembers) whose cases
// are the choice key's raw values.
constexpr PanelRow choice(std::string_view label, PanelBinding bind, std::string_view member, ShowWhen shown = {})
{
    RowStyle style;
    style.member = member;
    return {RowKind::choice, label, bind, 0, 1, {}, {}, style, shown};
}

} // namespace halcyonite::ui
