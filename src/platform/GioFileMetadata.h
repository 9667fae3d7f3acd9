#pragma once
// GIO's per-file metadata ("metadata::…" attributes), which GNOME Files,
// Nemo and Caja read for a folder's custom icon. GVfs keeps it, through its
// metadata daemon on the session bus; without that daemon GIO answers "not
// supported" and these calls fail with that sentence.
//
// GIO picks its file-system layer once per process, at its first call: a
// test that brings up a bus of its own must do so before anything touches
// GIO.

#include "platform/Expected.h"

#include <filesystem>
#include <optional>
#include <string>

namespace halcyonite::platform {

struct GioFileMetadata {
    static constexpr const char* customIcon = "metadata::custom-icon";

    static Status setString(const std::filesystem::path& file, const char* attribute, const std::string& value);
    static Status unset(const std::filesystem::path& file, const char* attribute);
    // None when unset or unreadable.
    static std::optional<std::string> string(const std::filesystem::path& file, const char* attribute);

    // "file:///…" for a path, escaped as GIO escapes it.
    static std::string fileUri(const std::filesystem::path& file);
    // The path of a "file://" URI; none for other URIs.
    static std::optional<std::filesystem::path> pathOfUri(const std::string& uri);
};

} // namespace halcyonite::platform
