// Accumulators that combine contributions of several owners into one value: each owner adds, changes
// and withdraws its own contribution without knowing the others. Owners are compared by identity.
#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace OstrelLib {

class LCombinedValue
{
public:
    // An owner is any object, compared by its address.
    using Owner = const void*;

    // The wrapping 32-bit sum of every owner's integer, updated by each change.
    class IntAdd
    {
    public:
        int32_t Value() const { return mCombinedValue; }
        // The owner's value becomes value (added or replaced); the sum moves by the difference, wrapping.
        void Add(Owner owner, int32_t value);
        // Withdraws the owner's value; nothing when it has none.
        void Remove(Owner owner);

    private:
        std::unordered_map<Owner, int32_t> mValues;
        int32_t mCombinedValue = 0;
    };

    // True while at least one owner asks for it.
    class Bool
    {
    public:
        bool Value() const { return !mOwners.empty(); }
        void Add(Owner owner) { mOwners.insert(owner); }
        void Remove(Owner owner) { mOwners.erase(owner); }

    private:
        std::unordered_set<Owner> mOwners;
    };

    // The float product of every owner's factor, 1 without factors. It is evaluated again at every change
    // from 1, multiplying in the order the owners were added, so equal histories round alike.
    class FloatMul
    {
    public:
        float Value() const { return mCombinedValue; }
        void Add(Owner owner, float value);
        void Remove(Owner owner);

    private:
        void Evaluate();

        tsl::ordered_map<Owner, float> mValues;
        float mCombinedValue = 1.0f;
    };
};

}  // namespace OstrelLib
