// Daily quests: the daily draw, jackpots, progress from a battle, the all-quests quest and the badge count.
#include "Scripts/Share/DailyQuest.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Share/AccountModel.h"
#include "Share/LobbyRulesFixture.h"

namespace Torka {
namespace {

using OstrelLib::LRandom;

// Tests run on a hand-made quest table, so the candidates and goals are known. The project's own
// table is set aside for the one test that needs real data.
class DailyQuestTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        // Must be copied before the clear below, or there would be nothing left to put back.
        projectQuests = data->DailyQuestData;
        data->DailyQuestData.clear();
        // For normal quests this sets a base chance of 0.1, a rise of 0.05 a day and 2 cool days.
        // The chances expected in the jackpot tests follow from these numbers.
        data->DailyQuestJackpotRewardData = std::make_shared<DailyQuestJackpotRewardData>(
            DailyQuestJackpotRewardData{0.1f, 0.1f, 0.05f, 0.05f, 2, 2});
    }
    // The returned row is the same object the table holds, so a test can still change it, for
    // example to add a jackpot reward. A repeated id replaces the earlier row.
    std::shared_ptr<DailyQuestData> AddQuest(const std::string& id, DailyQuestType type, int32_t slot,
                                             DailyQuestCondition condition, std::vector<std::string> values,
                                             std::string checkFaction = "US,GE", MinMaxRange arena = {1, 5})
    {
        auto row = std::make_shared<DailyQuestData>();
        row->id = id;
        row->type = type;
        row->questSlot = slot;
        row->condition = condition;
        row->conditionValue = std::move(values);
        row->checkFaction = std::move(checkFaction);
        row->checkArena = arena;
        data->DailyQuestData[id] = row;
        return row;
    }
    // Two normal candidates per slot and one pass quest per slot, all for US and GE in arenas 1..5.
    void AddDay()
    {
        // Three slots with two normal rows and one pass row make 9 rows. A draw takes one per slot
        // and type, so 6 quests are expected.
        for (int32_t slot = 1; slot <= 3; ++slot) {
            for (const char* n : {"a", "b"})
                AddQuest("n" + std::to_string(slot) + n, DailyQuestType::normal, slot,
                         DailyQuestCondition::connect, {"1"});
            AddQuest("p" + std::to_string(slot), DailyQuestType::commandPass, slot,
                     DailyQuestCondition::playAd, {"1"});
        }
    }
    // Places a quest without a draw. The id is not checked against the table, which lets tests
    // insert quests whose row is gone. The reference points at the stored item, not at the local
    // one.
    DailyQuestItem& Put(DailyQuest& quest, const std::string& id, int32_t progress)
    {
        DailyQuestItem item;
        item.Id = id;
        item.CurrentProgress = progress;
        return quest.QuestItems[id] = item;
    }
    // Takes the first unit of the type from the real datasheet, so no unit id is fixed in the
    // tests. If there is none, the failure is recorded and an empty id returned.
    std::string CardOrUnitOf(UnitType type) const
    {
        for (const auto& [id, unit] : data->BattleDatasheet->UnitData)
            if (unit && unit->type == type)
                return id;
        ADD_FAILURE();
        return {};
    }

    DataTable<DailyQuestData> projectQuests;
    Account account;
    AccountFaction faction;
};

