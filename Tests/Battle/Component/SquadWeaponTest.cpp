/*
 * Drives a squad's shared weapon one tick at a time and checks who fires, at whom, when, and for
 * how much damage. The fixture fills the data sheet with squads, machine guns and effects. Its
 * helpers then place a target and a squad and tick either the weapon alone or the whole field. The
 * rule cases run one after another on the same battle, so each kills its actors before it returns.
 * Targets normally go in before the squad, because a field tick also drives the squad's loaded
 * weapon.
 */
#include "AttackExecTestFixture.h"

#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/SquadWeapon.h"

#include <fmt/format.h>

#include <functional>
#include <set>

namespace Torka::Test {
namespace {

using OstrelLib::fixfloat;

// Counts the condition events an actor's effects hear.
class EventCounter : public EffectCondition
{
public:
    // Every event that reaches the effect adds one, as the param is ignored; which events those
    // are depends on the condition type set on the effect's row.
    int32_t count = 0;
    void OnEvent(EffectParam) override { ++count; }
};

// Puts a counter in place of an attached effect's condition: no condition kind of the battle counts its
// events.
struct ConditionSlot : EffectInst
{
    // The member pointer is named through the derived struct, which gives access to mCond, but it
    // applies to a plain EffectInst, so inst need not be a ConditionSlot. The effect then owns
    // cond.
    static void Set(EffectInst& inst, std::unique_ptr<EffectCondition> cond)
    {
        inst.*(&ConditionSlot::mCond) = std::move(cond);
    }
};

class SquadWeaponTest : public AttackExecTest
{
protected:
    void Configure() override
    {
        auto team = MakeUnit("US_Team", UnitType::infantry, 99);  // 100 HP at level 1
        team->squadWeapon = "W_Mg";
        sheet->UnitData[team->id] = team;
        auto slowTeam = MakeUnit("US_SlowTeam", UnitType::infantry, 99);
        slowTeam->squadWeapon = "W_MgPrepared";
        sheet->UnitData[slowTeam->id] = slowTeam;
        auto rampTeam = MakeUnit("US_RampTeam", UnitType::infantry, 99);
        rampTeam->squadWeapon = "W_MgRamp";
        sheet->UnitData[rampTeam->id] = rampTeam;
        // By the same reckoning as the teams this is 1000 HP, enough to outlive the 900 damage
        // (100 + 110 + 120 + 130 + 140 + 150 + 150) of the ramp test.
        sheet->UnitData["GE_Bulk"] = MakeUnit("GE_Bulk", UnitType::infantry, 999);

        Mg("W_Mg", 1.0f);
        Mg("W_MgSlow", 2.0f);
        Mg("W_MgPrepared", 1.0f).prepareSec = 0.5f;
        // Shots every 0.3 s, each keeping its member busy for longer: the members take turns.
        WeaponData& ramp = Mg("W_MgRamp", 0.3f);
        // An attack of 100 turns each ramp step of 0.1 into 10 whole points of damage, and the
        // maximum of 0.5 stops it at 150.
        ramp.infantry = {100};
        ramp.prepareSec = 0.6f;
        ramp.amplifySec = 1.0f;
        ramp.amplifyRate = 0.1f;
        ramp.amplifyMax = 0.5f;

        auto disable = std::make_shared<EffectData>();
        disable->id = "E_Disable";
        disable->type = EffectType::atkDisable;
        disable->value2 = {""};  // every weapon type
        sheet->EffectData[disable->id] = disable;
        auto listen = std::make_shared<EffectData>();
        listen->id = "E_Listen";
        listen->type = EffectType::moveSpeed;
        // Adding 0 leaves the move speed as it was; the effect is there to carry a condition that
        // can hear events.
        listen->method = EffectMethod::add;
        listen->value = {0.0f};
        sheet->EffectData[listen->id] = listen;
    }

    // The sheet shares ownership of the row, so the returned reference stays valid for callers
    // that go on to set more fields.
    WeaponData& Mg(const std::string& id, float atkSpeed)
    {
        auto mg = AttackWeapon(id, 4);
        mg->atkSpeed = atkSpeed;
        mg->atkRangeMax = 6.0f;
        mg->atkType = AtkType::highAngle;  // no line-of-sight test
        sheet->WeaponData[id] = mg;
        return *mg;
    }

