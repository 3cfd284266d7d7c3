// The server's weekly rotation and challenge rewards: an opening only inside this week's window of a
// closed rotation, a close only after the window's end of an open one, a reward paid once from the
// server's own record of a completed run, and requests of stale data sheets refused before their rule.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;
using OstrelLib::DateTime;
using OstrelLib::LDateTime;

class ChallengeRulesTest : public Test::LobbyRulesTest
{
protected:
    // Friday 2024-03-01 12:00 UTC: this week's window (Friday 00:00 for 72 hours) is open.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        Prepare();
    }
    // US with a closed rotation, a defence run completed with the rare crate of its first cost and a
    // total-war run completed with 300 gold; SU with the tank-ace run entered, not finished.
    void Prepare()
    {
        account = Account{};
        account.TotalGold = 1000;
        for (const Faction faction : {Faction::US, Faction::SU}) {
            AccountFaction& part = account.GetOrCreateFactionData(faction);
            part.ChallengeInfo = std::make_shared<ChallengeInfo>();
            part.ChallengeRotationInfo = std::make_shared<ChallengeRotationInfo>();
        }
        Completed(Faction::US, "ch_defense_week", "rare");
        Completed(Faction::US, "ch_totalwar_week", "300");
        Modes(Faction::SU)["dozadiRid"].TryEnter();
    }
    void Completed(Faction faction, const std::string& id, const std::string& reward)
    {
        ChallengeInfo::ModeStatus& run = Modes(faction)[id];
        run.FixCompleted();
        run.CostIndex = 0;
        run.RewardValue = reward;
    }
    tsl::ordered_map<std::string, ChallengeInfo::ModeStatus>& Modes(Faction faction)
    {
        return account.GetFactionData(faction)->ChallengeInfo->ActiveMode;
    }
    ChallengeRotationInfo& Rotation() { return *account.GetFactionData(Faction::US)->ChallengeRotationInfo; }
    void OpenUntil(int32_t closeDate)
    {
        Rotation().CurrChallengeId = "ch_defense_week";
        Rotation().OpenDate = closeDate - 72 * 3600;
        Rotation().CloseDate = closeDate;
    }
    static int32_t Sec(const DateTime& utc) { return LDateTime::DateTotalSec(utc); }
    std::string Json() const { return OstrelLib::LJson::ToJson(account); }

    Account account;
};

TEST_F(ChallengeRulesTest, EachRefusalHasItsCodeAndChangesNothing)
{
    struct Case
    {
        const char* what;
        std::function<void()> setUp;
        std::function<void(Account&)> rule;
        E_Challenge code;
    };
    const auto rotate = [](Account& a) { LobbyRules::RotationChallenge(a, {Faction::US, 0}); };
    const auto close = [](Account& a) { LobbyRules::CloseChallenge(a, {Faction::US, 0}); };
    const auto take = [](const char* id, Faction faction = Faction::US) {
        return [id, faction](Account& a) { LobbyRules::TakeChallenge(a, {faction, id}); };
    };
    const auto takeAce = [](const char* id, Faction faction) {
        return [id, faction](Account& a) { LobbyRules::TakeDozadiRid(a, {faction, id}); };
    };
    const Case cases[] = {
        {"a rotation already open", [this] { OpenUntil(Sec(DateTime(2024, 3, 4))); }, rotate,
         E_Challenge::AlreadyOpen},
        {"a rotation on Thursday, before the window", [this] { SetNow(DateTime(2024, 2, 29, 23, 59, 0)); },
         rotate, E_Challenge::NotCorrectTime},
        {"a rotation on Monday, after the window", [this] { SetNow(DateTime(2024, 3, 4, 0, 1, 0)); }, rotate,
         E_Challenge::NotCorrectTime},
        {"a close already done", [] {}, close, E_Challenge::AlreadyClose},
        {"a close before the window's end", [this] { OpenUntil(Sec(DateTime(2024, 3, 1, 12, 0, 1))); }, close,
         E_Challenge::NotCorrectTime},
        {"a rotation of a faction not opened", [] {},
         [](Account& a) {
             LobbyRules::RotationChallenge(a, {Faction::GE, 0});
         },
         E_Challenge::NoFactData},
        {"a take before completion", [this] { Modes(Faction::US)["ch_defense_week"].BitValue = 1; },
         take("ch_defense_week"), E_Challenge::NotCompleted},
        {"a take of a run never entered", [] {}, take("ch_deck_week"), E_Challenge::NotCompleted},
        {"a second take",
         [this] {
             LobbyRules::TakeChallenge(account, {Faction::US, "ch_totalwar_week"});
         },
         take("ch_totalwar_week"), E_Challenge::NotCompleted},
        {"a tank-ace take before the run's end", [] {}, takeAce("dozadiRid", Faction::SU),
         E_Challenge::NotCompleted},
        {"the tank-ace route for a defence", [] {}, takeAce("ch_defense_week", Faction::US),
         E_Challenge::Invalid},
        {"the challenge route for the tank ace", [this] { Completed(Faction::SU, "dozadiRid", "rare"); },
         take("dozadiRid", Faction::SU), E_Challenge::Invalid},
        {"a reward its table lacks", [this] { Completed(Faction::US, "ch_defense_week", "9999"); },
         take("ch_defense_week"), E_Challenge::Datasheet},
        {"a take in a faction not opened", [] {}, take("ch_defense_week", Faction::GO),
         E_Challenge::NoFactData},
        {"a stale data-sheet tag", [] {},
         [](Account&) { LobbyRules::CheckDatasheetTag("RotationChallenge", 41, 42); },
         E_Challenge::Datasheet},
    };
    for (const Case& c : cases) {
        SetNow(DateTime(2024, 3, 1, 12, 0, 0));
        Prepare();
        c.setUp();
        const std::string before = Json();
        try {
            c.rule(account);
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400) << c.what;
            EXPECT_EQ(e.Code, static_cast<int32_t>(c.code)) << c.what << ": " << e.what();
        }
        EXPECT_EQ(Json(), before) << c.what;
    }
}

