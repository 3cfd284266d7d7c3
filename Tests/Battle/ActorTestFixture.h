// A started battle with a few extra units for the actor and squad tests: a five-man squad with deploy,
// interval and appear times, a medic, a supply truck, a tank without weapon and a turret building.
#pragma once

#include "BattleTestFixture.h"

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattlePlayer.h"

#include <gtest/gtest.h>

namespace Torka::Test {

inline std::shared_ptr<WeaponData> MakeWeapon(const std::string& id, int32_t infantryAtk)
{
    auto weapon = std::make_shared<WeaponData>();
    weapon->id = id;
    weapon->infantry = {infantryAtk};
    weapon->light = {infantryAtk};
    // Every unit type has a value at level 1, as a weapon instance needs; the weapon hits only infantry
    // and light units.
    weapon->heavy = {0};
    weapon->building = {0};
    weapon->object = {0};
    return weapon;
}

class ActorTest : public ::testing::Test
{
protected:
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    std::unique_ptr<BattleMachine> bm;
    RecordingRenderer renderer;

    ActorTest()
    {
        auto squad = MakeUnit("US_Squad", UnitType::infantry, 100);
        squad->weapon = "W_Rifle";
        squad->deployTime = 0.5f;
        squad->deployInterval = 0.2f;
        squad->appearTime = 0.3f;
        squad->deployDistance = 1.5f;
        squad->steerWeight2 = SteerWeight::human;
        sheet->UnitData[squad->id] = squad;

        auto medic = MakeUnit("US_Medic", UnitType::infantry, 60);
        medic->weapon = "W_Heal";
        sheet->UnitData[medic->id] = medic;

        auto truck = MakeUnit("US_Truck", UnitType::light, 300);
        truck->weapon = "W_Supply";
        sheet->UnitData[truck->id] = truck;

        auto tank = MakeUnit("US_Tank", UnitType::heavy, 900);
        tank->steerWeight2 = SteerWeight::heavy;
        tank->appearTime = 1.0f;
        tank->appearNoTarget = true;
        sheet->UnitData[tank->id] = tank;

        auto turret = MakeUnit("US_Turret", UnitType::building, 500);
        turret->rotateSpeed = 30.0f;
        turret->steerWeight2 = SteerWeight::building;
        sheet->UnitData[turret->id] = turret;

        sheet->WeaponData["W_Rifle"] = MakeWeapon("W_Rifle", 10);
        sheet->WeaponData["W_Heal"] = MakeWeapon("W_Heal", -5);
        auto supply = MakeWeapon("W_Supply", 0);
        supply->supplySquad = "US_Squad";
        sheet->WeaponData[supply->id] = supply;
        sheet->ProcessDerivedFields();

        bm = StartedMachine(sheet, renderer);
    }

    BattlePlayer& Alice() const { return *bm->GetPlayer(0); }

    std::shared_ptr<SpawnData> Request(const char* unitId, int32_t count)
    {
        auto spawn = std::make_shared<SpawnData>(&Alice(), sheet->UnitData.at(unitId).get(), 1, count);
        spawn->SetSpawnPos(OstrelLib::DVector2(OstrelLib::fixfloat(1), OstrelLib::fixfloat(-10)));
        return spawn;
    }
    ActorComp* Spawn(const char* unitId, int32_t count = 1)
    {
        return bm->Command().SpawnActor(Request(unitId, count));
    }
    // Ticks the actor's own container once, as the field does.
    static void TickActor(ActorComp* actor) { actor->Container()->Tick(0.1f); }
};

}  // namespace Torka::Test
