#pragma once
// The published properties a scene payload writes through, one row each, in
// the order of SettingsProperty: the member of SettingsValues the property
// publishes. Copying one property between two sets of values and finding the
// property that holds a member read these rows; the store's setter for each
// property is paired with it where the store writes (SettingsStorePayload),
// so the payload key table, which reads these rows, never reaches the store.

#include "settings/SettingsProperty.h"
#include "settings/SettingsValues.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace halcyonite {

template <SettingsProperty Property, auto Member>
struct PublishedProperty {
    static constexpr SettingsProperty property = Property;
    static constexpr auto member = Member;
};

namespace published_properties {
using P = SettingsProperty;
using V = SettingsValues;
using Rows = std::tuple<
    PublishedProperty<P::masterIntensity, &V::masterIntensity>,
    PublishedProperty<P::lineBrightness, &V::lineBrightness>, PublishedProperty<P::tint, &V::tint>,
    PublishedProperty<P::autoPilotEnabled, &V::autoPilotEnabled>,
    PublishedProperty<P::autoPilotSpeed, &V::autoPilotSpeed>, PublishedProperty<P::ticker, &V::ticker>,
    PublishedProperty<P::weather, &V::weather>, PublishedProperty<P::math, &V::math>,
    PublishedProperty<P::helix, &V::helix>, PublishedProperty<P::garden, &V::garden>,
    PublishedProperty<P::space, &V::space>, PublishedProperty<P::liquidGlass, &V::liquidGlass>,
    PublishedProperty<P::tide, &V::tide>, PublishedProperty<P::neon, &V::neon>,
    PublishedProperty<P::contour, &V::contour>, PublishedProperty<P::smoke, &V::smoke>,
    PublishedProperty<P::magnetic, &V::magnetic>, PublishedProperty<P::glyph, &V::glyph>,
    PublishedProperty<P::ascii, &V::ascii>, PublishedProperty<P::pulse, &V::pulse>, PublishedProperty<P::net, &V::net>,
    PublishedProperty<P::video, &V::video>, PublishedProperty<P::glyphItemSource, &V::glyphItemSource>,
    PublishedProperty<P::glyphEmoji, &V::glyphEmoji>, PublishedProperty<P::glyphSymbol, &V::glyphSymbol>,
    PublishedProperty<P::glyphShape, &V::glyphShape>, PublishedProperty<P::glyphLetter, &V::glyphLetter>,
    PublishedProperty<P::glyphLetterUppercase, &V::glyphLetterUppercase>,
    PublishedProperty<P::magneticFilamentColor, &V::magneticFilamentColor>,
    PublishedProperty<P::netColor, &V::netColor>, PublishedProperty<P::gardenVaseColor, &V::gardenVaseColor>>;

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
    [&]<typename... Row>(std::tuple<Row...>*) {
        (visit(Row{}), ...);
    }(static_cast<published_properties::Rows*>(nullptr));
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
