/*
 * Tests whether a name can only mean an entry directly inside a folder, and builds preview names
 * from scene ids, whose hexadecimal digits and hyphens pass that test.
 */
#include "scenes/PreviewFileName.h"

#include "scenes/SceneIdText.h"

namespace halcyonite {

bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> plainFileNameOrNone(const std::optional<std::string>& name)
{
    if (name && isPlainFileName(*name))
        return name;
    return std::nullopt;
}

std::string previewFileNameForId(const QUuid& id)
{
    return sceneIdText(id) + ".jpg";
}

} // namespace halcyonite
