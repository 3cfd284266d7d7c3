// A started battle with armed units for the damage and attack tests: a rifleman (blue or red), a tank
// with a body turret, a crate (object unit) and a target dummy, and a renderer that also records the
// combat notices.
#pragma once

#include "../BattleTestFixture.h"

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/Turret.h"
#include "Scripts/Battle/DeathInfo.h"
#include "Scripts/Battle/WeaponInst.h"

#include <gtest/gtest.h>

#include <functional>

namespace Torka::Test {

// Turns combat callbacks into short text lines in the inherited events list, so a test can compare
// a whole fight, in order, with a list of strings.
class CombatRenderer : public RecordingRenderer
{
public:
    // Clearing this silences only the lines that go through Combat; the handling in
    // RecordingRenderer and the onDestroyed hook still run.
    bool recordCombat = true;
    // Optional and empty by default. It is called from inside the destruction callback, after the
    // base class has handled it, so a test can inspect the actor or the battle at that very
    // moment.
    std::function<void(ActorComp*)> onDestroyed;

    void OnActorDestroyed(ActorComp* actor, const DeathInfo* deathInfo) override
    {
        RecordingRenderer::OnActorDestroyed(actor, deathInfo);
        if (onDestroyed)
            onDestroyed(actor);
    }

    void OnActorHpChanged(ActorComp* actor, int32_t fromHp, int32_t toHp, ActorComp*, WeaponInst*,
                          bool) override
    {
        // A drop from 100 to 70 on an actor named A reads "Hp A 100>70"; the attacker and the
        // weapon are left out of the line.
        Combat(fmt::format("Hp {} {}>{}", actor->DebugName, fromHp, toHp));
    }
    void OnActorShieldChanged(ActorComp* actor, int32_t fromHp, int32_t toHp, ActorComp*, WeaponInst*,
                              bool) override
    {
        Combat(fmt::format("Shield {} {}>{}", actor->DebugName, fromHp, toHp));
    }
    void OnActorBounceAttack(ActorComp* actor, ActorComp*, WeaponInst*) override
    {
        Combat("Bounce " + actor->DebugName);
    }
    void OnActorTurretRotate(ActorComp*, OstrelLib::fixangle localDir, Turret*) override
    {
        // The raw fixed-point value is printed so that comparisons are exact. The line does not
        // name the actor, so two turning turrets cannot be told apart by it.
        Combat(fmt::format("Turret {}", localDir.RawValue()));
    }
    void OnActorWeaponMountChanged(ActorComp* actor, WeaponInst*, bool mount, bool immediate) override
    {
        Combat(fmt::format("Mount {} {} {}", actor->DebugName, mount, immediate));
    }
    void OnActorAttackUnit(ActorComp* attacker, ActorComp* target, WeaponInst*) override
    {
        Combat(fmt::format("Attack {} {}", attacker->DebugName, target->DebugName));
    }

private:
    void Combat(std::string event)
    {
        if (recordCombat)
            events.push_back(std::move(event));
    }
};

// Builds a weapon row but does not enter it in a datasheet; the caller does that and can change
// fields first. Infantry, light and heavy targets share one attack value, while buildings and
// objects such as the crate get 0.
inline std::shared_ptr<WeaponData> MakeGun(const std::string& id, int32_t atk, float range, float atkSpeed)
{
    auto weapon = std::make_shared<WeaponData>();
    weapon->id = id;
    weapon->infantry = weapon->light = weapon->heavy = {atk};
    weapon->building = weapon->object = {0};
    weapon->atkRangeMax = range;
    weapon->atkSpeed = atkSpeed;
    weapon->targetTeam = TargetTeam::enemy;
    weapon->atkType = AtkType::highAngle;  // no line-of-sight test
    return weapon;
}

// The constructor fills the sheet, derives its fields and only then starts the battle, so each
// test begins with a running machine and spawns the units it needs.
class AttackTest : public ::testing::Test
{
protected:
    // Declared before bm and so destroyed after it: spawns and weapon instances are given raw
    // pointers to rows that this sheet owns.
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    std::unique_ptr<BattleMachine> bm;
    CombatRenderer renderer;

