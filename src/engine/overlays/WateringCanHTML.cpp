/*
 * Writes the HTML page of an animated watering can, its body and lid painted from two colour
 * texts. One writer, page(), serves both kinds of document: document() and documentFor() put fixed
 * hex colours straight into the shapes, while overlayDocument() puts in CSS variables, so colours
 * and water flow can change without a new page. canColors() derives the lid colour from the body
 * colour.
 */
#include "engine/overlays/WateringCanHTML.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace halcyonite {

namespace {

// What differs between the preview and the overlay: the paint of the body,
// spout and lid, and the overlay's root variables.
struct CanPaint {
    std::string body;
    std::string lid;
    // Added to the style sheet as it stands; empty for documents with fixed colours, which use no
    // variables.
    std::string_view rootRule;
    std::string_view waterPlayState;
};

constexpr std::string_view overlayRootRule = "        :root { --can-body: #f29b9b; --can-lid: #f8a3a3; }\n";

std::string page(const CanPaint& paint)
{
    std::string out = R"html(<!DOCTYPE html>
<html>
<head>
    <meta charset="utf-8" />
    <meta name="viewport" content="width=device-width, initial-scale=1.0" />
    <style>
)html";
    out += paint.rootRule;
    out +=
        R"html(        html, body { margin: 0; padding: 0; width: 100%; height: 100%; background: transparent; overflow: hidden; }
        .wrap { width: 100%; height: 100%; display: flex; align-items: center; justify-content: center; line-height: 0; }
        svg { width: 100%; height: 100%; display: block; }
        .water-stream { fill: none; stroke: #8bd2ec; stroke-linecap: round; stroke-width: 3; stroke-dasharray: 4 12; animation: flowWater 0.3s linear infinite;)html";
    // Without this declaration the CSS default applies and the water runs.
    if (!paint.waterPlayState.empty())
        out += fmt::format(" animation-play-state: {};", paint.waterPlayState);
    // One dash of 4 and one gap of 12 make a period of 16, so shifting the offset by 16 ends on
    // the same picture and the loop shows no jump.
    out += R"html( }
        @keyframes flowWater { from { stroke-dashoffset: 0; } to { stroke-dashoffset: -16; } }
        path, circle, rect, ellipse, polygon, line { stroke-linejoin: round; stroke-linecap: round; }
    </style>
</head>
<body>
    <div class="wrap">
        <svg xmlns="http://www.w3.org/2000/svg" viewBox="-10 0 120 120" preserveAspectRatio="xMidYMid meet">
            <path class="water-stream" d="M 16,49 Q 5,80 10,120"/>
            <path class="water-stream" d="M 14,52 Q -5,80 0,120"/>
            <path class="water-stream" d="M 18,52 Q 10,80 15,120"/>
            <g transform="rotate(-20 60 60)">
                <path d="M 85,35 C 115,35 115,70 85,65" fill="none" stroke="#111" stroke-width="5" stroke-linecap="round"/>
)html";
    // Only this part goes through fmt::format. The style rules are full of braces, which would
    // have to be doubled there, so they are appended as plain text.
    out += fmt::format(
        R"html(                <path d="M 45,55 L 20,40 L 25,30 L 45,40 Z" fill="{0}" stroke="#111" stroke-width="4" stroke-linejoin="round"/>
                <ellipse cx="22.5" cy="35" rx="3" ry="6" transform="rotate(27 22.5 35)" fill="#666" stroke="#111" stroke-width="4"/>
                <path d="M 35,25 L 35,75 C 35,88 85,88 85,75 L 85,25 Z" fill="{0}" stroke="#111" stroke-width="4" stroke-linejoin="round"/>
                <ellipse cx="60" cy="25" rx="25" ry="9" fill="{1}" stroke="#111" stroke-width="4"/>
)html",
        paint.body, paint.lid);
    out += R"html(                <circle cx="52" cy="50" r="2.5" fill="#111"/>
                <circle cx="51.2" cy="49.2" r="1" fill="#fff"/>
                <circle cx="68" cy="50" r="2.5" fill="#111"/>
                <circle cx="67.2" cy="49.2" r="1" fill="#fff"/>
                <path d="M 57,53 Q 60,57 63,53" fill="none" stroke="#111" stroke-width="3" stroke-linecap="round"/>
                <circle cx="46" cy="53" r="3.5" fill="#ff6666" opacity="0.5"/>
                <circle cx="74" cy="53" r="3.5" fill="#ff6666" opacity="0.5"/>
            </g>
        </svg>
    </div>
</body>
</html>
)html";
    return out;
}

unsigned byteOf(float component)
{
    // Rounds before clamping: 0.5 gives 127.5, then 128, written as 80. Values below 0 or above 1
    // end at 0 or 255, so two hex digits are enough.
    return static_cast<unsigned>(std::clamp(std::round(component * 255.0f), 0.0f, 255.0f));
}

} // namespace

std::string WateringCanHTML::hexColorString(RGBColor colour)
{
    return fmt::format("#{:02x}{:02x}{:02x}", byteOf(colour.red), byteOf(colour.green), byteOf(colour.blue));
}

WateringCanHTML::CanColors WateringCanHTML::canColors(RGBColor colour)
{
    // A single component that is not finite turns the whole colour white, rather than mixing a
    // replaced channel with the others.
    const bool finite = std::isfinite(colour.red) && std::isfinite(colour.green) && std::isfinite(colour.blue);
    const RGBColor body = finite ? colour : RGBColor{1.0f, 1.0f, 1.0f};
    // Moves each channel 12% of the way to white. Body 0.5 gives 0.56, so #808080 gets the lid
    // #8f8f8f; black gets #1f1f1f, and white stays white.
    const auto lighter = [](float c) { return std::min(c * 0.88f + 0.12f, 1.0f); };
    const RGBColor lid{lighter(body.red), lighter(body.green), lighter(body.blue)};
    return {hexColorString(body), hexColorString(lid)};
}

bool WateringCanHTML::isHexColor(std::string_view text)
{
    // The length test comes first, so front() is not reached on empty text, and short forms such
    // as #fff are refused. The cast is needed because isxdigit() is undefined for negative char
    // values.
    return text.size() == 7 && text.front() == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

std::optional<QString> WateringCanHTML::document(std::string_view bodyHex, std::string_view lidHex)
{
    // The texts go into the fill attributes unescaped, so anything but a full hex colour yields no
    // document.
    if (!isHexColor(bodyHex) || !isHexColor(lidHex))
        return std::nullopt;
    return QString::fromStdString(page({std::string(bodyHex), std::string(lidHex), {}, {}}));
}

QString WateringCanHTML::documentFor(RGBColor colour)
{
    // Needs no hex check, because canColors() writes both texts itself in the seven-character
    // form.
    const CanColors colours = canColors(colour);
    return QString::fromStdString(page({colours.bodyHex, colours.lidHex, {}, {}}));
}

QString WateringCanHTML::overlayDocument()
{
    // Takes no input, so it is built once and shared by later calls. The water runs until the
    // page's --water-flow-play-state variable is set.
    static const QString text = QString::fromStdString(
        page({"var(--can-body)", "var(--can-lid)", overlayRootRule, "var(--water-flow-play-state, running)"}));
    return text;
}

} // namespace halcyonite
