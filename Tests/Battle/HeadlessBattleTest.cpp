#include "ActorCompAccess.h"
#include "BattleTestFixture.h"
#include "OstrelLib/TempFolder.h"
#include "ProjectFiles.h"

#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleStateDigest.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace Torka {
namespace {

namespace fs = std::filesystem;
using namespace Torka::Test;
using OstrelLib::DVector2;
using OstrelLib::fixfloat;

std::string MatchText(const fs::path& match, BattleRenderer* renderer = nullptr,
                      std::optional<int32_t> seed = {}, bool digests = false)
{
    const auto sheet = ProjectData();
    HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / match, *sheet), renderer);
    if (seed)
        battle.SetRandSeed(*seed);
    return battle.RunToText(!digests, digests);
}

std::string DemoText(BattleRenderer* renderer = nullptr, std::optional<int32_t> seed = {})
{
    return MatchText("demo_match.json", renderer, seed);
}

void WriteText(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
}

TEST(BattleProjectData, EveryFactionHasBasesACommanderAndAPlayableDeck)
{
    const auto sheet = ProjectData();
    ASSERT_TRUE(sheet->Indices);
    EXPECT_NE(sheet->Hash, 0);
    BattleDatasheet changed = *sheet;
    changed.Hash = 0;
    EXPECT_EQ(BattleDataLoader::DataHash(changed), sheet->Hash);  // Hash itself does not count
    changed.BattleCommonData = std::make_shared<BattleCommonData>(*sheet->BattleCommonData);
    changed.BattleCommonData->battleWinAdsMedalRatio += 1;
    EXPECT_NE(BattleDataLoader::DataHash(changed), sheet->Hash);
    ASSERT_TRUE(sheet->BattleCommonData);
    const BattlePlayStyle& normal = *sheet->BattlePlayStyle.at("normal");
    EXPECT_EQ(normal.playTime, 180);
    EXPECT_GT(normal.doubleTime, 0);
    EXPECT_GT(normal.overTime, 0);
    EXPECT_TRUE(sheet->CostData.contains(normal.costId));

    for (const Faction faction : {Faction::US, Faction::GE, Faction::SU, Faction::GO}) {
        const std::string f = OstrelLib::LEnum<Faction>::ToString(faction);
        for (const char* suffix : {"_Base", "_Side"}) {
            const auto& base = sheet->UnitData.at(f + suffix);
            EXPECT_EQ(base->type, UnitType::building) << f << suffix;
            EXPECT_TRUE(sheet->WeaponData.contains(base->weapon)) << f << suffix;
        }
        EXPECT_TRUE(std::any_of(sheet->CmdrCategoryData.begin(), sheet->CmdrCategoryData.end(),
                                [&](const auto& c) { return c.second->faction == faction; }))
            << f;

        int32_t cards = 0;
        std::set<UnitType> kinds;
        bool turretTank = false;
        bool splashGun = false;
        for (const auto& [id, card] : sheet->CardData) {
            if (id.rfind(f + "_", 0) != 0)
                continue;
            ++cards;
            ASSERT_TRUE(card->unitData) << id;
            const UnitData& unit = *card->unitData;
            kinds.insert(unit.type);
            EXPECT_GT(unit.hitRadius, 0.0f) << id;
            const WeaponData& weapon = *sheet->WeaponData.at(unit.weapon);
            // Every card can take a bunker.
            EXPECT_GT(weapon.building.at(0), 0) << id;
            EXPECT_NE(static_cast<int32_t>(weapon.targetTypes) & static_cast<int32_t>(UnitTypeBits::building),
                      0)
                << id;
            turretTank |= unit.type == UnitType::heavy && weapon.turretPivot != TurretPivot::none;
            splashGun |= !weapon.splashRange.empty();
        }
        EXPECT_GE(cards, 8) << f;
        EXPECT_TRUE(kinds.contains(UnitType::infantry) && kinds.contains(UnitType::light) &&
                    kinds.contains(UnitType::heavy))
            << f;
        EXPECT_TRUE(turretTank) << f;
        EXPECT_TRUE(splashGun) << f;
    }
    // Direct fire is only on the direct-fire match's cards, which no deck shows.
    for (const auto& [id, card] : sheet->CardData) {
        if (card->unitData && !card->unitData->weapon.empty() &&
            sheet->WeaponData.at(card->unitData->weapon)->atkType == AtkType::projectile_Direct) {
            EXPECT_FALSE(card->showInDeck) << id;
        }
    }
}

