// "Tutorial" and "TutorialSkip" on the server's own rules and the project's tables (seven phases; the
// battle phases 1 and 3 pay a "normal" crate, 5 and 7 a "rare" one, the lobby phases nothing): the
// current phase moves on and pays its crate, the last phase ends the tutorial, an earlier phase moves to
// its successor unpaid, and a later phase or a faction not held is refused, changing nothing.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/RewardBox.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;

// These tests call LobbyRules directly on an in-memory account and check both what the call leaves
// in that account and what the reply carries. The fixture opens the US faction at step 101, and
// each test then sets the stored step it needs. Accepted reports are compared field by field,
// while refused ones must throw RequestError and leave the account's JSON identical. The two table
// tests run all their rows on one account, so whatever a row depends on has to be set again at the
// top of the loop.
class TutorialRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        account.Id = "TUTOR00001";
        account.TotalGold = 1000;
        Us().ArenaNum = ArenaType::arena_0;
        Us().TutorialPhaseStep = 101;
    }
    // The first call, made in SetUp, opens the US faction. Don't reach GO this way: the refusal
    // cases need it to stay unopened.
    AccountFaction& Us() { return account.GetOrCreateFactionData(Faction::US); }
    static C_Tutorial Completed(int32_t phase, Faction faction = Faction::US)
    {
        C_Tutorial request;
        request.Faction = faction;
        request.CompletedPhase = phase;
        return request;
    }

    Account account;
};

TEST_F(TutorialRulesTest, APhaseMovesToTheNextPhaseAndOnlyTheCurrentOnePays)
{
    struct Case
    {
        const char* name;
        // The hundreds give the phase and the rest the step within it, so 105 is phase 1, step 5.
        // Zero means the tutorial is over.
        int32_t stored;     // TutorialPhaseStep before
        int32_t completed;  // the phase reported
        int32_t next;       // TutorialPhaseStep after
        const char* crate;  // the crate granted; nullptr: none
        int32_t goldMin, goldMax;
    };
    // Two rows report an earlier phase. With 701 stored, reporting 6 leads to its successor 7, so
    // the step stays 701. With 501 stored, reporting 3 moves the account back to 401, and no crate
    // is paid although phase 3 is a battle.
    const Case cases[] = {
        {"the first battle", 101, 1, 201, "arena_0_normal", 20, 30},
        {"the current phase at a later step", 105, 1, 201, "arena_0_normal", 20, 30},
        {"a lobby phase pays nothing", 203, 2, 301, nullptr, 0, 0},
        {"the third battle", 301, 3, 401, "arena_0_normal", 20, 30},
        {"the last battle ends the tutorial", 701, 7, 0, "arena_0_rare", 60, 90},
        {"the lobby phase before a lost last battle, again", 701, 6, 701, nullptr, 0, 0},
        {"an earlier battle phase, unpaid", 501, 3, 401, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Us().TutorialPhaseStep = c.stored;
        // The crate and gold of the previous row would otherwise still be here, and a row that
        // pays nothing would fail on them.
        account.LastBoxResult = nullptr;
        account.TotalGold = 1000;
        const S_Tutorial reply = LobbyRules::Tutorial(account, Completed(c.completed));
        EXPECT_EQ(Us().TutorialPhaseStep, c.next);
        EXPECT_EQ(reply.NextPhaseStep, c.next);
        EXPECT_EQ(reply.Faction, Faction::US);
        // ASSERT leaves the test on null, since the pointer is dereferenced next.
        ASSERT_NE(reply.Account, nullptr);
        EXPECT_EQ(reply.Account->GetFactionData(Faction::US)->TutorialPhaseStep, c.next);
        if (c.crate == nullptr) {
            EXPECT_EQ(account.LastBoxResult, nullptr);
            EXPECT_EQ(reply.RewardBoxGrade, "");
            EXPECT_EQ(reply.RewardGold, 0);
            EXPECT_EQ(account.TotalGold, 1000);
            continue;
        }
        ASSERT_NE(account.LastBoxResult, nullptr);
        EXPECT_EQ(account.LastBoxResult->Key, c.crate);
        // The reply names only the grade, so the arena prefix is cut from the key:
        // "arena_0_normal" without its first 8 characters is "normal".
        EXPECT_EQ(reply.RewardBoxGrade, std::string(c.crate).substr(std::string("arena_0_").size()));
        EXPECT_GE(reply.RewardGold, c.goldMin);
        EXPECT_LE(reply.RewardGold, c.goldMax);
        // The crate is paid at once: its gold, and the gold of copies past a card's limit.
        EXPECT_EQ(account.TotalGold, 1000 + reply.RewardGold + account.LastBoxResult->TotalOverGold);
        EXPECT_EQ(reply.Account->TotalGold, account.TotalGold);
    }
}

TEST_F(TutorialRulesTest, ARefusedReportGetsItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* name;
        int32_t stored;
        C_Tutorial request;
        int32_t code;
    };
    // Code 1 answers a valid phase that is ahead of the stored one, such as 5 reported at 301, and
    // any valid phase once the tutorial is over. Code 0 answers a faction or phase that can't be
    // used at all.
    const Case cases[] = {
        {"a later phase", 101, Completed(2), 1},
        {"a phase two ahead", 301, Completed(5), 1},
        {"a finished tutorial", 0, Completed(7), 1},
        {"a finished tutorial, its first phase", 0, Completed(1), 1},
        {"a faction the account has not opened", 101, Completed(1, Faction::GO), 0},
        {"no faction", 101, Completed(1, Faction::none), 0},
        {"phase 0", 101, Completed(0), 0},
        {"a phase without a row", 101, Completed(8), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Us().TutorialPhaseStep = c.stored;
        // Comparing the whole account as JSON also catches side effects outside the tutorial step,
        // such as a faction entry created while looking it up.
        const std::string before = OstrelLib::LJson::ToJson(account);
        try {
            LobbyRules::Tutorial(account, c.request);
            // Reached only if nothing was thrown. It records a failure without leaving the loop,
            // so the remaining rows still run.
            ADD_FAILURE() << "not refused";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400);
            EXPECT_EQ(e.Code, c.code) << e.what();
        }
        EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
    }
}

