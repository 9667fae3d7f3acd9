/*
 * Turns a plant's parameters into a complete HTML page and remembers the result. document first
 * reduces its inputs to a key and looks that up; on a miss it assembles the page from fixed text
 * blocks, CSS variables and the artwork fragments, then stores it. Key and page both start from
 * pageValues, so inputs that clamp to the same values share one page. The page map is shared by
 * all callers and is touched only under its mutex.
 */
#include "engine/overlays/GardenPlantHTML.h"

#include "engine/overlays/PlantArtwork.h"
#include "settings/GardenParameters.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace halcyonite {

namespace {

// Hashes the same fields that the key's equality compares. A field added to the key should be
// mixed in here too, or keys differing only in it all land in one bucket.
struct KeyHash {
    std::size_t operator()(const GardenPlantHTML::RenderCacheKey& key) const noexcept
    {
        std::size_t h = std::hash<std::string>{}(key.plantRawValue);
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::size_t(key.renderModeRawValue));
        // The three bytes take separate bit ranges, so swapped components give different numbers:
        // 255, 128, 0 packs to 0xFF8000.
        mix((std::size_t(key.potR) << 16) | (std::size_t(key.potG) << 8) | key.potB);
        mix(std::hash<int>{}(key.breezeMilli));
        mix(std::hash<int>{}(key.leafGrowthMilli));
        mix(key.animationsEnabled ? 1 : 0);
        return h;
    }
};

// The lock guards the map; every function that reads or changes pages takes it first.
struct PageCache {
    std::mutex lock;
    std::unordered_map<GardenPlantHTML::RenderCacheKey, QString, KeyHash> pages;
};

PageCache& pageCache()
{
    // Created on first use, which the language makes happen once even when several threads arrive
    // together.
    static PageCache cache;
    return cache;
}

// Values the garden starts with, standing in for inputs that are not numbers.
float defaultBreezePower()
{
    static const float value = GardenParameters().breezePower;
    return value;
}

float defaultLeafGrowthScale()
{
    static const float value = GardenInstance().leafGrowthScale;
    return value;
}

// Has to run before clamping: a NaN passes through std::clamp unchanged, and milli could not
// convert it to an int.
float finiteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// One non-finite component replaces the whole colour, not just that component. Finite values
// outside 0 to 1 pass through and are limited later, when they become bytes.
RGBColor showableColour(RGBColor colour)
{
    const bool finite = std::isfinite(colour.red) && std::isfinite(colour.green) && std::isfinite(colour.blue);
    return finite ? colour : RGBColor{1.0f, 1.0f, 1.0f};
}

// The derived values of one page, after the non-finite inputs are replaced.
struct PlantPageValues {
    RGBColor pot;
    float breeze = 0.0f;
    float breezeSpeed = 0.0f;
    float growth = 0.0f;
};

// The sway angle follows the whole breeze range, but the speed has narrower limits: a breeze of 5
// swings at strength 5 with speed 3.6, and one of 0.25 gets speed 0.3.
PlantPageValues pageValues(RGBColor vaseColor, float breezePower, float leafGrowthScale)
{
    PlantPageValues v;
    v.pot = showableColour(vaseColor);
    v.breeze = std::clamp(finiteOr(breezePower, defaultBreezePower()), 0.25f, 5.0f);
    v.breezeSpeed = std::max(std::min(v.breeze, 3.6f), 0.3f);
    v.growth = std::clamp(finiteOr(leafGrowthScale, defaultLeafGrowthScale()), 0.7f, 1.12f);
    return v;
}

// Rounds before limiting, so 0.5 gives 128 and 1.2 gives 306, which is cut to 255.
std::uint8_t byteOf(double component)
{
    return static_cast<std::uint8_t>(std::clamp(std::round(255.0 * component), 0.0, 255.0));
}

// Expects a value already made finite and clamped. A growth of 1.12 becomes 1120, the same three
// decimals that fixed3 writes into the page.
int milli(float value)
{
    return static_cast<int>(std::round(value * 1000.0f));
}

std::string fixed3(float value)
{
    return fmt::format("{:.3f}", double(value));
}

// Each line of a fragment indented to its place in the page.
std::string indented(std::string_view fragment, std::string_view indent)
{
    std::string out;
    std::size_t start = 0;
    while (start < fragment.size()) {
        const std::size_t end = fragment.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? fragment.size() : end;
        // Empty lines are dropped, and each kept line ends in a newline even if the fragment's
        // last line had none.
        if (stop > start) {
            out += indent;
            out += fragment.substr(start, stop - start);
            out += '\n';
        }
        // Without a final newline, stop is the fragment's size, so this steps past the end and
        // finishes the loop.
        start = stop + 1;
    }
    return out;
}

// Leaves the style element open, because buildPage adds the svg size and the variables before
// pageRules closes it.
constexpr std::string_view pageHead = R"html(<!DOCTYPE html>
<html>
<head>
    <meta charset="utf-8" />
    <meta name="viewport" content="width=device-width, initial-scale=1.0" />
    <style>
        html, body { margin: 0; padding: 0; width: 100%; height: 100%; background: transparent; overflow: hidden; }
        .wrap { width: 100%; height: 100%; display: flex; align-items: center; justify-content: center; line-height: 0; }
)html";

