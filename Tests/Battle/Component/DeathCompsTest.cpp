/*
 * Checks what a unit's death, or the damage leading to it, sets off in other parts of a battle:
 * waking the main base, bringing down bunkers, wearing out a limited life, spawning, splash
 * damage, and the fire of a squad weapon. The special units are defined as datasheet rows, and
 * each test spawns them at chosen distances. Most tests then call one component's Do or Tick
 * directly, so that a single step can be observed, and use RefreshGrid between steps where the
 * field has to catch up.
 */
#include "AttackExecTestFixture.h"

#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/LifeDurationComp.h"
#include "Scripts/Battle/Component/MainBaseComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/SpawnOnDeathComp.h"
#include "Scripts/Battle/Component/SquadWeapon.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/DeathInfo.h"

namespace Torka::Test {

using OstrelLib::fixangle;
using OstrelLib::fixfloat;

class DeathCompsTest : public AttackExecTest
{
protected:
    void Configure() override
    {
        auto mortal = MakeUnit("US_Mortal", UnitType::infantry, 99);  // 100 HP at level 1
        mortal->lifeDuration = 10.0f;
        sheet->UnitData[mortal->id] = mortal;

        auto dropper = MakeUnit("GE_Dropper", UnitType::infantry, 99);
        dropper->spawnOnDeathUnit = "GE_Rifle";
        dropper->spawnOnDeathTime = 1.0f;
        sheet->UnitData[dropper->id] = dropper;

        auto bomber = MakeUnit("GE_Bomber", UnitType::infantry, 99);
        bomber->weaponIdOnDeath = "W_Boom";
        sheet->UnitData[bomber->id] = bomber;
        auto boom = AttackWeapon("W_Boom", 25);
        // A range of 2 at a rate of 1 means that a unit 1 away takes the full 25, while one 6 away
        // takes nothing.
        boom->splashRange = {2.0f};
        boom->splashAtkRate = {1.0f};
        sheet->WeaponData[boom->id] = boom;

        auto team = MakeUnit("US_Team", UnitType::infantry, 99);
        team->squadWeapon = "W_Mg";
        sheet->UnitData[team->id] = team;
        auto mg = AttackWeapon("W_Mg", 4);
        mg->atkSpeed = 1.0f;
        // Enemies in the squad weapon tests stand 3 away, inside this range, or 15 away, well
        // outside it.
        mg->atkRangeMax = 6.0f;
        mg->atkType = AtkType::highAngle;  // no line-of-sight test
        sheet->WeaponData[mg->id] = mg;
    }

