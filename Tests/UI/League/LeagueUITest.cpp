// The league season popups over the battle tab of the lobby fixture, with leagues at 1500 (officer01),
// 2000 (general01), 2500 (general02) and 3000 (marshal01), each based at its threshold, and a league
// crate of grade "G": what the result shows, handing the season in against the server's own rule, the
// reset's count and skip, and the league list.
#include "UI/BattleTabFixture.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/League/LeagueNotificationPopupUI.h"
#include "Scripts/UI/League/LeagueResetUI.h"
#include "Scripts/UI/League/LeagueResultUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Server/LeagueService.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::LeagueResetUI;
using Torka::LeagueResultUI;

// Shared set-up for the popup tests. result and reset point at layers the manager made; once a
// popup may have closed, the tests ask manager->GetLayer instead of following these pointers.
class LeagueUITest : public BattleTabFixture
{
protected:
    // The base set-up runs first, since the rest writes into the game data and the US account. A
    // fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on half-filled
    // tables.
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        auto& data = *Torka::GetGameData();
        // Threshold and base are one number here, so a reset lands on the threshold of the league.
        // 2300 lies between 2000 and 2500, which makes it general01 with base 2000; a score under
        // 1500 has no league.
        const struct
        {
            Torka::ArenaType arena;
            Torka::LeagueLevel level;
            int32_t point;
        } leagues[] = {{Torka::ArenaType::arena_13, Torka::LeagueLevel::officer01, 1500},
                       {Torka::ArenaType::arena_14, Torka::LeagueLevel::general01, 2000},
                       {Torka::ArenaType::arena_15, Torka::LeagueLevel::general02, 2500},
                       {Torka::ArenaType::arena_16, Torka::LeagueLevel::marshal01, 3000}};
        for (const auto& l : leagues) {
            auto row = std::make_shared<Torka::ArenaData>();
            row->arena = l.arena;
            row->needPoint = l.point;
            row->leagueLevel = l.level;
            row->leagueBasePoint = l.point;
            data.ArenaData[l.arena] = row;
        }
        // The list key is built from the same none and "G" that the row carries. A season string
        // holds just the grade, so the crate has to be found without an arena.
        auto crate = std::make_shared<Torka::RewardBoxData>();
        crate->arena = Torka::ArenaType::none;
        crate->grade = "G";
        crate->gold = {100, 100};
        data.RewardBoxList[Torka::RewardBoxData::Key(Torka::ArenaType::none, "G")] = crate;
        auto grade = std::make_shared<Torka::BoxGradeData>();
        grade->grade = "G";
        data.BoxGradeData["G"] = grade;
        // OpenResult and ServeLeague write through this pointer without a check, so it has to
        // exist before either runs.
        Us().LeagueInfo = std::make_shared<Torka::LeagueInfo>();
    }
    // Takes a season string of up to three parts split by '|': last score, best score, crate
    // grade. Later parts may be empty or left out. The same string goes into the account and into
    // Init, and one frame runs before the popup is returned.
    LeagueResultUI* OpenResult(const std::string& reward)
    {
        // A test may open several results in a row; the lobby is opened for the first and reused
        // after that.
        if (lobby == nullptr)
            OpenLobby();
        Us().LeagueInfo->SeasonReward = reward;
        result = manager->AddLayer<LeagueResultUI>(LeagueResultUI::TemplateName);
        result->Init(lobby->Datayard(), reward, [this] { ++finished; });
        Frames(1);
        return result;
    }
    // Unlike OpenResult this runs no frame, so the caller sees what Init itself did. The device's
    // season is filled beforehand so that a test can tell that opening the reset cleared it.
    LeagueResetUI* OpenReset(const std::string& reward)
    {
        if (lobby == nullptr)
            OpenLobby();
        LocalSeason() = reward;
        reset = manager->AddLayer<LeagueResetUI>(LeagueResetUI::TemplateName);
        reset->Init(lobby->Datayard(), reward, [this] { ++finished; });
        return reset;
    }
    // The account's season result, on the server too.
    void ServeLeague(const std::string& reward)
    {
        // The season goes into the account first, then the lobby rules start, then the league
        // service joins on the same server and store. ServerSeason reads that store, so it is for
        // tests that have called this.
        Us().LeagueInfo->SeasonReward = reward;
        ServeLobbyRules("leaguesession");
        TorkaServer::RegisterLeagueService(*server, *store);
    }
    // Returns a reference, so tests can both seed and read the season kept on the device. It is a
    // separate copy from the one in the account's LeagueInfo.
    std::string& LocalSeason()
    {
        return Torka::GetLocalData()->CurrFactData(Torka::Faction::US)->SeasonReward;
    }
    // Returns a copy, because the account is released when the function ends. A record without
    // LeagueInfo reads as an empty season.
    std::string ServerSeason() const
    {
        // Held: the faction record lives in the stored account.
        const auto account = store->Find(Torka::GetAccount()->Id);
        const auto* part = account->GetFactionData(Torka::Faction::US);
        return part->LeagueInfo ? part->LeagueInfo->SeasonReward : std::string();
    }
    // A text key's value; empty when unset.
    static std::string Text(const Nimbra::NimbraDatayard* node, const std::string& key)
    {
        // The value is copied into a local because get_if below returns a pointer into it.
        const Nimbra::NimbraValue::Storage value = node->Get(key).Value();
        if (std::holds_alternative<std::monostate>(value))
            return "";
        const std::string* text = std::get_if<std::string>(&value);
        // A key holding another type gives "(not text)" rather than an empty string, so a score
        // published as a number fails a comparison instead of passing as unset.
        return text != nullptr ? *text : "(not text)";
    }
    // The reset publishes its score as an int32_t, where the result popup publishes text. std::get
    // throws if the key is unset or holds another type.
    int32_t ResetScore() const { return std::get<int32_t>(reset->Datayard()->Get("Score").Value()); }
    // Runs the callable bound to a key with no arguments. The ASSERT leaves just this helper: if
    // the key has no callable, the failure is recorded and the calling test goes on.
    void Press(Nimbra::NimbraDatayard* node, const char* key)
    {
        const Nimbra::NimbraCallable* call = node->Get(key).AsCallable();
        ASSERT_NE(call, nullptr) << key;
        std::vector<Nimbra::NimbraValue> none;
        call->Invoke(none);
    }

    LeagueResultUI* result = nullptr;
    LeagueResetUI* reset = nullptr;
    // Counts the finish callbacks of both popups. Opening another popup does not reset it;
    // GoogleTest builds a new fixture object for each test, so it starts at 0 there.
    int finished = 0;
};

