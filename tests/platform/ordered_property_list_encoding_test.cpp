// Binary property lists written with dictionary keys in a record's field
// order: the same tree as the sorted form, and the same checks.

#include "platform/OrderedPropertyListEncoding.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace halcyonite::platform {
namespace {

TEST(OrderedPropertyListEncoding, WritesTheSameTreeAsThePlatformEncoder)
{
    // The key "other" in the inner dictionary and "b" further down are left out of this list, so
    // the test also covers keys that have no place in the given order.
    const std::array<std::string_view, 3> order{"zeta", "alpha", "mid"};
    PropertyList::Dictionary inner{{"mid", PropertyList(PropertyList::Date{-123456.000001})},
                                   {"alpha", PropertyList(-9223372036854775807LL - 1)},
                                   {"zeta", PropertyList(PropertyList::Data{})},
                                   {"other", PropertyList("caf\xC3\xA9 \xF0\x9F\x8C\x8A")}};
    PropertyList tree(PropertyList::Array{
        PropertyList(inner), PropertyList(PropertyList::Dictionary{}), PropertyList(0.1), PropertyList(false),
        PropertyList(PropertyList::Date{736257600.123457}), PropertyList(std::int64_t{1} << 40),
        PropertyList(PropertyList::Dictionary{{"alpha", PropertyList(inner)}, {"b", PropertyList(1.0f * 3)}})});
    auto ordered = encodeBinaryPropertyListInKeyOrder(tree, order);
    ASSERT_TRUE(ordered) << ordered.error();
    auto decoded = decodePropertyList(*ordered);
    ASSERT_TRUE(decoded) << decoded.error();
    // Comparing whole trees means an unlisted key that got lost, or a real that came back as an
    // integer, fails here.
    EXPECT_EQ(*decoded, tree);

    // Dates survive repeated rewriting unchanged.
    auto again = encodeBinaryPropertyListInKeyOrder(*decoded, order);
    ASSERT_TRUE(again);
    // This compares bytes, not trees: a date that shifted by one bit while being decoded would
    // give a different second encoding.
    EXPECT_EQ(*again, *ordered);

    // The length 3 is spelled out because building a string from the bare literal would stop at
    // the NUL and leave a valid "a".
    PropertyList bad(PropertyList::Dictionary{{"text", PropertyList(std::string("a\0b", 3))}});
    EXPECT_FALSE(encodeBinaryPropertyListInKeyOrder(bad, order)) << "the platform's checks still apply";
}

} // namespace
} // namespace halcyonite::platform