TEST_F(ChallengeRulesTest, ARotationOpensThisWeeksChallengeForItsWindow)
{
    // A run of the opened challenge left entered a week before starts afresh.
    Modes(Faction::US)["ch_deck_week"].TryEnter();
    const S_RotationChallenge reply = LobbyRules::RotationChallenge(account, {Faction::US, 0});
    ASSERT_NE(reply.Account, nullptr);
    const ChallengeRotationInfo& opened = *reply.Account->GetFactionData(Faction::US)->ChallengeRotationInfo;
    EXPECT_EQ(opened.CurrChallengeId, "ch_deck_week");
    EXPECT_EQ(opened.OpenDate, Sec(DateTime(2024, 3, 1)));
    EXPECT_EQ(opened.CloseDate, Sec(DateTime(2024, 3, 4)));
    EXPECT_FALSE(Modes(Faction::US).contains("ch_deck_week"));
    EXPECT_TRUE(Modes(Faction::US).at("ch_defense_week").Completed()) << "another run stays";

    // The close: refused to the window's last second, then done; the completed runs keep their rewards.
    SetNow(DateTime(2024, 3, 3, 23, 59, 59));
    EXPECT_THROW(LobbyRules::CloseChallenge(account, {Faction::US, 0}), RequestError);
    SetNow(DateTime(2024, 3, 4));
    const S_CloseChallenge closed = LobbyRules::CloseChallenge(account, {Faction::US, 0});
    ASSERT_NE(closed.Account, nullptr);
    EXPECT_TRUE(closed.Account->GetFactionData(Faction::US)->ChallengeRotationInfo->IsClose());
    EXPECT_EQ(Modes(Faction::US).at("ch_defense_week").RewardValue, "rare");
}

TEST_F(ChallengeRulesTest, AnUntakenRewardSurvivesTheRotationOfItsChallenge)
{
    Completed(Faction::US, "ch_deck_week", "epic");
    LobbyRules::RotationChallenge(account, {Faction::US, 0});
    ASSERT_EQ(Rotation().CurrChallengeId, "ch_deck_week");
    EXPECT_EQ(Modes(Faction::US).at("ch_deck_week").RewardValue, "epic");
}

TEST_F(ChallengeRulesTest, ATakePaysTheCompletedRunsRewardOnce)
{
    // Gold: added to the account and named in the reply; the run cleared.
    const S_TakeChallenge gold = LobbyRules::TakeChallenge(account, {Faction::US, "ch_totalwar_week"});
    EXPECT_EQ(gold.Gold, 300);
    EXPECT_EQ(gold.TakeResult, nullptr);
    EXPECT_EQ(account.TotalGold, 1300);
    ASSERT_NE(gold.Account, nullptr);
    EXPECT_EQ(gold.Account->TotalGold, 1300);
    EXPECT_FALSE(Modes(Faction::US).at("ch_totalwar_week").Entered());

    // A crate: granted as every crate (the last result until confirmed), its gold within the rare
    // crate's range of arena none.
    const S_TakeChallenge crate = LobbyRules::TakeChallenge(account, {Faction::US, "ch_defense_week"});
    ASSERT_NE(crate.TakeResult, nullptr);
    EXPECT_EQ(crate.Gold, 0);
    EXPECT_EQ(crate.TakeResult->Key, "none_rare");
    ASSERT_NE(account.LastBoxResult, nullptr);
    EXPECT_EQ(account.LastBoxResult->UniqueId, crate.TakeResult->UniqueId);
    EXPECT_GE(crate.TakeResult->Gold, 60);
    EXPECT_LE(crate.TakeResult->Gold, 90);
    EXPECT_EQ(account.TotalGold, 1300 + crate.TakeResult->Gold + crate.TakeResult->TotalOverGold);
    EXPECT_FALSE(Modes(Faction::US).at("ch_defense_week").Entered());

    // The tank-ace run, once saved, pays its crate through its own route.
    Completed(Faction::SU, "dozadiRid", "corps_silver");
    const S_TakeDozadiRid ace = LobbyRules::TakeDozadiRid(account, {Faction::SU, "dozadiRid"});
    ASSERT_NE(ace.TakeResult, nullptr);
    EXPECT_EQ(ace.TakeResult->Key, "none_corps_silver");
    EXPECT_EQ(ace.TakeResult->Faction, Faction::SU);
    EXPECT_THROW(LobbyRules::TakeDozadiRid(account, {Faction::SU, "dozadiRid"}), RequestError);
}

}  // namespace
}  // namespace TorkaServer
