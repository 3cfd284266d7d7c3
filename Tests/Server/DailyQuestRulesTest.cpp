// "TakeDailyQuestReward" on an account of the project's tables: the reward is the server's own, from the
// quest it recorded; refusals carry their codes and change nothing.
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <optional>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;

// Only the US faction is opened, and its quest record is dated today so that the server keeps the
// quests a test puts in. Dating it back is how the last test brings about a new draw.
class DailyQuestRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "acc";
        // The day of a quest record is counted in this zone, so it must be set before the date
        // below is worked out.
        account.TimeZone = 9;
        account.TotalGold = 1000;
        account.TotalGem = 50;
        AccountFaction& us = account.GetOrCreateFactionData(Faction::US);
        // Crate rewards take their key from the faction's arena, hence the "arena_3_" keys in the
        // table.
        us.ArenaNum = ArenaType::arena_3;
        auto quests = std::make_shared<DailyQuest>();
        quests->LastUpdateDateNum = OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone);
        us.DailyQuest = quests;
    }
    // Records a quest as if the server had drawn it, replacing one with the same id. It writes
    // into the record made by SetUp, so it has to come after it.
    void Quest(const std::string& id, int32_t progress, bool taken = false, bool jackpot = false)
    {
        DailyQuestItem item;
        item.Id = id;
        item.CurrentProgress = progress;
        item.HasReceivedReward = taken;
        item.IsJackpot = jackpot;
        account.GetFactionData(Faction::US)->DailyQuest->QuestItems[id] = item;
    }
    // The pass is valid while its end lies ahead: 3600 gives an active one, a negative value one
    // that has already run out.
    void HoldPass(int32_t seconds)
    {
        auto pass = std::make_shared<CommanderPass>();
        pass->EndSec = Now() + seconds;
        account.GetFactionData(Faction::US)->CommanderPass = pass;
    }
    // The refusal code of the take, or none when it was granted.
    std::optional<int32_t> Take(const std::string& id, Faction faction = Faction::US)
    {
        try {
            // Assigned only when the take is granted; after a refusal `reply` still holds the
            // reply before it.
            reply = LobbyRules::TakeDailyQuestReward(account, C_TakeDailyQuestReward{id, faction});
            return std::nullopt;
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400) << id;
            return e.Code;
        }
    }

    Account account;
    S_TakeDailyQuestReward reply;
};