TEST(HeadlessBattle, DemoBattleRunsWithoutTickFailures)
{
    const auto sheet = ProjectData();
    HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / "demo_match.json", *sheet));
    const HeadlessResult result = battle.Run();
    const std::string& log = battle.Machine().Debug().GetMsg(BattleDebug::Type::Normal);
    EXPECT_EQ(log.find("Exception"), std::string::npos) << log;
    EXPECT_GT(battle.AcceptedCommands(), 0);
    EXPECT_EQ(battle.RefusedCommands(), 0);
    EXPECT_TRUE(battle.Machine().Finished());
    // The story of the demo: the squads meet, blue takes a bunker of red's and then red's main base
    // before the play time is over (the trace holds the exact course).
    EXPECT_EQ(result.Winner, BattleTeam::blue);
    EXPECT_EQ(result.Blue, 3);
    EXPECT_EQ(result.Red, 0);
    EXPECT_LT(result.Ticks, 180 * 10);
    const BattlePlayTeam& red = *battle.Machine().GetPlayTeam(BattleTeam::red);
    ASSERT_NE(red.MainBase(), nullptr);
    EXPECT_TRUE(red.MainBase()->IsDead());
}

// Blue is US at faction level 7 with SU at 6, red GE and GO at 5. Each team's bases are its first
// member's units at the members' average level rounded up, with the average of the members' HP at
// their own levels: blue's main base (5200 + 5000) / 2, its bunkers (2860 + 2750) / 2.
TEST(HeadlessBattle, TeamBattleBasesAverageTheirMembersAndPlayToAResult)
{
    const auto sheet = ProjectData();
    HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / "team_match.json", *sheet));
    battle.Start();
    const struct
    {
        BattleTeam team;
        const char* mainBase;
        int32_t level;
        int32_t mainHP;
        int32_t bunkerHP;
    } teams[] = {
        {BattleTeam::blue, "US_Base", 7, 5100, 2805},
        {BattleTeam::red, "GE_Base", 5, 4800, 2640},
    };
    for (const auto& t : teams) {
        const BattlePlayTeam& team = *battle.Machine().GetPlayTeam(t.team);
        ASSERT_EQ(team.Members().size(), 2u);
        ASSERT_NE(team.MainBase(), nullptr);
        EXPECT_EQ(team.MainBase()->UnitData()->id, t.mainBase);
        EXPECT_EQ(team.MainBase()->Level(), t.level);
        EXPECT_EQ(team.MainBase()->MaxHP(), t.mainHP);
        for (const ActorComp* bunker : {team.LeftBunker(), team.RightBunker()}) {
            ASSERT_NE(bunker, nullptr);
            EXPECT_EQ(bunker->MaxHP(), t.bunkerHP);
        }
    }
    const HeadlessResult result = battle.Run();
    const std::string& log = battle.Machine().Debug().GetMsg(BattleDebug::Type::Normal);
    EXPECT_EQ(log.find("Exception"), std::string::npos) << log;
    EXPECT_EQ(battle.RefusedCommands(), 0);
    EXPECT_TRUE(battle.Machine().Finished());
    EXPECT_EQ(result.Winner, BattleTeam::blue);
    EXPECT_EQ(result.Blue, 2);
}

TEST(HeadlessBattle, SameSeedAndCommandsGiveTheSameTrace)
{
    const std::string first = DemoText();
    EXPECT_EQ(DemoText(), first);
    // The trace has a line for every 10th tick and ends with the result.
    EXPECT_EQ(first.rfind("10 ", 0), 0u);
    EXPECT_NE(first.find("\nresult: blue="), std::string::npos);
}

TEST(HeadlessBattle, TheRendererDoesNotChangeTheBattle)
{
    RecordingRenderer renderer;
    renderer.recordActorLife = true;
    EXPECT_EQ(DemoText(&renderer), DemoText());
    EXPECT_FALSE(renderer.events.empty());
}

// Notes what the special battle's units do, by unit and effect id, each once: the spawns of the truck and
// of the assault squad, the sniper's cloak and why it dropped, the effects applied, attached and refreshed,
// comas and points.
class SpecialRenderer : public RecordingRenderer
{
public:
    std::set<std::string> seen;

