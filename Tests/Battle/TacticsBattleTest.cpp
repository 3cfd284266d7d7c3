// The tactics battle (two SU commanders against two GO commanders): blocks, cost-ups and copies of the
// opponents' skills, a retreat, respawns now and later, orders forward and back, a toggled effect and a
// moving bunker buff, spawn effects on the own, the ally's and the enemies' units, closed side roads, a
// road and a lane buff, and changed deck cards.
#include "BattleTestFixture.h"
#include "ProjectFiles.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace Torka {
namespace {

namespace fs = std::filesystem;

using namespace Torka::Test;

// Turns battle callbacks into text labels for the test to look up. The labels go into a set, so
// repeats collapse: the test can tell that something happened, not how often or in what order. The
// expected strings below must match these formats to the letter.
class TacticsRenderer : public Test::RecordingRenderer
{
public:
    std::set<std::string> seen;

    void OnCmdrSkillUsed(BattlePlayer* player, CmdrSkillInst* skill, const DVector2&,
                         OstrelLib::fixangle) override
    {
        // A copy skill that holds a copy is recorded as "copySkill of" plus the copied skill's id.
        // Without one the label stays "copySkill", which the prefix check at the end of the test
        // does not accept.
        std::string used = OstrelLib::LEnum<CmdrSkillType>::ToString(skill->Data().skillType);
        if (const auto* copy = dynamic_cast<const CmdrSkill_copySkill*>(skill); copy && copy->CopiedSkill())
            used += " of " + copy->CopiedSkill()->Id();
        seen.insert(fmt::format("Used {} {}", player->UserName(), used));
    }
    void OnPartyCreated(ActorParty* squad) override
    {
        // Reads the squad's spawn data at once, so every squad reported here must carry it.
        const SpawnData& s = *squad->mSpawnData;
        if (s.ByRespawn)
            seen.insert(fmt::format("Returned {} x{} at {}", s.UnitData->id, s.UnitCount, s.UnitLevel));
        // Independent of the ByRespawn check, so one squad can leave both labels. This one is tied
        // to the spawn effect's id and names the player who owns the squad.
        if (s.SpawnEffectId == "SU_Vozrozhdenie_Mark")
            seen.insert("Respawned " + s.Player->UserName());
    }
    void OnActorEffectAttach(ActorComp* actor, EffectInst* effect) override
    {
        // Names the owner of the unit that took the effect, not whoever caused it. That is how
        // "Attach SU_Bratstvo_Atk Blue" shows Cyan's effect reaching its ally's units.
        seen.insert(fmt::format("Attach {} {}", effect->Data().id, actor->Player()->UserName()));
    }
    void OnMapEntranceBlockChanged(MapEntrance* entrance) override
    {
        // Records closing only; a change that leaves the entrance open adds no label.
        if (entrance->Blocked())
            seen.insert(fmt::format("Blocked {} {}", OstrelLib::LEnum<BattleTeam>::ToString(entrance->Team),
                                    OstrelLib::LEnum<MapItemType>::ToString(entrance->LinkTo)));
    }
    void OnMapEntranceApplyEffectChanged(MapEntrance* entrance) override
    {
        // The effect id is read only while an effect is applied, so a change that leaves none is
        // skipped.
        if (entrance->AppliedEffect())
            seen.insert("Road " + *entrance->ApplyEffectId());
    }
    void OnEffectLane(float, GridArea area, BattleTeam) override
    {
        seen.insert("Lane " + OstrelLib::LEnum<GridArea>::ToString(area));
    }
    void OnActorCreated(ActorComp* actor) override
    {
        const std::string& id = actor->UnitData()->id;
        // Limited to the two changed deck cards and the units that replace them, the only ones the
        // test asks about, both for presence and for absence.
        if (id == "SU_Strelok" || id == "SU_Shturm" || id == "GO_Bersa" || id == "GO_Veterano")
            seen.insert(fmt::format("Unit {} {}", actor->Player()->UserName(), id));
    }
};

TEST(TacticsBattle, ShowsEachSkillKind)
{
    const auto sheet = ProjectData();
    TacticsRenderer renderer;
    // The battle gets a pointer to the renderer, so the renderer is declared first and destroyed
    // last.
    HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / "tactics_match.json", *sheet), &renderer);
    battle.Run();
    const std::string& log = battle.Machine().Debug().GetMsg(BattleDebug::Type::Normal);
    EXPECT_EQ(log.find("Exception"), std::string::npos);
    // A refused command would leave its label missing below for a reason that has nothing to do
    // with the skill itself.
    EXPECT_EQ(battle.RefusedCommands(), 0);
    ExpectSeen(renderer.seen, {
                                  "Used Blue blockSkill",
                                  "Used Red enemySkillCostUp",
                                  "Used Blue retreat",
                                  "Attach SU_Otstup_Daze Red",
                                  "Used Blue respawn",
                                  "Respawned Blue",
                                  "Used Red delayedRespawn",
                                  "Used Cyan moveImmediate",
                                  "Attach SU_Vpered_Haste Cyan",
                                  "Used Red moveBackward",
                                  "Attach GO_Repliegue_Guard Red",
                                  "Used Blue applyEffect",
                                  "Attach SU_Yarost_Rage Blue",
                                  "Used Red applyEffect",
                                  "Attach GO_Bastion_Guard Red",
                                  "Attach SU_Vyuchka_Guard Blue",  // Blue's own new units
                                  "Attach SU_Bratstvo_Atk Blue",   // Cyan's, for its ally's infantry
                                  "Attach GO_Marca_Marked Cyan",   // Red's, for the enemies' new units
                                  "Used Cyan disableRoad",
                                  "Blocked red side",
                                  "Used Rose effectRoad",
                                  "Road GO_Camino_Haste",
                                  "Attach GO_Camino_Haste Rose",
                                  "Used Cyan effectLane",
                                  "Lane Left",
                                  "Lane Right",
                                  "Attach SU_Koridor_Guard Blue",
                                  "Unit Blue SU_Shturm",
                                  "Unit Rose GO_Veterano",  // the changed cards
                              });
    // The changed cards never come as themselves.
    EXPECT_FALSE(renderer.seen.contains("Unit Blue SU_Strelok"));
    EXPECT_FALSE(renderer.seen.contains("Unit Rose GO_Bersa"));
    // Both copy skills used a copy, and a respawn came back.
    const auto any = [&](std::string_view prefix) {
        // Compares beginnings only, so the test does not fix which skill was copied or which unit
        // came back, at what count and level.
        return std::any_of(renderer.seen.begin(), renderer.seen.end(),
                           [&](const std::string& s) { return s.starts_with(prefix); });
    };
    EXPECT_TRUE(any("Used Cyan copySkill of "));
    EXPECT_TRUE(any("Used Rose copySkill of "));
    EXPECT_TRUE(any("Returned "));
}

// The digest sees every position, heading, target and draw: the renderer and a second run change none.
TEST(TacticsBattle, IsTheSameWithARendererAndAgain)
{
    const auto sheet = ProjectData();
    // Builds a fresh battle from a freshly loaded match on each call, so runs share only the sheet
    // and whatever renderer is passed.
    const auto digests = [&](BattleRenderer* renderer) {
        HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / "tactics_match.json", *sheet), renderer);
        return battle.RunToText(false, true);
    };
    TacticsRenderer renderer;
    // The run without a renderer is the reference. A difference in the next check alone points at
    // the renderer's influence; one in the last check means that the battle itself does not
    // repeat.
    const std::string first = digests(nullptr);
    EXPECT_EQ(digests(&renderer), first);
    EXPECT_EQ(digests(nullptr), first);
}

}  // namespace
}  // namespace Torka
