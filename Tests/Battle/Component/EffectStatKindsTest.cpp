/*
 * Checks how single effect kinds change the numbers and flags that an actor's EffectComp answers
 * with. A test writes rows into the sheet with Row, attaches them by id with Add, and then queries
 * Effects(), mostly without running a tick. Row has to come before Add, since Add passes on just
 * the id. Table tests call NewActor for each case and reuse the same row id, so an answer comes
 * from the current row and not from an effect left by the case before.
 */
#include "EffectTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/Component/EffectHealthKinds.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

#include <functional>

namespace Torka {
namespace {

using OstrelLib::fixfloat;
using namespace Torka::Test;

class EffectKindTest : public EffectTest
{
protected:
    // A weapon with the same attack against every unit type at every level.
    const WeaponData* Weapon(const std::string& id, int32_t attack)
    {
        auto weapon = std::make_shared<WeaponData>();
        weapon->id = id;
        for (auto* values :
             {&weapon->infantry, &weapon->light, &weapon->heavy, &weapon->building, &weapon->object})
            values->assign(3, attack);
        weapon->prepareSec = 0.5f;
        weapon->splashRange = {0.0f, 1.5f, 3.0f};
        sheet->WeaponData[id] = weapon;
        // The sheet owns the weapon and callers get a raw pointer. Calling this again with the
        // same id replaces the row, so pointers from the earlier call must no longer be used.
        return weapon.get();
    }
    std::unique_ptr<BareboneActor> Other(int32_t playerIndex, const char* unitId)
    {
        // The caller owns the actor and has to keep it alive while an effect parameter or a query
        // refers to it.
        return std::make_unique<BareboneActor>(bm.GetPlayer(playerIndex), nullptr,
                                               sheet->UnitData.at(unitId).get(), 1);
    }
};

TEST_F(EffectKindTest, AtkFiltersByWeaponBitsAndTargetType)
{
    const WeaponData* gun = Weapon("W_Gun", 10);
    const WeaponInst main(WeaponType::main, gun, 1);
    const WeaponInst sub(WeaponType::sub, gun, 1);
    const WeaponInst squad(WeaponType::squad, gun, 1);
    // value2 is read as a set of weapon bits, given by name, as a list or as a number: "2" acts
    // like secondWeapon. A text that names no known bit leaves the set empty, and an empty set
    // lets every weapon through.
    const struct
    {
        const char* value2;
        bool main, sub, squad, noWeapon;
    } cases[] = {
        {"", true, true, true, true},
        {"weapon", true, false, false, false},
        {"secondWeapon", false, true, false, false},
        {"weapon, squadWeapon", true, false, true, false},
        {"2", false, true, false, false},
        {"unknown", true, true, true, true},
    };
    for (const auto& c : cases) {
        NewActor();
        Row({.id = "Atk", .type = EffectType::atk, .value = {5}, .value2 = {c.value2}});
        Add("Atk");
        const auto raised = [&](const WeaponInst& w) {
            // Base 10 plus the row's 5 gives 15, so equality with 15 means that the filter let
            // this weapon pass.
            return Effects().GetAtk(fixfloat(10), UnitType::infantry, &w) == fixfloat(15);
        };
        EXPECT_EQ(raised(main), c.main) << c.value2;
        EXPECT_EQ(raised(sub), c.sub) << c.value2;
        EXPECT_EQ(raised(squad), c.squad) << c.value2;
        EXPECT_EQ(Effects().GetAtk(fixfloat(10), UnitType::infantry, nullptr) == fixfloat(15), c.noWeapon)
            << "a missing weapon passes only an empty filter: " << c.value2;
    }
}

TEST_F(EffectKindTest, AtkKeepsHealersAndTargetBitsAndStaysNonNegative)
{
    const WeaponData* gun = Weapon("W_Gun", 10);
    const WeaponData* medic = Weapon("W_Medic", -10);
    const WeaponInst w(WeaponType::main, gun, 1);
    const WeaponInst heal(WeaponType::main, medic, 1);
    // The armor bits cover heavy but not infantry, so the same weapon gets 10 + 5 = 15 against one
    // and keeps 10 against the other.
    Row({.id = "AtkArmor", .type = EffectType::atk, .value = {5}, .target = UnitTypeBits::armor});
    Row({.id = "AtkDown", .type = EffectType::atk, .value = {-100}, .target = UnitTypeBits::infantry});
    Add("AtkArmor");
    EXPECT_EQ(Effects().GetAtk(fixfloat(10), UnitType::heavy, &w), fixfloat(15));
    EXPECT_EQ(Effects().GetAtk(fixfloat(10), UnitType::infantry, &w), fixfloat(10));
    // The healer's attack is negative. It stays at -10 although heavy matches the target bits, so
    // a bonus on attack does not weaken healing.
    EXPECT_EQ(Effects().GetAtk(fixfloat(-10), UnitType::heavy, &heal), fixfloat(-10));
    Add("AtkDown");
    // 10 - 100 would be -90, and the result stops at zero. Without that floor a strong reduction
    // would turn an attack into a heal.
    EXPECT_EQ(Effects().GetAtk(fixfloat(10), UnitType::infantry, &w), fixfloat::Zero);
}

TEST_F(EffectKindTest, DisableAndInstantKillReadWeaponBitsDifferently)
{
    // The same text selects different weapons for the two kinds. For atkDisable, weapon means main
    // and an empty text means main, sub and squad; for instantDeath, weapon answers for sub,
    // secondWeapon for squad and an empty text for main. Neither the empty text nor all disables
    // the special weapon.
    const struct
    {
        const char* value2;
        bool disabled[4];  // main, sub, squad, special
        bool killing[4];
    } cases[] = {
        {"", {true, true, true, false}, {true, false, false, false}},
        {"weapon", {true, false, false, false}, {false, true, false, false}},
        {"secondWeapon", {false, true, false, false}, {false, false, true, false}},
        {"all", {true, true, true, false}, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        NewActor();
        Row({.id = "Dis", .type = EffectType::atkDisable, .value2 = {c.value2}});
        Row({.id = "Kill", .type = EffectType::instantDeath, .value2 = {c.value2}});
        Add("Dis");
        Add("Kill");
        // The index is cast to WeaponType, so the table columns depend on main, sub, squad and
        // special being 0 to 3 in that order.
        for (int32_t t = 0; t < 4; ++t) {
            EXPECT_EQ(Effects().GetAtkDisable(static_cast<WeaponType>(t)), c.disabled[t])
                << c.value2 << " " << t;
            EXPECT_EQ(Effects().GetInstantKill(static_cast<WeaponType>(t)), c.killing[t])
                << c.value2 << " " << t;
        }
    }
}

TEST_F(EffectKindTest, ReduceDamageAppliesInsideItsDamageWindow)
{
    const auto attacker = Other(1, "US_Scout");
    const WeaponInst w(WeaponType::main, Weapon("W_Gun", 10), 1);
    ActorCompAccess::MaxHP(Actor()) = 100;
    const auto reduced = [&](int32_t damage) {
        return Effects().GetReduceDamage(fixfloat(damage), attacker->Actor(), &w, OstrelLib::fixangle());
    };
    // The window is a share of the maximum of 100 HP, so it covers damage from 10 to 50. A hit of
    // 30 is halved to 15, while 60 lies above the window and 5 below it.
    Row({.id = "Window",
         .type = EffectType::reduceDamage,
         .method = EffectMethod::ratio,
         .value = {-0.5f},
         .value3 = "0.1 ~ 0.5"});
    Add("Window");
    EXPECT_EQ(reduced(30), fixfloat(15));
    EXPECT_EQ(reduced(60), fixfloat(60));
    EXPECT_EQ(reduced(5), fixfloat(5));
    // The damage of 60 is outside the window and is still halved, because the window is skipped
    // along with the other filters.
    EXPECT_EQ(Effects().GetReduceDamage(fixfloat(60), nullptr, nullptr, OstrelLib::fixangle()), fixfloat(30))
        << "without attacker no filter applies";

    NewActor();
    // A window of "0~0" sets no limit, so 60 is reduced. 60 - 100 would be -40 and is held at
    // zero. The lambda asks Effects() anew on each call and therefore reads the new actor.
    Row({.id = "Always",
         .type = EffectType::reduceDamage,
         .method = EffectMethod::add,
         .value = {-100},
         .value3 = "0~0"});
    Add("Always");
    EXPECT_EQ(reduced(60), fixfloat::Zero);
}

TEST_F(EffectKindTest, ReduceDamageIgnoresListedAttackersAndWeapons)
{
    const auto scout = Other(1, "US_Scout");
    const auto rifle = Other(1, "US_Rifle");
    const WeaponInst listed(WeaponType::main, Weapon("W_Listed", 10), 1);
    const WeaponInst other(WeaponType::main, Weapon("W_Other", 10), 1);
    // Weapon ids and unit ids share one list, and a match on either is enough to cancel the
    // reduction. A missing weapon matches nothing, so the rifle's hit is still cut from 10 to 6.
    Row({.id = "Except", .type = EffectType::reduceDamage, .value = {-4}, .value2 = {"W_Listed,US_Scout"}});
    Add("Except");
    const auto hit = [&](ActorComp* attacker, const WeaponInst* weapon) {
        return Effects().GetReduceDamage(fixfloat(10), attacker, weapon, OstrelLib::fixangle());
    };
    EXPECT_EQ(hit(rifle->Actor(), &listed), fixfloat(10));
    EXPECT_EQ(hit(scout->Actor(), &other), fixfloat(10));
    EXPECT_EQ(hit(rifle->Actor(), &other), fixfloat(6));
    EXPECT_EQ(hit(rifle->Actor(), nullptr), fixfloat(6));
}

TEST_F(EffectKindTest, BerserkAttackSpeedGrowsByStepsOfLostHP)
{
    const WeaponInst w(WeaponType::main, Weapon("W_Gun", 10), 1);
    Row({.id = "Bsk", .type = EffectType::atkSpeedBsk, .value = {-0.1f}, .value2 = {"0.25"}});
    Add("Bsk");
    ActorCompAccess::MaxHP(Actor()) = 100;
    const struct
    {
        int32_t hp;
        int32_t steps;
    } cases[] = {{100, 0}, {80, 0}, {70, 1}, {10, 3}};
    // Only whole steps of 0.25 lost HP count. At 70 of 100 HP the loss is 0.3, one step; at 10 HP
    // it is 0.9, three steps and not 3.6, giving 2 - 0.3 = 1.7.
    for (const auto& c : cases) {
        ActorCompAccess::HP(Actor()) = c.hp;
        EXPECT_EQ(Effects().GetAtkSpeed(fixfloat(2), &w),
                  fixfloat(2) + fixfloat::FromFloat(-0.1f * static_cast<float>(c.steps)))
            << c.hp << " HP";
    }
}

TEST_F(EffectKindTest, AttackSpeedSkipsHealersAndFiltersWeapons)
{
    const WeaponData* gun = Weapon("W_Gun", 10);
    const WeaponInst main(WeaponType::main, gun, 1);
    const WeaponInst sub(WeaponType::sub, gun, 1);
    const WeaponInst heal(WeaponType::main, Weapon("W_Medic", -10), 1);
    Row({.id = "Fast", .type = EffectType::atkSpeed, .value = {-1}, .value2 = {"secondWeapon"}});
    Add("Fast");
    EXPECT_EQ(Effects().GetAtkSpeed(fixfloat(2), &main), fixfloat(2));
    EXPECT_EQ(Effects().GetAtkSpeed(fixfloat(2), &sub), fixfloat(1));
    EXPECT_EQ(Effects().GetAtkSpeed(fixfloat(200), &heal), fixfloat(200));
}

TEST_F(EffectKindTest, SyncSpeedFollowsTheAttackerFasterWhileItIsAhead)
{
    sheet->UnitData.at("US_Scout")->moveSpeed = 2.0f;
    const auto leader = Other(0, "US_Scout");
    Row({.id = "Sync", .type = EffectType::syncSpeed, .value = {1}, .value2 = {"0.5"}, .value3 = "5"});
    Add("Sync");
    EXPECT_EQ(Effects().GetSyncMoveSpeed(fixfloat(1), fixfloat(1)), fixfloat(1)) << "no actor to follow";

    // Adding the same id again with an attacker supplies the actor to follow.
    Add("Sync", EffectParam(leader->Actor(), {}, nullptr, 0));
    ActorCompAccess::Pos(*leader->Actor()).Y = fixfloat(3);
    // The leader's speed of 2 replaces the own speed of 1, and value2 adds 0.5 while the leader is
    // ahead. Behind, at Y -3, the plain 2 remains, and a second argument of zero gives zero in
    // spite of the leader.
    EXPECT_EQ(Effects().GetSyncMoveSpeed(fixfloat(1), fixfloat(1)), fixfloat::FromFloat(2.5f));
    ActorCompAccess::Pos(*leader->Actor()).Y = fixfloat(-3);
    EXPECT_EQ(Effects().GetSyncMoveSpeed(fixfloat(1), fixfloat(1)), fixfloat(2));
    EXPECT_EQ(Effects().GetSyncMoveSpeed(fixfloat(1), fixfloat::Zero), fixfloat::Zero);
}

TEST_F(EffectKindTest, EmptyUnitTypeBitsMeanAllFiveTypes)
{
    const struct
    {
        const char* value2;
        int32_t bits;
    } cases[] = {{"", 31}, {"heavy", 4}, {"infantry,building", 9}, {"bad", 31}};
    for (const auto& c : cases) {
        NewActor();
        Row({.id = "Det", .type = EffectType::cloakDetect, .value2 = {c.value2}});
        Row({.id = "Ign", .type = EffectType::ignoreWeaponTarget, .value2 = {c.value2}});
        Add("Det");
        Add("Ign");
        EXPECT_EQ(static_cast<int32_t>(Effects().GetCloakDetect()), c.bits) << c.value2;
        // The listed bits are flipped in 15: heavy gives 15 ^ 4 = 11, and infantry with building
        // gives 15 ^ 9 = 6.
        EXPECT_EQ(static_cast<int32_t>(Effects().GetWeaponTarget(UnitTypeBits::all)), 15 ^ c.bits)
            << c.value2;
    }
}

TEST_F(EffectKindTest, FlagKindsSetTheirFlag)
{
    const struct
    {
        EffectType type;
        std::function<bool(EffectComp&)> query;
    } cases[] = {
        {EffectType::atkHold, [](EffectComp& e) { return e.GetAtkHold(); }},
        {EffectType::arriveStop, [](EffectComp& e) { return e.GetArriveStop(); }},
        {EffectType::movingShotDisable, [](EffectComp& e) { return e.GetMovingShotDisable(); }},
        {EffectType::noBaseMove, [](EffectComp& e) { return e.GetNoBaseMove(); }},
        {EffectType::decelerationDisable, [](EffectComp& e) { return e.GetDecelerationDisable(); }},
        {EffectType::holdRotateTurret, [](EffectComp& e) { return e.GetHoldRotateTurret(); }},
        {EffectType::disableExtraRange, [](EffectComp& e) { return e.GetDisableExtraRange(); }},
        {EffectType::secondRangeCheck, [](EffectComp& e) { return e.GetSecondRangeCheck(); }},
    };
    for (const auto& c : cases) {
        NewActor();
        const auto name = OstrelLib::LEnum<EffectType>::ToString(c.type);
        // The flag must be off before the row is attached, or the check after it would prove
        // nothing.
        EXPECT_FALSE(c.query(Effects())) << name;
        Row({.id = "Flag", .type = c.type});
        Add("Flag");
        EXPECT_TRUE(c.query(Effects())) << name;
    }
}

TEST_F(EffectKindTest, SplashRingsAndPrepareTimeComeFromTheWeapon)
{
    const WeaponInst w(WeaponType::main, Weapon("W_Gun", 10), 1);
    Row({.id = "Wide", .type = EffectType::atkSplashRange, .value = {1}});
    Row({.id = "Slow", .type = EffectType::atkPrepareSec, .value = {0.5f}});
    Add("Wide");
    Add("Slow");
    // The weapon's rings are 0, 1.5 and 3. The bonus of 1 widens the outer two, while the leading
    // 0 stays as it is.
    EXPECT_EQ(Effects().GetAtkSplashRange(&w), (std::vector<float>{0.0f, 2.5f, 4.0f}));
    EXPECT_TRUE(Effects().GetAtkSplashRange(nullptr).empty());
    EXPECT_EQ(Effects().GetPrepareSec(&w), fixfloat(1));
    // A missing weapon is an error here, whereas the splash query answers it with an empty list.
    EXPECT_THROW(Effects().GetPrepareSec(nullptr), OstrelLib::NullReferenceError);
}

TEST_F(EffectKindTest, ShieldBreakAttachesTheNamedEffectEvenAfterTheShieldEffectEnded)
{
    Row({.id = "Shield", .type = EffectType::shieldHp, .value = {50}, .value2 = {"OnBreak"}});
    Row({.id = "OnBreak"});
    Add("Shield");
    EXPECT_EQ(Effects().GetShieldHp(100), 150);
    // Removing the effect first shows that its handler on the actor's event outlives it and still
    // attaches OnBreak by name.
    Effects().RemoveEffect("Shield", false);
    Actor().ShieldDestroyEvent.Raise();
    EXPECT_TRUE(Effects().HaveEffect("OnBreak"));
}

TEST_F(EffectKindTest, ImmuneTargetCountsUntargetabilityAndRefusesHealsWithNoHeal)
{
    Row({.id = "Imm1", .type = EffectType::immuneTarget, .value3 = "NOHEAL"});
    Row({.id = "Imm2", .type = EffectType::immuneTarget});
    Add("Imm1");
    Add("Imm2");
    EXPECT_TRUE(Effects().ImmuneHeal());
    TickEffects(1);
    // Untargetability is a count with one entry per effect. A plain flag would be cleared by
    // removing Imm1 while Imm2 still holds.
    EXPECT_EQ(ActorCompAccess::NotTargetable(Actor()), 2);
    Effects().RemoveEffect("Imm1", false);
    EXPECT_EQ(ActorCompAccess::NotTargetable(Actor()), 1);
    EXPECT_TRUE(Actor().NotTargetable());
    EXPECT_FALSE(Effects().ImmuneHeal());
}

TEST_F(EffectKindTest, GetEffectInstRefusesAnotherClass)
{
    Row({.id = "Coma", .type = EffectType::coma});
    Add("Coma");
    EXPECT_NE(Effects().GetEffectInst<Effect_coma>(EffectType::coma), nullptr);
    EXPECT_THROW(Effects().GetEffectInst<Effect_determination>(EffectType::coma),
                 OstrelLib::InvalidCastError);
    // The search accepts the beginning of an id. Asked for the wrong class it returns null, where
    // GetEffectInst throws.
    EXPECT_EQ(Effects().SearchEffect<Effect_coma>("Co"), Effects().GetEffectInst(EffectType::coma));
    EXPECT_EQ(Effects().SearchEffect<Effect_determination>("Co"), nullptr);
}

}  // namespace
}  // namespace Torka
