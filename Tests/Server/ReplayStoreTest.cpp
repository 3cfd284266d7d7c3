// The server's replay store: the replay written from a relayed battle, the lists per participant and
// faction (newest first, at most ReplayKeepCount), the pages of "Replay" and its refusals.
#include "Server/ReplayStore.h"

#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/StateHash.h"
#include "Server/AccountStore.h"
#include "Server/GameServer.h"
#include "Server/RequestDecoding.h"

#include "Server/ExpectRefused.h"
#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaServer {
namespace {

using namespace Torka;

const std::shared_ptr<TorkaGameData>& StoreData()
{
    static const std::shared_ptr<TorkaGameData> data = DatasheetCook::LoadGameData(Test::kDataDir);
    return data;
}

Faction FactionOf(const MatchInfoData::Player& player)
{
    return player.DeckData->CmdrData->faction;
}

// A 1v1 of two predefined AI decks of different factions, played by `blue` and `red`.
RelayedBattle Battle(const std::string& blue, const std::string& red, int32_t finalTick)
{
    const auto& decks = StoreData()->AIPredefinedDeckList;
    RelayedBattle battle;
    for (const auto& other : decks) {
        battle.Info = Simulator::AIDeckMatchInfo(*StoreData(), {decks.front(), other}, 7);
        if (FactionOf(battle.Info.Players[0]) != FactionOf(battle.Info.Players[1]))
            break;
    }
    EXPECT_NE(FactionOf(battle.Info.Players[0]), FactionOf(battle.Info.Players[1]));
    battle.Accounts = {blue, red};
    battle.FinalTick = finalTick;
    battle.FinalHash = StateHash::Encode(1234, true, 2, 1);
    battle.Payouts = {BattlePayout{10, 25, 3}, BattlePayout{0, -20, 0}};
    return battle;
}

std::shared_ptr<ReplayData> Read(const WireBytes& blob)
{
    return PacketStream::ReadReplayData(blob.Data, *StoreData()->BattleDatasheet);
}

class ReplayStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGameData(StoreData()); }
    void TearDown() override { SetGameData(nullptr); }

    C_Replay Request(Faction faction, int32_t start, int32_t count) const
    {
        C_Replay request;
        request.Faction = faction;
        request.Start = start;
        request.Count = count;
        return request;
    }

    ReplayStore store{StoreData()};
};

TEST_F(ReplayStoreTest, TheReplayOfARelayedBattleCarriesItsResultPlayersAndRecordsAndPlaysWhole)
{
    RelayedBattle battle = Battle("BLUE000001", "RED0000002", 1203);
    const auto blob = ReplayStore::WriteReplay(*StoreData()->BattleDatasheet, battle, 800000000);
    const auto replay = PacketStream::ReadReplayData(blob, *StoreData()->BattleDatasheet);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->Version, 3);
    EXPECT_EQ(replay->ReplayResult.Score1, 2);
    EXPECT_EQ(replay->ReplayResult.Score2, 1);
    EXPECT_EQ(replay->ReplayResult.MatchPoint1, 25);
    EXPECT_EQ(replay->ReplayResult.MatchPoint2, -20);
    EXPECT_EQ(replay->ReplayResult.BattleFinishTime, 800000000);
    ASSERT_EQ(replay->MatchInfo.Players.size(), 2u);
    EXPECT_EQ(replay->MatchInfo.Players[0].AccountId, battle.Info.Players[0].AccountId);
    EXPECT_TRUE(replay->Playable());
    // The end record in the final tick's frame: whole although its finish time is a clock time.
    EXPECT_TRUE(replay->RecordsEnded);
    EXPECT_EQ(replay->RecordsEndFrame, 1203 / Const::TickPerFrame);
    EXPECT_EQ(replay->EndsEarly(), "");
}

TEST_F(ReplayStoreTest, EachParticipantKeepsTheReplayUnderItsOwnFactionNewestFirst)
{
    const RelayedBattle first = Battle("BLUE000001", "RED0000002", 100);
    RelayedBattle second = Battle("BLUE000001", "", 200);  // the red seat is the server's
    const Faction blue = FactionOf(first.Info.Players[0]), red = FactionOf(first.Info.Players[1]);
    store.Record(first, 1000);
    store.Record(second, 2000);

    EXPECT_EQ(store.Count("BLUE000001", blue), 2u);
    EXPECT_EQ(store.Count("BLUE000001", red), 0u);
    EXPECT_EQ(store.Count("RED0000002", red), 1u);
    EXPECT_EQ(store.Count("RED0000002", blue), 0u);
    EXPECT_EQ(store.Count("", red), 0u);

    const S_Replay page = store.Page("BLUE000001", Request(blue, 0, 10));
    ASSERT_EQ(page.ReplayList.size(), 2u);
    EXPECT_EQ(page.NextStart, 2);
    EXPECT_EQ(Read(page.ReplayList[0])->ReplayResult.BattleFinishTime, 2000);
    EXPECT_EQ(Read(page.ReplayList[1])->ReplayResult.BattleFinishTime, 1000);
}

