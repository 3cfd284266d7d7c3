// A started battle for the attack-operation tests: a gunner (a slot-0 weapon that reaches nothing, so the
// field ticks never fire it), plain infantry targets, and a renderer that records the attack notices.
#pragma once

#include "../BattleTestFixture.h"

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/WeaponInst.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Torka::Test {

class AttackExecRenderer : public RecordingRenderer
{
public:
    struct Shot
    {
        int32_t tick;
        OstrelLib::DVector2 dest;
    };
    BattleMachine* bm = nullptr;
    std::vector<Shot> projectiles;
    std::vector<Shot> directShots;
    std::vector<std::string> notices;

    void OnActorFireProjectile(ActorComp*, const DVector2& destPos, fixfloat, fixangle, WeaponInst*,
                               ProjectileStartLocation) override
    {
        projectiles.push_back({bm->CurrentTick(), destPos});
    }
    void OnActorFireDirectProjectile(ActorComp*, const DVector2& destPos, fixfloat, fixangle,
                                     WeaponInst*) override
    {
        directShots.push_back({bm->CurrentTick(), destPos});
    }
    void OnActorPrepareWeapon(ActorComp*, ActorComp*, WeaponInst*) override { notices.push_back("Prepare"); }
    void OnActorFireWeapon(ActorComp*, ActorComp*, WeaponInst*) override { notices.push_back("Fire"); }
    void OnActorAttackSplash(ActorComp*, const DVector2&, WeaponInst*, fixangle, const DVector2&, fixangle,
                             fixangle) override
    {
        notices.push_back("Splash");
    }
    void OnShowGauge(ActorComp*) override { notices.push_back("ShowGauge"); }
};

inline std::shared_ptr<WeaponData> AttackWeapon(const std::string& id, int32_t atk)
{
    auto weapon = std::make_shared<WeaponData>();
    weapon->id = id;
    for (auto* values :
         {&weapon->infantry, &weapon->light, &weapon->heavy, &weapon->building, &weapon->object})
        values->push_back(atk);
    weapon->targetTeam = TargetTeam::enemy;
    return weapon;
}

class AttackExecTest : public ::testing::Test
{
protected:
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    std::unique_ptr<BattleMachine> bm;
    AttackExecRenderer renderer;

    // Adds units and weapons to the sheet before the battle starts.
    virtual void Configure() {}

    void SetUp() override
    {
        auto gunner = MakeUnit("US_Gunner", UnitType::infantry, 100);
        gunner->weapon = "W_Idle";
        sheet->UnitData[gunner->id] = gunner;
        sheet->UnitData["GE_Rifle"] = MakeUnit("GE_Rifle", UnitType::infantry, 100);
        auto idle = AttackWeapon("W_Idle", 0);
        idle->targetTeam = TargetTeam::none;
        idle->atkSpeed = 1.0f;  // attack speed ratio 1
        sheet->WeaponData[idle->id] = idle;
        Configure();
        sheet->ProcessDerivedFields();
        bm = std::make_unique<BattleMachine>(sheet);
        bm->SetMatchInfo(MakeMatch(*sheet));
        renderer.bm = bm.get();
        bm->SetRenderer(&renderer);
        bm->StartBattle();
        renderer.events.clear();
    }

    BattlePlayer& Player(int32_t index) const { return *bm->GetPlayer(index); }

    // A unit of player 0 (blue) or 1 (red) placed at pos.
    ActorComp* Spawn(const char* unitId, int32_t player, OstrelLib::DVector2 pos, int32_t count = 1)
    {
        auto spawn = std::make_shared<SpawnData>(&Player(player), sheet->UnitData.at(unitId).get(), 1, count);
        spawn->SetSpawnPos(pos);
        ActorComp* actor = bm->Command().SpawnActor(spawn);
        actor->SetPos(pos, actor->Dir());
        return actor;
    }
    // A weapon instance of the sheet's row at level 1, held as the battle's weapon holders hold theirs.
    std::shared_ptr<WeaponInst> Weapon(const std::string& id, WeaponType type = WeaponType::main) const
    {
        return std::make_shared<WeaponInst>(type, sheet->WeaponData.at(id).get(), 1);
    }
    // Rebuilds the field's grid (and ticks the field once) so that area queries see the actors.
    void RefreshGrid() { bm->Field().Tick(); }
    // Runs the actor's timer for the ticks from..to of the battle clock.
    void RunTimer(Timer& timer, int32_t from, int32_t to)
    {
        for (int32_t t = from; t <= to; ++t) {
            bm->SetTick(t);
            timer.Tick();
        }
    }
    // The next number the battle's generator gives, without disturbing it.
    uint32_t PeekRandom()
    {
        OstrelLib::LRandom::Inst copy = bm->Random();
        return copy.RandUInt();
    }
};

inline OstrelLib::DVector2 At(float x, float y)
{
    return OstrelLib::DVector2(OstrelLib::fixfloat::FromFloat(x), OstrelLib::fixfloat::FromFloat(y));
}

}  // namespace Torka::Test
