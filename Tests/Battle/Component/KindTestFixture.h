// A started battle for the effect-spreading, weapon and dog tests: the battle machine's small datasheet
// with side and back roads on the map (so that both teams have entrances), a squad with a rifle, a
// target without weapon, a dog handler's dog, a few weapons, and a renderer that records effect
// notices, splash shots and weapon captures in order, each with its tick.
#pragma once

#include "../ActorCompAccess.h"
#include "../ActorTestFixture.h"
#include "EffectTestFixture.h"

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/WeaponInst.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torka::Test {

class KindRenderer : public RecordingRenderer
{
public:
    void OnActorEffectAttach(ActorComp*, EffectInst* effect) override { Note("Attach", effect); }
    void OnActorEffectRefresh(ActorComp*, EffectInst* effect) override { Note("Refresh", effect); }
    void OnActorAttackSplash(ActorComp* attacker, const OstrelLib::DVector2&, WeaponInst* weapon,
                             OstrelLib::fixangle, const OstrelLib::DVector2&, OstrelLib::fixangle,
                             OstrelLib::fixangle) override
    {
        events.push_back(fmt::format("{} Splash {}", attacker->BM().CurrentTick(), weapon->data->id));
    }

private:
    void Note(const char* what, EffectInst* effect)
    {
        events.push_back(fmt::format("{} {}", what, effect->Data().id));
    }
};

class KindTest : public ::testing::Test
{
protected:
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    std::unique_ptr<BattleMachine> bm;
    KindRenderer renderer;

    KindTest()
    {
        auto squad = MakeUnit("US_Squad", UnitType::infantry, 100);
        squad->weapon = "W_Rifle";
        sheet->UnitData[squad->id] = squad;
        auto dog = MakeUnit("US_Dog", UnitType::infantry, 80);
        dog->weapon = "W_Bite";
        dog->viewRange = 6.0f;
        sheet->UnitData[dog->id] = dog;
        auto tank = MakeUnit("US_Tank", UnitType::heavy, 900);
        tank->steerWeight2 = SteerWeight::heavy;
        sheet->UnitData[tank->id] = tank;

        const auto weapon = [&](const char* id, int32_t atk) {
            auto w = MakeWeapon(id, atk);
            w->targetTeam = TargetTeam::enemy;
            w->atkRangeMax = 3.0f;
            sheet->WeaponData[id] = w;
            return w;
        };
        weapon("W_Rifle", 10);
        weapon("W_Special", 20);
        weapon("W_Bite", 5)->atkType = AtkType::animalAtk;
        auto salvo = weapon("W_Salvo", 8);
        salvo->atkSpeed = 0.3f;
        salvo->splashRange = {1.0f};
        salvo->splashAtkRate = {1.0f};

        auto scout = std::make_shared<CardData>();
        scout->id = "C_Scout";
        scout->unit = "US_Scout";
        scout->mpCost = 4;
        sheet->CardData[scout->id] = scout;

        // Roads: blue's side entrances at (+-8, -14) and back ones at (+-4, -23); red's mirrored.
        for (const auto& [linkTo, x, y] :
             {std::tuple{MapItemType::side, -8.0f, -14.0f}, std::tuple{MapItemType::side, 8.0f, -14.0f},
              std::tuple{MapItemType::back, -4.0f, -23.0f}, std::tuple{MapItemType::back, 4.0f, -23.0f}}) {
            auto road = std::make_shared<MapDesignData>();
            road->type = MapItemType::road;
            road->linkTo = linkTo;
            road->x = x;
            road->y = y;
            sheet->MapDesignData.push_back(road);
        }
        sheet->ProcessDerivedFields();

        bm = StartedMachine(sheet, renderer);
    }

    BattlePlayer& Player(int32_t index) const { return *bm->GetPlayer(index); }

    // A unit of the player at pos; every member of a squad is placed there too and made active (not
    // producing nor appearing).
    ActorComp* Spawn(const char* unitId, int32_t player, OstrelLib::DVector2 pos, int32_t count = 1,
                     const std::shared_ptr<SpawnData>& primary = nullptr, int32_t spawnIndex = 0)
    {
        auto spawn = std::make_shared<SpawnData>(&Player(player), sheet->UnitData.at(unitId).get(), 1, count);
        spawn->SetSpawnPos(pos);
        spawn->PrimarySpawn = primary;
        spawn->SpawnIndex = spawnIndex;
        lastSpawn = spawn;
        ActorComp* leader = bm->Command().SpawnActor(spawn);
        for (ActorComp* member : leader->Party()->Members()) {
            ActorCompAccess::Pos(*member) = pos;
            ActorCompAccess::UnitFlag(*member) = UnitFlag::none;
        }
        return leader;
    }
    std::shared_ptr<SpawnData> lastSpawn;
    // One field tick, so that the grid queries see the actors spawned since.
    void Settle() { bm->Field().Tick(); }

    std::string Effect(const EffectRow& row) { return AddEffectRow(*sheet, row); }
    std::string Add(ActorComp* actor, const EffectRow& row, EffectParam param = EffectParam())
    {
        const std::string id = Effect(row);
        actor->EffectComp()->AddEffect(id, param);
        return id;
    }
    static EffectInst* Inst(ActorComp* actor, const std::string& id)
    {
        const auto& dic = actor->EffectComp()->EffectDic();
        const auto found = dic.find(id);
        return found == dic.end() ? nullptr : found->second.get();
    }
    static bool Has(ActorComp* actor, const std::string& id) { return actor->EffectComp()->HaveEffect(id); }
    // The actor's effects counted down once, as its tick does.
    static void TickEffects(ActorComp* actor, int32_t ticks = 1)
    {
        for (int32_t i = 0; i < ticks; ++i)
            actor->EffectComp()->Tick(0.1f);
    }
    // Draws taken from the battle random since `before` (up to 8).
    int32_t DrawsSince(OstrelLib::LRandom::Inst before)
    {
        for (int32_t draws = 0; draws <= 8; ++draws) {
            if (before.State().s0 == bm->Random().State().s0 && before.State().s1 == bm->Random().State().s1)
                return draws;
            before.RandUInt64();
        }
        return -1;
    }
};

inline OstrelLib::DVector2 At(float x, float y)
{
    return {OstrelLib::fixfloat::FromFloat(x), OstrelLib::fixfloat::FromFloat(y)};
}

}  // namespace Torka::Test
