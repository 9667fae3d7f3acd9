#pragma once
// How scenes are told apart and listed: the theme a record belongs to, the
// key that decides whether a starter scene is already in the library, and
// the per-theme list the main window shows (most recently changed first).

#include "scenes/SceneRecord.h"
#include "settings/Theme.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halcyonite {

// The theme whose raw value the payload names; a text that names no theme
// counts as weather, so such a scene still has a home.
Theme sceneTheme(const SceneRecord& record);

// The name as the library stores it when the user types it: without white
// space or line breaks at either end.
std::string trimmedSceneName(std::string_view name);

// "<theme raw value>|<trimmed, lower-cased name>", e.g. "liquidGlass|aurora".
std::string sceneNameKey(const SceneRecord& record);

// The records of one theme, newest updatedAt first; equal times by name
// (case-insensitive, in the user's language), and records equal on both keep
// their library order.
std::vector<SceneRecord> scenesForTheme(std::span<const SceneRecord> scenes, Theme theme);

} // namespace halcyonite
