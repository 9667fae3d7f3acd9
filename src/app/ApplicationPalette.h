#pragma once
// The application palette for the light or dark appearance. The tray menu,
// message boxes and file dialogs are drawn by Qt from this palette rather
// than from the views' own measures, so setting it makes them follow the
// user's appearance together with the main window. Its window colour is the
// main window's background.

#include "settings/UIAppearanceMode.h"

#include <QPalette>

namespace halcyonite {

QPalette applicationPalette(UIAppearanceMode mode);

} // namespace halcyonite