    void OnActorCreated(ActorComp* actor) override
    {
        RecordingRenderer::OnActorCreated(actor);
        // Carried units are made at the end of the tick in which their carrier ended its spawn display.
        const std::string& id = actor->UnitData()->id;
        if ((id == "SU_Desant" || id == "SU_Podmoga") && !setDown.contains(id))
            setDown[id] = {actor->Pos(), lastSpawnerAt};
    }
    void OnActorSpawnUnit(ActorComp* actor, fixfloat duration) override
    {
        seen.insert(fmt::format("SpawnUnit {} {}", actor->UnitData()->id, duration.RawValue()));
    }
    void OnActorSpawnUnitCancel(ActorComp* actor) override { lastSpawnerAt = actor->Pos(); }
    void OnActorEngageSpawnFinish(ActorComp* actor) override
    {
        seen.insert("EngageSpawnFinish " + actor->UnitData()->id);
    }
    void OnActorCloakChanged(ActorComp* actor, bool cloaked) override
    {
        // The snipers stay visible for 1.5 s (15 ticks) after their own shot or a hit; otherwise a
        // detector saw them.
        const int32_t now = actor->BM().CurrentTick();
        const char* why = cloaked                              ? "cloaked"
                          : now - actor->LastAttackTick() < 15 ? "shown by its shot"
                          : now - actor->LastDamageTick() < 15 ? "shown by a hit"
                                                               : "detected";
        seen.insert(fmt::format("Cloak {} {}", actor->UnitData()->id, why));
    }
    void OnActorEffectApply(ActorComp*, EffectInst* effect) override
    {
        seen.insert("Apply " + effect->Data().id);
    }
    void OnActorEffectAttach(ActorComp*, EffectInst* effect) override
    {
        seen.insert("Attach " + effect->Data().id);
    }
    void OnActorEffectRefresh(ActorComp*, EffectInst* effect) override
    {
        seen.insert(fmt::format("Refresh {} {}", effect->Data().id, effect->CheckCondition()));
    }
    void OnActorComaState(ActorComp* actor, EffectInst* effect) override
    {
        seen.insert(fmt::format("Coma {} {}", actor->UnitData()->id, effect->Data().id));
    }
    void OnActorHpChanged(ActorComp* actor, int32_t fromHp, int32_t toHp, ActorComp*, WeaponInst*,
                          bool) override
    {
        if (toHp > fromHp && actor->EffectComp() && actor->EffectComp()->IsComa())
            seen.insert("HealedInComa " + actor->UnitData()->id);
    }
    void OnPointAcquired(ActorComp* actor, CostType type, int32_t delta) override
    {
        seen.insert(fmt::format("Point {} {} {}", actor->UnitData()->id,
                                OstrelLib::LEnum<CostType>::ToString(type), delta));
    }

    // The first carried unit of each id: where it came on, and where its carrier stood then.
    std::map<std::string, std::pair<DVector2, DVector2>> setDown;
    DVector2 lastSpawnerAt;
};

// The special battle: SU's truck drives to its mark (-7, -6) and sets a squad of four down there in 1.5 s;
// SU's assault squad calls up two followers in 1 s when it engages, who come on 1.0 behind it; GO's
// snipers are cloaked until they shoot or SU's spotters see them; the effects that wait for their
// condition act: the heals by timer, the medics' one rally at 40 % HP, the assault squad's rage below half
// HP, an MP for each infantry kill of the squad set down, the armoured car's coma in which its repairs
// count, the veterans' determination. The renderer does not change the battle.
TEST(HeadlessBattle, TheSpecialBattleShowsEachFeatureAndKeepsItsTrace)
{
    SpecialRenderer renderer;
    EXPECT_EQ(MatchText("special_match.json", &renderer), MatchText("special_match.json"));
    const std::set<std::string>& seen = renderer.seen;
    ExpectSeen(seen, {
                         "SpawnUnit SU_Gruzovik 98304",  // 1.5 s
                         "SpawnUnit SU_Shturm 65536",    // 1 s
                         "EngageSpawnFinish SU_Shturm",
                         "Cloak GO_Francotirador detected",
                         "Cloak GO_Francotirador shown by its shot",
                         "Cloak GO_Francotirador cloaked",
                         "Apply GO_Francotirador_Spotted",
                         "Apply SU_Desant_Bandage",
                         "Apply GO_Baluarte_Repair",
                         "Apply GO_Medico_Rally",
                         "Apply SU_Desant_Trophy",
                         "Point SU_Desant MP 1",
                         "Refresh SU_Shturm_Fury true",
                         "Coma GO_Baluarte GO_Baluarte_LastStand",
                         "HealedInComa GO_Baluarte",
                         "Attach GO_Veterano_Rage",
                     });
    // The carried squads come on where their carriers stood: the truck at its mark, the followers 1.0
    // behind the assault squad's rear (its box is 0.6 long; blue faces up the field, behind is lower Y).
    auto& setDown = renderer.setDown;
    ASSERT_TRUE(setDown.contains("SU_Desant") && setDown.contains("SU_Podmoga"));
    const DVector2 mark(fixfloat(-7), fixfloat(-6));
    EXPECT_LT((setDown["SU_Desant"].first - mark).Length(), fixfloat(1));
    EXPECT_LT((setDown["SU_Desant"].first - setDown["SU_Desant"].second).Length(), fixfloat::FromFloat(0.1f));
    const auto [follower, squad] = setDown["SU_Podmoga"];
    EXPECT_LE(follower.Y, squad.Y - fixfloat::FromFloat(1.3f));
    EXPECT_GE(follower.Y, squad.Y - fixfloat::FromFloat(1.43f));
}