// Not a format string, since its CSS braces would be taken for fields; {playState} is filled by
// replaceAll instead. The delay and smile classes must follow the rules with the animation
// shorthand, which would otherwise reset their delays and durations. At a breeze speed of 3.6,
// delay-0 takes 4.5 s / 3.6 = 1.25 s per sway. Negative delays start a plant partway through its
// cycle.
constexpr std::string_view pageRules =
    R"html(        .growable { transform-origin: 50px 70px; transform: translateY(var(--growth-drop-y)) rotate(var(--growth-lean-deg)) scale(var(--growable-scale-x), var(--growable-scale-y)); }
        @keyframes breeze {
            0%, 100% { transform: rotate(calc(3.5deg * var(--breeze))) skewX(calc(1.5deg * var(--breeze))); }
            50% { transform: rotate(calc(-2.5deg * var(--breeze))) skewX(calc(-1.5deg * var(--breeze))); }
        }
        .plant-leaves { transform-origin: 50px 70px; animation: breeze calc(5s / var(--breeze-speed)) ease-in-out infinite; animation-play-state: {playState}; }
        .delay-0 { animation-delay: 0s; animation-duration: calc(4.5s / var(--breeze-speed)); }
        .delay-1 { animation-delay: -1s; animation-duration: calc(5.2s / var(--breeze-speed)); }
        .delay-2 { animation-delay: -2.5s; animation-duration: calc(4.8s / var(--breeze-speed)); }
        .delay-3 { animation-delay: -0.5s; animation-duration: calc(5.5s / var(--breeze-speed)); }
        @keyframes smileDeepen {
            0%, 75%, 100% { transform: scale(1, 1) translateY(0); }
            85% { transform: scale(1.15, 1.1) translateY(0.5px); }
        }
        .mouth { transform-origin: 50px 88px; animation: smileDeepen 6s ease-in-out infinite; animation-play-state: {playState}; }
        .smile-0 { animation-delay: 0s; }
        .smile-1 { animation-delay: -2s; }
        .smile-2 { animation-delay: -4s; }
        .smile-3 { animation-delay: -1.5s; }
        .plant-growth-target { transform-box: fill-box; transform-origin: center; transform: scale(var(--fruit-growth-scale)); }
        path, circle, rect, ellipse, polygon, line { stroke-linejoin: round; stroke-linecap: round; }
    </style>
</head>
<body>
    <div class="wrap">
        <svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 120" preserveAspectRatio="xMidYMid meet">
            <g class="growable">
)html";

// Closes the swaying group and the growth group first, so the pot neither sways nor grows. Being
// drawn later, its rim covers the stem's foot at (50, 70).
constexpr std::string_view potStart = R"html(                </g>
            </g>
            <g class="pot">
                <path d="M26,75 L30,110 L70,110 L74,75 Z" fill="var(--pot-base)" stroke="#111" stroke-width="3"/>
                <rect x="22" y="65" width="56" height="10" rx="2" fill="var(--pot-rim)" stroke="#111" stroke-width="3"/>
)html";

// Closes the pot group, which also holds the face, so the face stays still with the pot.
constexpr std::string_view pageTail = R"html(            </g>
        </svg>
    </div>
</body>
</html>
)html";

// The search resumes after the inserted text, so a replacement containing the searched text is not
// replaced again. The searched text must not be empty, or the loop would never end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string buildPage(GardenPlantStyle plant, const PlantPageValues& v, GardenPlantHTML::RenderMode renderMode,
                      bool animationsEnabled)
{
    // Spreads the plants over four timings, so neighbours in the list do not move in step: index
    // 17 gives 17 % 4 = 1, hence delay-1 and smile-1.
    const int variant = int(caseIndex(plant) % 4);
    const std::string_view size = renderMode == GardenPlantHTML::RenderMode::board ? "100%" : "108%";
    const std::string_view playState = animationsEnabled ? "running" : "paused";

    std::string page(pageHead);
    // Doubled braces come out as single ones, and {0} uses the one size for both width and height.
    page += fmt::format("        svg {{ width: {0}; height: {0}; display: block; overflow: visible; }}\n", size);
    page += "        :root {\n";
    page += fmt::format("            --breeze: {};\n", fixed3(v.breeze));
    page += fmt::format("            --breeze-speed: {};\n", fixed3(v.breezeSpeed));
    page += fmt::format("            --growable-scale-x: {};\n", fixed3(v.growth));
    page += fmt::format("            --growable-scale-y: {};\n", fixed3(v.growth));
    // This and the next two variables hold neutral values, but pageRules reads them: with lean or
    // drop undefined, the whole growable transform would be invalid and the leaf growth lost.
    page += fmt::format("            --fruit-growth-scale: {};\n", fixed3(1.0f));
    page += fmt::format("            --growth-lean-deg: {}deg;\n", fixed3(0.0f));
    page += fmt::format("            --growth-drop-y: {}px;\n", fixed3(0.0f));
    page += fmt::format("            --pot-base: {};\n", GardenPlantHTML::hexString(v.pot));
    page += fmt::format("            --pot-rim: {};\n",
                        GardenPlantHTML::hexString(GardenPlantHTML::potRimColor(plant, v.pot)));
    page += "        }\n";
    page += replaceAll(std::string(pageRules), "{playState}", playState);
    page += fmt::format("                <g class=\"plant-leaves delay-{}\">\n", variant);
    page += indented(GardenPlantHTML::leavesMarkup(plant), "                    ");
    page += potStart;
    page += indented(GardenPlantHTML::faceMarkup(plant, fmt::format("smile-{}", variant)), "                ");
    page += pageTail;
    return page;
}

} // namespace

