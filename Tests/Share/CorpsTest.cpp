// The corps model: joining and quitting, medal seasons and their rewards, support and session records,
// and corps ids.
#include "Scripts/Share/Corps.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Share/LobbyRulesFixture.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Torka {
namespace {

using Test::LobbyRulesTest;

// The members are public because the lambdas in the case table reach them through a CorpsTest&.
// Each TEST_F body belongs to a derived class, and from there protected members could not be used
// through a reference to the base.
class CorpsTest : public LobbyRulesTest
{
public:
    void SetUp() override
    {
        // An override replaces the base version, so the base setup has to be called here. The
        // tests take the clock and the data tables from it.
        LobbyRulesTest::SetUp();
        Fresh();
    }
    // A US player at faction level 5 with skill score 1000, outside any corps; an open US corps of 10
    // members asking for 500.
    void Fresh()
    {
        // Both objects are replaced whole, so an ExitCorps or KickedCorps entry made by an earlier
        // case is gone. The faction reference below must be taken after this, because it points
        // into the new player.
        player = Account();
        corps = CorpsCoreInfo();
        player.Id = "p1";
        player.UserName = "Pilot";
        AccountFaction& us = player.GetOrCreateFactionData(Faction::US);
        us.FactionLevel.Level = 5;
        us.SkillScore = 1000;
        corps.Id = "1abc";
        corps.Faction = Faction::US;
        corps.RequiredScore = 500;
        corps.MemberCount = 10;
    }
    // Dereferences without a test, which holds because Fresh has created the US part.
    AccountFaction& Us() { return *player.GetFactionData(Faction::US); }

