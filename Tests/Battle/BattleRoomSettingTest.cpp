/*
 * Checks how the text of a room setting, a chain of names and values split by bars, is parsed and
 * applied to a battle machine. Apply passes the parsed setting to the renderer, picks the play
 * style, and depending on the type of room also chooses a map, installs defence sequences or
 * renames the opponent. The fixture supplies the game data these steps look up, and a recording
 * renderer keeps the notices in order, so the tests compare the machine's style with an exact list
 * of events. Game data and string table are also set outside the machine, so tests that change
 * them put them back.
 */
#include "FieldTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LStringTable.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Share/TorkaGameData.h"

#include <any>

namespace Torka {
namespace {

using namespace Torka::Test;

class SettingRenderer : public RecordingRenderer
{
public:
    // Kept after the call, so a test can question the parsed setting that the machine passed on.
    std::shared_ptr<const BattleRoomSetting> setting;
    void SetBattleRoomSetting(std::shared_ptr<const BattleRoomSetting> s) override
    {
        setting = std::move(s);
        events.push_back("RoomSetting");
    }
    void OnRenderEvent(RenderEvent evt, const std::any& data) override
    {
        // An empty payload is written as null, which is how a request without a fixed map shows up
        // in the events. A payload of another type than int32_t would make any_cast throw and fail
        // the test.
        events.push_back("RenderEvent " + OstrelLib::LEnum<RenderEvent>::ToString(evt) + " " +
                         (data.has_value() ? std::to_string(std::any_cast<int32_t>(data)) : "null"));
    }
};

// Challenges of every mode in the game data that the machine is given, a team-play style and the enemy
// name of defence challenges.
class RoomSettingTest : public FieldTest
{
protected:
    SettingRenderer renderer;
    // Read from the base class's machine, which is complete by then because bases are built before
    // members. The tests pass it to settings they build themselves.
    std::shared_ptr<const TorkaGameData> gameData = bm.GameData();

    RoomSettingTest() : FieldTest(MakeFieldDatasheet(), MakeChallenges())
    {
        sheet->TeamPlayData = std::make_shared<TeamPlayData>();
        sheet->TeamPlayData->playStyle = "overtime";
        bm.SetRenderer(&renderer);
        auto texts = std::make_shared<OstrelLib::LStringTable::Dictionary>();
        (*texts)["Challenge.Defense.EnemyName"] = "Iron Guard";
        SetStringTable(std::make_shared<OstrelLib::LStringTable>(texts));
    }
    // The string table is set through a free function and would outlive the fixture, so it is
    // taken away again for the tests that follow.
    ~RoomSettingTest() override { SetStringTable(nullptr); }

    // Static because it runs as an argument for the base class, before any member of this class
    // exists.
    static std::shared_ptr<const TorkaGameData> MakeChallenges()
    {
        auto data = std::make_shared<TorkaGameData>();
        for (auto [id, mode] :
             {std::pair{"ch_deck", ChallengeMode::deck}, std::pair{"ch_def", ChallengeMode::defense},
              std::pair{"ch_tw", ChallengeMode::totalWar}, std::pair{"ch_ace", ChallengeMode::dozadiRid}}) {
            auto row = std::make_shared<ChallengeData>();
            row->id = id;
            row->mode = mode;
            data->ChallengeData[id] = row;
        }
        auto deck = std::make_shared<ChallengeDeckModeData>();
        deck->playStyle = "endless";
        deck->mapIds = "3";
        // The key is the whole setId of the setting, including the step after the underscore.
        data->ChallengeDeckModeData["abc_3"] = deck;
        auto totalWar = std::make_shared<ChallengeTotalWarModeData>();
        totalWar->playStyle = "ModeTotalWar2";
        data->ChallengeTotalWarModeData["tw1"] = totalWar;
        auto defense = std::make_shared<ChallengeDefenseModeData>();
        defense->playStyle = "endless";
        defense->mapIds = "4,5";
        defense->sequenceHash = 1234;
        data->ChallengeDefenseModeData["S1"] = defense;
        for (auto [set, faction, step] :
             {std::tuple{"S1", Faction::GE, 1}, std::tuple{"S1", Faction::US, 2},
              std::tuple{"S2", Faction::GE, 3}, std::tuple{"S1", Faction::GE, 4}}) {
            auto row = std::make_shared<ChallengeDefenseSequenceData>();
            row->setId = set;
            row->faction = faction;
            row->sequence = std::make_shared<BattleSequence>();
            row->sequence->step = step;
            data->ChallengeDefenseSequenceData.push_back(row);
        }
        return data;
    }
};

TEST_F(RoomSettingTest, TeamPlayUsesTheTeamPlayStyleAndAsksForARandomMap)
{
    // The match asks for the normal style, but the style named in the team-play data takes its
    // place.
    BattleRoomSetting::Apply(bm, BattleRoomSetting::MakeTeamPlay(), "normal");
    EXPECT_EQ(bm.StyleData(), sheet->BattlePlayStyle.at("overtime").get());
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"RoomSetting", "RenderEvent CustomMapIndex null"}));
    ASSERT_TRUE(renderer.setting);
    EXPECT_TRUE(renderer.setting->IsTeamPlay());
    EXPECT_TRUE(renderer.setting->IsRandomMap());
    EXPECT_EQ(BattleRoomSetting::MakeTeamPlay(), "type|2vs2");
}

