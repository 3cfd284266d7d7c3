// "Ranking2" on stores of accounts and corps: players by their faction's score, one faction or all, corps
// by their members' average, the viewer's own rank, the previous season, the rankers in a running battle
// and the pass ends, and the refusals of bad rank types and versions.
#include "Server/RankingService.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/System/ClientSettings.h"
#include "Server/CorpsService.h"
#include "Server/MatchService.h"
#include "Server/RequestDecoding.h"
#include "Share/LobbyRulesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaServer {
namespace {

using namespace Torka;

// Fixture on stores filled anew for each test. The helpers write accounts and corps straight into
// the stores, and Ask reads them back through the ranking service, so a change made after SetUp
// shows in the next Ask.
class RankingServiceTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        // Bob and Cat tie at 1200 in US so that the order of equals can be checked, and Ann and
        // Bob each play two factions so that one account can give two rows.
        Add("ANN0000001", "Ann", {{Faction::US, 900}, {Faction::GE, 1400}});
        Add("BOB0000002", "Bob", {{Faction::US, 1200}, {Faction::SU, 300}});
        Add("CAT0000003", "Cat", {{Faction::US, 1200}});
    }

    // Creates a faction part for each listed score and none for the others. That matters for the
    // unranked cases: Cat gets no SU part here.
    void Add(const std::string& id, const std::string& name,
             const std::vector<std::pair<Faction, int32_t>>& scores)
    {
        Account account;
        account.Id = id;
        account.UserName = name;
        for (const auto& [faction, score] : scores)
            account.GetOrCreateFactionData(faction).SkillScore = score;
        accounts.Save(account);
    }
    // ASSERT_TRUE ends just this helper when the account is missing; the calling test runs on with
    // the failure recorded.
    void Change(const std::string& id, const std::function<void(Account&)>& change)
    {
        ASSERT_TRUE(accounts.Update(id, change));
    }
    // Writes both sides of a membership: the member in the corps and the corps id in the account.
    // The members must already be stored, or Change fails. CorpsId belongs to a faction part, so
    // one player can be in a US and an SU corps at once.
    void AddCorps(const std::string& id, Faction faction, const std::vector<std::string>& members)
    {
        StoredCorps stored;
        stored.Corps = std::make_shared<CorpsData>();
        stored.Corps->CoreInfo = std::make_shared<CorpsCoreInfo>();
        CorpsCoreInfo& core = *stored.Corps->CoreInfo;
        core.Id = id;
        core.Name = "Corps " + id;
        core.BadgeId = 7;
        core.Faction = faction;
        for (const std::string& member : members) {
            core.Members[member] = std::make_shared<CorpsCoreInfo::Member>();
            Change(member, [&](Account& account) { account.GetOrCreateFactionData(faction).CorpsId = id; });
        }
        corpsStore.Save(stored);
    }
    // The viewer must be a stored account, since the result of Find is dereferenced. 45 is the
    // version the service accepts; the refusal test sends 44.
    S_Ranking2 Ask(const std::string& viewer, int32_t rankType, Faction userFaction, bool prevSeason = false)
    {
        C_Ranking2 request;
        request.RankType = rankType;
        request.UserFaction = userFaction;
        request.PrevSeason = prevSeason;
        request.Version = 45;
        return rankings.Ranking(*accounts.Find(viewer), request);
    }
    // Joins id and score, so that one comparison checks the number of rows, their order, the ids
    // and the scores together.
    static std::vector<std::string> Ids(const std::vector<RankerItem>& rows)
    {
        std::vector<std::string> ids;
        for (const RankerItem& row : rows)
            ids.push_back(row.Id + ":" + std::to_string(row.Score));
        return ids;
    }

    // Members are initialised in the order of declaration, so the stores and the server must stay
    // above the services built from them.
    AccountStore accounts;
    CorpsStore corpsStore;
    CorpsService corps{accounts, corpsStore};
    GameServer server{ClientSettings{}.InitialKeyBytes()};
    MatchService matches{server};
    RankingService rankings{accounts, corpsStore, corps, &matches};
};

