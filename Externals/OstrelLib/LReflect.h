// One listing per record. A plain record names its members once, inside the struct, as a
// Boost.Preprocessor sequence in declaration order (which is also their JSON order):
//
//     struct UnitData {
//         std::string id;
//         int32_t hp = 0;
//         fixfloat speed;
//         OSTREL_RECORD(UnitData, (id)(hp)(speed))
//     };
//
//     LRecord<UnitData>::ForEachMember([&](auto member) {
//         use(member.name, unit.*member.pointer);   // "id", then "hp", then "speed"
//     });
//
// A record that extends another listed record names only its own members; the walk gives the
// base's members first, then its own:
//
//     struct HeroData : UnitData { int32_t level = 0; OSTREL_RECORD_DERIVED(HeroData, UnitData, (level)) };
//
// Members left out of the listing take no part in JSON (the record's read-only or derived state).
// The macros add only friend functions and one member alias (put them where access is public), so a
// listed record stays an aggregate. Records are declared at namespace scope or inside a class (C++
// allows no friend definitions in a function-local class). A sequence may hold up to 256 members
// (BOOST_PP_SEQ_FOR_EACH).
#pragma once

#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/seq/size.hpp>
#include <boost/preprocessor/stringize.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

namespace OstrelLib {

// One listed member: its name and the pointer to it. `T` is the member's declared type.
template <class Owner, class T> struct LRecordMember
{
    using OwnerType = Owner;
    using Type = T;

    std::string_view name;
    T Owner::*pointer;

    constexpr T& Get(Owner& owner) const { return owner.*pointer; }
    constexpr const T& Get(const Owner& owner) const { return owner.*pointer; }
};

#define OSTREL_RECORD_VISIT_(r, Type, member)                                                                \
    visit_(::OstrelLib::LRecordMember<Type, decltype(Type::member)>{BOOST_PP_STRINGIZE(member),              \
                                                                                       &Type::member});

#define OSTREL_RECORD_COMMON_(Type, SEQ)                                                                     \
    /* the record whose listing this is (a derived record sees its base's) */                                \
    using OstrelListedRecord_ = Type;                                                                        \
    template <class Visit_> friend constexpr void OstrelRecordOwnMembers(Type*, Visit_& visit_)              \
    {                                                                                                        \
        BOOST_PP_SEQ_FOR_EACH(OSTREL_RECORD_VISIT_, Type, SEQ)                                               \
    }

// Lists the members of a record (used inside its struct, after the members).
#define OSTREL_RECORD(Type, SEQ)                                                                             \
    OSTREL_RECORD_COMMON_(Type, SEQ)                                                                         \
    friend constexpr std::size_t OstrelRecordSize(Type*)                                                     \
    {                                                                                                        \
        return BOOST_PP_SEQ_SIZE(SEQ);                                                                       \
    }                                                                                                        \
    template <class Visit_> friend constexpr void OstrelRecordWalk(Type* self_, Visit_& visit_)              \
    {                                                                                                        \
        OstrelRecordOwnMembers(self_, visit_);                                                               \
    }

// Lists a record without members (it travels as the empty object).
#define OSTREL_RECORD_EMPTY(Type)                                                                            \
    using OstrelListedRecord_ = Type;                                                                        \
    friend constexpr std::size_t OstrelRecordSize(Type*)                                                     \
    {                                                                                                        \
        return 0;                                                                                            \
    }                                                                                                        \
    template <class Visit_> friend constexpr void OstrelRecordWalk(Type*, Visit_&) {}

// Lists the members of a record derived from the listed record `Base`; the base's members come first.
#define OSTREL_RECORD_DERIVED(Type, Base, SEQ)                                                               \
    OSTREL_RECORD_COMMON_(Type, SEQ)                                                                         \
    friend constexpr std::size_t OstrelRecordSize(Type*)                                                     \
    {                                                                                                        \
        return OstrelRecordSize(static_cast<Base*>(nullptr)) + BOOST_PP_SEQ_SIZE(SEQ);                       \
    }                                                                                                        \
    template <class Visit_> friend constexpr void OstrelRecordWalk(Type* self_, Visit_& visit_)              \
    {                                                                                                        \
        ::OstrelLib::detail::LRecordRebase<Type, Visit_> rebase_{visit_};                                    \
        OstrelRecordWalk(static_cast<Base*>(nullptr), rebase_);                                              \
        OstrelRecordOwnMembers(self_, visit_);                                                               \
    }

namespace detail {
// Hands the members of a base record on as members of the derived record.
template <class Derived, class Visit> struct LRecordRebase
{
    Visit& visit;
    template <class Owner, class T> constexpr void operator()(const LRecordMember<Owner, T>& member)
    {
        visit(LRecordMember<Derived, T>{member.name, static_cast<T Derived::*>(member.pointer)});
    }
};
}  // namespace detail

// True for records that carry their own listing (a record derived from a listed record without
// its own OSTREL_RECORD_DERIVED is not listed).
template <class R>
concept ListedRecord = std::is_class_v<R> && std::same_as<typename R::OstrelListedRecord_, R>;

// Reads a record's listing.
template <ListedRecord R> struct LRecord
{
    static constexpr std::size_t Size() { return OstrelRecordSize(static_cast<R*>(nullptr)); }

    // Calls visit(LRecordMember<R, T>) for every listed member, in listing order (base members first).
    template <class Visit> static constexpr void ForEachMember(Visit&& visit)
    {
        OstrelRecordWalk(static_cast<R*>(nullptr), visit);
    }

    // The member names in listing order.
    static constexpr std::array<std::string_view, Size()> Names()
    {
        std::array<std::string_view, Size()> names{};
        std::size_t i = 0;
        ForEachMember([&](auto member) { names[i++] = member.name; });
        return names;
    }
};

}  // namespace OstrelLib