TEST_F(ReplayStoreTest, PagesWalkTheNewestReplaysUpToTheKeptCount)
{
    const int32_t recorded = SharedConst::ReplayKeepCount + 3;
    RelayedBattle battle = Battle("BLUE000001", "RED0000002", 100);
    const Faction blue = FactionOf(battle.Info.Players[0]);
    for (int32_t i = 1; i <= recorded; ++i)
        store.Record(battle, i);
    ASSERT_EQ(store.Count("BLUE000001", blue), static_cast<std::size_t>(SharedConst::ReplayKeepCount));

    struct Case
    {
        int32_t start, count;
        int32_t size, nextStart, newestFinish;  // newestFinish: the first replay's finish time
    };
    const Case cases[] = {
        {0, 10, 10, 10, recorded},
        {10, 10, 10, 20, recorded - 10},
        {25, 10, 5, 30, recorded - 25},
        {30, 10, 0, 30, 0},
        {40, 1, 0, 40, 0},
        {0, 30, 30, 30, recorded},
    };
    for (const Case& c : cases) {
        const S_Replay page = store.Page("BLUE000001", Request(blue, c.start, c.count));
        const std::string what = std::to_string(c.start) + "+" + std::to_string(c.count);
        EXPECT_EQ(static_cast<int32_t>(page.ReplayList.size()), c.size) << what;
        EXPECT_EQ(page.NextStart, c.nextStart) << what;
        if (!page.ReplayList.empty()) {
            EXPECT_EQ(Read(page.ReplayList.front())->ReplayResult.BattleFinishTime, c.newestFinish) << what;
        }
    }
    // Another account, or a faction without replays: an empty page.
    EXPECT_TRUE(store.Page("NOBODY0001", Request(blue, 0, 10)).ReplayList.empty());
}

TEST_F(ReplayStoreTest, RequestsOutOfRangeAreRefused)
{
    struct Case
    {
        C_Replay request;
        std::string why;
    };
    const Case cases[] = {
        {Request(Faction::none, 0, 10), "Faction is none"},
        {Request(Faction::GE, -1, 10), "Start -1 is negative"},
        {Request(Faction::GE, 0, 0), "Count 0 is not 1 to 30"},
        {Request(Faction::GE, 0, -5), "Count -5"},
        {Request(Faction::GE, 0, SharedConst::ReplayKeepCount + 1), "Count 31"},
    };
    for (const Case& c : cases)
        ExpectRefused([&] { store.Page("BLUE000001", c.request); }, c.why, c.why);
}

// "Replay" over HTTP for the session's account: its page, a faction it has not opened and a bad request.
TEST_F(ReplayStoreTest, TheCommandPagesTheSessionAccountsReplaysAndRefusesWithItsCodes)
{
    const std::vector<uint8_t> key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const RelayedBattle battle = Battle("BLUE000001", "RED0000002", 100);
    const Faction blue = FactionOf(battle.Info.Players[0]), red = FactionOf(battle.Info.Players[1]);
    store.Record(battle, 1000);
    Account account;
    account.Id = "BLUE000001";
    account.GetOrCreateFactionData(blue);
    AccountStore accounts;
    accounts.Save(account);
    GameServer server(key);
    RegisterReplayService(server, accounts, store);
    server.OpenSession(Session{"s", key, account.Id, 0});
    const int32_t port = server.Start(0);

    struct Case
    {
        Faction faction;
        int32_t start;
        int status;
        std::string code;  // "qv.err" of a refusal
        std::size_t replays;
    };
    const Case cases[] = {
        {blue, 0, 200, "", 1},
        {blue, -2, 400, std::to_string(static_cast<int32_t>(E_Replay::Invalid)), 0},
        {red, 0, 400, std::to_string(static_cast<int32_t>(E_Replay::Nothing)), 0},
    };
    httplib::Client client("127.0.0.1", port);
    for (const Case& c : cases) {
        const std::string json = R"({"Faction":")" + OstrelLib::LEnum<Faction>::ToString(c.faction) +
                                 R"(","Start":)" + std::to_string(c.start) + R"(,"Count":10})";
        const std::vector<uint8_t> body = EncodeBody(json, key);
        const auto result = client.Post("/tp257/1/Replay", {{"qv.sid", "s"}},
                                        std::string(body.begin(), body.end()), "application/octet-stream");
        ASSERT_TRUE(result) << json;
        EXPECT_EQ(result->status, c.status) << json;
        if (c.status != 200) {
            EXPECT_EQ(result->get_header_value("qv.err"), c.code) << json;
            continue;
        }
        const std::string text =
            DecodeBody(std::vector<uint8_t>(result->body.begin(), result->body.end()), key, 1 << 24);
        const auto reply = OstrelLib::LJson::FromJson<S_Replay>(text);
        EXPECT_EQ(reply.ReplayList.size(), c.replays) << json;
        EXPECT_EQ(reply.NextStart, static_cast<int32_t>(c.replays)) << json;
    }
    server.Stop();
}

}  // namespace
}  // namespace TorkaServer