    Account player;
    CorpsCoreInfo corps;
};

// Where two rules would refuse at once, the expected value fixes which is tested first. The pairs
// with and without permitJoin show what a permit lifts: a closed corps and a score that is too
// low, but not a full corps.
TEST_F(CorpsTest, CanJoinGivesTheFirstRefusalOfTheRules)
{
    struct Case
    {
        const char* name;
        std::function<void(CorpsTest&)> setUp;
        bool permitJoin;
        E_Corps expected;
    };
    // Each row states only how it differs from the state Fresh builds. The rejoin wait is pinned
    // at its edge: 11 h (39600 s) after leaving is still refused, while exactly 12 h (43200 s) is
    // accepted.
    const std::vector<Case> cases = {
        {"open corps", [](CorpsTest&) {}, false, E_Corps::None},
        {"no part of the corps' faction", [](CorpsTest& t) { t.corps.Faction = Faction::GE; }, false,
         E_Corps::Invalid},
        {"in a corps, target full",
         [](CorpsTest& t) {
             // Two refusals apply here, membership elsewhere and a full target of 50.
             // AlreadyHaveCorps is expected, so membership must be tested before the member count.
             t.Us().CorpsId = "1zzz";
             t.corps.MemberCount = 50;
         },
         true, E_Corps::AlreadyHaveCorps},
        {"in a corps, target closed",
         [](CorpsTest& t) {
             // The same proof of order against the closed rule: without a permit the closed corps
             // alone would refuse, yet membership is reported.
             t.Us().CorpsId = "1zzz";
             t.corps.JoinType = CorpsJoinType::closed;
         },
         false, E_Corps::AlreadyHaveCorps},
        {"left this corps 11 h ago", [](CorpsTest& t) { t.Us().ExitCorps["1abc"] = t.Now() - 11 * 3600; },
         false, E_Corps::ExitRejoin},
        {"left this corps 12 h ago", [](CorpsTest& t) { t.Us().ExitCorps["1abc"] = t.Now() - 12 * 3600; },
         false, E_Corps::None},
        {"kicked from another corps just now", [](CorpsTest& t) { t.Us().KickedCorps["1zzz"] = t.Now(); },
         false, E_Corps::None},
        {"corps not opened at level 2", [](CorpsTest& t) { t.Us().FactionLevel.Level = 2; }, false,
         E_Corps::UnableToJoinLevel},
        {"full", [](CorpsTest& t) { t.corps.MemberCount = 50; }, false, E_Corps::MemberFull},
        {"full, permitted", [](CorpsTest& t) { t.corps.MemberCount = 50; }, true, E_Corps::MemberFull},
        {"closed", [](CorpsTest& t) { t.corps.JoinType = CorpsJoinType::closed; }, false,
         E_Corps::ClosedCorps},
        {"closed, permitted", [](CorpsTest& t) { t.corps.JoinType = CorpsJoinType::closed; }, true,
         E_Corps::None},
        {"score too low", [](CorpsTest& t) { t.Us().SkillScore = 499; }, false, E_Corps::ScoreLimit},
        {"score too low, permitted", [](CorpsTest& t) { t.Us().SkillScore = 499; }, true, E_Corps::None},
        {"invite only is not tested here", [](CorpsTest& t) { t.corps.JoinType = CorpsJoinType::inviteOnly; },
         false, E_Corps::None},
    };
    for (const Case& c : cases) {
        // Runs before the case's own setup; otherwise the changes of one row would add up with
        // those of the next.
        Fresh();
        c.setUp(*this);
        EXPECT_EQ(corps.CanJoin(player, c.permitJoin), c.expected) << c.name;
    }
}

TEST_F(CorpsTest, AKickFromThisCorpsBarsJoiningForExactlyTheBanDays)
{
    Us().KickedCorps["1abc"] = Now();
    // The ban length comes from the data table in days, so the test follows the table when the
    // number is changed there.
    const int32_t ban = data->CorpsCommonData->banCorpsReJoinDay * 86400;
    // With a ban of 0 the first Advance would go back by a second, and the checks before the end
    // of the ban would have no meaning.
    ASSERT_GT(ban, 0);
    // One second short of the ban the kick still counts, and a permit does not lift it. One more
    // second makes the elapsed time equal to the ban, and joining is open again.
    Advance(ban - 1);
    EXPECT_EQ(corps.CanJoin(player, false), E_Corps::BannedCorps);
    EXPECT_EQ(corps.CanJoin(player, true), E_Corps::BannedCorps);
    Advance(1);
    EXPECT_EQ(corps.CanJoin(player, false), E_Corps::None);
}

// This overload gets a bare score and no account, so it can't test membership, faction or earlier
// kicks. The required score itself is enough: 500 passes and 499 fails.
TEST_F(CorpsTest, ShortJoinTestOfSearchLists)
{
    EXPECT_TRUE(corps.CanJoin(500));
    EXPECT_FALSE(corps.CanJoin(499));
    // A score of 1000 is far above the 500 asked for, so only the member count can cause this
    // refusal.
    corps.MemberCount = 50;
    EXPECT_FALSE(corps.CanJoin(1000));
}

TEST_F(CorpsTest, MembersAndRoles)
{
    Account other;
    other.Id = "p2";
    other.UserName = "Second";
    // Fresh claims 10 members without any entries. AddMember and RemoveMember keep the count in
    // step, so it has to start at 0 to be comparable with the real entries.
    corps.MemberCount = 0;
    corps.AddMember(player, CorpsMemberRole::leader);
    corps.LeaderId = "p1";
    EXPECT_EQ(corps.MemberCount, 1);
    // A leader may quit only while alone. With p1 as the single member this is true, after p2
    // joins it is false, and once p2 is removed it is true again. The ordinary member p2 may quit
    // while the leader stays.
    EXPECT_TRUE(corps.CanQuit("p1"));
    corps.AddMember(other, CorpsMemberRole::member);
    EXPECT_EQ(corps.MemberCount, 2);
    EXPECT_FALSE(corps.CanQuit("p1"));
    EXPECT_TRUE(corps.CanQuit("p2"));

    const auto member = corps.FindMember("p2");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->UserName, "Second");
    // AddMember stamps the time of joining from the same clock the fixture controls, so an exact
    // comparison is possible.
    EXPECT_EQ(member->RegisterTime, Now());
    // The rights come from the role given to AddMember: the leader's row allows a kick and the
    // member's does not. An id that is not in the corps yields null, so callers must test the
    // result.
    ASSERT_NE(corps.GetMemberRoleData("p1"), nullptr);
    EXPECT_TRUE(corps.GetMemberRoleData("p1")->kick);
    EXPECT_FALSE(corps.GetMemberRoleData("p2")->kick);
    EXPECT_EQ(corps.GetMemberRoleData("nobody"), nullptr);