TEST_F(RankingServiceTest, PlayersOfOneFactionOrAllRankByScoreThenId)
{
    const S_Ranking2 us = Ask("ANN0000001", 1, Faction::US);
    // A row's id carries its faction as a prefix, while Info.Id below holds the bare account id.
    // Ranks count from 1, so Ann in the third row has rank 3.
    EXPECT_EQ(Ids(us.Rankers),
              (std::vector<std::string>{"US_BOB0000002:1200", "US_CAT0000003:1200", "US_ANN0000001:900"}));
    EXPECT_EQ(us.MyRank, 3);
    EXPECT_EQ(us.Rankers[0].Info.Name, "Bob");
    EXPECT_EQ(us.Rankers[0].Info.Id, "BOB0000002");
    const S_Ranking2 all = Ask("ANN0000001", 0, Faction::GE);
    // Ann and Bob appear once for each faction they play, which makes five rows from three
    // accounts. Ann asks as GE and so gets rank 1; her US row stands fourth.
    EXPECT_EQ(Ids(all.Rankers),
              (std::vector<std::string>{"GE_ANN0000001:1400", "US_BOB0000002:1200", "US_CAT0000003:1200",
                                        "US_ANN0000001:900", "SU_BOB0000002:300"}));
    // With all factions the own rank is that of the user faction's row.
    EXPECT_EQ(all.MyRank, 1);
    // No part in the ranked faction: unranked.
    EXPECT_EQ(Ask("CAT0000003", 3, Faction::SU).MyRank, 0);
}