TEST_F(RoomSettingTest, SettingWithoutTypeAppliesTheMatchStyleOnly)
{
    // The text has no type, so no mode applies and no map event follows; the style passed with the
    // match is used as it is.
    BattleRoomSetting::Apply(bm, "id|x|aiKind", "endless");
    EXPECT_EQ(bm.StyleData(), sheet->BattlePlayStyle.at("endless").get());
    EXPECT_EQ(renderer.events, std::vector<std::string>{"RoomSetting"});
    EXPECT_EQ(renderer.setting->Type(), std::nullopt);
    EXPECT_EQ((*renderer.setting)["id"], "x");
    EXPECT_EQ((*renderer.setting)["aiKind"], std::nullopt);  // a trailing name without value

    // Without a setting the renderer hears nothing, but the match's style applies; an empty one keeps it.
    renderer.events.clear();
    BattleRoomSetting::Apply(bm, "", "overtime");
    EXPECT_TRUE(renderer.events.empty());
    EXPECT_EQ(bm.StyleData(), sheet->BattlePlayStyle.at("overtime").get());
    BattleRoomSetting::Apply(bm, "", "");
    EXPECT_EQ(bm.StyleData(), sheet->BattlePlayStyle.at("overtime").get());
    EXPECT_EQ(BattleRoomSetting("").Type(), std::string());
}

TEST_F(RoomSettingTest, MapListEntryIsTheSeedReadUnsignedModuloTheLength)
{
    struct Row
    {
        int32_t seed;
        const char* maps;
        const char* event;
    };
    for (const Row& r :
         {Row{-1, "7, 8,9", "RenderEvent CustomMapIndex 7"}, Row{5, "7,8,9", "RenderEvent CustomMapIndex 9"},
          Row{-2, "1*,2", "RenderEvent CustomMapIndex -1"}, Row{3, "x", "RenderEvent CustomMapIndex 0"}}) {
        renderer.events.clear();
        bm.SetRandSeed(r.seed);
        BattleRoomSetting::ChangeCustomMap(bm, r.maps);
        EXPECT_EQ(renderer.events, std::vector<std::string>{r.event}) << r.seed << " " << r.maps;
    }
    renderer.events.clear();
    BattleRoomSetting::ChangeCustomMap(bm, "");
    EXPECT_TRUE(renderer.events.empty());
}

TEST_F(RoomSettingTest, DeckSetIdSplitsAtItsLastUnderscore)
{
    struct Row
    {
        const char* setId;
        const char* set;
        int32_t step;
    };
    for (const Row& r :
         {Row{"abc_3", "abc", 3}, Row{"abc", "abc", 0}, Row{"a_b_12", "a_b", 12}, Row{"abc_x", "abc", 0}}) {
        const BattleRoomSetting setting(std::string("type|challenge|id|ch_deck|aiKind|hard|setId|") + r.setId,
                                        gameData);
        const auto deck = setting.MapToChallengeDeckMode();
        // Of these ids only abc_3 has a row in the game data, so the mapping needs the challenge
        // itself to be known but not the set.
        ASSERT_TRUE(deck) << r.setId;
        EXPECT_EQ(deck->SetId, r.set);
        EXPECT_EQ(deck->Step, r.step);
        EXPECT_EQ(deck->AIKind, "hard");
        EXPECT_EQ(setting.ChallengeMode(), ChallengeMode::deck);
        EXPECT_FALSE(setting.MapToChallengeDefenseMode());
    }
    // The id is looked up only for rooms of the challenge type, so a friendly battle finds nothing
    // even with a valid id.
    EXPECT_EQ(BattleRoomSetting("type|friendlyBattle|id|ch_deck", gameData).ChallengeData(), nullptr);
    EXPECT_EQ(BattleRoomSetting("type|challenge|id|nope", gameData).ChallengeMode(), ChallengeMode::none);
    EXPECT_EQ(BattleRoomSetting("type|challenge|id|ch_deck").ChallengeData(), nullptr);  // no game data
    EXPECT_EQ(BattleRoomSetting::MakeChallengeDozadiRid("ch_ace"), "type|challenge|id|ch_ace");
    EXPECT_EQ(
        BattleRoomSetting(BattleRoomSetting::MakeChallengeDozadiRid("ch_ace"), gameData).ChallengeMode(),
        ChallengeMode::dozadiRid);
}