// The breeze speed needs no field because it follows from the breeze. Breezes of 5 and 7 both give
// 5000 and so the same key.
GardenPlantHTML::RenderCacheKey GardenPlantHTML::renderCacheKey(GardenPlantStyle plant, RGBColor vaseColor,
                                                                RenderMode renderMode, bool animationsEnabled,
                                                                float breezePower, float leafGrowthScale)
{
    const PlantPageValues v = pageValues(vaseColor, breezePower, leafGrowthScale);
    RenderCacheKey key;
    key.plantRawValue = std::string(rawValue(plant));
    key.renderModeRawValue = renderMode == RenderMode::board ? 0 : 1;
    key.potR = byteOf(double(v.pot.red));
    key.potG = byteOf(double(v.pot.green));
    key.potB = byteOf(double(v.pot.blue));
    key.breezeMilli = milli(v.breeze);
    key.leafGrowthMilli = milli(v.growth);
    key.animationsEnabled = animationsEnabled;
    return key;
}

QString GardenPlantHTML::document(GardenPlantStyle plant, RGBColor vaseColor, RenderMode renderMode,
                                  bool animationsEnabled, float breezePower, float leafGrowthScale)
{
    const RenderCacheKey key =
        renderCacheKey(plant, vaseColor, renderMode, animationsEnabled, breezePower, leafGrowthScale);
    {
        PageCache& cache = pageCache();
        const std::lock_guard guard(cache.lock);
        // The returned copy is made before the guard lets go, so another thread clearing the map
        // cannot disturb it.
        if (const auto hit = cache.pages.find(key); hit != cache.pages.end())
            return hit->second;
    }
    // Built outside the lock: two callers that miss on one key both build it
    // and the later store wins, with the same text.
    const PlantPageValues values = pageValues(vaseColor, breezePower, leafGrowthScale);
    const QString page = QString::fromStdString(buildPage(plant, values, renderMode, animationsEnabled));
    // storePage locks the mutex itself, so the lookup's guard must have ended by now; the mutex is
    // not recursive.
    storePage(page, key);
    return page;
}

RGBColor GardenPlantHTML::potRimColor(GardenPlantStyle plant, RGBColor vase)
{
    const RGBColor light = lightTint(plant);
    // The tolerance is well below one colour step of 1/255 (about 0.0039), so it absorbs float
    // error without matching a neighbouring colour.
    const auto near = [](float a, float b) { return std::fabs(a - b) <= 0.0006f; };
    if (near(vase.red, light.red) && near(vase.green, light.green) && near(vase.blue, light.blue))
        return darkTint(plant);
    const auto darker = [](float c) { return std::clamp(c * 0.8f, 0.0f, 1.0f); };
    return {darker(vase.red), darker(vase.green), darker(vase.blue)};
}

// A non-finite component counts as 255 on its own, unlike in showableColour. For example, (1, 0.5,
// 0) gives "#FF8000".
std::string GardenPlantHTML::hexString(RGBColor colour)
{
    const auto byte = [](float c) {
        const float scaled = std::isfinite(c) ? std::round(255.0f * c) : 255.0f;
        return static_cast<unsigned>(std::clamp(scaled, 0.0f, 255.0f));
    };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(colour.red), byte(colour.green), byte(colour.blue));
}

void GardenPlantHTML::storePage(const QString& page, const RenderCacheKey& key)
{
    PageCache& cache = pageCache();
    const std::lock_guard guard(cache.lock);
    // Checked before the key is looked up, so storing at capacity empties the map even when the
    // key is already in it. Pages handed out earlier are separate QString values and stay valid.
    if (cache.pages.size() >= pageCacheCapacity)
        cache.pages.clear();
    cache.pages.insert_or_assign(key, page);
}

// The count may be out of date once the lock is released if other threads store pages.
std::size_t GardenPlantHTML::cachedPageCount()
{
    PageCache& cache = pageCache();
    const std::lock_guard guard(cache.lock);
    return cache.pages.size();
}

std::string GardenPlantHTML::leavesMarkup(GardenPlantStyle plant)
{
    return plantLeavesMarkup(plant);
}

std::string GardenPlantHTML::faceMarkup(GardenPlantStyle plant, std::string_view smileClass)
{
    return plantFaceMarkup(plant, smileClass);
}

} // namespace halcyonite
