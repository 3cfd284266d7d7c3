// The view of one squad: its gauge over the leader, its members' appearance, and their losses.
#pragma once

#include "Scripts/Battle/BattleEnums.h"

namespace Torka {

class ActorComp;
class ActorParty;
class ClientBattleRenderer;

class PartyInstance
{
public:
    PartyInstance(ActorParty* party, ClientBattleRenderer* parent) : mParty(party), mParent(parent) {}

    void AppearStart(ActorComp* /*actor*/, float /*appearTime*/, AppearMode /*appearMode*/) {}
    void AppearFinish(ActorComp* /*actor*/) {}
    void OnMemberDestroy(ActorComp* /*actor*/) {}
    void OnHpChanged(int32_t /*fromHp*/, int32_t /*toHp*/, bool /*hitOrShield*/) {}
    void FrameStep() {}
    void GaugeTick() {}
    void ReleaseGauge() {}

    ActorParty* Party() const { return mParty; }
    ClientBattleRenderer* Parent() const { return mParent; }

private:
    ActorParty* mParty = nullptr;
    ClientBattleRenderer* mParent = nullptr;
};

}  // namespace Torka