TEST_F(DailyQuestTest, DrawsThreeQuestsPerTypeOncePerLocalDay)
{
    AddDay();
    DailyQuest quest;
    DailyQuest::InitJackpot(quest, 9);
    quest.RefreshDailyQuests(9, ArenaType::arena_2, Faction::US, false);
    // The date is the local one as yyyymmdd. The clock stands at 12:00 UTC, which is 21:00 of the
    // same day at +9.
    EXPECT_EQ(quest.LastUpdateDateNum, 20240301);
    ASSERT_EQ(quest.QuestItems.size(), 6u);
    int32_t normal = 0;
    // The comparison adds 1 for each normal quest. The data pointer needs no test, because these
    // items were just drawn from the table.
    for (const auto& [id, item] : quest.QuestItems)
        normal += item.GetDailyQuestDataOrNull()->type == DailyQuestType::normal;
    EXPECT_EQ(normal, 3);

    const std::string before = OstrelLib::LJson::ToJson(quest);
    // The first number after this seed is noted and the seed set again. If the refresh below used
    // the generator, the number read after it would differ.
    LRandom::Seed(21, 22);
    const uint32_t next = LRandom::RandUInt();
    LRandom::Seed(21, 22);
    Advance(2 * 3600 + 3599);  // 23:59:59 at +9, the same local date
    // The last argument differs from the first call, and still the quests must stay, since the
    // local date alone decides whether to draw again.
    quest.RefreshDailyQuests(9, ArenaType::arena_2, Faction::US, true);
    EXPECT_EQ(OstrelLib::LJson::ToJson(quest), before);
    EXPECT_EQ(LRandom::RandUInt(), next);  // nothing drawn

    Advance(1);  // 00:00 of the next local day
    quest.RefreshDailyQuests(9, ArenaType::arena_2, Faction::US, false);
    EXPECT_EQ(quest.LastUpdateDateNum, 20240302);
    EXPECT_EQ(quest.QuestItems.size(), 6u);
}

TEST_F(DailyQuestTest, CandidatesFollowArenaFactionAndType)
{
    AddDay();
    DailyQuest quest;
    DailyQuest::InitJackpot(quest, 0);
    quest.RefreshDailyQuests(0, ArenaType::arena_2, Faction::SU, false);
    EXPECT_TRUE(quest.QuestItems.empty());  // "US,GE" does not admit SU

    // No normal candidate: no quests at all, though pass quests would match.
    data->DailyQuestData.clear();
    AddQuest("p1", DailyQuestType::commandPass, 1, DailyQuestCondition::playAd, {"1"});
    DailyQuest passOnly;
    // The flag is true and the table holds a matching pass quest, so only the lack of a normal
    // candidate can explain the empty result.
    passOnly.RefreshDailyQuests(0, ArenaType::arena_2, Faction::US, true);
    EXPECT_TRUE(passOnly.QuestItems.empty());

    // An empty checkFaction admits nobody; arena_0 counts as arena 1; a slot without candidates stays empty.
    AddQuest("nobody", DailyQuestType::normal, 1, DailyQuestCondition::connect, {"1"}, "");
    // The range 1..1 admits arena 1 alone, so finding this quest in the result proves that arena_0
    // was raised to 1.
    AddQuest("low", DailyQuestType::normal, 2, DailyQuestCondition::connect, {"1"}, "GE,US", {1, 1});
    const auto made = DailyQuest::New(0, ArenaType::arena_0, Faction::US);
    // The two are "low" and the pass quest "p1" left from above. "nobody" was the only normal
    // candidate of slot 1, so that slot gives nothing and does not stop the others.
    EXPECT_EQ(made->QuestItems.size(), 2u);
    EXPECT_TRUE(made->QuestItems.contains("low"));
    EXPECT_TRUE(made->QuestItems.contains("p1"));
}

TEST_F(DailyQuestTest, JackpotChanceGrowsAfterTheCoolDays)
{
    struct Case
    {
        int32_t days;
        float prob;
    };
    // The chance starts at the base on day 3, the first after the 2 cool days, and grows from
    // there: day 5 gives 0.1 + 2 x 0.05 = 0.2. It is 0 during the cool days and for negative
    // counts, and is capped at 1.
    for (const Case& c : {Case{3, 0.1f}, Case{5, 0.2f}, Case{1, 0.0f}, Case{-50, 0.0f}, Case{1000, 1.0f}})
        EXPECT_FLOAT_EQ(DailyQuest::CalcJackpotProb(DailyQuestType::normal, c.days), c.prob) << c.days;

    DailyQuest quest;
    DailyQuest::InitJackpot(quest, 9);
    const int32_t today = OstrelLib::LDateTime::TimeZoneNowInDays(9);
    // A new record gets a last jackpot 3 local days back, the 2 cool days and one more. The first
    // draw therefore has the base chance, neither 0 nor a raised one. The value is a day number
    // times 86400, which the division below undoes.
    EXPECT_EQ(quest.LastJackpotDateSec.at(DailyQuestType::normal), (today - 2) * 86400 - 86400);
    EXPECT_FLOAT_EQ(
        DailyQuest::CalcJackpotProb(DailyQuestType::normal,
                                    today - quest.LastJackpotDateSec.at(DailyQuestType::normal) / 86400),
        0.1f);
}