// Notes, each once, what the commander battle's skills left behind: the skills used, strikes without a
// shot of their own (the random artillery), aims, points, and the squads that no card sent, by how they
// came (the extras of a card, units through a back entrance without a mark, drops and death spawns at a
// point, gliders at a landing entrance).
class CommanderRenderer : public RecordingRenderer
{
public:
    std::set<std::string> seen;
    std::map<std::string, int32_t> fired;

    void OnCmdrSkillUsed(BattlePlayer*, CmdrSkillInst* skill, const DVector2&, OstrelLib::fixangle) override
    {
        seen.insert("Used " + OstrelLib::LEnum<CmdrSkillType>::ToString(skill->Data().skillType));
    }
    void OnCmdrSkillVFX(BattlePlayer*, CmdrSkillInst* skill, const DVector2&, OstrelLib::fixangle) override
    {
        seen.insert("Aim " + skill->Id());
    }
    void OnActorFireWeapon(ActorComp*, ActorComp*, WeaponInst* weapon) override { ++fired[weapon->data->id]; }
    void OnActorAttackSplash(ActorComp*, const DVector2&, WeaponInst* weapon, OstrelLib::fixangle,
                             const DVector2&, OstrelLib::fixangle, OstrelLib::fixangle) override
    {
        // A strike fired as a shot reports the shot first; the random artillery strikes without one.
        if (--fired[weapon->data->id] < 0) {
            seen.insert("Unfired " + weapon->data->id);
            fired[weapon->data->id] = 0;
        }
    }
    void OnPointAcquired(ActorComp* actor, CostType type, int32_t delta) override
    {
        seen.insert(fmt::format("Point {} {} {}", actor->UnitData()->id,
                                OstrelLib::LEnum<CostType>::ToString(type), delta > 0 ? "+" : "0"));
    }
    void OnPartyCreated(ActorParty* squad) override
    {
        const SpawnData& s = *squad->mSpawnData;
        const std::string& id = s.UnitData->id;
        if (s.HideActivateTimer)
            seen.insert("Extra " + id);
        else if (s.Entrance && s.Entrance->LinkTo == MapItemType::back &&
                 s.DeployMarking.Flag == MovingPos::Flags::None)
            seen.insert("Unmarked " + id);
        else if (!s.Entrance)
            seen.insert("AtPoint " + id);
        else if (s.Entrance->LinkTo == MapItemType::none)
            seen.insert(fmt::format("Landed {} {}", id, s.EntrancePos.ToString()));
    }
};

// The commander battle: every active kind used by a button, the passive kinds acting on their own, the
// glider landing by a standing bunker of blue's, and a cp effect; the renderer does not change the battle.
TEST(HeadlessBattle, TheCommanderBattleShowsEachSkillKindAndKeepsItsTrace)
{
    CommanderRenderer renderer;
    EXPECT_EQ(MatchText("commander_match.json", &renderer), MatchText("commander_match.json"));
    ExpectSeen(renderer.seen, {
                                  "Used weaponAttack", "Used weaponAttackTarget", "Used deployUnit",
                                  "Used deployUnitRnd", "Used deployUnitAll", "Used deployUnitAdd",
                                  "Aim US_Hartley_A_Marksman",  // weaponAttackTarget on the marked vehicle
                                  "Unfired US_Strike_Shell",    // weaponAttackRnd
                                  "Point US_Base MP +",         // cpToMp
                                  "Point GE_Base CP +",         // the cp effect of deployUnitAll
                                  "Extra GE_Grenadier",         // deployUnitAdd, armed
                                  "Extra US_Rifleman",  // deployUnitAdd, passive for armour of 4 MP or more
                                  "Unmarked US_Rifleman",              // deployUnitAuto
                                  "Unmarked GE_Jaeger",                // deployUnitMp
                                  "AtPoint GE_Jaeger",                 // deployUnitRnd
                                  "AtPoint GE_Grenadier",              // deployUnitDeath
                                  "Landed GE_Glider (-8.00, -22.00)",  // the glider by blue's left bunker
                              });
}