TEST_F(DailyQuestRulesTest, RewardComesFromTheRecordedQuestAndItsRow)
{
    struct Case
    {
        const char* name;
        const char* id;
        int32_t progress;  // the quest's completion count
        bool jackpot;
        bool pass;
        // The quest's own gold and gems; what a crate holds comes on top and is added in the
        // check.
        int32_t gold;
        int32_t gem;
        const char* crate;  // "" for none
    };
    const Case cases[] = {
        {"normal gold reward", "dq_n_connect", 1, false, false, 200, 0, ""},
        {"jackpot uses jackpotRewardId", "dq_n_play3", 3, true, false, 2000, 0, ""},
        {"jackpot gems", "dq_n_win2", 2, true, false, 0, 50, ""},
        {"jackpot crate at the faction's arena", "dq_n_kill20", 20, true, false, 0, 0, "arena_3_epic"},
        {"pass quest with the pass", "dq_p_ad1", 1, false, true, 0, 0, "arena_3_rare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand to give each row fresh quests, 1000 gold and 50 gems. It does not replace
        // the account: cards and a commander pass carry over, so a row placed after the pass row
        // would still hold the pass.
        SetUp();
        Quest(c.id, c.progress, false, c.jackpot);
        if (c.pass)
            HoldPass(3600);
        // Fatal, since the checks below read the reply of this very take.
        ASSERT_EQ(Take(c.id), std::nullopt);
        ASSERT_NE(reply.DailyQuestRewardResult, nullptr);
        EXPECT_EQ(reply.DailyQuestId, c.id);
        EXPECT_EQ(reply.DailyQuestRewardResult->Gold, c.gold);
        EXPECT_EQ(reply.DailyQuestRewardResult->Gem, c.gem);
        const auto& box = reply.DailyQuestRewardResult->Box;
        // A missing crate is read as an empty key, which lets it be compared with the table's "".
        EXPECT_EQ(box != nullptr ? box->Key : std::string(), c.crate);
        // The crate is paid as every granted crate: its own gold and gems come with it.
        const int32_t paidGold = 1000 + c.gold + (box != nullptr ? box->Gold + box->TotalOverGold : 0);
        EXPECT_EQ(account.TotalGold, paidGold);
        // For the gem jackpot without a crate this is 50 + 50 = 100; a crate can add gems of its
        // own and those of a duplicate skin.
        EXPECT_EQ(account.TotalGem, 50 + c.gem + (box != nullptr ? box->Gem + box->SkinGem : 0));
        if (box != nullptr) {
            ASSERT_NE(account.LastBoxResult, nullptr);
            EXPECT_EQ(account.LastBoxResult->UniqueId, box->UniqueId) << "waits for ConfirmReward";
        }
        // The flag is checked twice: in the server's account, which blocks a second take, and in
        // the account sent back with the reply.
        const DailyQuestItem& stored = account.GetFactionData(Faction::US)->DailyQuest->QuestItems.at(c.id);
        EXPECT_TRUE(stored.HasReceivedReward);
        ASSERT_NE(reply.Account, nullptr);
        EXPECT_TRUE(
            reply.Account->GetFactionData(Faction::US)->DailyQuest->QuestItems.at(c.id).HasReceivedReward);
        // Taken twice: the second is refused and pays nothing.
        EXPECT_EQ(Take(c.id), static_cast<int32_t>(LobbyRules::TakeDailyQuestError::AlreadyTaken));
        EXPECT_EQ(account.TotalGold, paidGold);
    }
}

// Each row breaks one condition and meets the others, so the code shows which check refused it.
// The quest without a pass, for example, is completed.
TEST_F(DailyQuestRulesTest, RefusalsCarryTheirCodesAndChangeNothing)
{
    using E = LobbyRules::TakeDailyQuestError;
    struct Case
    {
        const char* name;
        const char* id;
        // A negative value records no quest at all, which leads to NoQuest.
        int32_t progress;
        bool taken;
        bool pass;  // an expired pass otherwise, when the quest is a pass quest
        Faction faction;
        int32_t code;
    };
    const Case cases[] = {
        {"not completed", "dq_n_win2", 1, false, false, Faction::US, static_cast<int32_t>(E::NotCompleted)},
        {"taken already", "dq_n_connect", 1, true, false, Faction::US, static_cast<int32_t>(E::AlreadyTaken)},
        {"pass quest without the pass", "dq_p_ad1", 1, false, false, Faction::US,
         static_cast<int32_t>(E::NeedCommanderPass)},
        {"pass quest not completed, with the pass", "dq_p_box2", 1, false, true, Faction::US,
         static_cast<int32_t>(E::NotCompleted)},
        {"no such quest today", "dq_n_skill5", -1, false, false, Faction::US,
         static_cast<int32_t>(E::NoQuest)},
        {"faction not opened", "dq_n_connect", 1, false, false, Faction::GO, InvalidRequestCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.progress >= 0)
            Quest(c.id, c.progress, c.taken);
        // Set in every row, since SetUp keeps the pass of the row before; -10 ended ten seconds
        // ago, so this also shows that an expired pass does not count.
        HoldPass(c.pass ? 3600 : -10);
        // The record is dated today, so the take draws no new quests and even a refused one leaves
        // the text identical.
        const std::string before = OstrelLib::LJson::ToJson(account);
        EXPECT_EQ(Take(c.id, c.faction), c.code);
        EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    }
}

TEST_F(DailyQuestRulesTest, YesterdaysQuestsAreRedrawnBeforeTheTake)
{
    // Completed and not yet taken, so it would be paid if the date were ignored.
    Quest("dq_n_connect", 1);
    account.GetFactionData(Faction::US)->DailyQuest->LastUpdateDateNum -= 1;
    // Today's draw replaces yesterday's completed quest; the take is judged on today's record.
    const std::optional<int32_t> code = Take("dq_n_connect");
    EXPECT_EQ(account.TotalGold, 1000) << "yesterday's progress was not paid";
    // The draw is random: the quest is either not among today's or drawn again without progress.
    // Both refusals are right, so either code is accepted.
    EXPECT_TRUE(code == static_cast<int32_t>(LobbyRules::TakeDailyQuestError::NoQuest) ||
                code == static_cast<int32_t>(LobbyRules::TakeDailyQuestError::NotCompleted));
}

}  // namespace
}  // namespace TorkaServer
