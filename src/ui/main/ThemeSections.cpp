/*
 * Builds the list of parameter sections for a theme from that theme's catalogue entry. The
 * autopilot column puts at most one section in front and the theme's own section is appended last,
 * so a list holds one or two rows and is never empty.
 */
#include "ui/main/ThemeSections.h"

#include "ui/main/ThemeCatalog.h"

namespace halcyonite::ui {

ThemeSection ThemeSections::themeSection(Theme theme)
{
    const ThemeCatalogEntry& entry = ThemeCatalog::entry(theme);
    // isAutoPilot is left out here, so it keeps its default of false.
    return {entry.sectionTitle, entry.icon, entry.panel};
}

bool ThemeSections::hasAutoPilot(Theme theme)
{
    return ThemeCatalog::entry(theme).autoPilot != AutoPilotSection::none;
}

std::vector<ThemeSection> ThemeSections::forTheme(Theme theme)
{
    std::vector<ThemeSection> sections;
    switch (ThemeCatalog::entry(theme).autoPilot) {
    case AutoPilotSection::camera: sections.push_back({"Autopilot", "airplane", "SpaceAutoPilotSection", true}); break;
    case AutoPilotSection::drifting: sections.push_back({"Autopilot", "airplane", "AutoPilotSection", true}); break;
    case AutoPilotSection::none: break;
    }
    sections.push_back(themeSection(theme));
    return sections;
}

} // namespace halcyonite::ui