// The demo battle, a crowded one (over 100 actors for most of it) that drives the way-point search,
// the collision pass and the target queries hard, a two-against-two one on both lanes, and the special one
// of carried units, cloaks and conditional effects, the commander one of skills, the weapons one of dogs,
// weapon kinds and spreading effects, the support one of camps, flags, rebuilders, retreats and aces, and
// the demo with its anti-tank guns and heavy cannons firing direct:
// the state hash trace, and the full-state digest trace that also sees positions, headings, targets and
// random draws. A change that alters a battle on purpose
// records its traces again:
//   ./build/torka battle --hashes > Tests/Data/demo_battle_trace.txt
//   ./build/torka battle --digest > Tests/Data/demo_battle_digest.txt
//   ./build/torka battle --match Data/stress_match.json --hashes > Tests/Data/stress_battle_trace.txt
//   ./build/torka battle --match Data/team_match.json --hashes > Tests/Data/team_battle_trace.txt
//   ./build/torka battle --match Data/stress_match.json --digest > Tests/Data/stress_battle_digest.txt
//   ./build/torka battle --match Data/team_match.json --digest > Tests/Data/team_battle_digest.txt
//   ./build/torka battle --match Data/special_match.json --hashes > Tests/Data/special_battle_trace.txt
//   ./build/torka battle --match Data/special_match.json --digest > Tests/Data/special_battle_digest.txt
//   ./build/torka battle --match Data/commander_match.json --hashes > Tests/Data/commander_battle_trace.txt
//   ./build/torka battle --match Data/commander_match.json --digest > Tests/Data/commander_battle_digest.txt
//   ./build/torka battle --match Data/weapons_match.json --hashes > Tests/Data/weapons_battle_trace.txt
//   ./build/torka battle --match Data/weapons_match.json --digest > Tests/Data/weapons_battle_digest.txt
//   ./build/torka battle --match Data/support_match.json --hashes > Tests/Data/support_battle_trace.txt
//   ./build/torka battle --match Data/support_match.json --digest > Tests/Data/support_battle_digest.txt
//   ./build/torka battle --match Data/tactics_match.json --hashes > Tests/Data/tactics_battle_trace.txt
//   ./build/torka battle --match Data/tactics_match.json --digest > Tests/Data/tactics_battle_digest.txt
//   ./build/torka battle --match Data/directfire_match.json --hashes > Tests/Data/directfire_battle_trace.txt
//   ./build/torka battle --match Data/directfire_match.json --digest >
//   Tests/Data/directfire_battle_digest.txt
TEST(HeadlessBattle, TracesMatchTheRecordedOnes)
{
    const struct
    {
        const char* match;
        const char* hashTrace;
        const char* digestTrace;
    } cases[] = {
        {"demo_match.json", "demo_battle_trace.txt", "demo_battle_digest.txt"},
        {"stress_match.json", "stress_battle_trace.txt", "stress_battle_digest.txt"},
        {"team_match.json", "team_battle_trace.txt", "team_battle_digest.txt"},
        {"special_match.json", "special_battle_trace.txt", "special_battle_digest.txt"},
        {"commander_match.json", "commander_battle_trace.txt", "commander_battle_digest.txt"},
        {"weapons_match.json", "weapons_battle_trace.txt", "weapons_battle_digest.txt"},
        {"support_match.json", "support_battle_trace.txt", "support_battle_digest.txt"},
        {"tactics_match.json", "tactics_battle_trace.txt", "tactics_battle_digest.txt"},
        {"directfire_match.json", "directfire_battle_trace.txt", "directfire_battle_digest.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchText(c.match), ReadText(kTraceDir / c.hashTrace)) << c.match;
        EXPECT_EQ(MatchText(c.match, nullptr, {}, true), ReadText(kTraceDir / c.digestTrace)) << c.match;
    }
}

// The trace lines of one tick are the recorded traces' lines of that tick: "TICK HASH" and then
// "TICK DIGEST" on every 10th tick, nothing in between.
TEST(HeadlessBattle, TickTraceGivesTheRecordedLinesOfEveryTenthTick)
{
    const auto firstLine = [](const char* file) {
        const std::string text = ReadText(kTraceDir / file);
        return text.substr(0, text.find('\n') + 1);
    };
    const std::string hash10 = firstLine("demo_battle_trace.txt");
    const std::string digest10 = firstLine("demo_battle_digest.txt");
    ASSERT_EQ(hash10.rfind("10 ", 0), 0u) << hash10;
    ASSERT_EQ(digest10.size(), std::string("10 ").size() + 16 + 1) << digest10;

    const auto sheet = ProjectData();
    HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / "demo_match.json", *sheet));
    for (int32_t tick = 1; tick < 10; ++tick) {
        ASSERT_TRUE(battle.Step());
        EXPECT_EQ(TickTrace(battle.Machine(), tick, true, true), "") << "tick " << tick;
    }
    ASSERT_TRUE(battle.Step());
    const struct
    {
        bool hashes;
        bool digests;
        std::string expected;
    } cases[] = {
        {true, true, hash10 + digest10},
        {true, false, hash10},
        {false, true, digest10},
        {false, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickTrace(battle.Machine(), 10, c.hashes, c.digests), c.expected)
            << "hashes " << c.hashes << " digests " << c.digests;
}