TEST_F(TutorialRulesTest, ASkipEndsTheFactionsTutorialWithoutReward)
{
    // Step 302 is partway through a phase, showing that a skip needn't wait for a phase to start.
    // GE is opened with its own tutorial running to prove it stays untouched.
    Us().TutorialPhaseStep = 302;
    account.GetOrCreateFactionData(Faction::GE).TutorialPhaseStep = 101;
    C_TutorialSkip request;
    request.Faction = Faction::US;
    const S_TutorialSkip reply = LobbyRules::TutorialSkip(account, request);
    EXPECT_EQ(Us().TutorialPhaseStep, 0);
    EXPECT_EQ(account.GetFactionData(Faction::GE)->TutorialPhaseStep, 101) << "only the named faction";
    EXPECT_EQ(account.TotalGold, 1000);
    EXPECT_EQ(account.LastBoxResult, nullptr);
    EXPECT_EQ(reply.Faction, Faction::US);
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_EQ(reply.Account->GetFactionData(Faction::US)->TutorialPhaseStep, 0);

    request.Faction = Faction::GO;
    // Taken after the successful skip, so the comparison covers only the refused one.
    const std::string before = OstrelLib::LJson::ToJson(account);
    try {
        LobbyRules::TutorialSkip(account, request);
        ADD_FAILURE() << "not refused";
    } catch (const RequestError& e) {
        EXPECT_EQ(e.Code, 0) << e.what();
    }
    EXPECT_EQ(OstrelLib::LJson::ToJson(account), before);
}

}  // namespace
}  // namespace TorkaServer
