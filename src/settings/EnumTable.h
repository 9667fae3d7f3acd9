#pragma once
// One mechanism for every closed list of choices the settings model persists.
//
// Each enumeration is declared next to a constexpr table, one row per case in
// declaration order: the case, its raw value (the text stored in the user
// defaults, the runtime payload and saved scenes) and, where the user sees
// the case by name, its display name:
//
//   enum class NeonWireStyle { single, dual, lattice };
//   template <> struct EnumTraits<NeonWireStyle> {
//       static constexpr std::array cases{
//           EnumCase{NeonWireStyle::single, "single"}, ...};
//   };
//
// The generic operations below read that table; no enumeration has its own
// switch statements:
//
//   rawValue(e)                 -> std::string_view (also the identifier)
//   parseEnum<E>(text)          -> std::optional<E>; exact, case-sensitive,
//                                  unknown text gives no value, never a default
//   parseEnumOr(text, fallback) -> E; for readers that state their fallback
//   allCases<E>()               -> std::array<E, N> in declaration order
//   caseCount<E>(), caseIndex(e), caseAtIndex<E>(i)   (index = declaration
//                                  order; the GPU receives enumerations so)
//   displayName(e)              -> only for enumerations whose every row
//                                  names a display text
//
// Equality and hashing are those of the enum class itself (std::hash<E>).
// The raw values are a stored format: a changed letter loses user data.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace halcyonite {

template <typename E>
struct EnumCase {
    E value;
    std::string_view rawValue;
    std::string_view displayName = {};
};

// Specialised beside each enumeration with `static constexpr std::array cases`.
template <typename E>
struct EnumTraits;

template <typename E>
concept TabledEnum = std::is_enum_v<E> && requires
{
    EnumTraits<E>::cases;
};

namespace enum_detail {

template <typename E>
constexpr const auto& table()
{
    return EnumTraits<E>::cases;
}

// Row i must hold the case whose underlying value is i, so lookups index the
// table directly; raw values must be non-empty and distinct.
template <typename E>
constexpr bool tableIsWellFormed()
{
    const auto& rows = table<E>();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<std::size_t>(rows[i].value) != i || rows[i].rawValue.empty())
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (rows[j].rawValue == rows[i].rawValue)
                return false;
    }
    return !rows.empty();
}

template <typename E>
constexpr bool everyCaseHasDisplayName()
{
    for (const auto& row : table<E>())
        if (row.displayName.empty())
            return false;
    return true;
}

template <typename E>
constexpr const EnumCase<E>* row(E e)
{
    static_assert(tableIsWellFormed<E>(), "enumeration table out of declaration order or with a repeated raw value");
    const auto index = static_cast<std::size_t>(e);
    return index < table<E>().size() ? &table<E>()[index] : nullptr;
}

} // namespace enum_detail

template <typename E>
concept DisplayNamedEnum = TabledEnum<E> && enum_detail::everyCaseHasDisplayName<E>();

template <TabledEnum E>
constexpr std::size_t caseCount()
{
    return enum_detail::table<E>().size();
}

// Position in declaration order.
template <TabledEnum E>
constexpr std::size_t caseIndex(E e)
{
    return static_cast<std::size_t>(e);
}

template <TabledEnum E>
constexpr std::optional<E> caseAtIndex(std::size_t index)
{
    if (index >= caseCount<E>())
        return std::nullopt;
    return enum_detail::table<E>()[index].value;
}

// Empty only for a value outside the table (a cast from a bad integer).
template <TabledEnum E>
constexpr std::string_view rawValue(E e)
{
    const auto* r = enum_detail::row(e);
    return r ? r->rawValue : std::string_view{};
}

template <DisplayNamedEnum E>
constexpr std::string_view displayName(E e)
{
    const auto* r = enum_detail::row(e);
    return r ? r->displayName : std::string_view{};
}

template <TabledEnum E>
constexpr std::optional<E> parseEnum(std::string_view text)
{
    static_assert(enum_detail::tableIsWellFormed<E>(),
                  "enumeration table out of declaration order or with a repeated raw value");
    for (const auto& row : enum_detail::table<E>())
        if (row.rawValue == text)
            return row.value;
    return std::nullopt;
}

template <TabledEnum E>
constexpr E parseEnumOr(std::string_view text, E fallback)
{
    return parseEnum<E>(text).value_or(fallback);
}

template <TabledEnum E>
constexpr auto allCases()
{
    std::array<E, caseCount<E>()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = enum_detail::table<E>()[i].value;
    return cases;
}

} // namespace halcyonite