TEST_F(RoomSettingTest, DefenceChallengeInstallsOnlyThePlayersFactionRows)
{
    BattleMachine defence(sheet, gameData);
    MatchInfoData mid = MakeMatch(*sheet);
    // Puts the GE player on the blue side. The sequences must follow this player's faction, and
    // Bob therefore becomes the blue name checked below.
    std::swap(mid.Players[0], mid.Players[1]);  // GE player first
    // Has to come before Apply, which needs the players for the faction filter and for the new
    // name.
    defence.SetMatchInfo(mid);
    defence.SetRenderer(&renderer);
    BattleRoomSetting::Apply(defence, "type|challenge|id|ch_def|setId|S1", "normal");

    EXPECT_EQ(defence.StyleData(), sheet->BattlePlayStyle.at("endless").get());
    const auto* sequences = defence.Command().Sequences();
    ASSERT_NE(sequences, nullptr);
    std::vector<int32_t> steps;
    for (int i = 0; i < sequences->Count(); ++i)
        steps.push_back(sequences->GetValueAt(i)->step);
    // Both matching rows are installed, in the order they have in the game data.
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(defence.GetPrimaryPlayer(BattleTeam::red)->UserName(), "Iron Guard");
    EXPECT_EQ(defence.GetPrimaryPlayer(BattleTeam::blue)->UserName(), "Bob");
    // The match seed is 7 and the set lists maps 4 and 5, so 7 modulo 2 is 1 and picks map 5.
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"RoomSetting", "RenderEvent CustomMapIndex 5"}));

    SetStringTable(nullptr);  // without the text the name stays
    BattleRoomSetting::ChangePlayerName(defence, BattleTeam::blue, "Challenge.Defense.EnemyName");
    EXPECT_EQ(defence.GetPrimaryPlayer(BattleTeam::blue)->UserName(), "Bob");
}

TEST_F(RoomSettingTest, DeckAndTotalWarChallengesTakeStyleAndMapOfTheirSet)
{
    BattleRoomSetting::Apply(bm, "type|challenge|id|ch_deck|setId|abc_3", "normal");
    EXPECT_EQ(bm.StyleData(), sheet->BattlePlayStyle.at("endless").get());
    // The set lists a single map, so any seed picks it.
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"RoomSetting", "RenderEvent CustomMapIndex 3"}));
    BattleRoomSetting::Apply(bm, "type|challenge|id|ch_tw|setId|tw1", "normal");
    // The set brings in the ModeTotalWar2 style, and with it duplicate cards are allowed.
    EXPECT_TRUE(bm.EnableDuplicateCardMode());
    // A set missing from the game data ends in an exception instead of a fallback to the match's
    // style.
    EXPECT_THROW(BattleRoomSetting::Apply(bm, "type|challenge|id|ch_tw|setId|missing", "normal"),
                 OstrelLib::NullReferenceError);
    renderer.events.clear();
    BattleRoomSetting::Apply(bm, "type|challenge|id|ch_ace",
                             "normal");  // the tank-ace mode sets nothing here
    EXPECT_EQ(renderer.events, std::vector<std::string>{"RoomSetting"});
}

TEST_F(RoomSettingTest, ModeHashComesOnlyFromDefenceSets)
{
    struct Row
    {
        const char* setting;
        int32_t hash;
    };
    for (const Row& r :
         {Row{"type|challenge|id|ch_def|setId|S1", 1234}, Row{"type|challenge|id|ch_def|setId|S9", 0},
          Row{"type|challenge|id|ch_def", 0}, Row{"type|challenge|id|ch_deck|setId|S1", 0},
          Row{"type|challenge|id|ch_tw|setId|S1", 0}, Row{"type|2vs2|setId|S1", 0}}) {
        EXPECT_EQ(BattleModeHelper::GetModeHash(BattleRoomSetting(r.setting, gameData)), r.hash) << r.setting;
    }
    // A match description is read against the loaded game data, as the lobby checks a replay.
    MatchInfoData mid;
    mid.Setting = "type|challenge|id|ch_def|setId|S1";
    // Here the game data comes from the global setting rather than from an argument, so the hash
    // is 0 until SetGameData has run.
    EXPECT_EQ(BattleModeHelper::GetModeHash(mid), 0);
    SetGameData(std::make_shared<TorkaGameData>(*gameData));
    EXPECT_EQ(BattleModeHelper::GetModeHash(mid), 1234);
    // Clears the global game data again, so later tests start without it.
    SetGameData(nullptr);
    EXPECT_EQ(BattleModeHelper::GetModeHash(MatchInfoData()), 0);
}

TEST(BattleRoomSettingParse, LaterNamesWinAndValuesCanBeSet)
{
    // The name id appears twice and the second value, 2, replaces the first.
    BattleRoomSetting setting("type|friendlyBattle|id|1|id|2");
    EXPECT_TRUE(setting.IsFriendlyBattle());
    EXPECT_TRUE(setting.IsRandomMap());
    EXPECT_FALSE(setting.IsChallenge());
    EXPECT_EQ(setting["id"], "2");
    // Set also accepts a name that the text did not contain.
    setting.Set("setId", "s");
    EXPECT_EQ(setting["setId"], "s");
    EXPECT_EQ(setting["nothing"], std::nullopt);
}

}  // namespace
}  // namespace Torka