// The league name and grade come from the best score: "1500|2300|G" gives general and 1 from
// general01, not officer from the last score. A score below the first league reads "none" with no
// name or grade, while a missing score leaves its texts empty.
TEST_F(LeagueUITest, TheResultShowsTheScoresTheirLeaguesAndTheCrateOfItsParts)
{
    const struct
    {
        const char* reward;
        const char *lastLevel, *lastScore, *bestLevel, *bestScore, *leagueName, *leagueGrade;
        bool crate;
    } cases[] = {
        {"1500|2300|G", "officer01", "1500", "general01", "2300", "general", "1", true},
        {"1500||", "officer01", "1500", "", "", "", "", false},
        {"1500", "officer01", "1500", "", "", "", "", false},
        {"2000|2600|", "general01", "2000", "general02", "2600", "general", "2", false},
        {"100|200|G", "none", "100", "none", "200", "", "", true},
        {"1500|2300|NoSuchGrade", "officer01", "1500", "general01", "2300", "general", "1", false},
    };
    for (const auto& c : cases) {
        LeagueResultUI* popup = OpenResult(c.reward);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Text(popup->Datayard(), "LastLeagueLevel"), c.lastLevel) << c.reward;
        EXPECT_EQ(Text(popup->Datayard(), "LastScore"), c.lastScore) << c.reward;
        EXPECT_EQ(Text(popup->Datayard(), "BestLeagueLevel"), c.bestLevel) << c.reward;
        EXPECT_EQ(Text(popup->Datayard(), "BestScore"), c.bestScore) << c.reward;
        EXPECT_EQ(Text(popup->Datayard(), "LeagueName"), c.leagueName) << c.reward;
        EXPECT_EQ(Text(popup->Datayard(), "LeagueGrade"), c.leagueGrade) << c.reward;
        EXPECT_EQ(popup->HaveRewardBox(), c.crate) << c.reward;
        // TakeReward is bound exactly when there is a crate to take. "NoSuchGrade" is not in the
        // crate list, so that row expects neither a crate nor a callable, although its third part
        // is filled.
        EXPECT_EQ(popup->Datayard()->Get("TakeReward").AsCallable() != nullptr, c.crate) << c.reward;
        // The popup is closed and a frame run before the next row opens its own, so GetLayer and
        // the callbacks do not mix rows.
        popup->Close(true);
        Frames(1);
    }
    // One callback per closed popup, six rows, so 6: closing without taking the crate still has to
    // let the caller go on.
    EXPECT_EQ(finished, static_cast<int>(std::size(cases)));
}