TEST_F(DailyQuestTest, TheFirstDrawAfterInitUsesTheBaseChance)
{
    // Only a quest whose row has a jackpot reward can become a jackpot, so the id is set on the
    // row that AddQuest returns.
    AddQuest("j", DailyQuestType::normal, 1, DailyQuestCondition::connect, {"1"})->jackpotRewardId = "jp";
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        DailyQuest quest;
        DailyQuest::InitJackpot(quest, 0);
        Put(quest, "j", 0);
        LRandom::Seed(seed, 7);
        // Predicts the outcome from the first number of the seed. This fits only while DrawJackpot
        // takes exactly this number first and compares it with <=; another draw before it would
        // shift the sequence.
        const bool hit = LRandom::RandFloat() <= 0.1f;
        LRandom::Seed(seed, 7);
        quest.DrawJackpot(DailyQuestType::normal, 0);
        EXPECT_EQ(quest.QuestItems.at("j").IsJackpot, hit) << seed;
        // The last date moves to today on a hit and stays on a miss. Were it moved on a miss too,
        // the cool days would start again and the chance could not grow.
        EXPECT_EQ(quest.LastJackpotDateSec.at(DailyQuestType::normal) ==
                      OstrelLib::LDateTime::TimeZoneNowInDays(0) * 86400,
                  hit);
    }

    // A sure draw with no quest carrying a jackpot reward: no jackpot, and the last day stays.
    data->DailyQuestJackpotRewardData->normalQuestJackpotProb = 1;
    DailyQuest plain;
    DailyQuest::InitJackpot(plain, 0);
    const int32_t last = plain.LastJackpotDateSec.at(DailyQuestType::normal);
    // This row has no jackpot reward. The row "j" is still in the table but not among this
    // record's quests, so it can't be picked.
    AddQuest("k", DailyQuestType::normal, 1, DailyQuestCondition::connect, {"1"});
    Put(plain, "k", 0);
    plain.DrawJackpot(DailyQuestType::normal, 0);
    EXPECT_FALSE(plain.QuestItems.at("k").IsJackpot);
    EXPECT_EQ(plain.LastJackpotDateSec.at(DailyQuestType::normal), last);
}

// Covers what limits a gain: the goal, a reward already taken, the unit or tower type asked for,
// and a missing row.
TEST_F(DailyQuestTest, ProgressIsCappedAndRewardedQuestsStay)
{
    const std::string infantry = CardOrUnitOf(UnitType::infantry);
    const std::string heavy = CardOrUnitOf(UnitType::heavy);
    AddQuest("kill", DailyQuestType::normal, 1, DailyQuestCondition::unitKillCount, {"10", "infantry"});
    AddQuest("done", DailyQuestType::normal, 2, DailyQuestCondition::unitKillCount, {"10", "infantry"});
    AddQuest("tower", DailyQuestType::normal, 3, DailyQuestCondition::destroyTower, {"2", "side"});
    DailyQuest quest;
    Put(quest, "kill", 8);
    // Without the reward mark this quest would rise from 2 to 7, as it counts the same infantry
    // kills as "kill".
    Put(quest, "done", 2).HasReceivedReward = true;
    Put(quest, "tower", 0);
    // No row exists for this id, for example after a table change. It must be passed over without
    // an error and keep its progress.
    Put(quest, "gone", 0);
    DailyQuestProgress battle;
    // Only the 5 infantry kills count: 8 + 5 = 13 is cut to the goal of 10. Heavy units and an id
    // missing from the datasheet add nothing.
    battle.UnitKillsCounts = {{infantry, 5}, {heavy, 9}, {"NO_Unit", 4}};
    battle.TowerDestructionCounts = {{TowerType::main, 1}, {TowerType::side, 1}};
    quest.ApplyQuestProgress(battle, account, faction);
    EXPECT_EQ(quest.QuestItems.at("kill").CurrentProgress, 10);
    EXPECT_EQ(quest.QuestItems.at("done").CurrentProgress, 2);
    EXPECT_EQ(quest.QuestItems.at("tower").CurrentProgress, 1);
    EXPECT_EQ(quest.QuestItems.at("gone").CurrentProgress, 0);

    // The condition overload touches only that condition.
    quest.ApplyQuestProgress(DailyQuestCondition::unitKillCount, battle, account, faction);
    // The battle again holds a side tower, so a call that ignored the condition would have raised
    // this to 2.
    EXPECT_EQ(quest.QuestItems.at("tower").CurrentProgress, 1);
}

