// "MatchChallenge" and the settlement of a challenge battle: every check before anything is spent, the
// cost spent once, the match of the challenge's mode, and a reward step the server works out from its own
// machine's outcome, clamped to the reward table.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Server/ChallengeRoom.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;
using OstrelLib::DateTime;
using OstrelLib::LDateTime;

class ChallengeMatchRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        // The server's tables: the total-war AI decks are the server's only.
        data = DatasheetCook::GameDataFromBag(DatasheetCook::Cook(Torka::Test::kDataDir));
        SetGameData(data);
        Prepare();
    }
    // US and GE each with the new account's first commander and its deck, 20 medals and the rotation open
    // on `open` for the week; SU not opened.
    void Prepare(const std::string& usOpen = "ch_defense_week")
    {
        account = Account{};
        account.Id = "CHALLENGE1";
        for (const auto& [faction, category] :
             {std::pair{Faction::US, "US_Hartley"}, std::pair{Faction::GE, "GE_Vossberg"}}) {
            auto part = AccountFaction::Create(faction, 0);
            const auto cmdr = part->CreateCmdrData(category);
            int32_t overGold = 0;
            for (const std::string& card : *cmdr->DeckData.front()->Cards)
                part->AddInvenCard(account, card, 1, overGold, true);
            part->ChallengeInfo = std::make_shared<ChallengeInfo>();
            part->ChallengeInfo->ChallengeMedal = 20;
            part->ChallengeRotationInfo = std::make_shared<ChallengeRotationInfo>();
            account.Factions[faction] = part;
        }
        Open(Faction::US, usOpen);
        Open(Faction::GE, "ch_totalwar_week");
    }
    void Open(Faction faction, const std::string& id)
    {
        ChallengeRotationInfo& rotation = *account.GetFactionData(faction)->ChallengeRotationInfo;
        rotation.CurrChallengeId = id;
        rotation.OpenDate = LDateTime::DateTotalSec(DateTime(2024, 3, 1));
        rotation.CloseDate = LDateTime::DateTotalSec(DateTime(2024, 3, 4));
    }
    static C_MatchChallenge Request(const char* id, int32_t cost, Faction faction = Faction::US)
    {
        C_MatchChallenge request;
        request.Faction = faction;
        request.ChallengeId = id;
        request.UseChallengeMedal = cost;
        request.CmdrCategory = faction == Faction::GE ? "GE_Vossberg" : "US_Hartley";
        return request;
    }
    ChallengeInfo& Info(Faction faction = Faction::US)
    {
        return *account.GetFactionData(faction)->ChallengeInfo;
    }
    ChallengeInfo::ModeStatus& Run(const std::string& id, Faction faction = Faction::US)
    {
        return Info(faction).ActiveMode[id];
    }
    std::string Json() const { return OstrelLib::LJson::ToJson(account); }

    Account account;
};

TEST_F(ChallengeMatchRulesTest, EachRefusalHasItsCodeAndSpendsNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> setUp;
        C_MatchChallenge request;
        E_Challenge code;
    };
    C_MatchChallenge otherFaction = Request("ch_defense_week", 5);
    otherFaction.CmdrCategory = "GE_Vossberg";
    C_MatchChallenge noPreset = Request("ch_defense_week", 5);
    noPreset.PresetIndex = 2;
    const Case cases[] = {
        {"a cost not in the list", [] {}, Request("ch_defense_week", 3), E_Challenge::Invalid},
        {"a closed rotation", [this] { account.GetFactionData(Faction::US)->ChallengeRotationInfo->Close(); },
         Request("ch_defense_week", 5), E_Challenge::NotCorrectTime},
        {"a window that has closed", [this] { SetNow(DateTime(2024, 3, 4, 0, 0, 1)); },
         Request("ch_defense_week", 5), E_Challenge::NotCorrectTime},
        {"another challenge than the rotation's", [] {}, Request("ch_totalwar_week", 5),
         E_Challenge::NotCorrectTime},
        {"a commander of another faction", [] {}, otherFaction, E_Challenge::Invalid},
        {"a preset without a deck", [] {}, noPreset, E_Challenge::Invalid},
        {"a second entry", [this] { LobbyRules::MatchChallenge(account, Request("ch_defense_week", 0), 1); },
         Request("ch_defense_week", 5), E_Challenge::EnterLimit},
        {"a completed run whose reward waits",
         [this] {
             Run("ch_defense_week").FixCompleted();
             Run("ch_defense_week").RewardValue = "rare";
         },
         Request("ch_defense_week", 0), E_Challenge::EnterLimit},
        {"too few medals", [this] { Info().ChallengeMedal = 4; }, Request("ch_defense_week", 5),
         E_Challenge::NotEnoughChallengeMedal},
        {"the tank-ace challenge", [this] { Open(Faction::US, "dozadiRid"); }, Request("dozadiRid", 5),
         E_Challenge::Invalid},
        {"a faction not opened", [] {}, Request("ch_defense_week", 5, Faction::SU), E_Challenge::NoFactData},
    };
    for (const Case& c : cases) {
        SetNow(DateTime(2024, 3, 1, 12, 0, 0));
        Prepare();
        c.setUp();
        const std::string before = Json();
        try {
            LobbyRules::MatchChallenge(account, c.request, 1);
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400) << c.what;
            EXPECT_EQ(e.Code, static_cast<int32_t>(c.code)) << c.what << ": " << e.what();
        }
        EXPECT_EQ(Json(), before) << c.what;
    }
    // A stale data-sheet tag is refused before the rule runs.
    try {
        LobbyRules::CheckDatasheetTag("MatchChallenge", 41, 42);
        ADD_FAILURE() << "a stale tag passed";
    } catch (const RequestError& e) {
        EXPECT_EQ(e.Code, static_cast<int32_t>(E_Challenge::Datasheet));
    }
}