// Each change of the state that the state hash does not see changes the digest.
TEST(BattleStateDigest, SeesPositionsHeadingsHPAndRandomDraws)
{
    const struct
    {
        const char* what;
        std::function<void(BattleMachine&, ActorComp&)> change;
    } cases[] = {
        {"a random draw", [](BattleMachine& bm, ActorComp&) { bm.Random().RandUInt(); }},
        {"a step of one raw unit",
         [](BattleMachine&, ActorComp& a) {
             ActorCompAccess::Pos(a).X = OstrelLib::fixfloat::FromValue(a.Pos().X.RawValue() + 1);
         }},
        {"a turn of one raw unit",
         [](BattleMachine&, ActorComp& a) {
             ActorCompAccess::Dir(a) = OstrelLib::fixangle::FromValue(a.Dir().RawValue() + 1);
         }},
        {"one HP less", [](BattleMachine&, ActorComp& a) { --ActorCompAccess::HP(a); }},
    };
    const auto sheet = ProjectData();
    for (const auto& c : cases) {
        HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / "demo_match.json", *sheet));
        battle.Step();
        BattleMachine& bm = battle.Machine();
        const uint64_t before = BattleStateDigest(bm);
        EXPECT_EQ(BattleStateDigest(bm), before);
        BattleField::ActorList actors;
        bm.Field().QueryAllActors(actors);
        ASSERT_FALSE(actors.empty());
        c.change(bm, *actors.back());
        EXPECT_NE(BattleStateDigest(bm), before) << c.what;
    }
}

