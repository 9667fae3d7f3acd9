#pragma once
// The text form of a scene id in files and preview names: 36 characters,
// upper-case hexadecimal in groups of 8-4-4-4-12 joined by hyphens, as in
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".

#include <QUuid>

#include <optional>
#include <string>
#include <string_view>

namespace halcyonite {

std::string sceneIdText(const QUuid& id);

// Reads the hyphenated form in either case; anything else (braces, missing
// hyphens, stray characters) is no id.
std::optional<QUuid> parseSceneId(std::string_view text);

} // namespace halcyonite