    corps.RemoveMember("");
    EXPECT_EQ(corps.MemberCount, 2);
    corps.RemoveMember("p2");
    EXPECT_EQ(corps.MemberCount, 1);
    EXPECT_TRUE(corps.CanQuit("p1"));

    // A null member from the server is no member.
    corps.Members["ghost"] = nullptr;
    EXPECT_EQ(corps.GetMemberRoleData("ghost"), nullptr);

    // The average score is not worked out from the members here. The caller passes it in and it is
    // copied to the result beside the corps' own fields.
    const CorpsBasicInfo basic = corps.GetBasicInfo(777);
    EXPECT_EQ(basic.Id, "1abc");
    EXPECT_EQ(basic.LeaderId, "p1");
    EXPECT_EQ(basic.AverageSkillScore, 777);
}

TEST_F(CorpsTest, SeasonsRollOverWeekly)
{
    CorpsMedalInfo medals;
    // The record has to begin in the running season, so that the first UpdateSeason below finds
    // nothing to roll over.
    medals.SeasonNum = CorpsMedalUtil::GetSeasonNum();
    // Adding nothing must not create a season: CurrSeason stays null until the first real medal
    // arrives.
    EXPECT_EQ(medals.AddMedal("p1", 0), 0);
    EXPECT_EQ(medals.CurrSeason, nullptr);
    // The result is the member's own running total, not the amount added: 5, then 5 + 3 = 8. The
    // corps total is 8 + 2 = 10. The flag of GetTotalMedal picks the previous season, which is
    // still missing and counts as 0.
    EXPECT_EQ(medals.AddMedal("p1", 5), 5);
    EXPECT_EQ(medals.AddMedal("p1", 3), 8);
    EXPECT_EQ(medals.AddMedal("p2", 2), 2);
    EXPECT_EQ(medals.GetTotalMedal(false), 10);
    EXPECT_EQ(medals.GetTotalMedal(true), 0);
    // Kept to prove identity: a rollover must hand over this same object as the previous season,
    // and an update within the week must leave it in place.
    const auto season = medals.CurrSeason;

    medals.UpdateSeason();
    EXPECT_EQ(medals.CurrSeason, season);
    // One week on, the current season becomes the previous one and the current slot is emptied.
    // The 8 medals of p1 are now found only with the previous flag.
    Advance(7 * 86400);
    medals.UpdateSeason();
    EXPECT_EQ(medals.PrevSeason, season);
    EXPECT_EQ(medals.CurrSeason, nullptr);
    EXPECT_EQ(medals.GetMemberMedal("p1", true), 8);
    EXPECT_EQ(medals.GetMemberMedal("", true), 0);
    EXPECT_EQ(medals.GetMemberMedal("p1", false), 0);

    // The medal is won one season after the first. Two further weeks pass before the update, so
    // that season is no longer the one directly before the running one. Both slots are dropped,
    // and no old reward can be claimed.
    medals.AddMedal("p1", 1);
    Advance(14 * 86400);
    medals.UpdateSeason();
    EXPECT_EQ(medals.PrevSeason, nullptr);
    EXPECT_EQ(medals.CurrSeason, nullptr);
    EXPECT_EQ(medals.SeasonNum, CorpsMedalUtil::GetSeasonNum());
}

TEST_F(CorpsTest, SeasonsAreWeeksFromMondayUtc)
{
    // Friday 2024-03-01 12:00 UTC: the season ends on Monday 2024-03-04 00:00 UTC.
    EXPECT_EQ(CorpsMedalUtil::GetSeasonEndSec(), OstrelLib::LDateTime::DateTimeToSec(OstrelLib::DateTime(
                                                     2024, 3, 4, 0, 0, 0, OstrelLib::DateTimeKind::Utc)));
    // The end second already belongs to the next season, and the second before it is the last of
    // the running one. Seasons thus meet without gap or overlap.
    EXPECT_EQ(CorpsMedalUtil::GetSeasonNumFromSec(CorpsMedalUtil::GetSeasonEndSec()),
              CorpsMedalUtil::GetSeasonNum() + 1);
    EXPECT_EQ(CorpsMedalUtil::GetSeasonNumFromSec(CorpsMedalUtil::GetSeasonEndSec() - 1),
              CorpsMedalUtil::GetSeasonNum());
}