TEST_F(RankingServiceTest, BadRankTypesAndVersionsAreRefusedWithInvalid)
{
    const struct
    {
        // Each case has one fault: the bad types come with the good version 45, and the bad
        // version comes with the good type 1. 5 and 9 lie in the gap between the player types and
        // the corps types from 10 up.
        int32_t rankType;
        int32_t version;
        const char* message;
    } cases[] = {{5, 45, "Ranking2: RankType 5 names no ranking"},
                 {9, 45, "Ranking2: RankType 9 names no ranking"},
                 {15, 45, "Ranking2: RankType 15 names no ranking"},
                 {-1, 45, "Ranking2: RankType -1 names no ranking"},
                 {1, 44, "Ranking2: Version 44 is not 45"}};
    for (const auto& c : cases) {
        C_Ranking2 request;
        request.RankType = c.rankType;
        request.Version = c.version;
        try {
            rankings.Ranking(*accounts.Find("ANN0000001"), request);
            // Reached when the call throws nothing. The failure is not fatal, so the remaining
            // cases still run, and the message tells which case it was.
            ADD_FAILURE() << c.message << ": no error";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400) << c.message;
            EXPECT_EQ(e.Code, static_cast<int32_t>(E_Ranking::Invalid)) << c.message;
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(RankingServiceTest, CorpsRankByAverageWithTheViewersOwnCorps)
{
    AddCorps("1ALPHA", Faction::US, {"ANN0000001", "BOB0000002"});  // (900 + 1200) / 2
    AddCorps("1BETA", Faction::US, {"CAT0000003"});                 // 1200
    AddCorps("3GAMMA", Faction::SU, {"BOB0000002"});                // 300
    const S_Ranking2 us = Ask("ANN0000001", 11, Faction::US);
    // 1BETA leads with one member at 1200, although the scores of 1ALPHA add up to 2100: the
    // average counts, not the sum.
    EXPECT_EQ(Ids(us.Rankers), (std::vector<std::string>{"CC_1BETA:1200", "CC_1ALPHA:1050"}));
    EXPECT_EQ(us.MyRank, 2);
    EXPECT_EQ(us.CorpsScore, 1050);
    EXPECT_EQ(us.Rankers[1].Info.Name, "Corps 1ALPHA");
    EXPECT_EQ(us.Rankers[1].Info.BadgeId, 7);
    // Bob counts with his score in the corps' own faction: 1200 for 1ALPHA but 300 for 3GAMMA.
    EXPECT_EQ(Ids(Ask("BOB0000002", 10, Faction::SU).Rankers),
              (std::vector<std::string>{"CC_1BETA:1200", "CC_1ALPHA:1050", "CC_3GAMMA:300"}));
    const S_Ranking2 su = Ask("BOB0000002", 13, Faction::SU);
    EXPECT_EQ(Ids(su.Rankers), (std::vector<std::string>{"CC_3GAMMA:300"}));
    // Bob is in two corps; the one of the ranked faction, 3GAMMA, gives his rank here.
    EXPECT_EQ(su.MyRank, 1);
    // A player row names its corps.
    const S_Ranking2 players = Ask("ANN0000001", 1, Faction::US);
    EXPECT_EQ(players.Rankers[2].Info.CorpsName, "Corps 1ALPHA");
    // Without a corps: unranked, no score.
    const S_Ranking2 none = Ask("CAT0000003", 13, Faction::SU);
    // Cat does have a US corps, but none in SU, the faction ranked here.
    EXPECT_EQ(none.MyRank, 0);
    EXPECT_EQ(none.CorpsScore, 0);
}

TEST_F(RankingServiceTest, ThePreviousSeasonListsWhoPlayedItAndGivesTheTopThree)
{
    // The init capture copies the score, because C++17 does not let a lambda capture a structured
    // binding by its plain name.
    for (const auto& [id, score] : std::vector<std::pair<std::string, int32_t>>{
             {"ANN0000001", 2100}, {"BOB0000002", 2500}, {"CAT0000003", 1800}})
        Change(id, [score = score](Account& account) {
            AccountFaction& part = account.GetOrCreateFactionData(Faction::US);
            part.LeagueInfo = std::make_shared<LeagueInfo>();
            part.LeagueInfo->PrevSkillScore = score;
        });
    // A second previous score for Ann, in another faction, which takes the third place of the top
    // three from Cat: 1900 against 1800.
    Change("ANN0000001", [](Account& account) {
        account.GetOrCreateFactionData(Faction::GE).LeagueInfo = std::make_shared<LeagueInfo>();
        account.GetOrCreateFactionData(Faction::GE).LeagueInfo->PrevSkillScore = 1900;
    });
    const S_Ranking2 prev = Ask("CAT0000003", 1, Faction::US, true);
    // Ordered by PrevSkillScore, not by the current score: Ann is last in US now with 900, but
    // second here with 2100.
    EXPECT_EQ(Ids(prev.Rankers),
              (std::vector<std::string>{"US_BOB0000002:2500", "US_ANN0000001:2100", "US_CAT0000003:1800"}));
    EXPECT_EQ(prev.MyRank, 3);
    // The top three come with the current season's answer and stay empty when the previous season
    // itself is asked for.
    EXPECT_TRUE(prev.Top3.empty());
    const S_Ranking2 now = Ask("CAT0000003", 0, Faction::US);
    EXPECT_EQ(Ids(now.Top3),
              (std::vector<std::string>{"US_BOB0000002:2500", "US_ANN0000001:2100", "GE_ANN0000001:1900"}));
    // Corps seasons are not kept.
    EXPECT_TRUE(Ask("CAT0000003", 11, Faction::US, true).Rankers.empty());
}

TEST_F(RankingServiceTest, RankersInABattleWithTheFactionTheyPlayAndTheirPassEnds)
{
    RunningBattle battle;
    battle.Room.RoomId = 4;
    // OUTSIDER01 has no stored account and so no row. It plays US, the faction asked for below, to
    // show that being in the battle is not enough to be listed.
    battle.Players = {"BOB0000002", "OUTSIDER01"};
    battle.Factions = {{"BOB0000002", Faction::SU}, {"OUTSIDER01", Faction::US}};
    matches.AddBattle(battle);
    Change("CAT0000003", [this](Account& account) {
        account.GetOrCreateFactionData(Faction::US).TorkaPass = std::make_shared<TorkaPass>();
        account.GetOrCreateFactionData(Faction::US).TorkaPass->EndSec = Now() + 3600;
    });
    const S_Ranking2 us = Ask("ANN0000001", 1, Faction::US);
    ASSERT_EQ(us.RankersInBattle.size(), 1u);
    // The faction is the one Bob plays in the battle, SU, although it is his US row that is ranked
    // here.
    EXPECT_EQ(us.RankersInBattle.at("BOB0000002"), Faction::SU);
    EXPECT_EQ(us.AccountsInBattle, (std::vector<std::string>{"BOB0000002"}));
    ASSERT_EQ(us.TorkaPassEndSec.size(), 1u);
    // Now() is called again here, so the exact comparison needs the fixture's clock to stand still
    // between the two calls.
    EXPECT_EQ(us.TorkaPassEndSec.at("CAT0000003"), Now() + 3600);
    // A ranking that lists no player of the battle names none.
    EXPECT_TRUE(Ask("ANN0000001", 2, Faction::GE).RankersInBattle.empty());
    // Ends the battle by its room id, the 4 set above. The next answer must no longer name Bob, so
    // the battles have to be looked up for each request.
    matches.EndBattle(4);
    EXPECT_TRUE(Ask("ANN0000001", 1, Faction::US).RankersInBattle.empty());
}

}  // namespace
}  // namespace TorkaServer
