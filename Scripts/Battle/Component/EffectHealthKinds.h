// Health and state kinds: the coma and determination states that keep a falling actor at 1 HP, and the
// untargetable state. Their activation is driven by the effect component's HP guard.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/Component/EffectInst.h"

#include <cstdint>

namespace Torka {

// clang-format off
#define TORKA_COMA_FLAG_LIST(X) X(none, 0) X(canHeal, 1) X(showGauge, 2) X(showTimer, 4)
OSTREL_ENUM(ComaFlag, int32_t, TORKA_COMA_FLAG_LIST)
// clang-format on

// Waits, attached, until a change would leave the actor at 1 HP or less; then it holds the actor at 1 HP
// (with canHeal in value3: never below the HP before the change) for value seconds.
class Effect_coma final : public EffectInst
{
public:
    void Init() override;

    // The coma begins now and lasts value seconds, whatever remained; the ids of value2 are attached.
    void Activate();
    bool IsActivated() const { return mActivated; }
    bool CanHeal() const { return mCanHeal; }
    const std::string& ActivatedEffect() const { return DataValue2(); }

    bool mActivated = false;
    bool mCanHeal = false;
};

// While attached the actor's HP never goes below 1; the first time it would, the determination begins:
// it lasts value seconds from then and the ids of value2 are attached.
class Effect_determination final : public EffectInst
{
public:
    // Nothing once activated.
    void Activate();
    bool IsActivated() const { return mActivated; }
    const std::string& ActivatedEffect() const { return DataValue2(); }

    bool mActivated = false;
};

// Holds the actor untargetable while its condition checks true (always without one); "noHeal" in value3
// (any case) also refuses heals.
class Effect_immuneTarget final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;
    void Close() override;

    bool NoHeal() const { return mNoHeal; }

    bool mImmuneState = false;
    bool mNoHeal = false;
};

}  // namespace Torka
