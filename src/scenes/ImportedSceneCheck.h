#pragma once
// What an imported scene file may bring into the library: only what the
// application can use. A payload entry that nothing can apply — a number
// that is not finite (NaN, an infinity), a colour with such a component, a
// setting name longer than any setting's could ever be, or a text longer
// than any setting's — is left out, and the scene is kept with the rest.
// Names the application does not know but of a sensible length stay: a newer
// version may have written them, and exporting the scene again carries them
// on; but a scene holds at most mostSettings entries, the names this version
// knows always among them. A name longer than the name fields allow is cut
// to that length. A preview is kept only when its bytes decode as a JPEG
// picture of bounded size; otherwise the scene comes without one. The
// person importing is told what was cut and what was left out. (A scene of a
// theme this version does not know is refused before it comes here.)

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
    // The scene name fields (saving, renaming) are text inputs with Qt's
    // own limit, 32,767 UTF-16 code units: no name typed there is longer.
    static constexpr std::size_t longestName = 32767;
    // A text setting, in UTF-8 bytes. The longest texts of real scenes: a
    // file path (a liquid glass image, a video), at most 4,096 bytes on
    // Linux; the lists the ticker, helix and garden keep as JSON, 1,549 bytes
    // for the ticker's three default bands; 17 bytes in the starter scenes.
    // Twenty ticker bands of a thousand accented letters each make 48 kB.
    static constexpr std::size_t longestText = 256 * 1024;
    // Entries of the four maps together. A scene of this version holds the
    // five common settings and its theme's: 54 at most in the starter scenes
    // and in the largest export (a weather scene); this version knows 284 in
    // all. 1,024 leaves room for many of a later version's.
    static constexpr std::size_t mostSettings = 1024;
    // A preview is 420 x 236 points, tens of kilobytes as JPEG.
    static constexpr std::int64_t previewSizeCap = 4 * 1024 * 1024;
    static constexpr int previewLargestSide = 4096;

    bool nameCut = false;
    std::size_t nonFiniteNumbers = 0;
    std::size_t overlongKeys = 0;
    std::size_t overlongTexts = 0;
    std::size_t settingsBeyondMost = 0;
    // Why the file's preview was left out; none when it was kept or absent.
    std::optional<std::string> previewProblem;

    bool changedAnything() const { return nameCut || leftOutCount() > 0; }

    // Cuts a name longer than longestName to that length.
    void cutName(std::string& name);
    // The text's first `units` UTF-16 code units, as a name field counts
    // them, without splitting a character of two; none when it is no longer.
    static std::optional<std::string> firstUnits(const std::string& text, std::size_t units);
    // Drops the payload's unusable entries and counts them.
    void cleanPayload(ScenePayload& payload);
    // Whether the preview bytes may be stored; sets previewProblem when not.
    bool keepPreview(const platform::Bytes& bytes);

    // For the import's message: "\"<file>\": its name was cut to 32767
    // characters; 2 settings that are not finite numbers and its preview
    // (not a JPEG picture) were left out."
    std::string describe(const std::string& fileName) const;

private:
    std::size_t leftOutCount() const
    {
        return nonFiniteNumbers + overlongKeys + overlongTexts + settingsBeyondMost + (previewProblem ? 1 : 0);
    }
    void keepMostSettings(ScenePayload& payload);
};

} // namespace halcyonite
