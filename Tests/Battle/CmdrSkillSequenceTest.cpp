// Commander skills run by a scripted battle step: the instance lives on after the step, so the work its
// Do scheduled (later drops, the return of a delayedRespawn, the extras of an armed deployUnitAdd) runs
// on it. Run under AddressSanitizer, a freed instance shows as a use after free.
#include "ActorCompAccess.h"
#include "CmdrSkillTestFixture.h"

#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/CmdrSkillRespawn.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/SpawnData.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using OstrelLib::fixangle;

// Tells a scripted delayedRespawn of the deaths, as the skill set tells a deck skill of its kind.
class DeathRenderer : public SkillRenderer
{
public:
    void OnActorDestroyed(ActorComp* actor, const DeathInfo*) override
    {
        if (onDeath)
            onDeath(actor);
    }
    std::function<void(ActorComp*)> onDeath;
};

class SequenceSkillTest : public CmdrSkillTest
{
public:
    DeathRenderer deathRenderer;

    // Starts the battle without deck skills and schedules one scripted skill step of Alice's for the next
    // tick; returns that tick.
    int32_t ScriptSkill(const std::shared_ptr<CmdrSkillData>& row)
    {
        StartWith({"C_Tank"}, {});
        bm.SetRenderer(&deathRenderer);
        auto step = std::make_shared<BattleSequence>();
        step->step = 1;
        step->action = SequenceActionType::skill;
        step->value = row->id;
        step->position = "0, 0";
        const int32_t tick = bm.CurrentTick() + 1;
        bm.Command().SetBattleSequences({step}, tick);
        Tick(1);
        return tick;
    }
    // The ticks at which actors of the unit appeared, each tick once.
    std::vector<int32_t>& Track(const std::string& unit)
    {
        deathRenderer.onActorCreated = [this, unit](ActorComp* actor) {
            if (actor->UnitData()->id == unit && (appeared.empty() || appeared.back() != bm.CurrentTick()))
                appeared.push_back(bm.CurrentTick());
        };
        return appeared;
    }
    std::vector<int32_t> appeared;
};

// value2 3 drops over value1 2 s: one at the step, the others 2/3 s and 4/3 s later on the player's timer,
// that is 6 and 13 ticks (seconds x 10, floored).
TEST_F(SequenceSkillTest, AScriptedRandomDropKeepsDroppingAfterTheStep)
{
    auto row = Row("Para", CmdrSkillType::deployUnitRnd, CmdrSkillKind::active, CmdrActionType::button);
    row->value1 = 2.0f;
    row->value2 = 3.0f;
    row->value3 = "US_Rifle*2";
    row->areaLimit = TargetTeam::ally;
    const std::vector<int32_t>& drops = Track("US_Rifle");
    const int32_t tick = ScriptSkill(row);
    ASSERT_EQ(Skills().ScriptedSkills().size(), 1u);
    Tick(20);
    EXPECT_EQ(drops, (std::vector<int32_t>{tick, tick + 6, tick + 13}));
}

// The window of value1 1 s opens at the step; a squad of three destroyed in it returns whole at its end,
// 10 ticks later, at level 1 + value2 2.
TEST_F(SequenceSkillTest, AScriptedDelayedRespawnReturnsItsQueueWhenTheWindowEnds)
{
    auto row = Row("Later", CmdrSkillType::delayedRespawn, CmdrSkillKind::active, CmdrActionType::button);
    row->value1 = 1.0f;
    row->value2 = 2.0f;
    row->target = UnitTypeBits::all;
    const int32_t tick = ScriptSkill(row);
    ASSERT_EQ(Skills().ScriptedSkills().size(), 1u);
    auto* later = dynamic_cast<CmdrSkill_delayedRespawn*>(Skills().ScriptedSkills()[0].get());
    ASSERT_NE(later, nullptr);
    deathRenderer.onDeath = [later](ActorComp* actor) { later->QueueRespawn(actor); };

    auto spawn = std::make_shared<SpawnData>(&Alice(), sheet->UnitData.at("US_Rifle").get(), 1, 3);
    spawn->SetSpawnPos(At(2, -4));
    ActorComp* rifles = bm.Command().SpawnActor(spawn);
    for (ActorComp* member :
         std::vector<ActorComp*>(rifles->Party()->Members().begin(), rifles->Party()->Members().end()))
        ActorCompAccess::HP(*member) = 0;
    std::vector<std::pair<int32_t, int32_t>> returns;  // tick, level
    deathRenderer.onActorCreated = [&](ActorComp* actor) {
        if (actor->Party()->mSpawnData->ByRespawn)
            returns.emplace_back(bm.CurrentTick(), actor->Level());
    };
    Tick(1);
    ASSERT_EQ(later->QueuedSpawn().size(), 1u);
    Tick(15);
    ASSERT_EQ(returns.size(), 3u);
    for (const auto& [at, level] : returns) {
        EXPECT_EQ(at, tick + 10);
        EXPECT_EQ(level, 3);
    }
}

// Armed by the step for value1 5 s and value2 2 units: the next two unit cards bring a scout each, a
// third none.
TEST_F(SequenceSkillTest, AScriptedAddServesTheNextCardsAfterTheStep)
{
    auto row = Row("Add", CmdrSkillType::deployUnitAdd, CmdrSkillKind::active, CmdrActionType::button);
    row->value1 = 5.0f;
    row->value2 = 2.0f;
    row->value3 = "US_Scout";
    ScriptSkill(row);
    const UnitData* tank = sheet->UnitData.at("Tank").get();
    std::vector<std::string> extras;
    for (int32_t card = 0; card < 3; ++card) {
        const std::size_t before = Queue().size();
        Skills().AdditionalDeploy(tank, At(0, -5), nullptr, bm.MapDesign().GetEntrance(8), 0.0f);
        extras.push_back(Queue().size() == before ? "none" : Queue().back()->UnitData->id);
        Tick(5);
    }
    EXPECT_EQ(extras, (std::vector<std::string>{"US_Scout", "US_Scout", "none"}));
}

}  // namespace
}  // namespace Torka::Test
