#pragma once
// Sliders that stand for two record fields through a fixed mapping (the
// net's "Mesh Scale" and "Physics Response", the tide's periods and foam).
// A write clamps the slider's value to the rule's range, narrows it to a
// float, computes both fields from it and from the fields as they stand,
// and writes the first field, then the second, each as its own edit; a rule
// may then settle the record once more (the tide keeps its periods in
// order). A read combines the two fields into the slider's value. Weighted
// pairs with no mapping are PanelBinding::blend.

#include <limits>
#include <string_view>
#include <utility>

namespace halcyonite {
class SettingsStore;
}

namespace halcyonite::ui {

struct PairedFieldRule {
    std::string_view id;
    std::string_view firstKey;
    std::string_view secondKey;
    double min = -std::numeric_limits<double>::infinity(); // the write's clamp
    double max = std::numeric_limits<double>::infinity();
    float (*read)(float first, float second) = nullptr;
    // The two new fields, from the value and the fields as they stand.
    std::pair<float, float> (*write)(float value, float first, float second) = nullptr;
    // After both writes, when set.
    void (*settle)(SettingsStore& store) = nullptr;
};

// The rule of that id; null for none.
const PairedFieldRule* findPairedFieldRule(std::string_view id);

} // namespace halcyonite::ui
