// libFuzzer target: any bytes as a scene payload's JSON text. A payload the
// strict decoder takes is applied for every theme, captured back, encoded
// and decoded: the capture must encode, and decode to itself. What the strict
// decoder refuses goes to the member-by-member salvage, which must agree with
// the strict decoder wherever that one succeeds.

#include "settings/EnumTable.h"
#include "settings/Theme.h"
#include "settings/ScenePayload.h"
#include "settings/ScenePayloadApply.h"
#include "settings/ScenePayloadCapture.h"
#include "settings/ScenePayloadSalvage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace halcyonite;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool samePayload(const ScenePayload& a, const ScenePayload& b)
{
    return a.themeRawValue == b.themeRawValue && a.numbers == b.numbers && a.bools == b.bools && a.strings == b.strings
        && a.colors == b.colors;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const auto salvaged = salvageScenePayload(json);
    const auto payload = decodeScenePayload(json);
    if (!payload)
        return 0;
    require(salvaged.has_value() && salvaged->skipped.empty() && samePayload(salvaged->payload, *payload));

    for (const Theme theme : allCases<Theme>()) {
        SettingsValuesWriter writer{SettingsValues{}};
        applyScenePayloadKeys(*payload, theme, writer);
        const ScenePayload captured = captureScenePayload(writer.values(), theme);
        const auto encoded = encodeScenePayload(captured);
        require(encoded.ok());
        const auto decoded = decodeScenePayload(*encoded);
        require(decoded.ok() && samePayload(*decoded, captured));
    }
    return 0;
}