TEST_F(DailyQuestTest, ProgressPerCondition)
{
    DailyQuestProgress won;
    won.IsWonBattle = true;
    won.BattleMode = EntryBattleMode::normalBattle;
    won.OpponentFactions = {Faction::GE};
    won.SkillUsageCount = 4;
    won.RewardGrade = "rare";
    won.PlayAd = true;
    // Copied after the fields are filled, so the two battles differ in the result alone, and any
    // gap between them comes from a rule about winning.
    DailyQuestProgress lost = won;
    lost.IsWonBattle = false;
    struct Case
    {
        DailyQuestCondition condition;
        std::vector<std::string> values;
        int32_t onWin;
        int32_t onLoss;
    };
    // The first value is the goal and does not affect the gain: the skill count adds 4 though its
    // goal is 9. The second value is a filter, and one that names no battle mode matches nothing.
    const std::vector<Case> cases = {
        {DailyQuestCondition::connect, {"1"}, 1, 1},
        {DailyQuestCondition::playContent, {"3", "normalBattle"}, 1, 1},
        {DailyQuestCondition::playContent, {"3", "battle2vs2"}, 0, 0},
        {DailyQuestCondition::playContent, {"3", "nonsense"}, 0, 0},
        {DailyQuestCondition::winContent, {"3", "normalBattle"}, 1, 0},
        {DailyQuestCondition::winFaction, {"3", "GE"}, 1, 0},
        {DailyQuestCondition::winFaction, {"3", "SU"}, 0, 0},
        {DailyQuestCondition::useCommandSkillCount, {"9"}, 4, 4},
        {DailyQuestCondition::getRewardCount, {"2"}, 1, 1},
        {DailyQuestCondition::playAd, {"1"}, 1, 1},
        {DailyQuestCondition::featuredReplayViewCount, {"1"}, 0, 0},
        {DailyQuestCondition::none, {"1"}, 0, 0},
    };
    DailyQuest quest;
    for (const Case& c : cases) {
        // The row is passed in directly and is not in the table, so this tests the calculation
        // alone, without the goal's cap.
        DailyQuestData row;
        row.condition = c.condition;
        row.conditionValue = c.values;
        EXPECT_EQ(quest.CalcProgressCount(row, won), c.onWin)
            << OstrelLib::LEnum<DailyQuestCondition>::ToString(c.condition);
        EXPECT_EQ(quest.CalcProgressCount(row, lost), c.onLoss)
            << OstrelLib::LEnum<DailyQuestCondition>::ToString(c.condition);
    }
}

TEST_F(DailyQuestTest, AllQuestsQuestCompletesInTheSameCallInEitherOrder)
{
    AddQuest("all", DailyQuestType::normal, 3, DailyQuestCondition::allNormalQuestComplete, {"1"});
    AddQuest("other", DailyQuestType::normal, 1, DailyQuestCondition::connect, {"1"});
    // A pass quest that this battle can't advance. It stays open, which shows that the all-quests
    // quest looks at normal quests only.
    AddQuest("pass", DailyQuestType::commandPass, 1, DailyQuestCondition::featuredReplayViewCount, {"1"});
    // With "all" put in first, a single pass would test it while "other" is still open and leave
    // it at 0. Both orders must finish within one call.
    for (const bool allFirst : {true, false}) {
        DailyQuest quest;
        if (allFirst)
            Put(quest, "all", 0);
        Put(quest, "other", 0);
        Put(quest, "pass", 0);
        if (!allFirst)
            Put(quest, "all", 0);
        EXPECT_FALSE(quest.IsAllNormalQuestsCompleted());
        // An empty battle is enough, since a connect quest gains 1 from any progress call.
        quest.ApplyQuestProgress(DailyQuestProgress(), account, faction);
        EXPECT_TRUE(quest.QuestItems.at("other").IsQuestCompleted());
        EXPECT_EQ(quest.QuestItems.at("all").CurrentProgress, 1) << allFirst;
        EXPECT_FALSE(quest.QuestItems.at("pass").IsQuestCompleted());
        EXPECT_TRUE(quest.IsAllNormalQuestsCompleted());
    }
}

