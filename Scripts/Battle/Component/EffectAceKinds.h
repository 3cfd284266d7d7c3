// The ace kinds: an ace unit keeps in contact with a group of watched actors (chosen by the row's
// targetPlayer and target) and falls back to the map's retreat point once the group is gone. Both work
// only while the ace stands in the middle band of the field (|Y| <= 17), and neither counts actors that
// hold an effect of its own kind, are dead or lie in a coma. The first looks in a circle and steps
// backward whenever nobody watched is ahead of it, resting after each reaction; the second looks in a
// rectangle ahead of it, joins the rear-most watched actor when contact begins and holds an effect while
// it retreats.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/EffectInst.h"

#include <string>
#include <vector>

namespace Torka {

// What both ace kinds share.
class EffectAceBase : public EffectInst
{
public:
    static constexpr OstrelLib::fixfloat halfY = OstrelLib::fixfloat(17);

    // The ace backs up instead of turning about when it faces within 80 degrees of assaultPos.
    void SetBackwardMove(OstrelLib::fixangle assaultPos);

protected:
    bool InMiddleBand() const;
    // The map's retreat point, negated unless the ace is blue.
    OstrelLib::DVector2 RetreatPoint() const;
    // Drops from the list every actor holding an effect of this kind, dead or in a coma.
    void RemoveUnwatched(std::vector<ActorComp*>& list) const;
    // Drops the squad's spawn actions and assaults the retreat point, holding effectId meanwhile and
    // attaching the arrive effect value3 on arrival; then backs up when it faces away from it.
    void RetreatTo(const std::string& effectId);
};

// value2: the watch radius (0: the whole field), the rest in seconds after each reaction and the length
// of one step backward, joined by ','; value3 the effect attached on reaching the retreat point.
class Effect_vordalAce final : public EffectAceBase
{
public:
    void Init() override;
    void Tick() override;

    void OnRetreat() { RetreatTo(std::string()); }
    // A step of mMoveDist against the team's facing, kept inside the middle band.
    void OnStepBackward();

    OstrelLib::fixfloat mQueryRange;
    OstrelLib::fixfloat mCoolTime;
    OstrelLib::fixfloat mMoveDist;
    bool mIsTogether = false;
    OstrelLib::fixfloat mRemainTime;
};

// value2: "x, y, offset | x2, y2, offset2 | effect": the half extents and forward shift of the watch
// rectangle apart and in contact, and the effect held while retreating; value3 the arrive effect.
class Effect_vordalAce2 final : public EffectAceBase
{
public:
    void Init() override;
    void Tick() override;

    void OnRetreat() { RetreatTo(mEffectId); }

    OstrelLib::fixfloat mQueryRangeX;
    OstrelLib::fixfloat mQueryRangeY;
    OstrelLib::fixfloat mOffset;
    OstrelLib::fixfloat mQueryRangeX2;
    OstrelLib::fixfloat mQueryRangeY2;
    OstrelLib::fixfloat mOffset2;
    std::string mEffectId;
    bool mIsTogether = false;
};

}  // namespace Torka
