/*
 * Each change updates a per-owner map and then a cached result, by a difference for the integer
 * sum and by a full recomputation for the float product, since dividing a factor out could round
 * differently and fails on zero.
 */
#include "Externals/OstrelLib/LCombinedValue.h"

namespace OstrelLib {

void LCombinedValue::IntAdd::Add(Owner owner, int32_t value)
{
    auto [it, added] = mValues.try_emplace(owner, 0);
    // Unsigned, because signed overflow is undefined: going from 5 to 3 gives 4294967294, which
    // moves the sum by -2.
    const uint32_t delta = static_cast<uint32_t>(value) - static_cast<uint32_t>(it->second);
    mCombinedValue = static_cast<int32_t>(static_cast<uint32_t>(mCombinedValue) + delta);
    it->second = value;
}

void LCombinedValue::IntAdd::Remove(Owner owner)
{
    const auto it = mValues.find(owner);
    if (it == mValues.end()) {
        return;
    }
    mCombinedValue =
        static_cast<int32_t>(static_cast<uint32_t>(mCombinedValue) - static_cast<uint32_t>(it->second));
    mValues.erase(it);
}

void LCombinedValue::FloatMul::Add(Owner owner, float value)
{
    // A known owner keeps its place in the multiplication order.
    mValues.insert_or_assign(owner, value);
    Evaluate();
}

void LCombinedValue::FloatMul::Remove(Owner owner)
{
    // erase keeps the order of the remaining factors.
    if (mValues.erase(owner) != 0) {
        Evaluate();
    }
}

void LCombinedValue::FloatMul::Evaluate()
{
    float product = 1.0f;
    for (const auto& [owner, factor] : mValues) {
        product *= factor;
    }
    mCombinedValue = product;
}

}  // namespace OstrelLib
