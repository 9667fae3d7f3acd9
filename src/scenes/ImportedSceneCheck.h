#pragma once
// What an imported scene file may bring into the library: only what the
// application can use. A payload entry that nothing can apply — a number
// that is not finite (NaN, an infinity), a colour with such a component, or
// a setting name longer than any setting's could ever be — is left out, and
// the scene is kept with the rest. Names the application does not know but
// of a sensible length stay: a newer version may have written them, and
// exporting the scene again carries them on. A preview is kept only when its
// bytes decode as a JPEG picture of bounded size; otherwise the scene comes
// without one. The person importing is told what was left out.

#include "platform/PropertyListCoding.h"
#include "settings/ScenePayload.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace halcyonite {

struct ImportedSceneCheck {
    // Setting names are short words ("liquidGlassRefraction"); far beyond
    // any of them is not a name.
    static constexpr std::size_t longestKey = 256;
    // A preview is 420 x 236 points, tens of kilobytes as JPEG.
    static constexpr std::int64_t previewSizeCap = 4 * 1024 * 1024;
    static constexpr int previewLargestSide = 4096;

    std::size_t nonFiniteNumbers = 0;
    std::size_t overlongKeys = 0;
    // Why the file's preview was left out; none when it was kept or absent.
    std::optional<std::string> previewProblem;

    bool leftOutAnything() const { return nonFiniteNumbers + overlongKeys > 0 || previewProblem.has_value(); }

    // Drops the payload's unusable entries and counts them.
    void cleanPayload(ScenePayload& payload);
    // Whether the preview bytes may be stored; sets previewProblem when not.
    bool keepPreview(const platform::Bytes& bytes);

    // For the import's message: "\"<file>\": 2 numbers that are not finite
    // and its preview (not a JPEG picture) were left out."
    std::string describe(const std::string& fileName) const;
};

} // namespace halcyonite