    // A squad of three of the unit at (0, 0), done appearing. Made after its targets: a field tick (which
    // target queries need to see a new actor) would let the squad fire its loaded weapon at once.
    ActorComp* Squad(const char* unitId)
    {
        ActorComp* leader = Spawn(unitId, 0, At(0, 0), 3);
        for (ActorComp* member : leader->Party()->Members())
            FinishAppearing(member);
        return leader;
    }
    ActorComp* Enemy(OstrelLib::DVector2 pos)
    {
        ActorComp* enemy = Spawn("GE_Bulk", 1, pos);
        FinishAppearing(enemy);
        RefreshGrid();
        return enemy;
    }
    static void FinishAppearing(ActorComp* actor)
    {
        // Ticks just the actor's own time action, so neither the field nor the squad weapon moves
        // on. The bound of 50 stops the loop for an actor that stays busy.
        for (int32_t i = 0; i < 50 && actor->IsBusy(); ++i)
            actor->TimeAction().Tick();
    }
    // The squad weapon's ticks up to and including the one that fires; 0 when none fires within 100.
    static int32_t TicksToShot(SquadWeapon& weapon)
    {
        // Compares with the count at entry, so earlier shots do not matter. A loaded weapon with a
        // target gives 1, not 0.
        const int32_t fired = weapon.FireCount();
        for (int32_t ticks = 1; ticks <= 100; ++ticks) {
            weapon.Tick();
            if (weapon.FireCount() > fired)
                return ticks;
        }
        return 0;
    }
    // Counters of the first-attack events each member hears.
    std::vector<EventCounter*> ListenForFirstAttack(ActorComp* leader)
    {
        std::vector<EventCounter*> counters;
        for (ActorComp* member : leader->Party()->Members())
            member->EffectComp()->AddEffect("E_Listen", EffectParam());
        // The type is set on the row after the effects are attached, and the loop below then fills
        // each instance's condition slot with a counter.
        sheet->EffectData.at("E_Listen")->condition = EffectConditionType::firstAttack;
        for (ActorComp* member : leader->Party()->Members()) {
            auto counter = std::make_unique<EventCounter>();
            // The raw pointer is taken before the move hands the counter to the effect, so it may
            // be read only while that effect lives.
            counters.push_back(counter.get());
            ConditionSlot::Set(*member->EffectComp()->EffectDic().at("E_Listen"), std::move(counter));
        }
        return counters;
    }
    void KillAll(std::initializer_list<ActorComp*> leaders)
    {
        // Needs the leader's party and its member list, so the deaths come first and the field
        // tick that removes the dead follows the loops.
        for (ActorComp* leader : leaders)
            for (ActorComp* member : leader->Party()->Members())
                member->MakeDeath(false);
        RefreshGrid();
    }
};

TEST_F(SquadWeaponTest, SharedWeaponRules)
{
    const struct
    {
        const char* rule;
        std::function<std::string()> run;
        const char* observed;
    } cases[] = {
        {"the second shot raises the first-attack event on its shooter, the first and third do not",
         [&] {
             ActorComp* enemy = Enemy(At(0, 3));
             ActorComp* leader = Squad("US_Team");
             SquadWeapon& weapon = *leader->Party()->SquadWeapon();
             const std::vector<EventCounter*> heard = ListenForFirstAttack(leader);
             std::string out;
             for (int32_t shot = 0; shot < 3; ++shot) {
                 TicksToShot(weapon);
                 // One digit per member in party order: "100" after the second shot means the
                 // first member heard one event and the others none.
                 out += fmt::format("{}{}{} ", heard[0]->count, heard[1]->count, heard[2]->count);
             }
             out += fmt::format("last attack tick {}", leader->LastAttackTick());
             KillAll({leader, enemy});
             return out;
         },
         "000 100 100 last attack tick 40"},
        {"the last target stays the target while a member can hit it, even with another nearer",
         [&] {
             ActorComp* far = Enemy(At(0, 5));
             ActorComp* leader = Squad("US_Team");
             SquadWeapon& weapon = *leader->Party()->SquadWeapon();
             const auto target = [&] { return weapon.LastAttackTarget() == far ? "far " : "near "; };
             std::string out;
             TicksToShot(weapon);
             out += target();
             // This field tick comes just after a shot, when the weapon has no point to fire with,
             // so the new enemy is in place before the next choice of target.
             ActorComp* near = Enemy(At(0, 2));
             TicksToShot(weapon);
             out += target();
             far->MakeDeath(false);
             RefreshGrid();
             TicksToShot(weapon);
             out += target();
             KillAll({leader, near});
             return out;
         },
         "far far near "},
        {"a disable empties the cooldown: the next shot needs a full recharge of 11 ticks",
         [&] {
             ActorComp* enemy = Enemy(At(0, 3));
             ActorComp* leader = Squad("US_Team");
             SquadWeapon& weapon = *leader->Party()->SquadWeapon();
             // The effect goes on the leader alone, yet it empties the cooldown that the whole
             // squad shares.
             leader->EffectComp()->AddEffect("E_Disable", EffectParam());
             weapon.Tick();
             std::string out =
                 fmt::format("shots {} points {} ", weapon.FireCount(), weapon.Cooltime().Point());
             leader->EffectComp()->RemoveEffect("E_Disable", false);
             // One second is raw 65536 and a tick takes off 6553, so ten ticks leave 6 raw over
             // and the shot needs an eleventh.
             out += fmt::format("ticks {}", TicksToShot(weapon));
             KillAll({leader, enemy});
             return out;
         },
         "shots 0 points 0 ticks 11"},
        {"a member that dies while its shot is prepared gives the point back",
         [&] {
             ActorComp* enemy = Enemy(At(0, 3));
             ActorComp* leader = Squad("US_SlowTeam");
             // The party is kept apart from the leader, who dies in this case; the cleanup asks it
             // for the leader of that moment.
             ActorParty* party = leader->Party();
             SquadWeapon& weapon = *party->SquadWeapon();
             // The fire count rises when the preparation starts, so this returns with the shot
             // still pending and its point already spent.
             TicksToShot(weapon);
             ActorComp* shooter = weapon.FiringActor();
             std::string out =
                 fmt::format("leader fired {} points {} ", shooter == leader, weapon.Cooltime().Point());
             shooter->MakeDeath(false);
             RefreshGrid();  // the field's removal pass tells the party
             out += fmt::format("points {} ", weapon.Cooltime().Point());
             out += fmt::format("ticks {}", TicksToShot(weapon));
             KillAll({party->Leader(), enemy});
             return out;
         },
         "leader fired true points 0 points 1 ticks 1"},
        {"a weapon change makes a new weapon and cooldown and keeps the fire count",
         [&] {
             ActorComp* enemy = Enemy(At(0, 3));
             ActorComp* leader = Squad("US_Team");
             SquadWeapon& weapon = *leader->Party()->SquadWeapon();
             TicksToShot(weapon);
             const std::shared_ptr<WeaponInst> first = weapon.Weapon()->Share();  // no address reuse
             std::string old;
             // An id with no row leaves the weapon instance in place, and old still receives the
             // current id.
             weapon.ChangeSquadWeapon("W_Missing", true, true, false, old);
             std::string out = fmt::format("{} kept {} ", old, weapon.Weapon() == first.get());
             // With false as the second argument the new weapon starts with 0 points, so its 2 s
             // cooldown takes 21 ticks; the later change passes true and fires on the first tick.
             weapon.ChangeSquadWeapon("W_MgSlow", false, true, false, old);
             out += fmt::format("{}>{} shots {} points {} ", old, weapon.Weapon()->data->id,
                                weapon.FireCount(), weapon.Cooltime().Point());
             out += fmt::format("ticks {} ", TicksToShot(weapon));
             weapon.ChangeSquadWeapon("W_Mg", true, true, false, old);
             out +=
                 fmt::format("{}>{} new {} ", old, weapon.Weapon()->data->id, weapon.Weapon() != first.get());
             out += fmt::format("ticks {}", TicksToShot(weapon));
             KillAll({leader, enemy});
             return out;
         },
         "W_Mg kept true W_Mg>W_MgSlow shots 1 points 0 ticks 21 W_MgSlow>W_Mg new true ticks 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // TicksToShot does not move the battle clock, so all three shots of the first case carry
        // attack tick 40.
        bm->SetTick(40);
        EXPECT_EQ(c.run(), c.observed);
    }
}

// Delayed shots of different members are shots of the one squad weapon: its damage ramp on the target
// runs on from member to member (1.0, 1.1, 1.2 ... 1.5 times the attack).
TEST_F(SquadWeaponTest, DelayedShotsOfDifferentMembersRunOneRamp)
{
    ActorComp* enemy = Enemy(At(0, 3));
    ActorComp* leader = Squad("US_RampTeam");
    std::vector<int32_t> damages;
    std::set<ActorComp*> shooters;  // the members whose last attack was in a tick of the run
    int32_t hp = enemy->HP();
    // Ends at the seventh hit, or after 60 ticks if hits stop coming, in which case the short
    // damage list fails the comparison.
    for (int32_t tick = 1; tick <= 60 && damages.size() < 7; ++tick) {
        bm->SetTick(tick);
        RefreshGrid();
        for (ActorComp* member : leader->Party()->Members())
            if (member->LastAttackTick() == tick)
                shooters.insert(member);
        // The HP lost in a tick counts as one hit, which holds because shots 0.3 s apart land in
        // different ticks.
        if (enemy->HP() != hp)
            damages.push_back(hp - enemy->HP());
        hp = enemy->HP();
    }
    EXPECT_EQ(damages, (std::vector<int32_t>{100, 110, 120, 130, 140, 150, 150}));
    // Without this check the same damage list could come from one member firing every shot.
    EXPECT_EQ(shooters.size(), 3u);
}

}  // namespace
}  // namespace Torka::Test