TEST(BattleStateDigest, IsFnv1aOf64Bits)
{
    // The published FNV-1a 64 test values.
    const auto of = [](std::string_view text) {
        return Fnv1a64(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    };
    EXPECT_EQ(of(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(of("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(of("foobar"), 0x85944171f73967e8ull);
}

#ifdef TORKA_EXE
// The torka program's standard output and error together.
std::string RunProgram(const std::string& args, int& status)
{
    return ReadCommand(std::string("'") + TORKA_EXE + "' " + args + " 2>&1", status);
}

const std::string kDataOption = "--data '" + kDataDir.string() + "'";

TEST(HeadlessBattle, TheProgramPrintsTheSameTraceInEveryProcess)
{
    int status = -1;
    const std::string first = RunProgram("battle --hashes " + kDataOption, status);
    EXPECT_EQ(status, 0) << first;
    EXPECT_EQ(RunProgram("battle --hashes " + kDataOption, status), first);
    EXPECT_EQ(first, DemoText());
    EXPECT_EQ(RunProgram("battle --hashes " + kDataOption + " --seed 99", status), DemoText(nullptr, 99));
    EXPECT_EQ(RunProgram("battle --hashes " + kDataOption + " --match Data/team_match.json", status),
              MatchText("team_match.json"));
    EXPECT_EQ(RunProgram("battle --digest " + kDataOption, status),
              ReadText(kTraceDir / "demo_battle_digest.txt"));
    const std::string special = "battle --hashes " + kDataOption + " --match Data/special_match.json";
    const std::string specialTrace = RunProgram(special, status);
    EXPECT_EQ(status, 0) << specialTrace;
    EXPECT_EQ(RunProgram(special, status), specialTrace);
    EXPECT_EQ(specialTrace, MatchText("special_match.json"));
}

// The weapons battle prints one trace in every process, and its log shows no failed tick.
TEST(HeadlessBattle, TheProgramPlaysTheWeaponsBattleAlikeInEveryProcess)
{
    int status = -1;
    const std::string weapons = "battle --hashes " + kDataOption + " --match Data/weapons_match.json";
    const std::string trace = RunProgram(weapons, status);
    EXPECT_EQ(status, 0) << trace;
    EXPECT_EQ(RunProgram(weapons, status), trace);
    EXPECT_EQ(trace, MatchText("weapons_match.json"));
    const ProgramRun run = RunTorka("battle " + kDataOption + " --match Data/weapons_match.json --log");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("===[ Normal Log ]==="), std::string::npos);
    EXPECT_EQ(run.out.find("Exception"), std::string::npos);
}

// The battle log after the result line shows the units that the truck and the assault squad set down, and
// no tick failed.
TEST(HeadlessBattle, TheProgramLogsTheCarriedUnitsOfTheSpecialBattle)
{
    const ProgramRun run = RunTorka("battle " + kDataOption + " --match Data/special_match.json --log");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::size_t log = run.out.find("===[ Normal Log ]===");
    ASSERT_NE(log, std::string::npos) << run.out;
    EXPECT_EQ(run.out.rfind("result: ", 0), 0u) << run.out.substr(0, 200);
    for (const char* carried : {"Spawn : Blue, SU_Desant, ", "Spawn : Blue, SU_Podmoga, "})
        EXPECT_NE(run.out.find(carried, log), std::string::npos) << carried;
    EXPECT_EQ(run.out.find("Exception"), std::string::npos);
}

// The commander battle's log shows each skill used with its kind's success and no failed tick.
TEST(HeadlessBattle, TheProgramLogsEverySkillOfTheCommanderBattleAsUsed)
{
    const ProgramRun run = RunTorka("battle " + kDataOption + " --match Data/commander_match.json --log");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* skill : {"Blue, US_Hartley_A_Barrage, True", "Blue, US_Hartley_A_Mortar, True",
                              "Blue, US_Hartley_A_Marksman, True", "Blue, US_Hartley_A_Airborne, True",
                              "Red, GE_Vossberg_A_Stuka, True", "Red, GE_Vossberg_A_Fallschirm, True",
                              "Red, GE_Vossberg_A_Blitz, True", "Red, GE_Vossberg_A_Storm, True"})
        EXPECT_NE(run.out.find(std::string("ExecuteSkill : ") + skill), std::string::npos) << skill;
    for (std::size_t at = 0; (at = run.out.find("ExecuteSkill : ", at)) != std::string::npos; ++at) {
        const std::string line = run.out.substr(at, run.out.find('\r', at) - at);
        EXPECT_TRUE(line.ends_with(", True")) << line;
    }
    EXPECT_EQ(run.out.find("Exception"), std::string::npos);
}

// Player 0 plays each card of its deck by id at tick 1: the four cards that are not in the hand then are
// skipped.
// The support battle plays through with its log and no tick fails.
TEST(HeadlessBattle, TheProgramPlaysTheSupportBattleWithoutException)
{
    const ProgramRun run = RunTorka("battle " + kDataOption + " --match Data/support_match.json --log");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("result: ", 0), 0u);
    EXPECT_EQ(run.out.find("Exception"), std::string::npos);
    EXPECT_NE(run.out.find("Effect attached : SU_Rebuilt"), std::string::npos);
}

// The tactics battle plays through with its log, every skill command used and no tick failing.
TEST(HeadlessBattle, TheProgramPlaysTheTacticsBattleWithoutException)
{
    const ProgramRun run = RunTorka("battle " + kDataOption + " --match Data/tactics_match.json --log");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("result: ", 0), 0u);
    EXPECT_EQ(run.out.find("Exception"), std::string::npos);
    for (std::size_t at = 0; (at = run.out.find("ExecuteSkill : ", at)) != std::string::npos; ++at) {
        const std::string line = run.out.substr(at, run.out.find('\r', at) - at);
        EXPECT_TRUE(line.ends_with(", True")) << line;
    }
}

TEST(HeadlessBattle, TheProgramShowsSkippedCommandsAndFailsUnlessToldToKeepGoing)
{
    std::string text = ReadText(kDataDir / "demo_match.json");
    const std::string commands = "\"Commands\": [";
    text.resize(text.find(commands) + commands.size());
    const char* cards[] = {"US_Rifleman", "US_Gunner", "US_Jeep",    "US_Halftrack",
                           "US_Bazooka",  "US_Ranger", "US_Bulwark", "US_Howitzer"};
    for (const char* card : cards)
        text += std::string(card == cards[0] ? "" : ",") + "{\"Tick\": 1, \"Player\": 0, \"Card\": \"" +
                card + "\", \"X\": -7.0, \"Y\": -6.0, \"Entrance\": 8}";
    text += "]}";
    OstrelTest::TempFolder temp;
    const fs::path match = temp.Path() / "skip_match.json";
    WriteText(match, text);
    const std::string args = "battle " + kDataOption + " --match '" + match.string() + "'";

    const ProgramRun failed = RunTorka(args);
    EXPECT_EQ(failed.exitCode, 3) << failed.err;
    std::size_t lines = 0;
    for (std::size_t at = 0;
         (at = failed.err.find("tick 1: command skipped: card US_", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 4u) << failed.err;
    EXPECT_NE(failed.err.find(" is not in the hand of player 0\n"), std::string::npos) << failed.err;
    EXPECT_EQ(failed.out.rfind("result: ", 0), 0u) << failed.out;

    const ProgramRun kept = RunTorka(args + " --keep-going --log");
    EXPECT_EQ(kept.exitCode, 0) << kept.err;
    EXPECT_EQ(kept.err, failed.err);
    EXPECT_NE(kept.out.find("===[ Normal Log ]===\r\n"), std::string::npos);
    EXPECT_NE(kept.out.find(":Headless: US_"), std::string::npos);
}

TEST(HeadlessBattle, TheProgramFailsOnABadMatchFile)
{
    OstrelTest::TempFolder temp;
    const fs::path bad = temp.Path() / "bad_match.json";
    WriteText(bad, "{\"RandSeed\": 1, \"Players\": [}");
    int status = 0;
    const std::string out = RunProgram("battle " + kDataOption + " --match '" + bad.string() + "'", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("bad_match.json: malformed JSON at line 1"), std::string::npos) << out;
}
#endif

TEST(HeadlessBattle, FailedTicksAndSkippedCommandsAreListedInOrder)
{
    const auto sheet = ProjectData();
    HeadlessMatch match = HeadlessMatch::Load(kDataDir / "demo_match.json", *sheet);
    match.Commands.resize(1);
    const HeadlessMatch::Command play = match.Commands[0];
    match.Commands.clear();
    // At tick 2 player 0 plays every card of the deck by id: four of them are not in the hand.
    for (const auto& card : match.Info.Players[0].DeckData->Cards) {
        HeadlessMatch::Command command = play;
        command.Tick = 2;
        command.Cmd.PlayerIndex = 0;
        command.CardId = card->id;
        match.Commands.push_back(command);
    }
    RecordingRenderer renderer;
    renderer.onBeforeTick = [](int32_t tick) {
        if (tick == 3)
            throw std::runtime_error("boom");
    };
    HeadlessBattle battle(sheet, std::move(match), &renderer);
    for (int32_t t = 0; t < 5; ++t)
        battle.Step();

    EXPECT_EQ(battle.SkippedCommands(), 4);
    ASSERT_EQ(battle.Failures().size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        const HeadlessFailure& skipped = battle.Failures()[i];
        EXPECT_EQ(skipped.What, HeadlessFailure::Kind::commandSkipped);
        EXPECT_EQ(skipped.ToString().rfind("tick 2: command skipped: card US_", 0), 0u) << skipped.ToString();
        EXPECT_NE(skipped.Message.find(" is not in the hand of player 0"), std::string::npos);
    }
    const HeadlessFailure& failed = battle.Failures()[4];
    EXPECT_EQ(failed.What, HeadlessFailure::Kind::tickFailed);
    EXPECT_EQ(failed.ToString(), "tick 3: the tick failed: boom (std::runtime_error)");
}

TEST(HeadlessBattle, CommandsRunTenTicksAfterTheirIssueTick)
{
    const auto sheet = ProjectData();
    HeadlessMatch match = HeadlessMatch::Load(kDataDir / "demo_match.json", *sheet);
    match.Commands.resize(1);
    const int32_t issue = match.Commands[0].Tick;
    HeadlessBattle battle(sheet, std::move(match));
    for (int32_t t = 0; t < issue + 9; ++t)
        battle.Step();
    EXPECT_EQ(battle.Machine().Stat().ExecutedCommands, 0);
    battle.Step();
    EXPECT_EQ(battle.Machine().Stat().ExecutedCommands, 1);
    EXPECT_EQ(battle.AcceptedCommands(), 1);
}

}  // namespace
}  // namespace Torka
