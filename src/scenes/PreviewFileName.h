#pragma once
// Names of preview pictures. A record read from a file may carry any text as
// its preview file name; it is only ever used as the name of a file directly
// inside the previews folder, so a name that could reach anywhere else
// ("../settings", "/etc/passwd", "a/b") counts as no preview at all.

#include <QUuid>

#include <optional>
#include <string>
#include <string_view>

namespace halcyonite {

// Not empty, not "." or "..", no "/" and no NUL character.
bool isPlainFileName(std::string_view name);

// The name itself when it is a plain file name, otherwise nothing.
std::optional<std::string> plainFileNameOrNone(const std::optional<std::string>& name);

// The name the library gives a scene's preview: the id's upper-case
// hyphenated text and ".jpg".
std::string previewFileNameForId(const QUuid& id);

} // namespace halcyonite