    ActorComp* MainBase(int32_t player) const { return Player(player).PlayTeam().MainBase(); }
    MainBaseComp& BaseComp(int32_t player) const { return *MainBase(player)->Get<MainBaseComp>(); }
    // Ticks only this actor's time action, so the battle clock and all other units stand still.
    // The limit of 50 stops an endless loop but does not report one; a test that depends on the
    // result should assert it.
    static void FinishAppearing(ActorComp* actor)
    {
        for (int32_t i = 0; i < 50 && actor->IsBusy(); ++i)
            actor->TimeAction().Tick();
    }
};

TEST_F(DeathCompsTest, HealDoesNotWakeTheMainBaseButAHitDoes)
{
    ActorComp* base = MainBase(0);
    ActorComp* medic = Spawn("US_Gunner", 0, At(0, 0));
    auto weapon = Weapon("W_Idle");
    ASSERT_FALSE(BaseComp(0).IsActivated());
    // Negative damage is healing and goes through the same call as a hit, so the base has to tell
    // the two apart by the sign.
    base->AddDamage(fixfloat(-5), medic, weapon.get(), medic->Pos(), fixangle());
    EXPECT_FALSE(BaseComp(0).IsActivated());
    ActorComp* enemy = Spawn("GE_Rifle", 1, At(0, 0));
    // FromValue(1) is the smallest positive raw value. It costs no hit points, which shows that
    // being hit is what wakes the base, not losing health.
    base->AddDamage(fixfloat::FromValue(1), enemy, weapon.get(), enemy->Pos(),
                    fixangle());  // rounds to 0 damage
    EXPECT_TRUE(BaseComp(0).IsActivated());
    EXPECT_TRUE(AttackMethod::MainAttackComp(base)->IsActivated());
    EXPECT_EQ(renderer.notices, std::vector<std::string>{"ShowGauge"});
}

TEST_F(DeathCompsTest, FallenBunkerWakesTheBaseAndTheBasesDeathTakesBothBunkers)
{
    BattlePlayTeam& team = Player(1).PlayTeam();
    team.LeftBunker()->MakeDeath(false);
    RefreshGrid();
    EXPECT_TRUE(BaseComp(1).IsActivated());
    team.MainBase()->MakeDeath(false);
    // The test allows two refreshes after the base's death before it expects the right bunker to
    // be dead. That bunker's death names no attacker.
    RefreshGrid();
    RefreshGrid();
    EXPECT_TRUE(team.RightBunker()->IsDead());
    EXPECT_EQ(team.RightBunker()->DeathInfo()->Attacker, nullptr);
}

TEST_F(DeathCompsTest, LifeOfTenSecondsOnHundredHpEndsOnTheHundredAndFirstTick)
{
    ActorComp* unit = Spawn("US_Mortal", 0, At(0, 0));
    FinishAppearing(unit);
    ASSERT_FALSE(unit->IsDeploying());
    ASSERT_EQ(unit->HP(), 100);
    auto* life = unit->Get<LifeDurationComp>();
    // 100 HP over 10 s is 10 HP per second. A tick of 0.1 s is 6553 in raw units, cut down from
    // 6553.6, so each tick takes 65530 where a full point is 65536.
    EXPECT_EQ(life->DamagePerTick().RawValue(), 10 * 6553);
    int32_t ticks = 0;
    std::vector<int32_t> hp;
    while (unit->IsAlive() && ticks < 200) {
        life->Tick(0.1f);
        ++ticks;
        if (ticks <= 2)
            hp.push_back(unit->HP());
    }
    // The first tick adds up to just under one point, so 100 still shows; the second brings the
    // sum to almost two and takes one. After 100 ticks the total is 600 raw units short of 100
    // points, hence the 101st.
    EXPECT_EQ(hp, (std::vector<int32_t>{100, 99}));
    EXPECT_EQ(ticks, 101);
    EXPECT_EQ(unit->LastDamageTick(), -10000);  // attrition is not a recent hit
}

TEST_F(DeathCompsTest, SpawnOnDeathDrawsOnlyForAProbabilityStrictlyBetweenZeroAndOne)
{
    for (auto [prob, draws] : {std::pair{0.5f, 1}, std::pair{0.0f, 0}, std::pair{1.0f, 0}}) {
        sheet->UnitData.at("GE_Dropper")->spawnOnDeathProb = prob;
        ActorComp* unit = Spawn("GE_Dropper", 1, At(0, 0));
        // Copied after the spawn, so draws made while spawning do not count. The copy is advanced
        // by the expected number of draws, and both generators must then give the same next value.
        OstrelLib::LRandom::Inst expected = bm->Random();
        for (int32_t i = 0; i < draws; ++i)
            expected.RandUInt();
        unit->Get<SpawnOnDeathComp>()->Do();  // the spawn itself waits one second on the player's timer
        EXPECT_EQ(PeekRandom(), expected.RandUInt()) << prob;
    }
}

TEST_F(DeathCompsTest, AttackOnDeathSplashesWhereTheUnitDies)
{
    ActorComp* bomber = Spawn("GE_Bomber", 1, At(0, 0));
    ActorComp* near = Spawn("US_Gunner", 0, At(1, 0));
    ActorComp* far = Spawn("US_Gunner", 0, At(6, 0));
    RefreshGrid();
    bomber->MakeDeath(false);
    RefreshGrid();
    EXPECT_EQ(near->HP(), near->MaxHP() - 25);
    EXPECT_EQ(far->HP(), far->MaxHP());
}

TEST_F(DeathCompsTest, SquadWeaponDoesNotFireWhileEveryMemberIsBusy)
{
    // Set before the spawn, and FinishAppearing is left out on purpose, so the members are still
    // busy. The enemy is within range, which leaves that as the only reason not to fire.
    sheet->UnitData.at("US_Team")->deployTime = 2.0f;
    ActorComp* leader = Spawn("US_Team", 0, At(0, 0), 3);
    Spawn("GE_Rifle", 1, At(0, 3));
    RefreshGrid();
    SquadWeapon* weapon = leader->Party()->SquadWeapon();
    ASSERT_NE(weapon, nullptr);
    weapon->Tick();
    EXPECT_EQ(weapon->FireCount(), 0);
    // The point is not spent, so the weapon remains ready for the moment a member becomes free.
    EXPECT_EQ(weapon->Cooltime().Point(), 1);
}

TEST_F(DeathCompsTest, SquadWeaponFiresFromAFreeMember)
{
    ActorComp* leader = Spawn("US_Team", 0, At(0, 0), 3);
    ActorComp* enemy = Spawn("GE_Rifle", 1, At(0, 3));
    for (ActorComp* member : leader->Party()->Members())
        FinishAppearing(member);
    RefreshGrid();
    SquadWeapon* weapon = leader->Party()->SquadWeapon();
    weapon->Tick();
    EXPECT_EQ(weapon->FireCount(), 1);
    EXPECT_EQ(weapon->Cooltime().Point(), 0);
    EXPECT_EQ(weapon->LastAttackTarget(), enemy);
    // The squad weapon fires one shot for the whole party: the enemy loses 4 once, not once per
    // member.
    EXPECT_EQ(enemy->HP(), enemy->MaxHP() - 4);
}

TEST_F(DeathCompsTest, PreferredTargetOutOfReachBlocksTheSquadWeaponUntilItDies)
{
    ActorComp* leader = Spawn("US_Team", 0, At(0, 0), 3);
    ActorComp* nearEnemy = Spawn("GE_Rifle", 1, At(0, 3));
    ActorComp* farEnemy = Spawn("GE_Rifle", 1, At(0, 15));
    for (ActorComp* member : leader->Party()->Members())
        FinishAppearing(member);
    RefreshGrid();
    // The assault has to be ordered before the weapon change, since that is when the target is
    // picked up as preferred.
    leader->MoveComp()->AssaultTo(MovingPos::Make(farEnemy, MovingPos::Flags::Move), "", false);
    SquadWeapon* weapon = leader->Party()->SquadWeapon();
    std::string oldId;
    weapon->ChangeSquadWeapon("W_Mg", true, true, false, oldId);  // takes the assault target as preferred
    EXPECT_EQ(oldId, "W_Mg");
    const int32_t fired = weapon->FireCount();  // the field tick may have fired it already
    weapon->Tick();
    // The near enemy is in range, yet the weapon does not fall back to it while the preferred
    // target lives.
    EXPECT_EQ(weapon->FireCount(), fired);
    EXPECT_EQ(weapon->Cooltime().Point(), 1);
    farEnemy->MakeDeath(false);
    weapon->Tick();
    EXPECT_EQ(weapon->FireCount(), fired + 1);
    EXPECT_EQ(weapon->LastAttackTarget(), nearEnemy);
}

}  // namespace Torka::Test
