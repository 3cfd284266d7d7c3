// Gives an attached effect a condition by hand, for tests that watch the events the effect component
// passes to conditions: a counting condition receives every event of its type.
#pragma once

#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/EffectInst.h"

#include <memory>

namespace Torka {

struct EffectInstAccess
{
    static std::unique_ptr<EffectCondition>& Cond(EffectInst& effect) { return effect.mCond; }
    static const EffectData*& Data(EffectInst& effect) { return effect.mData; }
    static ActorComp*& Actor(EffectInst& effect) { return effect.mActor; }
};

namespace Test {

// Counts the events it receives.
class CountingCondition : public EffectCondition
{
public:
    int32_t count = 0;
    void OnEvent(EffectParam /*param*/) override { ++count; }
};

}  // namespace Test
}  // namespace Torka
