// The match flow on the lobby's own screens: the lobby installs them with the matching overlay over its
// battle tab; the flow's calls reach the overlay, the lobby's battle mode, the versus and result layers,
// and the return applies the account and runs the lobby's entry checks after a battle.
#include "UI/BattleTabFixture.h"

#include "Scripts/UI/LobbyMatchScreens.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/MatchUI.h"

namespace TorkaTest {
namespace {

class LobbyMatchScreensTest : public BattleTabFixture
{
protected:
    Torka::LobbyMatchScreens& Screens()
    {
        auto* screens = dynamic_cast<Torka::LobbyMatchScreens*>(Torka::MatchUIHandler::Screens());
        EXPECT_NE(screens, nullptr) << "the lobby installs its match screens";
        return *screens;
    }
    bool Open(const char* layerName) const
    {
        for (const auto* layer : manager->NormalLayers())
            if (layer->Owner().Name() == layerName)
                return true;
        return false;
    }
};

TEST_F(LobbyMatchScreensTest, TheOverlayFollowsMatchMakingAndTheBattleStartsBehindTheVersusScreen)
{
    OpenLobby();
    Torka::LobbyMatchScreens& screens = Screens();
    Torka::MatchUI* overlay = screens.Overlay();
    ASSERT_NE(overlay, nullptr);

    Torka::MatchUIHandler::EnterMatch(false);
    EXPECT_TRUE(overlay->MatchEntered());
    Torka::MatchUIHandler::LeaveMatch();
    EXPECT_FALSE(overlay->MatchEntered());

    Torka::MatchUIHandler::EnterBattle("", false);
    EXPECT_TRUE(overlay->MatchEntered());
    Torka::MatchUIHandler::StartBattle(Torka::BattleView{}, nullptr, true);
    // The fade's middle: the overlay reset, the lobby in battle mode, the versus screen over it.
    Frames(20, 0.05f);
    EXPECT_FALSE(overlay->MatchEntered());
    EXPECT_TRUE(lobby->IsBattleMode());
    EXPECT_FALSE(lobby->IsActive());
    Frames(60, 0.05f);
    EXPECT_FALSE(Open("Opposition_Info")) << "a fast entry's versus screen closes at once";
    const auto& calls = screens.Calls.Calls();
    const std::vector<std::string> order = {
        "Fade 1",  "MatchReset", "BattleMode on", "HudShow", "IntroLayer MatchInfoUI Opposition_Info fast",
        "Zoom in", "UnblockUI"};
    auto at = calls.begin();
    for (const std::string& call : order) {
        at = std::find(at, calls.end(), call);
        ASSERT_NE(at, calls.end()) << call;
    }
}

TEST_F(LobbyMatchScreensTest, TheResultScreensCloseReturnsToTheLobbyWithTheAccountAndItsEntryChecks)
{
    OpenLobby();
    Torka::LobbyMatchScreens& screens = Screens();
    Torka::MatchUIHandler::EnterBattle("", false);
    Torka::MatchUIHandler::StartBattle(Torka::BattleView{}, nullptr, true);
    Frames(80, 0.05f);
    ASSERT_TRUE(lobby->IsBattleMode());

    Torka::BattleResult loss;
    loss.MyScore = 1;
    loss.YourScore = 2;
    loss.Medal = 1;
    auto paid = std::make_shared<Torka::Account>(*Torka::GetAccount());
    paid->TotalGold = 777;
    Torka::MatchUIHandler::ResultBattle(Torka::BattleView{}, nullptr, loss, paid);
    auto* result = manager->GetLayer<Torka::MatchResultUI>();
    ASSERT_NE(result, nullptr);
    Frames(200, 0.05f);
    result->OnClose();
    // The return's fade: the lobby back, the account applied, the entry checks of a finished battle.
    Frames(60, 0.05f);
    RunUntilIdle();
    EXPECT_EQ(manager->GetLayer<Torka::MatchResultUI>(), nullptr);
    EXPECT_FALSE(lobby->IsBattleMode());
    EXPECT_TRUE(lobby->IsActive());
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 777);
    const auto& calls = screens.Calls.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ResultMotion battle"), calls.end());
    EXPECT_EQ(calls.back(), "TeamPlayRoomFadeIn");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LobbyOnBattleFinish"), calls.end());
    EXPECT_NE(Torka::GetLobbyMotion(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