TEST_F(CorpsTest, TakeMemberRewardGivesTheGradeOnce)
{
    CorpsMedalInfo medals;
    medals.PrevSeason = std::make_shared<CorpsMedalInfo::SeasonInfo>();
    medals.PrevSeason->TotalMedal = 600;
    medals.PrevSeason->MemberMedal = {{"p1", 60}, {"p2", 0}};
    // 60 medals: the row of threshold 50; 600 in the corps: the grade of threshold 500.
    EXPECT_EQ(medals.TakeMemberReward("p1"), std::optional<std::string>("corps_gold"));
    // Taking the reward turns the sign of the member's medals. 60 becomes -60, which marks the
    // reward as taken and still keeps the amount. A later call finds no positive number and gives
    // nothing, as for p2 with 0.
    EXPECT_EQ(medals.PrevSeason->MemberMedal.at("p1"), -60);
    EXPECT_EQ(medals.TakeMemberReward("p1"), std::nullopt);
    EXPECT_EQ(medals.TakeMemberReward("p2"), std::nullopt);
    EXPECT_EQ(medals.TakeMemberReward("absent"), std::nullopt);

    medals.RemoveMember("p1");
    EXPECT_FALSE(medals.PrevSeason->MemberMedal.contains("p1"));
    // The corps total comes first and the member's own medals second. Both must be above zero:
    // neither 10 own medals in a corps with 0 nor 0 own medals in a corps with 100 earn a crate.
    EXPECT_EQ(CorpsMedalUtil::CalcRewardBox(0, 10), std::nullopt);
    EXPECT_EQ(CorpsMedalUtil::CalcRewardBox(100, 0), std::nullopt);
    // Every row's four levels begin at 100 corps medals: below the first level there is no crate.
    EXPECT_EQ(CorpsMedalUtil::CalcRewardBox(99, 1), std::nullopt);
    EXPECT_EQ(CorpsMedalUtil::CalcRewardBox(100, 1), std::optional<std::string>("corps_bronze"));
    EXPECT_EQ(CorpsMedalUtil::CalcRewardBox(2000, 150), std::optional<std::string>("corps_epic"));
}

// Guards the data table that the reward choice relies on. A grade without a crate for some arena
// would only show when a player of that arena claimed it.
TEST_F(CorpsTest, EveryRewardBoxRowSharesFourLevelsAndEveryGradeHasACrateInEveryArena)
{
    ASSERT_FALSE(data->CorpsRewardBoxData.empty());
    // The first row serves as the pattern, and every row's thresholds, itself included, are
    // compared with it below.
    const auto& first = data->CorpsRewardBoxData.begin()->second->corpsMedal;
    std::vector<int32_t> levels;
    for (const auto& [threshold, grade] : first)
        levels.push_back(threshold);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_GT(levels.front(), 0) << "a total of 0 reaches no level";
    // A choice that keeps the last key not above the value needs rising keys, since the table is
    // read in its stored order.
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    std::vector<ArenaType> arenas;
    // Seventeen numbered arenas and none make 18 crate lookups for each grade of each row.
    for (int32_t a = 0; a <= 16; ++a)
        arenas.push_back(static_cast<ArenaType>(a));
    arenas.push_back(ArenaType::none);
    for (const auto& [step, row] : data->CorpsRewardBoxData) {
        // A fatal check, because the loop below would dereference a null row.
        ASSERT_NE(row, nullptr);
        std::vector<int32_t> own;
        for (const auto& [threshold, grade] : row->corpsMedal) {
            own.push_back(threshold);
            for (const ArenaType arena : arenas)
                EXPECT_TRUE(data->RewardBoxList.contains(RewardBoxData::Key(arena, grade)))
                    << "step " << step << ": no crate " << RewardBoxData::Key(arena, grade);
        }
        EXPECT_EQ(own, levels) << "step " << step;
    }
}

