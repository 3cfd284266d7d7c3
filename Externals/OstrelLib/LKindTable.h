// The kinds of one family: each value of a listed enum names at most one class derived from Base, and
// the table makes a new object of that class by value. The enum's values must run 0, 1, 2, ... in
// declaration order, so that the table is an array indexed by value, sized by LEnum<E>::Size().
//
//     using Kinds = LKindTable<EffectType, EffectInst>;
//     constexpr Kinds::Entry kEntries[] = {{EffectType::hp, Kinds::Make<Effect_hp>}, ...};
//     constexpr Kinds kKinds(kEntries, "invalid effect type : ");
//     std::unique_ptr<EffectInst> inst = kKinds.Create(EffectType::hp);
//
// A kind listed twice fails with ArgumentError; where the table is a constexpr variable that stops the
// build.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace OstrelLib {

template <ListedEnum E, class Base> class LKindTable
{
public:
    using Creator = std::unique_ptr<Base> (*)();

    struct Entry
    {
        E kind;
        Creator create;
    };

    // The creator of a kind's class.
    template <class Kind> static std::unique_ptr<Base> Make() { return std::make_unique<Kind>(); }

    // The table of `entries`; `refusal` begins the message for a kind that has no class (the kind's
    // name or number follows it).
    constexpr LKindTable(std::span<const Entry> entries, std::string_view refusal) : mRefusal(refusal)
    {
        static_assert(ValuesRunFromZero(), "a kind enum's values run 0, 1, 2, ... in declaration order");
        for (const Entry& entry : entries) {
            const auto index = Index(entry.kind);
            if (index >= kCount || mCreators[index] != nullptr)
                throw ArgumentError("LKindTable: kind " + LEnum<E>::ToString(entry.kind) +
                                    " listed twice or outside " + std::string(LEnum<E>::TypeName()));
            mCreators[index] = entry.create;
        }
    }

    // True when `kind` has a class.
    constexpr bool Has(E kind) const { return Find(kind) != nullptr; }

    // A new object of `kind`'s class; ArgumentError "<refusal><kind>" for a kind without one (a value
    // outside the enum included).
    std::unique_ptr<Base> Create(E kind) const
    {
        const Creator create = Find(kind);
        if (create == nullptr)
            throw ArgumentError(std::string(mRefusal) + LEnum<E>::ToString(kind));
        return create();
    }

private:
    static constexpr std::size_t kCount = LEnum<E>::Size();

    static constexpr bool ValuesRunFromZero()
    {
        for (std::size_t i = 0; i < kCount; ++i)
            if (Index(LEnum<E>::Entries()[i].value) != i)
                return false;
        return true;
    }
    static constexpr std::size_t Index(E kind)
    {
        return static_cast<std::size_t>(static_cast<typename LEnum<E>::Unsigned>(kind));
    }

    constexpr Creator Find(E kind) const
    {
        const auto index = Index(kind);
        return index < kCount ? mCreators[index] : nullptr;
    }

    std::array<Creator, kCount> mCreators{};
    std::string_view mRefusal;
};

}  // namespace OstrelLib
