// The rebuild kind: its actor puts a coma effect on the friends around it, picks a fallen one (in coma,
// with a card) and, standing within reach and facing it, rebuilds it for card cost x value3 seconds;
// the target then gets the success effect. value is the search radius (0: no search), value2 the coma,
// start and success effect ids joined by ','.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/EffectInst.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

class Effect_rebuild final : public EffectInst
{
public:
    // The effect that marks an actor being rebuilt: never chosen as a target, and a chosen target that
    // gets it is dropped.
    static constexpr std::string_view RebuildStartEffect = "P_Rebuild_Start";
    // Facing tolerance of the rebuilder toward its target, in raw angle units.
    static constexpr int32_t FacingTolerance = 900;

    // The fields from the data; OnRebuilderDeath on the actor's death event, registered for the actor's
    // life (the effect component keeps the effect after it ended).
    void Init() override;
    // Once a target is chosen and the rebuilder is free, within reach and facing it: the work begins as
    // the rebuilder's timed step.
    void Tick() override;
    bool HasHolderSubscription() const override { return true; }

    ActorComp* Target() const { return mTarget; }
    bool IsRebuilding() const { return mRebuilding != nullptr; }
    // Keeps a live target that is not being rebuilt; otherwise the first actor of the list in coma, not
    // being rebuilt and with a card cost above 0.
    void CheckRebuildTarget(const std::vector<ActorComp*>& actors);
    // The mpCost of the card of that id; 0 without one.
    int32_t GetUnitCost(const std::string& unitId) const;
    void OnRebuilderDeath() { StopRebuilding(); }
    // The actor being rebuilt loses its coma's activated effect, with chain effects.
    void StopRebuilding();
    // The work is cancelled: the activated effect goes as in StopRebuilding, target and work are
    // forgotten and the rebuilder's timed steps are dropped without finishing.
    void OnRebuilderRetreat();

    OstrelLib::fixfloat mQueryRange;
    std::string mComaEffect;
    std::string mStartEffect;
    std::string mSuccessEffect;
    OstrelLib::fixfloat mCostToTime;
    int32_t mTargetCost = 0;
    ActorComp* mTarget = nullptr;
    ActorComp* mRebuilding = nullptr;

protected:
    // Comas for the friends in range, then the target check.
    void Apply() override;

private:
    // The target's coma's activated effect; empty without a coma.
    static std::string ActivatedComaEffect(const ActorComp* target);
    void FinishRebuilding(ActorComp* target, const std::string& comaEffect);
};

}  // namespace Torka
