#pragma once
// Sliders that stand for two record fields through a fixed mapping (the
// net's "Mesh Scale" and "Physics Response"). A write clamps the slider's
// value to the rule's range, narrows it to a float, and writes the first
// field, then the second, each computed in float; a read combines the two
// fields back into the slider's value, so a pair the slider wrote reads as
// the value that wrote it. Weighted pairs with no mapping are
// PanelBinding::blend.

#include <string_view>
#include <utility>

namespace halcyonite::ui {

struct PairedFieldRule {
    std::string_view id;
    std::string_view firstKey;
    std::string_view secondKey;
    double min, max; // the write's clamp
    float (*read)(float first, float second);
    std::pair<float, float> (*write)(float value);
};

// The rule of that id; null for none.
const PairedFieldRule* findPairedFieldRule(std::string_view id);

} // namespace halcyonite::ui
