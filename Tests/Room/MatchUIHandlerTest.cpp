// The match flow as the recorded call sequences of the headless screens.
#include "RoomTestFixture.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/System/Torka.h"

namespace Torka::Test {
namespace {

// Drives MatchUIHandler against headless screens that write each call down as a string, then
// compares those strings with the expected ones. SetUp installs the screens and an account; each
// test starts, ends or leaves a battle, and the two helpers cut the recorded list down to the part
// under test. The screens and the current account are global slots, so TearDown empties them
// again.
class MatchUIHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGameData(ProjectGameData());
        mScreens = std::make_shared<HeadlessMatchScreens>();
        MatchUIHandler::SetScreens(mScreens);
        SetCurrentAccount(MakeAccount());
    }
    void TearDown() override
    {
        MatchUIHandler::SetScreens(nullptr);
        SetCurrentAccount(nullptr);
    }
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "Analytics BattleWin" is kept, a call with the word further in is not.
    std::vector<std::string> Analytics() const
    {
        std::vector<std::string> out;
        for (const auto& c : mScreens->Calls)
            if (c.rfind("Analytics", 0) == 0)
                out.push_back(c);
        return out;
    }
    std::vector<std::string> AfterFadeEnd() const
    {
        // What the return's fade end did: the calls after the MatchReset of its middle and the clears.
        const std::vector<std::string>& calls = mScreens->Calls.Calls();
        // The search runs from the back, so an earlier reset from a battle's start is passed over.
        // base() of the reverse iterator points one past the match: "Fade 1", "MatchReset",
        // "ApplyAccount" gives just "ApplyAccount". With no reset at all it is the begin of the
        // list, and the whole list comes back.
        const auto reset = std::find(calls.rbegin(), calls.rend(), "MatchReset");
        return {reset.base(), calls.end()};
    }
    std::shared_ptr<HeadlessMatchScreens> mScreens;
    Host::World mWorld;
};

TEST_F(MatchUIHandlerTest, ARankedWinLogsBattleWinAndARoomBattleNothing)
{
    BattleResult win;
    win.MyScore = 2;
    win.YourScore = 1;
    MatchUIHandler::ResultBattle(BattleView{}, nullptr, win, nullptr);
    EXPECT_EQ(Analytics(), std::vector<std::string>{"Analytics BattleWin"});
    mScreens->Calls.Clear();
    BattleView room;
    // The same 2:1 win is reported again, so the room setting is the only thing that can silence
    // the log.
    room.RoomSetting = "type|friendlyBattle";
    MatchUIHandler::ResultBattle(room, nullptr, win, nullptr);
    EXPECT_TRUE(Analytics().empty());
}

TEST_F(MatchUIHandlerTest, ReplayAndTrainingReturnsApplyTheAccountWithoutTheResultMotion)
{
    // The starts are kept as functions so that each simulator is made inside the loop, after the
    // one before it is gone; a second start while one exists returns null.
    for (auto start :
         {std::function<Simulator*()>([] { return Simulator::StartTraining(Deck("GE_Recruit")); }),
          std::function<Simulator*()>([] {
              auto outcome = SimulatorRun::RunAIBattle(Deck("US_Recruit"), Deck("GE_Recruit"), 2, false);
              auto replay = std::make_shared<ReplayData>();
              replay->MatchInfo = outcome.MatchInfo;
              return Simulator::StartReplay(replay, 0, ReplayViewType::ReplayNormal, {});
          })}) {
        ASSERT_NE(start(), nullptr);
        mScreens->Calls.Clear();
        MatchUIHandler::ReturnToLobby(GetSimulator()->Renderer(), BattleResult{},
                                      std::make_shared<struct Account>(), ReplayViewType::None);
        mWorld.Frame(0);
        EXPECT_EQ(AfterFadeEnd(),
                  (std::vector<std::string>{"ApplyAccount", "LobbyOnBattleFinish", "TeamPlayRoomFadeIn"}));
        EXPECT_EQ(GetSimulator(), nullptr);
    }
}

TEST_F(MatchUIHandlerTest, ASpectatedReturnWithTheCorpsFriendTabRefreshesFriendsAndKeepsTheAccount)
{
    mScreens->ActiveTab = "Corps";
    mScreens->FriendTabShown = true;
    BattleView watching;
    watching.WatchingMode = true;
    MatchUIHandler::ReturnToLobby(watching, BattleResult{}, std::make_shared<struct Account>(),
                                  ReplayViewType::None);
    // RefreshFriends stands where the other returns have ApplyAccount: the account handed in is
    // not applied after watching.
    EXPECT_EQ(AfterFadeEnd(),
              (std::vector<std::string>{"RefreshFriends", "LobbyOnBattleFinish", "TeamPlayRoomFadeIn"}));
}

TEST_F(MatchUIHandlerTest, ARankedReturnPlaysTheResultMotion)
{
    // Nothing is set on the view, neither room setting nor watching nor team play, and that is the
    // ranked case.
    MatchUIHandler::ReturnToLobby(BattleView{}, BattleResult{}, std::make_shared<struct Account>(),
                                  ReplayViewType::None);
    EXPECT_EQ(AfterFadeEnd(), (std::vector<std::string>{"ApplyAccount", "ResultMotion battle", "CheckGuides",
                                                        "LobbyOnBattleFinish", "TeamPlayRoomFadeIn"}));
}

TEST_F(MatchUIHandlerTest, ATutorialReturnGoesToTheTutorialOnly)
{
    mScreens->Tutorial = true;
    MatchUIHandler::ReturnToLobby(BattleView{}, BattleResult{}, std::make_shared<struct Account>(),
                                  ReplayViewType::None);
    // The list is compared whole, so a lobby, account or team-play room call beside the tutorial's
    // fails the test.
    EXPECT_EQ(AfterFadeEnd(), std::vector<std::string>{"TutorialOnReturnToLobby"});
}

TEST_F(MatchUIHandlerTest, TeamPlayOpensTheTeamIntroAndTheTeamResult)
{
    BattleView team;
    team.TeamPlay = true;
    team.RoomSetting = "type|2vs2";
    MatchUIHandler::StartBattle(team, nullptr, false);
    MatchUIHandler::ResultBattle(team, nullptr, BattleResult{}, nullptr);
    const auto& calls = mScreens->Calls;
    // The entry ends in a space because its last part, Opposition_Info in an ordinary start, is
    // empty for team play. The search compares whole strings, so the space has to stay.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "IntroLayer TeamPlayIntroUI "), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ResultLayer MatchResultUI TeamPlayResult"), calls.end());
}

TEST_F(MatchUIHandlerTest, StartBattleFadesIntoTheBattleInOrder)
{
    // No world frame is stepped here: with the headless screens the fade and all that follows it
    // happen inside this call.
    MatchUIHandler::StartBattle(BattleView{}, nullptr, false);
    EXPECT_EQ(mScreens->Calls, (std::vector<std::string>{"Fade 1", "MatchReset", "BattleMode on", "HudShow",
                                                         "IntroLayer MatchInfoUI Opposition_Info", "HudIntro",
                                                         "OpenChat", "SystemMessage Battle.Intro.BattleStart",
                                                         "Sound battleStart", "Zoom in", "UnblockUI"}));
}

}  // namespace
}  // namespace Torka::Test
