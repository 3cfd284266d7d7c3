#include "BattleTestFixture.h"
#include "OstrelLib/TempFolder.h"

#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

// Tests run in the source root, where the project's data lives.
namespace Torka {
namespace {

namespace fs = std::filesystem;
using namespace Torka::Test;

const fs::path kDataDir = "Data";

std::shared_ptr<BattleDatasheet> ProjectData()
{
    static const auto sheet = BattleDataLoader::LoadFolder(kDataDir / "Battle");
    return sheet;
}

std::string MatchText(const fs::path& match, BattleRenderer* renderer = nullptr,
                      std::optional<int32_t> seed = {})
{
    const auto sheet = ProjectData();
    HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / match, *sheet), renderer);
    if (seed)
        battle.SetRandSeed(*seed);
    return battle.RunToText(true);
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
    // No weapon fires projectiles: their damage comes with a presentation this program does not have.
    for (const auto& [id, weapon] : sheet->WeaponData) {
        EXPECT_EQ(weapon->projectileCount, 0) << id;
        EXPECT_NE(weapon->atkType, AtkType::projectile_Direct) << id;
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

// The demo battle, a crowded one (over 100 actors for most of it) that drives the way-point search,
// the collision pass and the target queries hard, and a two-against-two one on both lanes. A change
// that alters a battle on purpose records its trace again:
//   ./build/torka battle --hashes > Tests/Data/demo_battle_trace.txt
//   ./build/torka battle --match Data/stress_match.json --hashes > Tests/Data/stress_battle_trace.txt
//   ./build/torka battle --match Data/team_match.json --hashes > Tests/Data/team_battle_trace.txt
TEST(HeadlessBattle, TracesMatchTheRecordedOnes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"demo_match.json", "Tests/Data/demo_battle_trace.txt"},
        {"stress_match.json", "Tests/Data/stress_battle_trace.txt"},
        {"team_match.json", "Tests/Data/team_battle_trace.txt"},
    };
    for (const auto& [match, trace] : cases) {
        std::ifstream in(trace, std::ios::binary);
        ASSERT_TRUE(in) << trace;
        const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(MatchText(match), recorded) << match;
    }
}

#ifdef TORKA_EXE
std::string RunProgram(const std::string& args, int& status)
{
    const std::string command = std::string("'") + TORKA_EXE + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

TEST(HeadlessBattle, TheProgramPrintsTheSameTraceInEveryProcess)
{
    int status = -1;
    const std::string first = RunProgram("battle --hashes --data Data", status);
    EXPECT_EQ(status, 0) << first;
    EXPECT_EQ(RunProgram("battle --hashes --data Data", status), first);
    EXPECT_EQ(first, DemoText());
    EXPECT_EQ(RunProgram("battle --hashes --data Data --seed 99", status), DemoText(nullptr, 99));
    EXPECT_EQ(RunProgram("battle --hashes --data Data --match Data/team_match.json", status),
              MatchText("team_match.json"));
}

TEST(HeadlessBattle, TheProgramFailsOnABadMatchFile)
{
    OstrelTest::TempFolder temp;
    const fs::path bad = temp.Path() / "bad_match.json";
    WriteText(bad, "{\"RandSeed\": 1, \"Players\": [}");
    int status = 0;
    const std::string out = RunProgram("battle --data Data --match '" + bad.string() + "'", status);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("bad_match.json: malformed JSON at line 1"), std::string::npos) << out;
}
#endif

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