TEST_F(DailyQuestTest, PassQuestsCountOnlyWithThePass)
{
    AddQuest("n", DailyQuestType::normal, 1, DailyQuestCondition::connect, {"1"});
    AddQuest("p", DailyQuestType::commandPass, 1, DailyQuestCondition::playAd, {"1"});
    AddQuest("open", DailyQuestType::normal, 2, DailyQuestCondition::connect, {"2"});
    DailyQuest quest;
    // "n" and "p" have reached their goals, while "open" is at 1 of 2. "taken" has its reward
    // already. That leaves 1 reward without the pass and 2 with it; after "n" is taken, only "p"
    // remains.
    Put(quest, "n", 1);
    Put(quest, "p", 1);
    Put(quest, "open", 1);
    Put(quest, "taken", 5).HasReceivedReward = true;
    EXPECT_EQ(quest.GetReceivableRewardCount(false), 1);
    EXPECT_EQ(quest.GetReceivableRewardCount(true), 2);
    quest.QuestItems.at("n").HasReceivedReward = true;
    EXPECT_EQ(quest.GetReceivableRewardCount(true), 1);
}

TEST_F(DailyQuestTest, ItemCompletionCountAndProgress)
{
    AddQuest("q", DailyQuestType::normal, 1, DailyQuestCondition::connect, {"3"});
    AddQuest("bad", DailyQuestType::normal, 1, DailyQuestCondition::connect, {"x"});
    AddQuest("none", DailyQuestType::normal, 1, DailyQuestCondition::connect, {});
    DailyQuestItem item = DailyQuestItem::New(*data->DailyQuestData.at("q"));
    EXPECT_EQ(item.GetDailyQuestCompleteCount(), 3);
    item.AddValue(-1);
    item.AddValue(2);
    // 2 + 5 would pass the goal of 3, so the progress stops there.
    item.AddValue(5);
    EXPECT_EQ(item.CurrentProgress, 3);
    EXPECT_TRUE(item.IsQuestCompleted());
    // The item looks its row up by id at the time of the call, so changing the id is enough to
    // test another row.
    item.Id = "bad";
    // A goal that is no number falls back to 1, while a missing goal gives -1, which tells the two
    // cases apart.
    EXPECT_EQ(item.GetDailyQuestCompleteCount(), 1);
    item.Id = "none";
    EXPECT_EQ(item.GetDailyQuestCompleteCount(), -1);
    item.Id = "";
    EXPECT_EQ(item.GetDailyQuestDataOrNull(), nullptr);
}

TEST_F(DailyQuestTest, ANewFactionPartDrawsItsQuestsFromTheProjectTable)
{
    // The only test here that draws from the project's table, so it also shows that the real data
    // has a candidate for each slot and type for a new GE part.
    data->DailyQuestData = projectQuests;
    ASSERT_FALSE(projectQuests.empty());
    // Create makes the quest record and draws at once. The 9 is the hour offset, which decides the
    // local date checked below.
    const auto part = AccountFaction::Create(Faction::GE, 9);
    ASSERT_NE(part->DailyQuest, nullptr);
    EXPECT_EQ(part->DailyQuest->LastUpdateDateNum, 20240301);
    int32_t normal = 0;
    for (const auto& [id, item] : part->DailyQuest->QuestItems)
        normal += item.GetDailyQuestDataOrNull()->type == DailyQuestType::normal;
    EXPECT_EQ(normal, 3);
    EXPECT_EQ(part->DailyQuest->QuestItems.size(), 6u);
}

}  // namespace
}  // namespace Torka