// For 15 the keys 0 and 10 are not above it, and the later one, 10, wins. A key equal to the value
// counts as reached, and a value below the first key gives null.
TEST_F(CorpsTest, SelectByOrderKeepsTheLastKeyNotAboveTheValue)
{
    const auto a = std::make_shared<int>(0);
    const auto b = std::make_shared<int>(10);
    const auto c = std::make_shared<int>(20);
    // An ordered_map keeps the order of insertion, so the keys are written here in rising order.
    const tsl::ordered_map<int32_t, std::shared_ptr<int>> table = {{0, a}, {10, b}, {20, c}};
    EXPECT_EQ(CorpsMedalUtil::SelectByOrder(&table, 15), b);
    EXPECT_EQ(CorpsMedalUtil::SelectByOrder(&table, 20), c);
    EXPECT_EQ(CorpsMedalUtil::SelectByOrder(&table, 1000), c);
    EXPECT_EQ(CorpsMedalUtil::SelectByOrder(&table, -1), nullptr);
    const tsl::ordered_map<int32_t, std::shared_ptr<int>> empty;
    EXPECT_EQ(CorpsMedalUtil::SelectByOrder(&empty, 5), nullptr);
    // A null table is not treated like an empty one: the empty table gives null, while the missing
    // one throws.
    const tsl::ordered_map<int32_t, std::shared_ptr<int>>* none = nullptr;
    EXPECT_THROW(CorpsMedalUtil::SelectByOrder(none, 5), OstrelLib::ArgumentError);
}

TEST_F(CorpsTest, FactionFromTheIdsFirstDigit)
{
    // Only the first character decides, so "4" alone is enough. A digit without a faction (0 or
    // 5), a letter and a byte outside ASCII all give none instead of an error.
    const std::vector<std::pair<std::string, Faction>> cases = {
        {"1abc", Faction::US},   {"3xyz", Faction::SU},  {"4", Faction::GO},         {"5abc", Faction::none},
        {"0abc", Faction::none}, {"abc", Faction::none}, {"\xc3\xa9", Faction::none}};
    for (const auto& [id, faction] : cases)
        EXPECT_EQ(Corps::FactionFromId(id), faction) << id;
    EXPECT_THROW(Corps::FactionFromId(""), OstrelLib::OutOfRangeError);
    EXPECT_EQ(Corps::GetIdPrefix(Faction::US), "1");
    EXPECT_EQ(Corps::GetIdPrefix(Faction::GO), "4");
}

TEST_F(CorpsTest, SupportBoardAndStampedAmounts)
{
    CorpsSupportInfo board;
    // The server may send null for this map. Get and Remove then have to answer as if it were
    // empty, and GetOrAdd has to create it.
    board.MemberSupport.reset();
    EXPECT_EQ(board.Get("p1"), nullptr);
    EXPECT_FALSE(board.Remove("p1"));
    const auto mine = board.GetOrAdd("p1");
    // A second call returns the same entry, so changes made through the first pointer, such as the
    // request set below, are seen by the board.
    EXPECT_EQ(board.GetOrAdd("p1"), mine);
    EXPECT_FALSE(board.HaveActiveSupport("p1"));
    mine->ActiveSupport = std::make_shared<CorpsSupportInfo::ActiveSupport>();
    EXPECT_TRUE(board.HaveActiveSupport("p1"));

    // Today is 2024-03-01 (stamp 301); a stamp of 2023-03-01 keeps the same mmdd and counts as today.
    mine->SupportAmountDaily = 20230301 % 10000 * 10000 + 7;
    EXPECT_EQ(mine->ExtractSupportAmountDaily(), 7);
    // Yesterday's stamp, 229, gives 2290007. The stored amount is still 7, but it reads as 0
    // because the day is over, so no separate reset is needed.
    mine->SupportAmountDaily = 20240229 % 10000 * 10000 + 7;
    EXPECT_EQ(mine->ExtractSupportAmountDaily(), 0);
    // The weekly amount is packed the same way with the week number as its stamp, and it lapses
    // once the clock is a week further.
    mine->SupportAmountWeekly = OstrelLib::LDateTime::NowInWeeks() % 10000 * 10000 + 4;
    EXPECT_EQ(mine->ExtractSupportAmountWeekly(), 4);
    Advance(7 * 86400);
    EXPECT_EQ(mine->ExtractSupportAmountWeekly(), 0);

    EXPECT_TRUE(board.Remove("p1"));
    EXPECT_EQ(board.Get("p1"), nullptr);
}

