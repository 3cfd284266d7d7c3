// The view of one squad: its gauge over the leader (drawn from the appearance on), its aim line, its
// members' appearance and losses, and the production, heat and spawn-on-arrive bars that the simulation
// reports.
#pragma once

#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/BattleRender/UnitAimLine.h"
#include "Scripts/BattleRender/UnitAttackLine.h"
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
    PartyInstance(ActorParty* party, ClientBattleRenderer* parent);
    ~PartyInstance();
    PartyInstance(const PartyInstance&) = delete;
    PartyInstance& operator=(const PartyInstance&) = delete;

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
    // The gauge's and the aim line's steps; the heat bar rides on the HP gauge.
    void FrameStep(float dt);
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
    // The production bar under the HP gauge: a new one whenever the last has released itself.
    void UpdateOnProduceGauge(float elapsed, float total);
    // The heat bar, made as the production bar; it stays at its end and pulses while overheated.
    void UpdateHeatGauge(float elapsed, float total, bool isHeat);
    // The bar at the leader, made at the first report and never again; not while the leader is cloaked
    // to the viewer's team.
    void UpdateSpawnOnArriveGauge(float elapsed, float total);
    // Kinds 1 to 5 show the captured weapon's symbol on the gauge.
    void OnPartyCaptureWeapon(WeaponKind kind);
    // The gauge's symbol sprite of a captured weapon kind; empty for none and other kinds.
    static const char* CaptureSymbol(WeaponKind kind);
    UnitAimLine& AimLine() { return mAimLine; }
    // The leader's attack line in tank-ace battles; none otherwise.
    UnitAttackLine* AttackLine() const { return mAttackLine.get(); }
    // Gauge released, aim line off, attack line and the timed gauges released.
    void Release();

    ActorParty* Party() const { return mParty; }
    ClientBattleRenderer* Parent() const { return mParent; }
    UnitGaugeUI* Gauge() const { return mGauge.get(); }
    bool IsMyTeam() const { return mIsMyTeam; }
    bool IsMyParty() const { return mIsMyParty; }
    ProgressBarGauge* OnProduceGauge() const { return mOnProduceGauge.get(); }
    ProgressBarGauge* HeatGauge() const { return mHeatGauge.get(); }
    ProgressBarGauge* SpawnOnArriveGauge() const { return mSpawnOnArriveGauge.get(); }
    WeaponKind CapturedWeapon() const { return mCapturedWeapon; }
    bool Released() const { return mReleased; }

private:
    void InitGaugeView();
    const HudIcon* Icon() const;
    // A party bar of the type under the HP gauge, or at the leader while no HP gauge is drawn.
    std::unique_ptr<ProgressBarGauge> MakeGaugeUnderHp(ProgressBarGauge::Type type) const;

    ActorParty* mParty = nullptr;
    ClientBattleRenderer* mParent = nullptr;
    bool mIsMyTeam = false;
    bool mIsMyParty = false;
    std::unique_ptr<UnitGaugeUI> mGauge;
    std::unique_ptr<ProgressBarGauge> mSpawnOnArriveGauge;
    std::unique_ptr<ProgressBarGauge> mOnProduceGauge;
    std::unique_ptr<ProgressBarGauge> mHeatGauge;
    WeaponKind mCapturedWeapon = WeaponKind::none;
    bool mReleased = false;
    UnitAimLine mAimLine{this};
    std::unique_ptr<UnitAttackLine> mAttackLine;
};

}  // namespace Torka
