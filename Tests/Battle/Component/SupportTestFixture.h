// A started battle for the camp, assembly, movement, rebuild and ace tests: the map has a retreat point at
// (2, -17); riflemen with a gun of range 3 that move, a jeep with a card of cost 4, a camp that trains
// three kinds of unit; effect rows are added per test.
#pragma once

#include "../ActorTestFixture.h"
#include "EffectTestFixture.h"

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <fmt/format.h>

#include <string>

namespace Torka::Test {

class SupportTest : public ActorTest
{
protected:
    int32_t mTick = 0;

    SupportTest()
    {
        auto gun = MakeWeapon("W_Gun", 10);
        gun->atkRangeMax = 3.0f;
        gun->atkSpeed = 1.0f;
        gun->targetTeam = TargetTeam::enemy;
        sheet->WeaponData[gun->id] = gun;
        auto rifle = MakeUnit("US_Gunner", UnitType::infantry, 100);
        rifle->weapon = gun->id;
        rifle->moveSpeed = 2.0f;
        rifle->rotateSpeed = 360.0f;
        rifle->moveWidth = 0.6f;  // hit radius 0.3
        rifle->moveHeight = 0.6f;
        rifle->viewRange = 1.0f;
        rifle->steerType = SteerType::human;
        rifle->steerWeight2 = SteerWeight::human;
        sheet->UnitData[rifle->id] = rifle;
        auto jeep = MakeUnit("US_Jeep", UnitType::light, 300);
        jeep->weapon = gun->id;
        jeep->moveWidth = 1.6f;  // hit radius 0.8
        jeep->moveHeight = 2.4f;
        sheet->UnitData[jeep->id] = jeep;
        auto card = std::make_shared<CardData>();
        card->id = "US_Jeep";
        card->unit = "US_Jeep";
        card->mpCost = 4;
        sheet->CardData[card->id] = card;
        auto camp = MakeUnit("US_Camp", UnitType::building, 1000);
        camp->trainingUnit = "US_Rifle|US_Scout*2|US_Jeep";
        camp->trainingSeconds = 10.0f;
        camp->appearTime = 1.0f;
        sheet->UnitData[camp->id] = camp;
        auto retreat = std::make_shared<MapDesignData>();
        retreat->type = MapItemType::retreat;
        retreat->x = 2.0f;
        retreat->y = -17.0f;
        sheet->MapDesignData.push_back(retreat);
        sheet->ProcessDerivedFields();

        bm = StartedMachine(sheet, renderer);
    }

    // A new effect row under a fresh id; its id.
    std::string Effect(const EffectRow& row) { return AddEffectRow(*sheet, row); }
    std::string Add(ActorComp* actor, const EffectRow& row, EffectParam param = EffectParam())
    {
        const std::string id = Effect(row);
        actor->EffectComp()->AddEffect(id, param);
        return id;
    }
    // A unit of the player (0 blue, 1 red) at pos, facing its team's way, on the field at once.
    ActorComp* SpawnAt(const char* unitId, int32_t player, OstrelLib::DVector2 pos, int32_t count = 1)
    {
        auto spawn =
            std::make_shared<SpawnData>(bm->GetPlayer(player), sheet->UnitData.at(unitId).get(), 1, count);
        spawn->SetSpawnPos(pos);
        return bm->Command().SpawnActor(spawn);
    }
    static OstrelLib::DVector2 At(float x, float y)
    {
        return {OstrelLib::fixfloat::FromFloat(x), OstrelLib::fixfloat::FromFloat(y)};
    }
    void TickBattle(int32_t ticks = 1)
    {
        for (int32_t i = 0; i < ticks; ++i)
            bm->Tick(++mTick, {});
    }
    static void Kill(ActorComp* actor) { ActorCompAccess::HP(*actor) = 0; }
};

}  // namespace Torka::Test