TEST_F(LeagueUITest, TakingTheCrateHandsTheSeasonInKeepsItOnTheDeviceAndTheResetFollows)
{
    // The service must be registered before TakeReward is pressed, as the press sends the request
    // it answers.
    ServeLeague("1500|2300|G");
    OpenResult("1500|2300|G");
    Press(result->Datayard(), "TakeReward");
    RunUntilIdle();
    Frames(5);
    EXPECT_TRUE(Sent("leaguereward"));
    EXPECT_EQ(ServerSeason(), "");
    EXPECT_EQ(Us().LeagueInfo->SeasonReward, "");
    EXPECT_EQ(manager->GetLayer<LeagueResultUI>(), nullptr);
    // The account and the server have dropped the season by now, so the device's copy is what
    // remains for the reset to show.
    EXPECT_EQ(finished, 1);
    // The crate comes first; the reset waits behind it on the lobby's queue.
    EXPECT_EQ(LocalSeason(), "1500|2300|G");
    Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
    ASSERT_NE(motion, nullptr);
    EXPECT_TRUE(motion->GetRewardBoxQueue().Serving());
    EXPECT_EQ(manager->GetLayer<LeagueResetUI>(), nullptr);
    // Ends the crate's turn by hand, in place of a player opening it, so that the reset waiting
    // behind it can open.
    motion->GetRewardBoxQueue().Finish(false);
    Frames(2);
    // The reset opened and forgot the device's season at once.
    EXPECT_NE(manager->GetLayer<LeagueResetUI>(), nullptr);
    EXPECT_EQ(LocalSeason(), "");
}

// The last score decides whether a reset follows. 100 is under the first threshold of 1500, so
// nothing is kept although the best score, 2300, has a league. The season is handed in all the
// same.
TEST_F(LeagueUITest, TakingWhenTheLastScoreHasNoLeagueStoresNothingAndShowsNoReset)
{
    ServeLeague("100|2300|G");
    OpenResult("100|2300|G");
    Press(result->Datayard(), "TakeReward");
    RunUntilIdle();
    Frames(5);
    EXPECT_TRUE(Sent("leaguereward"));
    EXPECT_EQ(LocalSeason(), "");
    EXPECT_EQ(manager->GetLayer<LeagueResetUI>(), nullptr);
    EXPECT_EQ(finished, 1);
}

// With no crate there is no TakeReward to press, so the back key has to send the hand-in itself. A
// season left in the account would bring the popup back.
TEST_F(LeagueUITest, WithoutACrateTheBackKeyHandsTheSeasonInSoItDoesNotReturn)
{
    ServeLeague("1500|2300|");
    OpenResult("1500|2300|");
    result->OnBackButton();
    RunUntilIdle();
    Frames(5);
    EXPECT_TRUE(Sent("leaguereward"));
    EXPECT_EQ(ServerSeason(), "");
    EXPECT_EQ(Us().LeagueInfo->SeasonReward, "");
    EXPECT_EQ(manager->GetLayer<LeagueResultUI>(), nullptr);
    EXPECT_EQ(finished, 1);
}

// Here the back key must not send anything, or the player would lose a crate not yet taken. The
// callback still runs, so whatever waits for the popup goes on.
TEST_F(LeagueUITest, WithACrateTheBackKeyOnlyClosesAndTheSeasonStays)
{
    ServeLeague("1500|2300|G");
    OpenResult("1500|2300|G");
    result->OnBackButton();
    RunUntilIdle();
    Frames(2);
    EXPECT_FALSE(Sent("leaguereward"));
    EXPECT_EQ(ServerSeason(), "1500|2300|G");
    EXPECT_EQ(finished, 1);
}

TEST_F(LeagueUITest, AFailedHandInClosesTheResultAndStoresNothing)
{
    ServeLeague("1500|2300|G");
    OpenResult("1500|2300|G");
    // Emptied in the store after the popup opened, so the popup still offers the crate while the
    // server has no season to hand in.
    store->Update(Torka::GetAccount()->Id, [](Torka::Account& account) {
        account.GetFactionData(Torka::Faction::US)->LeagueInfo->SeasonReward.clear();
    });
    Press(result->Datayard(), "TakeReward");
    RunUntilIdle();
    Frames(5);
    EXPECT_EQ(manager->GetLayer<LeagueResultUI>(), nullptr);
    // The device's copy is written on success alone; a season kept after a refusal would open a
    // reset that did not happen on the server.
    EXPECT_EQ(LocalSeason(), "");
    EXPECT_EQ(manager->GetLayer<LeagueResetUI>(), nullptr);
    EXPECT_EQ(finished, 1);
}

