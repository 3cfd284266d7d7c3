// The view of one squad: its gauge over the leader (drawn from the appearance on), its aim line, its
// members' appearance and losses, and the produce, heat and spawn-on-arrive gauges that the simulation
// reports (the timed gauges keep what they were told).
#pragma once

#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/BattleRender/UnitAimLine.h"
#include "Scripts/BattleRender/UnitGaugeUI.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <memory>

namespace Torka {

class ActorComp;
class ActorParty;
class ClientBattleRenderer;

class PartyInstance
{
public:
    // The elapsed and total time a timed gauge was last told; a total below 0 hides it.
    struct TimedGauge
    {
        float elapsed = 0;
        float total = -1;
        bool heat = false;
    };

    PartyInstance(ActorParty* party, ClientBattleRenderer* parent);

    // The gauge UI and the aim line (and an attack line in tank-ace mode).
    void Init();
    // A building draws its gauge when it starts appearing, other parties when the leader has appeared
    // (the aim line starts then too).
    void AppearStart(ActorComp* actor, float appearTime, AppearMode appearMode);
    void AppearFinish(ActorComp* actor);
    void OnMemberDestroy(ActorComp* /*actor*/)
    {
        if (mGauge)
            mGauge->FX().SetNeedRefresh();
    }
    void OnHpChanged(int32_t fromHp, int32_t toHp, bool hitOrShield)
    {
        if (mGauge)
            mGauge->OnHpChanged(fromHp, toHp, hitOrShield);
    }
    void FrameStep(float dt)
    {
        if (mGauge)
            mGauge->FrameStep(dt);
        mAimLine.FrameStep(dt);
    }
    void GaugeTick()
    {
        if (mGauge)
            mGauge->Tick();
    }
    void ReleaseGauge()
    {
        if (mGauge)
            mGauge->Release();
    }
    void UpdateOnProduceGauge(float elapsed, float total) { mProduce = {elapsed, total, false}; }
    void UpdateHeatGauge(float elapsed, float total, bool isHeat) { mHeat = {elapsed, total, isHeat}; }
    void UpdateSpawnOnArriveGauge(float elapsed, float total) { mSpawnOnArrive = {elapsed, total, false}; }
    // Kinds 1 to 5 show the captured weapon's symbol on the gauge.
    void OnPartyCaptureWeapon(WeaponKind kind);
    // The gauge's symbol sprite of a captured weapon kind; empty for none and other kinds.
    static const char* CaptureSymbol(WeaponKind kind);
    UnitAimLine& AimLine() { return mAimLine; }
    // Gauge released, aim line off, attack line and the timed gauges released.
    void Release();

    ActorParty* Party() const { return mParty; }
    ClientBattleRenderer* Parent() const { return mParent; }
    UnitGaugeUI* Gauge() const { return mGauge.get(); }
    bool IsMyTeam() const { return mIsMyTeam; }
    bool IsMyParty() const { return mIsMyParty; }
    const TimedGauge& ProduceGauge() const { return mProduce; }
    const TimedGauge& HeatGauge() const { return mHeat; }
    const TimedGauge& SpawnOnArriveGauge() const { return mSpawnOnArrive; }
    WeaponKind CapturedWeapon() const { return mCapturedWeapon; }
    bool Released() const { return mReleased; }

private:
    void InitGaugeView();

    ActorParty* mParty = nullptr;
    ClientBattleRenderer* mParent = nullptr;
    bool mIsMyTeam = false;
    bool mIsMyParty = false;
    std::unique_ptr<UnitGaugeUI> mGauge;
    TimedGauge mProduce;
    TimedGauge mHeat;
    TimedGauge mSpawnOnArrive;
    WeaponKind mCapturedWeapon = WeaponKind::none;
    bool mReleased = false;
    UnitAimLine mAimLine{this};
};

}  // namespace Torka
