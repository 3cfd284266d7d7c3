// The Ace refresh gate: when it sends "AceRefresh", the order of its callbacks around the answer, and a
// banned card the server keeps not sent for again in the same season.
#include "UI/BattleTabFixture.h"

#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardRecords.h"

#include <ctime>

namespace TorkaTest {
namespace {

using Torka::AcePopupUI;

class AcePopupUITest : public BattleTabFixture
{
protected:
    // Seasons of one day from 2020-01-01: the current season is far above 1.
    static void DailySeasons()
    {
        Torka::GetGameData()->AceData = std::make_shared<Torka::AceData>();
        Torka::GetGameData()->AceData->startDate = 20200101;
        Torka::GetGameData()->AceData->rotationDate = 1;
    }
    static void BanCard(const std::string& id)
    {
        Torka::GetGameData()->AceIgnoreData = std::make_shared<Torka::AceIgnoreData>();
        Torka::GetGameData()->AceIgnoreData->banCardDataIds = {id};
    }
};

TEST_F(AcePopupUITest, TheGateSendsForAStaleSeasonOrABannedCardOnlyWhenAceIsOpen)
{
    OpenLobby();
    DailySeasons();
    BanCard("US_Banned");
    const int32_t now = Torka::AceInfo::GetSeason();
    ASSERT_GT(now, 1);
    struct Case
    {
        const char* name;
        int32_t season;
        std::vector<std::string> cards;
        bool sent;
    };
    const Case cases[] = {
        {"current", now, {"US_Tank"}, false},
        {"stale", now - 1, {"US_Tank"}, true},
        {"banned", now, {"US_Banned"}, true},
        {"closed: no season, no open rule", 0, {"US_Banned"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Us().AceInfo.Season = c.season;
        Us().AceInfo.RotationCards = c.cards;
        AcePopupUI::Reset();
        int finished = 0;
        const std::size_t before = server->Requests().size();
        EXPECT_EQ(AcePopupUI::CheckAceRefresh({}, {}, [&] { ++finished; }), c.sent);
        EXPECT_EQ(finished, c.sent ? 0 : 1) << "at once when nothing is sent";
        RunUntilIdle();
        EXPECT_EQ(server->Requests().size() - before, c.sent ? 1u : 0u);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(AcePopupUITest, OnFinishRunsAfterTheAnswerIsAppliedOrTheErrorShownWithInputBlockedUntilThen)
{
    OpenLobby();
    struct Case
    {
        const char* name;
        bool fail;
        std::vector<std::string> order;
    };
    for (const Case& c : {Case{"answer", false, {"success 999", "finish 999 blocked"}},
                          Case{"error", true, {"error", "finish 0 blocked"}}}) {
        SCOPED_TRACE(c.name);
        Torka::GetAccount()->TotalGold = 0;
        std::vector<std::string> bodies;
        server->SetHandler("AceRefresh", [&](const TorkaServer::ServedRequest& request, const auto*) {
            bodies.push_back(request.Json);
            if (c.fail) {
                TorkaServer::Reply reply;
                reply.Status = 400;
                reply.Headers.emplace_back("qv.err", "-1");
                return reply;
            }
            return AccountReply<Torka::S_RefreshAce>(999);
        });
        std::vector<std::string> order;
        const auto gold = [] { return std::to_string(Torka::GetAccount()->TotalGold); };
        AcePopupUI::SendAceRefreshPacket(
            [&] { order.push_back("success " + gold()); }, [&] { order.push_back("error"); },
            [&] {
                order.push_back("finish " + gold() + (Torka::LobbyFunc::IsUIBlocked() ? " blocked" : ""));
            });
        EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
        RunUntilIdle();
        EXPECT_EQ(order, c.order);
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_RefreshAce>(bodies.front()).Faction,
                  Torka::Faction::US);
    }
}

TEST_F(AcePopupUITest, ABannedCardTheRefreshKeepsIsNotSentForAgainThatSeasonSoTheStartProceeds)
{
    BanCard("US_Banned");
    Us().AceInfo.Season = 1;
    Us().AceInfo.RotationCards = {"US_Banned"};
    int refreshes = 0;
    server->SetHandler("AceRefresh", [&refreshes](const auto&, const auto*) {
        ++refreshes;
        return AccountReply<Torka::S_RefreshAce>(10, true);
    });
    Torka::BattleUI& battle = OpenLobby();
    battle.OnStartBattleButton();
    RunUntilIdle();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(Sent("entermatch")) << "the first start waits for the refresh";
    ASSERT_TRUE(Us().AceInfo.HaveBanCard()) << "the server kept the card";

    battle.OnStartBattleButton();
    RunUntilIdle();
    EXPECT_EQ(refreshes, 1) << "not again this season";
    EXPECT_TRUE(Sent("entermatch"));
}

}  // namespace
}  // namespace TorkaTest
