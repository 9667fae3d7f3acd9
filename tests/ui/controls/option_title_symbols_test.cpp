// The symbol a control's title gets from the keyword table.

#include "ui/controls/OptionTitleSymbols.h"

#include "platform/SymbolImage.h"

#include <gtest/gtest.h>

namespace {

// Pins the choice of symbol for a control's title, then checks that the chosen symbols can be
// drawn. The parameterized suite compares `optionTitleSymbolName` with a written-out answer for
// each title, and the plain test feeds it a list of single keywords and asks `SymbolImage` whether
// it knows each result. No state passes between the cases.
struct Case {
    const char* title;
    const char* symbol;
};

class OptionTitleSymbol : public ::testing::TestWithParam<Case> {};

// Titles holding two keywords are the telling cases: "Hover Glow" must give "sparkles" from the
// earlier row, whatever the order of the words. Reordering the table can therefore fail a case
// here though no row was changed.
TEST_P(OptionTitleSymbol, FirstKeywordOfTheTableWins)
{
    EXPECT_EQ(halcyonite::ui::optionTitleSymbolName(QString::fromUtf8(GetParam().title)),
              QString::fromUtf8(GetParam().symbol));
}

// "Levels auto", "Breeze Power" and the empty title share "slider.horizontal.3", the answer when
// no keyword matches. No name generator is given, so gtest numbers the cases by position, and one
// inserted midway renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Titles, OptionTitleSymbol,
                         ::testing::Values(
                             // Table order, not title order: "glow" (6) before "hover".
                             Case{"Hover Glow", "sparkles"},
                             // "speed" (18) before "autopilot" (65).
                             Case{"Autopilot Speed", "speedometer"},
                             // The one prefix test, and the last row.
                             Case{"Auto Levels", "airplane"}, Case{"Levels auto", "slider.horizontal.3"},
                             Case{"Wave Amplitude", "water.waves"}, Case{"Lightning", "bolt"},
                             Case{"Breeze Power", "slider.horizontal.3"}, Case{"", "slider.horizontal.3"},
                             // Case does not matter; substrings inside words count.
                             Case{"PARTICLE DENSITY", "circle.grid.cross"}, Case{"Rainfall", "arrow.down"},
                             Case{"Drop Length", "ruler"}, Case{"Strand Thickness", "line.3.horizontal.decrease"},
                             Case{"Twist Rate", "speedometer"}, Case{"Wind Angle", "angle"},
                             Case{"Fog Glow", "sparkles"}, Case{"Sun Warmth", "paintpalette"},
                             Case{"Snow Melt", "snowflake"}, Case{"Splash Gravity", "arrow.down.to.line"},
                             Case{"Net Opacity", "circle.grid.cross.fill"}, Case{"Image Gamma", "textformat"},
                             Case{"Magnet Force", "dot.radiowaves.left.and.right"},
                             Case{"Filings", "point.3.filled.connected.trianglepath.dotted"},
                             Case{"Cloud Coverage", "square.3.stack.3d.top.filled"},
                             Case{"Trail Fade", "clock.arrow.circlepath"}, Case{"Lens Damping", "waveform.path.ecg"},
                             Case{"Emoji", "square.grid.3x3.fill"}));

// The titles are listed by hand, not read from the table, so a new keyword row is covered only
// once its word is added here. The empty title covers the fallback symbol.
TEST(OptionTitleSymbols, EverySymbolTheTableGivesHasArtwork)
{
    // A symbol with no artwork here would leave a blank in front of a title.
    for (const char* title :
         {"density",   "coverage", "dominance", "softness",  "turbulence", "glow",    "brightness", "color",   "length",
          "thickness", "rate",     "angle",     "wind",      "fall",       "gravity", "splash",     "snow",    "cloud",
          "sun",       "decay",    "lightning", "cursor",    "damping",    "force",   "particle",   "filings", "ring",
          "hole",      "item",     "ascii",     "autopilot", "wave",       ""}) {
        EXPECT_TRUE(halcyonite::platform::SymbolImage::isKnown(halcyonite::ui::optionTitleSymbolName(title))) << title;
    }
}

} // namespace