    AttackTest()
    {
        auto rifleman = MakeUnit("T_Rifleman", UnitType::infantry, 100);
        rifleman->weapon = "W_Gun";
        sheet->UnitData[rifleman->id] = rifleman;

        auto tank = MakeUnit("T_Tank", UnitType::heavy, 500);
        tank->weapon = "W_Cannon";
        tank->rotateSpeed = 30.0f;
        sheet->UnitData[tank->id] = tank;

        sheet->UnitData["T_Crate"] = MakeUnit("T_Crate", UnitType::object, 50);
        sheet->UnitData["T_Dummy"] = MakeUnit("T_Dummy", UnitType::light, 100);

        sheet->WeaponData["W_Gun"] = MakeGun("W_Gun", 30, 8.0f, 1.0f);
        auto cannon = MakeGun("W_Cannon", 50, 8.0f, 1.0f);
        cannon->turretPivot = TurretPivot::body;
        cannon->rotateSpeed = 90.0f;
        cannon->atkAngle = 45;
        sheet->WeaponData[cannon->id] = cannon;
        // No unit here carries this weapon; a test gets it through Weapon("W_Ramp"). Its cap of
        // 0.5 is five times the rate of 0.1.
        auto ramp = MakeGun("W_Ramp", 100, 8.0f, 1.0f);
        ramp->amplifySec = 1.0f;
        ramp->amplifyRate = 0.1f;
        ramp->amplifyMax = 0.5f;
        sheet->WeaponData[ramp->id] = ramp;
        // Has to come after the last row above and before the machine starts. Rows that AddEffect
        // enters later do not pass through this step.
        sheet->ProcessDerivedFields();

        bm = StartedMachine(sheet, renderer);
    }

    BattlePlayer& Alice() const { return *bm->GetPlayer(0); }
    BattlePlayer& Bob() const { return *bm->GetPlayer(1); }

    ActorComp* Spawn(BattlePlayer& player, const char* unitId, OstrelLib::fixfloat x, OstrelLib::fixfloat y)
    {
        // An unknown unit id makes at() throw, so a mistyped name ends the test instead of
        // inserting an empty row as operator[] would.
        auto spawn = std::make_shared<SpawnData>(&player, sheet->UnitData.at(unitId).get(), 1, 1);
        spawn->SetSpawnPos(OstrelLib::DVector2(x, y));
        return bm->Command().SpawnActor(spawn);
    }
    // A weapon instance of a datasheet row at level 1, held as the battle's weapon holders hold theirs.
    std::shared_ptr<WeaponInst> Weapon(const char* id) const
    {
        return std::make_shared<WeaponInst>(WeaponType::main, sheet->WeaponData.at(id).get(), 1);
    }
    // Runs battle ticks 1, 2, ... after the last one run.
    void RunTicks(int32_t count)
    {
        // CurrentTick is read again on each pass, so the numbering carries on correctly even if
        // the test ticked the machine itself in between.
        for (int32_t i = 0; i < count; ++i)
            bm->Tick(bm->CurrentTick() + 1, {});
    }
    bool OnField(const ActorComp* actor) const
    {
        // Only pointer values are compared and actor is not read through, so the question can also
        // be asked about a unit that has already left the field.
        BattleField::ActorList all;
        bm->Field().QueryAllActors(all);
        return std::find(all.begin(), all.end(), actor) != all.end();
    }
    static AttackComp& Attack(ActorComp* actor) { return *actor->Get<AttackComp>(); }
    // Attaches a new effect row of the type to the actor.
    void AddEffect(ActorComp* actor, const std::string& id, EffectType type, EffectMethod method, float value,
                   std::optional<std::string> value2 = std::nullopt, std::string value3 = "")
    {
        auto data = std::make_shared<EffectData>();
        data->id = id;
        data->type = type;
        data->method = method;
        data->value = {value};
        data->value2 = {std::move(value2)};
        data->value3 = std::move(value3);
        // The row must be in the sheet first, because AddEffect is given only the id. An id used
        // before has its row replaced.
        sheet->EffectData[id] = data;
        actor->EffectComp()->AddEffect(id, EffectParam());
    }
};

}  // namespace Torka::Test
