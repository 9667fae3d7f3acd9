#pragma once
// The published properties a scene payload writes through, one row each, in
// the order of SettingsProperty: the member of SettingsValues the property
// publishes and the store's setter that publishes it (and so runs its
// observer). Copying one property between two sets of values, writing it
// through the store and finding the property that holds a member all read
// these rows.

#include "settings/SettingsProperty.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsValues.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace halcyonite {

template <SettingsProperty Property, auto Member, auto Setter>
struct PublishedProperty {
    static constexpr SettingsProperty property = Property;
    static constexpr auto member = Member;
    static constexpr auto setter = Setter;
};

namespace published_properties {
using P = SettingsProperty;
using V = SettingsValues;
using S = SettingsStore;
using Rows = std::tuple<
    PublishedProperty<P::masterIntensity, &V::masterIntensity, &S::setMasterIntensity>,
    PublishedProperty<P::lineBrightness, &V::lineBrightness, &S::setLineBrightness>,
    PublishedProperty<P::tint, &V::tint, &S::setTint>,
    PublishedProperty<P::autoPilotEnabled, &V::autoPilotEnabled, &S::setAutoPilotEnabled>,
    PublishedProperty<P::autoPilotSpeed, &V::autoPilotSpeed, &S::setAutoPilotSpeed>,
    PublishedProperty<P::ticker, &V::ticker, &S::setTicker>,
    PublishedProperty<P::weather, &V::weather, &S::setWeatherParameters>,
    PublishedProperty<P::math, &V::math, &S::setMath>,
    PublishedProperty<P::helix, &V::helix, &S::setHelix>,
    PublishedProperty<P::garden, &V::garden, &S::setGarden>,
    PublishedProperty<P::space, &V::space, &S::setSpace>,
    PublishedProperty<P::liquidGlass, &V::liquidGlass, &S::setLiquidGlass>,
    PublishedProperty<P::tide, &V::tide, &S::setTide>,
    PublishedProperty<P::neon, &V::neon, &S::setNeon>,
    PublishedProperty<P::contour, &V::contour, &S::setContour>,
    PublishedProperty<P::smoke, &V::smoke, &S::setSmoke>,
    PublishedProperty<P::magnetic, &V::magnetic, &S::setMagnetic>,
    PublishedProperty<P::glyph, &V::glyph, &S::setGlyph>,
    PublishedProperty<P::ascii, &V::ascii, &S::setAscii>,
    PublishedProperty<P::pulse, &V::pulse, &S::setPulse>,
    PublishedProperty<P::net, &V::net, &S::setNet>,
    PublishedProperty<P::video, &V::video, &S::setVideo>,
    PublishedProperty<P::glyphItemSource, &V::glyphItemSource, &S::setGlyphItemSource>,
    PublishedProperty<P::glyphEmoji, &V::glyphEmoji, &S::setGlyphEmoji>,
    PublishedProperty<P::glyphSFSymbol, &V::glyphSFSymbol, &S::setGlyphSFSymbol>,
    PublishedProperty<P::glyphShape, &V::glyphShape, &S::setGlyphShape>,
    PublishedProperty<P::glyphLetter, &V::glyphLetter, &S::setGlyphLetter>,
    PublishedProperty<P::glyphLetterUppercase, &V::glyphLetterUppercase, &S::setGlyphLetterUppercase>,
    PublishedProperty<P::magneticFilamentColor, &V::magneticFilamentColor, &S::setMagneticFilamentColor>,
    PublishedProperty<P::netColor, &V::netColor, &S::setNetColor>,
    PublishedProperty<P::gardenVaseColor, &V::gardenVaseColor, &S::setGardenVaseColor>>;

template <typename... Row>
constexpr bool inPropertyOrder(std::tuple<Row...>*)
{
    std::size_t i = 0;
    return ((static_cast<std::size_t>(Row::property) == i++) && ...);
}
static_assert(inPropertyOrder(static_cast<Rows*>(nullptr)), "one row per property, in the order of SettingsProperty");

template <auto A, auto B>
constexpr bool sameMember()
{
    if constexpr (std::is_same_v<decltype(A), decltype(B)>)
        return A == B;
    else
        return false;
}

template <auto Member, typename... Row>
constexpr std::pair<SettingsProperty, int> find(std::tuple<Row...>*)
{
    SettingsProperty found{};
    int matches = 0;
    ((sameMember<Row::member, Member>() ? (found = Row::property, ++matches) : 0), ...);
    return {found, matches};
}
} // namespace published_properties

// Calls `visit` with each row (a PublishedProperty value), in order.
template <typename Visit>
void forEachPublishedProperty(Visit&& visit)
{
    [&]<typename... Row>(std::tuple<Row...>*) { (visit(Row{}), ...); }(
        static_cast<published_properties::Rows*>(nullptr));
}

// The published property that holds a member of SettingsValues.
template <auto Member>
constexpr SettingsProperty propertyOfMember()
{
    constexpr auto found = published_properties::find<Member>(static_cast<published_properties::Rows*>(nullptr));
    static_assert(found.second == 1, "the member is published by exactly one property");
    return found.first;
}

} // namespace halcyonite
