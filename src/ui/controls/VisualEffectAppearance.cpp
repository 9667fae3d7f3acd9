/*
 * Resolves the window background's appearance from a scheme name, matched exactly and
 * case-sensitively, with the window's state as fallback.
 */
#include "ui/controls/VisualEffectAppearance.h"

namespace halcyonite::ui {

bool VisualEffectAppearance::isDark(const QString& colorScheme, bool windowIsDark)
{
    if (colorScheme == QLatin1String("light"))
        return false;
    if (colorScheme == QLatin1String("dark"))
        return true;
    return windowIsDark;
}

} // namespace halcyonite::ui