TEST_F(ChallengeMatchRulesTest, AnAcceptedEntrySpendsItsCostOnceAndMatchesTheModesDecks)
{
    const LobbyRules::ChallengeMatch entry =
        LobbyRules::MatchChallenge(account, Request("ch_defense_week", 5), 77);
    EXPECT_EQ(Info().ChallengeMedal, 15);
    EXPECT_EQ(entry.Cost, 5);
    const ChallengeInfo::ModeStatus& run = Run("ch_defense_week");
    EXPECT_TRUE(run.Entered());
    EXPECT_FALSE(run.Completed());
    EXPECT_EQ(run.CostIndex, 1);

    const MatchInfoData& match = entry.Match;
    EXPECT_EQ(match.RandSeed, 77);
    EXPECT_EQ(match.Setting,
              "type|challenge|id|ch_defense_week|setId|ch_defense_week_set|aiKind|ch_defense_ai_US");
    const BattleRoomSetting setting(match.Setting, data);
    ASSERT_TRUE(setting.MapToChallengeDefenseMode());
    EXPECT_EQ(setting.MapToChallengeDefenseMode()->SetId, "ch_defense_week_set");
    ASSERT_EQ(match.Players.size(), 2u);
    const MatchInfoData::Player& player = match.Players[0];
    EXPECT_EQ(player.AccountId, "CHALLENGE1");
    ASSERT_TRUE(player.DeckData && player.DeckData->CmdrData);
    EXPECT_EQ(player.DeckData->CmdrData->category, "US_Hartley");
    EXPECT_EQ(player.DeckData->Cards.size(), 8u);
    // Challenge battles play every card at the fixed level, whatever the account's levels.
    EXPECT_EQ(player.DeckData->CardLevels, std::vector<int32_t>(8, Const::FixedLevel));
    EXPECT_EQ(entry.AIDeckId, "ch_defense_ai_US");
    EXPECT_EQ(match.Players[1].UserName, "ch_defense_ai_US");

    // The undo of an entry whose room could not be opened.
    LobbyRules::CancelChallengeEntry(account, Request("ch_defense_week", 5), entry);
    EXPECT_EQ(Info().ChallengeMedal, 20);
    EXPECT_FALSE(Run("ch_defense_week").Entered());
}

TEST_F(ChallengeMatchRulesTest, TheAdEntryAndTheDeckChallengePlayTheirOwnSets)
{
    // After "ViewAdsChallengeMode": nothing paid, whatever the request names; the first cost's rewards
    // and the ad set.
    Open(Faction::GE, "ch_totalwar_week");
    Run("ch_totalwar_week", Faction::GE).ViewAds = true;
    const LobbyRules::ChallengeMatch ad =
        LobbyRules::MatchChallenge(account, Request("ch_totalwar_week", 999, Faction::GE), 1);
    EXPECT_EQ(Info(Faction::GE).ChallengeMedal, 20);
    EXPECT_EQ(Run("ch_totalwar_week", Faction::GE).CostIndex, 0);
    EXPECT_EQ(ad.Match.Setting,
              "type|challenge|id|ch_totalwar_week|setId|ch_totalwar_week_adset|aiKind|ch_totalwar_ai_GE");
    EXPECT_EQ(ad.Match.Players[1].UserName, "ch_totalwar_ai_GE");

    // A deck challenge: its first step, the player's troop of the step's userKind.
    Prepare("ch_deck_week");
    const LobbyRules::ChallengeMatch deck =
        LobbyRules::MatchChallenge(account, Request("ch_deck_week", 0), 1);
    EXPECT_EQ(deck.Match.Setting,
              "type|challenge|id|ch_deck_week|setId|ch_deck_week_set_1|aiKind|ch_deck_ai_US");
    EXPECT_EQ(Run("ch_deck_week").Options, "ch_deck_week_set");
    const RunningDeckData& troop = *deck.Match.Players[0].DeckData;
    ASSERT_TRUE(troop.CmdrData);
    EXPECT_EQ(troop.CmdrData->category, "US_Hartley");
    ASSERT_EQ(troop.Skills.size(), 4u);
    EXPECT_EQ(troop.Skills[0]->id, "US_Hartley_P_Reinforce");
    EXPECT_EQ(troop.Skills[2]->id, "US_Hartley_A_Airborne");
    EXPECT_EQ(deck.AIDeckId, "ch_deck_ai_US");
}