TEST_F(CorpsTest, CommanderPassRaisesTheTakeLimitHalfToEven)
{
    CorpsSupportInfo::ActiveSupport request;
    request.MaxTakeCount = 5;
    EXPECT_EQ(request.GetAdjustedTakeLimit(), 5);
    request.CommanderPassEndSec = Now() + 1;
    // The limits below follow from a rate of 1.5, so a changed table should fail here and not at
    // the rounded values.
    ASSERT_FLOAT_EQ(data->CommanderPassData->giveUnitCountAdjustRate, 1.5f);
    // A tie goes to the even neighbour. 5 x 1.5 = 7.5 gives 8, and 3 x 1.5 = 4.5 gives 4, where
    // rounding half up would give 5.
    EXPECT_EQ(request.GetAdjustedTakeLimit(), 8);  // 7.5
    request.MaxTakeCount = 3;
    EXPECT_EQ(request.GetAdjustedTakeLimit(), 4);  // 4.5
    // The clock now equals the end second, and the pass no longer applies: the end is exclusive.
    Advance(1);
    EXPECT_FALSE(request.IsAppliedCommanderPass());
}

// The low 32 bits hold the update time and the high 32 bits the end of the pass. With no pass the
// value is just the time, 1000. For time 7 and pass end 5 it is 5 x 2^32 + 7 = 21474836487.
TEST_F(CorpsTest, SessionTimesPackThePassEndAbove)
{
    CorpsSessionInfo sessions;
    sessions.UpdateMemberSession("p1", 1000, 0);
    EXPECT_EQ(sessions.SessionUpdateTime.at("p1"), 1000);
    sessions.UpdateMemberSession("p2", 7, 5);
    // The 5 must be 64 bits wide before the shift, as shifting a 32-bit int by 32 is undefined.
    EXPECT_EQ(sessions.SessionUpdateTime.at("p2"), (int64_t{5} << 32) | 7);
    // A time of zero or less removes the entry, even when a pass end comes with it.
    sessions.UpdateMemberSession("p1", 0, 9);
    EXPECT_FALSE(sessions.SessionUpdateTime.contains("p1"));
    sessions.UpdateMemberSession("p2", -3, 9);
    EXPECT_TRUE(sessions.SessionUpdateTime.empty());
}

TEST_F(CorpsTest, DocumentWithNullPartsFromTheServer)
{
    // The two raw strings join into one document. It mixes null parts, a negative count and a
    // field that the model does not know, and none of these may make parsing or the later lookups
    // fail.
    const auto doc = OstrelLib::LJson::FromJson<CorpsData>(
        R"({"CoreInfo":{"Id":"2q","Members":{"a":null},"MemberCount":-4},"MedalInfo":{"CurrSeason":null},)"
        R"("SupportInfo":{"MemberSupport":null},"Unknown":1})");
    ASSERT_NE(doc.CoreInfo, nullptr);
    EXPECT_EQ(doc.CoreInfo->FindMember("a"), nullptr);
    EXPECT_TRUE(doc.CoreInfo->CanQuit("a"));
    EXPECT_EQ(doc.MedalInfo->GetTotalMedal(false), 0);
    EXPECT_EQ(doc.MedalInfo->GetMemberMedal("a", true), 0);
    EXPECT_EQ(doc.SupportInfo->Get("a"), nullptr);
    // ScoreInfo is absent from the document and stays null, so readers have to test for it.
    EXPECT_EQ(doc.ScoreInfo, nullptr);
    // The chat type is written as its number and the fields in a fixed order, which the exact
    // string comparison holds in place.
    EXPECT_EQ(OstrelLib::LJson::ToJson(CorpsChatItem{1.5, CorpsChatType2::DeckShare, "a", "m"}),
              R"({"SendTime":1.5,"ChatType":9,"AccountId":"a","Message":"m"})");
}

}  // namespace
}  // namespace Torka