TEST_F(LeagueUITest, TheResetCountsUpToTheBestScoreThenDownToItsLeaguesBaseAndOpensTheLadder)
{
    OpenReset("1500|2300|G");
    EXPECT_EQ(LocalSeason(), "");
    // Both arenas follow the best score: 2300 belongs to arena_14, while the last score 1500 would
    // give arena_13. LastLeagueLevel therefore means the best score's league here, unlike the same
    // key in the result popup.
    EXPECT_EQ(reset->LastArena(), Torka::ArenaType::arena_14);
    EXPECT_EQ(reset->ResetArena(), Torka::ArenaType::arena_14);
    EXPECT_EQ(Text(reset->Datayard(), "LastLeagueLevel"), "general01");
    // Sampled before this test runs a frame, then after each one, so a single frame outside the
    // range would show up below.
    std::vector<int32_t> seen{ResetScore()};
    for (int i = 0; i < 40; ++i) {  // 2 s: the first clip is over, the count waits at the score
        Frames(1);
        seen.push_back(ResetScore());
    }
    EXPECT_FALSE(reset->InResetMotion());
    EXPECT_EQ(seen.back(), 2300);
    Press(reset->Datayard(), "Skip");  // the clip has ended: one tap moves on
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        seen.push_back(ResetScore());
    }
    EXPECT_TRUE(reset->InResetMotion());
    EXPECT_EQ(seen.back(), 2000);
    // 0 → 2300, then 2300 → 2000, never outside.
    EXPECT_EQ(seen.front(), 230);  // one frame of 0.05 s into the half-second count from 0
    // max_element returns the first 2300, so the frames that wait at the peak fall into the second
    // range. Equal neighbours count as sorted in both checks, which lets the count stand still but
    // not turn back.
    const auto peak = std::max_element(seen.begin(), seen.end());
    EXPECT_EQ(*peak, 2300);
    EXPECT_TRUE(std::is_sorted(seen.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, seen.end(), std::greater<>()));
    EXPECT_TRUE(std::get<bool>(reset->Datayard()->Get("IsShowExitButton").Value()));
    Press(reset->Datayard(), "Close");
    Frames(2);
    EXPECT_NE(manager->GetLayer<Torka::ArenaInfoUI>(), nullptr);
    EXPECT_EQ(finished, 0);  // the ladder runs it when it closes
}

TEST_F(LeagueUITest, DuringTheFirstClipTheResetStartsAtTheSecondSkip)
{
    OpenReset("1500|2300|G");
    // 0.15 s, still inside the first clip. The first tap ends the clip and its count, the second
    // starts the reset; once the clip has run out by itself, one tap is enough.
    Frames(3);
    Press(reset->Datayard(), "Skip");
    Frames(2);
    EXPECT_FALSE(reset->InResetMotion());
    Press(reset->Datayard(), "Skip");
    Frames(1);
    EXPECT_TRUE(reset->InResetMotion());
}

// 200 is under 1500, so there is no league base to fall to: the reset motion still plays but the
// score stays at 200. Both arenas fall back to arena_1 instead of a league arena.
TEST_F(LeagueUITest, ABestScoreBelowEveryLeagueKeepsItsCountAndTheLadderOpensOnTheFactionsArena)
{
    OpenReset("100|200|");
    EXPECT_EQ(Text(reset->Datayard(), "LastLeagueLevel"), "none");
    EXPECT_EQ(Text(reset->Datayard(), "ResetLeagueLevel"), "none");
    EXPECT_EQ(reset->LastArena(), Torka::ArenaType::arena_1);
    EXPECT_EQ(reset->ResetArena(), Torka::ArenaType::arena_1);
    Frames(40);
    Press(reset->Datayard(), "Skip");
    Frames(40);
    EXPECT_TRUE(reset->InResetMotion());
    EXPECT_EQ(ResetScore(), 200);
}

TEST_F(LeagueUITest, TheLeagueListNamesEveryLeagueInTableOrder)
{
    OpenLobby();
    auto* list =
        manager->AddLayer<Torka::LeagueNotificationPopupUI>(Torka::LeagueNotificationPopupUI::TemplateName);
    list->Init(lobby->Datayard());
    const char* expected[] = {"officer01", "general01", "general02", "marshal01"};
    // The keys count from 1 and the array from 0. The order is that of the arenas, 13 to 16, and
    // the fifth key stays unset because the table has four league rows.
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Text(list->Datayard(), "LeagueLevel_" + std::to_string(n)), expected[n - 1]);
    EXPECT_EQ(Text(list->Datayard(), "LeagueLevel_5"), "");
    EXPECT_NE(list->Datayard()->Get("Close").AsCallable(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
