// One listing per enum. An enum is declared once, as an X-macro of (name, value) pairs:
//
//     #define TORKA_FACTION_LIST(X) X(none, 0) X(US, 1) X(GE, 2)
//     OSTREL_ENUM(Faction, int32_t, TORKA_FACTION_LIST)
//
// which yields the `enum class`, and a listing that LEnum<E> reads: member names and values in
// declaration order, and the default value read leniently (the enum's declared default, else the
// smallest value by unsigned bit pattern). Enums nested in a class use OSTREL_ENUM_IN_CLASS.
#pragma once

#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LNumberParse.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace OstrelLib {

template <class E> struct LEnumEntry
{
    E value;
    std::string_view name;
};

template <class E, std::size_t N> struct LEnumListing
{
    std::array<LEnumEntry<E>, N> entries;
    bool hasDefault;  // the enum declares its lenient-read default (DefaultEnumAttribute)
    E declaredDefault;
    std::string_view typeName;  // the enum's own name, for messages
};

#define OSTREL_ENUM_MEMBER_(name, value) name = value,
#define OSTREL_ENUM_COUNT_(name, value) +1
#define OSTREL_ENUM_ENTRY_(name, value) ::OstrelLib::LEnumEntry<EnumT_>{EnumT_::name, #name},

#define OSTREL_ENUM_IMPL_(specifiers_, Name, Underlying, LIST, HasDefault, DefaultExpr)                      \
    enum class Name : Underlying                                                                             \
    {                                                                                                        \
        LIST(OSTREL_ENUM_MEMBER_)                                                                            \
    };                                                                                                       \
    specifiers_ auto OstrelEnumListing(Name*)                                                                \
    {                                                                                                        \
        using EnumT_ [[maybe_unused]] = Name;                                                                \
        return ::OstrelLib::LEnumListing<Name, std::size_t(0 LIST(OSTREL_ENUM_COUNT_))>{                     \
            {{LIST(OSTREL_ENUM_ENTRY_)}}, HasDefault, DefaultExpr, #Name};                                   \
    }

// Enum at namespace scope.
#define OSTREL_ENUM(Name, Underlying, LIST)                                                                  \
    OSTREL_ENUM_IMPL_(constexpr, Name, Underlying, LIST, false, Name{})
// Enum at namespace scope whose lenient read falls back to `Default` (an expression such as Name::foo).
#define OSTREL_ENUM_DEFAULT(Name, Underlying, LIST, Default)                                                 \
    OSTREL_ENUM_IMPL_(constexpr, Name, Underlying, LIST, true, Default)
// The same for an enum declared inside a class or struct.
#define OSTREL_ENUM_IN_CLASS(Name, Underlying, LIST)                                                         \
    OSTREL_ENUM_IMPL_(friend constexpr, Name, Underlying, LIST, false, Name{})
#define OSTREL_ENUM_DEFAULT_IN_CLASS(Name, Underlying, LIST, Default)                                        \
    OSTREL_ENUM_IMPL_(friend constexpr, Name, Underlying, LIST, true, Default)

// True for enums declared through one of the macros above.
template <class E>
concept ListedEnum = std::is_enum_v<E> && requires
{
    OstrelEnumListing(static_cast<E*>(nullptr));
};

// Reads an enum's listing.
template <ListedEnum E> struct LEnum
{
    using Underlying = std::underlying_type_t<E>;
    using Unsigned = std::make_unsigned_t<Underlying>;

    static constexpr auto kListing = OstrelEnumListing(static_cast<E*>(nullptr));

    static constexpr const auto& Entries() { return kListing.entries; }
    static constexpr std::size_t Size() { return kListing.entries.size(); }
    static constexpr std::string_view TypeName() { return kListing.typeName; }
    static constexpr Underlying ToUnderlying(E e) { return static_cast<Underlying>(e); }

    // The value a lenient read gives for anything it cannot read: the declared default, else the
    // first value in ascending order of unsigned bit patterns, else zero.
    static constexpr E Default()
    {
        if (kListing.hasDefault)
            return kListing.declaredDefault;
        if (Size() == 0)
            return E{};
        E best = kListing.entries[0].value;
        for (const auto& entry : kListing.entries)
            if (static_cast<Unsigned>(entry.value) < static_cast<Unsigned>(best))
                best = entry.value;
        return best;
    }

    static constexpr bool IsDefined(E e)
    {
        for (const auto& entry : kListing.entries)
            if (entry.value == e)
                return true;
        return false;
    }

    // The name of the first member with value e, or none.
    static constexpr std::optional<std::string_view> NameOf(E e)
    {
        for (const auto& entry : kListing.entries)
            if (entry.value == e)
                return entry.name;
        return std::nullopt;
    }

    // The member name, or the decimal value when no member has it.
    static std::string ToString(E e)
    {
        if (auto name = NameOf(e))
            return std::string(*name);
        return std::to_string(
            static_cast<std::conditional_t<std::is_signed_v<Underlying>, int64_t, uint64_t>>(
                ToUnderlying(e)));
    }

    // The member named exactly `name` (case-sensitive), or none.
    static constexpr std::optional<E> FromName(std::string_view name)
    {
        for (const auto& entry : kListing.entries)
            if (entry.name == name)
                return entry.value;
        return std::nullopt;
    }

    // The runtime's enum parse: a decimal number (any value, defined or not), a member name, or a
    // comma-separated list of member names whose values are ORed. Blanks around items are ignored;
    // names are case-sensitive. None on any failure.
    static std::optional<E> TryParse(std::string_view text)
    {
        text = Trim(text);
        if (text.empty())
            return std::nullopt;
        const char first = text.front();
        if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
            const auto value = LNumberParse::ParseInt<Underlying>(text);
            if (!value)
                return std::nullopt;
            return static_cast<E>(*value);
        }
        Unsigned bits = 0;
        for (const std::string_view item : LExtenstion::Split(text, ',')) {
            const auto value = FromName(Trim(item));
            if (!value)
                return std::nullopt;
            bits |= static_cast<Unsigned>(*value);
        }
        return static_cast<E>(bits);
    }

private:
    static constexpr std::string_view Trim(std::string_view s)
    {
        while (!s.empty() &&
               (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
            s.remove_suffix(1);
        return s;
    }
};

}  // namespace OstrelLib