TEST_F(ChallengeMatchRulesTest, TheRewardStepIsTheServersOutcomeClampedToTheTable)
{
    struct Case
    {
        const char* what;
        const char* id;
        int32_t cost;
        ChallengeOutcome outcome;
        std::string reward;  // the run's reward, or of the deck mode the crate paid at once
    };
    ChallengeOutcome standing;
    standing.Win = true;
    standing.StageReached = 3;
    standing.MainBaseStanding = true;
    ChallengeOutcome fallen;
    fallen.StageReached = 3;
    ChallengeOutcome firstStage;
    firstStage.StageReached = 1;
    ChallengeOutcome wide;
    wide.Win = true;
    wide.MyScore = 7;
    wide.YourScore = 2;
    ChallengeOutcome one;
    one.MyScore = 1;
    one.YourScore = 3;
    ChallengeOutcome won;
    won.Win = true;
    won.MyScore = 3;
    ChallengeOutcome lost;
    lost.YourScore = 3;
    const Case cases[] = {
        // ch_defense_week_reward_0: basic, normal, rare, epic, draft.
        {"a won defence with the base standing pays the highest step", "ch_defense_week", 0, standing,
         "draft"},
        {"a defence lost at stage 3 holds two stages", "ch_defense_week", 0, fallen, "rare"},
        {"a defence lost at the first stage holds none", "ch_defense_week", 0, firstStage, "basic"},
        // ch_totalwar_week_reward_5: 50, 150, 300.
        {"a total-war score above the table pays its last step", "ch_totalwar_week", 5, wide, "300"},
        {"a lost total war pays its score's step", "ch_totalwar_week", 5, one, "150"},
        // ch_deck_week_reward_0: basic, normal, rare, epic.
        {"a won deck battle", "ch_deck_week", 0, won, "normal"},
        {"a lost deck battle", "ch_deck_week", 0, lost, "basic"},
    };
    for (const Case& c : cases) {
        Prepare(c.id);
        LobbyRules::MatchChallenge(account, Request(c.id, c.cost), 1);
        LobbyRules::SettleChallenge(account, Faction::US, c.id, c.outcome);
        const ChallengeInfo::ModeStatus& run = Run(c.id);
        if (std::string(c.id) == "ch_deck_week") {
            // No panel takes a deck run's reward: it is granted at once, the lobby's last crate.
            EXPECT_FALSE(run.Entered()) << c.what;
            ASSERT_NE(account.LastBoxResult, nullptr) << c.what;
            EXPECT_EQ(account.LastBoxResult->Key, "none_" + c.reward) << c.what;
            continue;
        }
        EXPECT_TRUE(run.Completed()) << c.what;
        EXPECT_EQ(run.RewardValue, c.reward) << c.what;
    }
}

TEST_F(ChallengeMatchRulesTest, TheServersOutcomeStandsAgainstTheClientsWord)
{
    // The client's only way to report a result is the tank-ace save, refused for a challenge battle.
    LobbyRules::MatchChallenge(account, Request("ch_defense_week", 5), 1);
    EXPECT_THROW(LobbyRules::SaveDozadiRid(account, {"ch_defense_week", Faction::US, 4, 1}), RequestError);
    // The battle the client may call a win is paid as the server's machine saw it: lost at stage 2.
    ChallengeOutcome lost;
    lost.StageReached = 2;
    LobbyRules::SettleChallenge(account, Faction::US, "ch_defense_week", lost);
    EXPECT_EQ(Run("ch_defense_week").RewardValue, "normal");
    EXPECT_EQ(Run("ch_defense_week").CostIndex, 1);
    // Settled once: a second outcome of the same run changes nothing.
    const std::string settled = Json();
    ChallengeOutcome won;
    won.Win = true;
    won.MainBaseStanding = true;
    EXPECT_THROW(LobbyRules::SettleChallenge(account, Faction::US, "ch_defense_week", won),
                 std::runtime_error);
    EXPECT_EQ(Json(), settled);
    // A run taken in between (or never entered) is not settled.
    LobbyRules::TakeChallenge(account, {Faction::US, "ch_defense_week"});
    EXPECT_THROW(LobbyRules::SettleChallenge(account, Faction::US, "ch_defense_week", won),
                 std::runtime_error);
}

}  // namespace
}  // namespace TorkaServer
