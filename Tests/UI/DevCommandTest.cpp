// The developer command set driven through the developer panel by label, against the server's own "Dev"
// rules: the request every menu entry sends, the code entry that unlocks the panel only on the server's
// word, the device-local entries (account reset, guide bubbles), the AI deck and map popups, the server
// switch and the build label.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/Engine/LDevPanelLayout.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Application.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/DevCommand.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/UI/IntroUI.h"
#include "Scripts/Util/DevPanelScreen.h"
#include "Server/DevService.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using OstrelLib::Engine::LDevPanel;
using Torka::DevCommand;

// One developer request as the watcher reported it. StrArg is optional so that a request without
// the argument stays distinct from one with an empty string: the defaulted equality treats
// std::nullopt and "" as different, and the "cycle 1" rows depend on that.
struct SentDev
{
    std::string Command;
    std::optional<std::string> StrArg;
    int32_t IntArg = 0;
    friend bool operator==(const SentDev&, const SentDev&) = default;
};

// Used in failure messages and by SCOPED_TRACE(row.expected). An absent string prints as (missing)
// and an empty one as "", so the two can be told apart in a failed comparison.
std::ostream& operator<<(std::ostream& out, const SentDev& sent)
{
    return out << sent.Command << " " << (sent.StrArg ? "\"" + *sent.StrArg + "\"" : "(missing)") << " "
               << sent.IntArg;
}

// Joins the panel, the client and the server's developer service. A test opens a menu through
// DevCommand or the grid, Press works its labels, RunUntilIdle lets the request and answer pass,
// and the watcher notes both in sent and answers. The two lists keep growing during a test unless
// it clears them, so tests either clear them or look at back().
class DevCommandTest : public BattleTabFixture
{
protected:
    // Order matters: the base fixture comes first, then the table rows that menus list, then the
    // lobby and its rules, then the developer service and the panel. The watcher comes last, so
    // sent and answers start without anything from the set-up.
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        LDevPanel::Reset();
        // The same number goes into context.DevToken below, so client settings and server agree
        // until a test changes the server's side.
        SetDevToken(123);
        auto& data = *Torka::GetGameData();
        auto growth = std::make_shared<Torka::TestSettingData>();
        growth->name = "growth_early";
        growth->getGold = 500;
        // The GrowthTest row presses this name as a label and expects the same name back in
        // StrArg.
        data.TestSettingData["growth_early"] = growth;
        auto basic = std::make_shared<Torka::BoxGradeData>();
        basic->grade = "basic";
        // Gives the two reward box menus a grade to offer; their "basic" rows press it and expect
        // it as StrArg.
        data.BoxGradeData["basic"] = basic;
        Us().BattleStat = std::make_shared<Torka::BattleStat>();
        OpenLobby();
        ServeLobbyRules("DEVSESSION");
        context.DevToken = 123;
        context.Data = Torka::GetGameData();
        // The reset account is the account as it stands, so that the rows after a reset see the same.
        context.NewAccount = [original = *Torka::GetAccount()] {
            // The lambda owns a copy taken during SetUp and makes a new account from it on each
            // call, so changes made to one reset account do not reach the next.
            return std::make_shared<Torka::Account>(original);
        };
        // The account check captures this and reads developer at each call. A test can therefore
        // turn the account into an ordinary one by setting the field, without registering the
        // service again.
        TorkaServer::RegisterDevService(
            *server, *store, [this](const std::string&) { return developer; }, context);
        // AllLabels dereferences the layer it looks up, so the panel has to be in the manager
        // before a test asks for labels.
        manager->AddLayer<LDevPanel>(1000, "DevPanel");
        LDevPanel::Init<DevCommand>();
        DevCommand::SetWatcher(
            [this](const Torka::C_Dev& request, const Torka::S_Dev* answer, std::optional<int32_t> error) {
                // Each call adds one entry here and one to answers, so the same index in both
                // lists belongs to the same request.
                sent.push_back({request.Command, request.StrArg, request.IntArg});
                // Without an answer the entry is "error " and the code, or 0 when there is no
                // code; a refused account shows up as "error 1". With an answer it is the Result
                // text, such as "unsupported".
                answers.push_back(answer != nullptr ? answer->Result
                                                    : "error " + std::to_string(error.value_or(0)));
            });
    }
    // The watcher goes first because its lambda holds this fixture's address. Settings and panel
    // state are reached through static calls and outlive the fixture object, so they are put back
    // before the base fixture is torn down.
    void TearDown() override
    {
        DevCommand::SetWatcher({});
        SetDevToken(0);
        // Read after SetDevToken(0) has stored its change; a copy taken earlier would bring the
        // old token back when it is written below.
        Torka::ClientSettings settings = Torka::ClientSettings::Current();
        // The server switch test fills this list, and its hosts would otherwise be offered in
        // later tests.
        settings.DevServerHosts.clear();
        Torka::ClientSettings::SetCurrent(settings);
        LDevPanel::Reset();
        BattleTabFixture::TearDown();
    }
    // Changes a copy of the current settings and stores it whole, so the other settings keep their
    // values.
    static void SetDevToken(int32_t code)
    {
        Torka::ClientSettings current = Torka::ClientSettings::Current();
        current.DevToken = code;
        Torka::ClientSettings::SetCurrent(current);
    }
    // Presses each label in turn, failing with what the panel shows instead.
    static void Press(const std::vector<std::string>& labels)
    {
        // The order counts, because one press can open the popup that holds the next label: "Gold"
        // has to be pressed before "10000" can be found.
        for (const std::string& label : labels) {
            const bool pressed = Torka::DevPanelScreen::PressOnAnyPage(label);
            // Collected after the press, so when the label was not found this is what the panel
            // was still showing.
            std::string shown;
            for (const std::string& each : LDevPanel::VisibleLabels())
                shown += "[" + each + "]";
            // ASSERT returns from Press only. The remaining labels are skipped, but the calling
            // test carries on and has to notice the missing request itself.
            ASSERT_TRUE(pressed) << label << " not shown; shown: " << shown;
        }
    }
    // The labels shown on every page of the open popup (or of the grid), turned to by its scroll bar.
    std::vector<std::string> AllLabels() const
    {
        const LDevPanel* panel = manager->GetLayer<LDevPanel>();
        // An open popup takes precedence over the command grid; a popup that exists but is hidden
        // does not count.
        const OstrelLib::Engine::PanelLayout* layout =
            panel->PopupPanel() != nullptr && panel->PopupPanel()->IsVisible() ? panel->PopupPanel()
                                                                               : panel->CommandPanel();
        std::vector<std::string> labels;
        const int32_t pages = layout->PageCount();
        for (int32_t page = 0; page < pages; ++page) {
            // Spreads the pages evenly over the bar's 0 to 1 range: three pages give 0, 0.5 and 1.
            // With a single page the divisor would be zero, hence the condition. The bar stays on
            // the last page afterwards.
            if (pages > 1)
                layout->GetScrollBar()->SetValue(static_cast<float>(page) / static_cast<float>(pages - 1));
            // A label seen on more than one page is kept once, at its first position. The result
            // therefore keeps the display order, which the map test compares, but cannot tell how
            // many entries share one label.
            for (const std::string& label : LDevPanel::VisibleLabels())
                if (std::find(labels.begin(), labels.end(), label) == labels.end())
                    labels.push_back(label);
        }
        return labels;
    }
    // Compares whole labels, not parts of them, and turns the pages as a side effect of AllLabels.
    bool Shown(const std::string& label) const
    {
        const auto labels = AllLabels();
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    }
    // Gold as the server's store holds it, not the client's copy. Comparing it with
    // GetAccount()->TotalGold shows whether an answer was also applied on the client. The account
    // has to be in the store, since the result of Find is dereferenced.
    int32_t StoredGold() const { return store->Find(Torka::GetAccount()->Id)->TotalGold; }

    // Kept as a member so that a test can change the server's code and register the service again
    // with it.
    TorkaServer::DevContext context;
    // Whether the server treats the account as a developer's; read at the time of each request.
    bool developer = true;
    std::vector<SentDev> sent;
    std::vector<std::string> answers;
};

// Lobby faction US (1, "US"), commander US_Cmdr (US), arena 1. The box cycle is the server's own (its
// answers withhold it), so the cycle entry names cycle 0 + 1.
TEST_F(DevCommandTest, EveryMenuEntrySendsItsDeveloperCommand)
{
    using Open = void (*)();
    // Each row gives the menu to open, the labels to press in order and the one request that must
    // follow. The request need not repeat the label: "CmdrPassKey" then "7" expects 1007, and
    // "JackpotDay" then "-3" expects 1003.
    const struct
    {
        Open open;
        std::vector<std::string> presses;
        SentDev expected;
    } rows[] = {
        {&DevCommand::AddResources, {"Gold", "10000"}, {"AddGold", "", 10000}},
        {&DevCommand::AddResources, {"Gem", "80"}, {"AddGem", "", 80}},
        {&DevCommand::AddResources, {"Cards", "1000"}, {"AddCardCount", "", 1000}},
        {&DevCommand::AddResources, {"ChallengeCoin", "100"}, {"AddChallengeMedal", "US", 100}},
        {&DevCommand::AddResources, {"ResetGold"}, {"ResetGold", "", 0}},
        {&DevCommand::AddResources, {"ResetGem"}, {"ResetGem", "", 0}},
        {&DevCommand::AddResources, {"AceTicket", "50"}, {"AddAceTicket", "", 50}},
        {&DevCommand::AddUserLevel, {"FactionLevel", "13"}, {"ChangeFactionLevel", "US", 13}},
        {&DevCommand::TestAccount, {"ResetNameCooldown"}, {"ResetAccountFlag", "", 0}},
        {&DevCommand::TestAccount, {"ShowTerms"}, {"ResetAccountFlag", "", 2}},
        {&DevCommand::TestAccount, {"UnlinkPlatform"}, {"UnbindAccount", "", 0}},
        {&DevCommand::GrowthTest, {"growth_early"}, {"GrowthTest", "growth_early", 1}},
        {&DevCommand::TestReward, {"ResetMedalBox"}, {"ResetMedalBox", "", 0}},
        {&DevCommand::TestReward, {"AddMedalBox"}, {"AddMedalBox", "", 0}},
        {&DevCommand::TestReward, {"AddFreeBox"}, {"AddFreeBox", "", 0}},
        {&DevCommand::TestReward, {"ResetAdsCool"}, {"ResetAdsCool", "", 0}},
        {&DevCommand::TestReward, {"ResetWinGold (0)"}, {"ResetWinGold", "", 0}},
        {&DevCommand::TestReward, {"ResetShopAdsCool"}, {"ResetShopBoxAdsCool", "", 0}},
        {&DevCommand::AddRewardBox, {"cycle 1"}, {"AddRewardBox", std::nullopt, 1}},
        {&DevCommand::AddRewardBox, {"basic"}, {"AddRewardBox", "basic", 1}},
        {&DevCommand::AddRewardBoxAll, {"cycle 1"}, {"AddRewardBoxAll", std::nullopt, 1}},
        {&DevCommand::AddRewardBoxAll, {"basic"}, {"AddRewardBoxAll", "basic", 1}},
        {&DevCommand::TestShop, {"RefreshShop"}, {"RefreshShop", "", 0}},
        {&DevCommand::TestShop, {"RefreshShopSunday"}, {"RefreshShop", "", 1}},
        {&DevCommand::TestShop, {"ResetDealCool"}, {"ResetSpecialDealCool", "", 1}},
        {&DevCommand::TestShop, {"ResetDeals"}, {"ResetSpecialDeal", "", 1}},
        {&DevCommand::TestShop, {"UpdateDeals"}, {"UpdateSpecialDeal", "", 1}},
        {&DevCommand::TestShop, {"ResetShopBoxAdsCool"}, {"ResetShopBoxAdsCool", "", 0}},
        {&DevCommand::CorpsTest, {"QuitCorps"}, {"QuitCorps", "", 1}},
        {&DevCommand::CorpsTest, {"ResetCardSupport"}, {"ResetCardSupport", "", 0}},
        {&DevCommand::CorpsTest, {"CreateTestCorps"}, {"CreateTestCorps", "", 1}},
        {&DevCommand::CorpsTest, {"ResetKickedCorps"}, {"ResetKickedCorps", "", 0}},
        {&DevCommand::Challenge, {"ResetChallenge"}, {"ResetChallenge", "", 1}},
        {&DevCommand::Challenge, {"WinGarrison"}, {"ChallengeWin", "deck_01", 1}},
        {&DevCommand::Challenge, {"WinDefense"}, {"ChallengeWin", "defense_01", 1}},
        {&DevCommand::TestMatching, {"DummyFeatured"}, {"DummyFeaturedReplay", "US", 0}},
        {&DevCommand::TestBattle, {"CountWin"}, {"SimulateBattleResult", "US_Cmdr", 3}},
        {&DevCommand::TestBattle, {"CountLoss"}, {"SimulateBattleResult", "US_Cmdr", 2}},
        {&DevCommand::TestBattle, {"ClearBattleRoom"}, {"ClearBattleRoom", "", 0}},
        {&DevCommand::TestBattle, {"ClearReplays"}, {"ClearReplay", "", 1}},
        {&DevCommand::TestBattle, {"ClearAIDecks"}, {"ClearUserAIDeck", "", 0}},
        {&DevCommand::TestAttendance, {"PassOneDay"}, {"TestAttendance", "Test1", 0}},
        {&DevCommand::TestAttendance, {"PassTwoDays"}, {"TestAttendance", "Test2", 0}},
        {&DevCommand::MassiveTest, {"Add2v2AI"}, {"Add2v2AI", "", 0}},
        {&DevCommand::SkinTest, {"AllSkinAdd"}, {"AllSkinAdd", "", 1}},
        {&DevCommand::SkinTest, {"AllSkinDelete"}, {"AllSkinDelete", "", 1}},
        {&DevCommand::TorkaPass, {"PassPurchase"}, {"TorkaPass", "Purchase", 1}},
        {&DevCommand::TorkaPass, {"PassReset"}, {"TorkaPass", "Reset", 1}},
        {&DevCommand::TorkaPass, {"PassMedal+10"}, {"TorkaPass", "AddMedal", 10}},
        {&DevCommand::TorkaPass, {"CmdrPassPurchase"}, {"CommanderPass", "Purchase", 1000}},
        {&DevCommand::TorkaPass, {"CmdrPassReset"}, {"CommanderPass", "Reset", 1000}},
        {&DevCommand::TorkaPass, {"CmdrPassKey", "7"}, {"CommanderPass", "CommanderPassKey", 1007}},
        {&DevCommand::Etc, {"CrossPromotion"}, {"CrossPromotion", "PhaseFinish", 0}},
        {&DevCommand::Etc, {"InvalidDeck"}, {"InvalidDeckTest", "", 0}},
        {&DevCommand::DailyQuest, {"Reset"}, {"DailyQuest", "Reset", 1000}},
        {&DevCommand::DailyQuest, {"JackpotDay", "-3"}, {"DailyQuest", "JackpotDayReset", 1003}},
        {&DevCommand::DailyQuest,
         {"CmdrPassJackpotDay", "-1"},
         {"DailyQuest", "JackpotCommanderPassDayReset", 1001}},
        {&DevCommand::DailyQuest, {"MissionClear"}, {"DailyQuest", "MissionClear", 1000}},
        {&DevCommand::Timezone, {"Change", "-12"}, {"TimeZone", "ChangeTimezone", -12}},
        {&DevCommand::Ace, {"SeasonReset"}, {"AceSeasonReset", "", 0}},
        {&DevCommand::Ace, {"ResetAdditional"}, {"AceAdditionalCardReset", "", 1}},
        {&DevCommand::Ace, {"ResetChoice"}, {"AceChoiceCardReset", "", 1}},
        {&DevCommand::Ace, {"AllAceCard"}, {"AllAceCard", "", 1}},
        {&DevCommand::BoxRewardEvent, {"ResetPoints"}, {"ResetPointBoxReward", "", 1}},
        {&DevCommand::BoxRewardEvent, {"AddPoints", "50"}, {"AddPointBoxReward", "US", 50}},
        {&DevCommand::BoxRewardEvent, {"ResetRewards"}, {"ResetBoxReward", "", 1}},
        {&DevCommand::RushEvent, {"Progress"}, {"AceRushEventProgress", "", 0}},
        {&DevCommand::TokenEvent, {"ResetTokenCount"}, {"ResetWinterTokenCount", "", 0}},
        {&DevCommand::TokenEvent, {"ResetToken"}, {"ResetWinterToken", "", 0}},
        {&DevCommand::TokenEvent, {"AddToken", "25"}, {"AddWinterToken", "", 25}},
        {&DevCommand::Friend, {"ResetFriend"}, {"ResetFriend", "", 0}},
        {&DevCommand::Friend, {"AddRequests"}, {"AddDummiesRequestFriend", "", 0}},
        {&DevCommand::Friend, {"RemoveRequests"}, {"RemoveDummiesRequestFriend", "", 0}},
        {&DevCommand::Friend, {"AddRecommended"}, {"AddDummiesRecommendFriend", "", 0}},
        {&DevCommand::Friend, {"RemoveRecommended"}, {"RemoveDummiesRecommendFriend", "", 0}},
        {&DevCommand::Friend, {"AddFriends"}, {"AddDummiesFriend", "", 0}},
        {&DevCommand::Friend, {"RemoveFriends"}, {"RemoveDummiesFriend", "", 0}},
        {&DevCommand::Friend, {"AddFriendsNoCache"}, {"AddDummiesFriendWithoutRedisUpdate", "", 0}},
        {&DevCommand::TestTutorial, {"Restart"}, {"Tutorial", "101", 1}},
        {&DevCommand::TestTutorial, {"Complete"}, {"Tutorial", "0", 1}},
        {&DevCommand::TestTutorial, {"SkipBattle"}, {"Tutorial", "0", 1}},
        {&DevCommand::TestTutorial, {"Battle1"}, {"Tutorial", "101", 1}},
        {&DevCommand::TestTutorial, {"Lobby:Upgrade"}, {"Tutorial", "201", 1}},
        {&DevCommand::TestTutorial, {"Battle2"}, {"Tutorial", "301", 1}},
        {&DevCommand::TestTutorial, {"Lobby:Skill"}, {"Tutorial", "401", 1}},
        {&DevCommand::TestTutorial, {"Battle3"}, {"Tutorial", "501", 1}},
        {&DevCommand::TestTutorial, {"Lobby:Name"}, {"Tutorial", "601", 1}},
        {&DevCommand::TestTutorial, {"Battle4"}, {"Tutorial", "701", 1}},
        // Late: the server moves the faction to arena 2, which the battle rows above read as arena 1.
        {&DevCommand::AddUserLevel, {"CombatArea", "3"}, {"ChangeArena", "US", 3}},
        // Last: the lobby forgets its faction after an account reset until the next login.
        {&DevCommand::TestAccount, {"Reset"}, {"ResetAccount", "", 0}},
        {&DevCommand::TestAccount, {"ResetNoTutorial"}, {"ResetAccount", "", 1}},
    };
    // The rows share one lobby and one account, so what a command changes on the server is still
    // there for the rows after it. A new row has to go where its effect does not disturb later
    // expectations.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        // Cleared for each row, so the comparison below sees this row's traffic alone.
        sent.clear();
        answers.clear();
        // An account reset forgets the device's commander choice; the rows after it choose it again.
        Torka::GetLocalData()->CurrentCategory = "US_Cmdr";
        row.open();
        Press(row.presses);
        // Lets the request reach the server and the answer come back; the answer count below would
        // otherwise be checked too early.
        RunUntilIdle();
        // Comparing the whole list also fails on a second, unexpected request. ASSERT ends the
        // test here, so the rows after a failing one are not run.
        ASSERT_EQ(sent, std::vector<SentDev>{row.expected});
        // Only the number of answers is checked, not their text, so a command the server answers
        // with "unsupported" passes as well.
        EXPECT_EQ(answers.size(), 1u) << "one answer";
    }
    // Grid items are pressed by their labels too.
    sent.clear();
    // No menu function is called here: "Stress" is on the command grid itself, and a single press
    // sends its request without a popup in between.
    LDevPanel::SetPanelVisible(true, false);
    Press({"Stress"});
    RunUntilIdle();
    EXPECT_EQ(sent, (std::vector<SentDev>{{"TestServerStress", "", 0}}));
}

// Three requests follow each other on one account: one that is served, one that is unknown to the
// service and one from an account that is no developer's. The gold is compared after each, so a
// refusal that still changed something would show.
TEST_F(DevCommandTest, TheServerServesDeveloperAccountsOnlyAndAnswersUnknownCommandsUnsupported)
{
    const int32_t gold = StoredGold();
    LDevPanel::SetPanelVisible(true, false);
    // Starts from the grid, so "Resources" is pressed first to open the popup that the other tests
    // open by calling AddResources.
    Press({"Resources", "Gold", "10000"});
    RunUntilIdle();
    EXPECT_EQ(StoredGold(), gold + 10000);
    EXPECT_EQ(Torka::GetAccount()->TotalGold, gold + 10000) << "the answer's account is applied";

    DevCommand::Friend();
    Press({"ResetFriend"});
    RunUntilIdle();
    // An unsupported command is still answered: the watcher receives a Result text here and not an
    // error code.
    EXPECT_EQ(answers.back(), "unsupported");
    EXPECT_EQ(StoredGold(), gold + 10000);

    // The registered check reads this at the next request. The client still shows the menu and
    // sends, so the refusal below comes from the server.
    developer = false;
    DevCommand::AddResources();
    Press({"Gold", "10000"});
    RunUntilIdle();
    EXPECT_EQ(answers.back(), "error 1");
    EXPECT_EQ(StoredGold(), gold + 10000) << "nothing changes for an account that is no developer's";
}

// The code typed is 123 in each case. The button may appear only if the server's code matches and
// the account is a developer's; the second case breaks the first condition and the third case the
// second.
TEST_F(DevCommandTest, TheCodeEntryShowsTheButtonOnlyOnTheServersDeveloperCode)
{
    const struct
    {
        int32_t serverCode;
        bool developerAccount;
        bool shown;
    } cases[] = {{123, true, true}, {456, true, false}, {123, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverCode);
        // Hidden again for each case, since the first one leaves the button visible and the later
        // ones expect it not to appear.
        LDevPanel::ShowDevButton(false);
        developer = c.developerAccount;
        context.DevToken = c.serverCode;
        // Registered again after context.DevToken has changed, so that the service works with this
        // case's code.
        TorkaServer::RegisterDevService(
            *server, *store, [this](const std::string&) { return developer; }, context);
        // The panel's log and, on the next line, the shell's call list are emptied, so the search
        // for "123" below covers only what this case wrote.
        LDevPanel::ClearLog();
        Torka::LobbyShell::Reset();
        DevCommand::ShowEnterCode();
        ASSERT_TRUE(LDevPanel::SubmitCode("123"));
        RunUntilIdle();
        EXPECT_EQ(LDevPanel::IsDevButtonVisible(), c.shown);
        // The list is not cleared between cases, so back() is the latest request. The watcher sees
        // 0 in place of the code, yet the first two cases differ only in the server's code, which
        // shows that the typed number does reach the service.
        ASSERT_EQ(sent.back().Command, "AuthDev");
        // The code reaches no log: not the panel's, not the shell's, not what a watcher is told.
        EXPECT_EQ(sent.back().IntArg, 0);
        for (const std::string& line : LDevPanel::Lines())
            EXPECT_EQ(line.find("123"), std::string::npos) << line;
        for (const std::string& line : Torka::LobbyShell::Calls())
            EXPECT_EQ(line.find("123"), std::string::npos) << line;
        EXPECT_EQ(answers.back().find("123"), std::string::npos);
    }
}

TEST_F(DevCommandTest, ResettingTheAccountKeepsOnlyItsIdAndVersionOnTheDevice)
{
    const std::shared_ptr<Torka::LocalData> local = Torka::GetLocalData();
    // These four fields get values other than their defaults, so any of them surviving the reset
    // would make the comparison fail.
    local->RateUsValue = 3;
    local->TermsAgreed = true;
    local->BitFlags = 0x3C;
    local->DevAccountId2 = "OTHERID123";
    DevCommand::TestAccount();
    // RunUntilIdle is left out on purpose: the device's data has to be reset by the press itself,
    // without waiting for the answer.
    Press({"Reset"});
    // Before the server answers.
    Torka::LocalData expected;
    // Everything else in expected keeps its default; the id and version are the only values that
    // may survive.
    expected.AccountId = Torka::GetAccount()->Id;
    expected.AccountVersion = Torka::GetAccount()->Version;
    // Fetches the local data again and does not use the pointer taken at the start, so the check
    // holds whether the reset changes that object or puts another in its place. Comparing JSON
    // covers all serialized fields at once.
    EXPECT_EQ(OstrelLib::LJson::ToJson(*Torka::GetLocalData()), OstrelLib::LJson::ToJson(expected));
    EXPECT_EQ(OstrelLib::LJson::ToJson(*Torka::LocalDataSerializer::Load()),
              OstrelLib::LJson::ToJson(expected))
        << "saved";
}

// Bits 32 to 53 are the one-time guides; bits 0 to 31 hold the device's own switches, which stay.
TEST_F(DevCommandTest, GuideBubblesChangeOnlyTheGuideFlags)
{
    // Bits 2 and 3 make 0xC. They sit in the low half, so they have to come through both entries
    // unchanged.
    const uint64_t own = (uint64_t{1} << 2) | (uint64_t{1} << 3);  // NoSound, NoBgm
    // The mask 0x3FFFFF00000000 is 22 ones moved up by 32, that is bits 32 to 53. Removing the
    // bubbles sets them all, and bit 40, already set, stays set: 0xC becomes 0x3FFFFF0000000C.
    // Restoring clears them and leaves 0xC.
    const struct
    {
        const char* entry;
        uint64_t before;
        uint64_t after;
    } cases[] = {
        {"RemoveGuideBubbles", own | (uint64_t{1} << 40), own | 0x3FFFFF00000000},
        {"RestoreGuideBubbles", own | 0x3FFFFF00000000, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Torka::GetLocalData()->BitFlags = c.before;
        DevCommand::TestAccount();
        Press({c.entry});
        EXPECT_EQ(Torka::GetLocalData()->BitFlags, c.after);
        // Loads the stored copy, so a change made only in memory would fail here. Nothing is
        // awaited, because the entry works on the device alone.
        EXPECT_EQ(Torka::LocalDataSerializer::Load()->BitFlags, c.after) << "saved";
    }
}

// Arena and outcome share one number: twice the arena, plus one for a win. Arena 3 gives 7 for a
// win and 6 for a loss, just as arena 1 gives the 3 and 2 expected by the menu table.
TEST_F(DevCommandTest, SimulatedResultsCarryTheArenaAndTheOutcome)
{
    Us().ArenaNum = Torka::ArenaType::arena_3;
    DevCommand::SimulateBattleResult(true);
    DevCommand::SimulateBattleResult(false);
    RunUntilIdle();
    EXPECT_EQ(sent, (std::vector<SentDev>{{"SimulateBattleResult", "US_Cmdr", 7},
                                          {"SimulateBattleResult", "US_Cmdr", 6}}));
}

TEST_F(DevCommandTest, AIDecksNamedAlikeAreAllOffered)
{
    auto& decks = Torka::GetGameData()->AIPredefinedDeckList;
    // Emptied first, so that the only names in the popup's deck list are the seven equal ones
    // added here.
    decks.clear();
    for (int i = 0; i < 7; ++i) {
        auto deck = std::make_shared<Torka::AIDeckData>();
        deck->name = "Alpha";
        decks.push_back(deck);
    }
    DevCommand::SelectAI();
    const std::vector<std::string> expected = {"Alpha",     "Alpha#",     "Alpha##",    "Alpha###",
                                               "Alpha####", "Alpha#####", "Alpha######"};
    // Each repeated name gets one more "#" than the one before, so the seventh deck carries six.
    // Without distinct labels the decks could not be pressed separately. Shown turns all pages, so
    // it does not matter how many fit on one.
    for (const std::string& label : expected)
        EXPECT_TRUE(Shown(label)) << label;
}

TEST_F(DevCommandTest, TheMapPopupListsEveryMapWithItsVariations)
{
    auto& maps = Torka::GetGameData()->MapVariationData;
    maps.clear();
    // Pairs of map index and number of variations. Map 1 with two variations gives three labels,
    // the plain one and _1 and _2; map 3 with none gives just its plain label. Index 2 is left out
    // to show that gaps are not filled.
    for (const auto& [index, variations] : {std::pair{1, 2}, std::pair{3, 0}}) {
        auto row = std::make_shared<Torka::MapVariationData>();
        row->mapIndex = index;
        row->variations = variations;
        maps[index] = row;
    }
    DevCommand::GraphicTest();
    Press({"ChangeMap"});
    std::vector<std::string> listed;
    // The prefix leaves out the popup's other entries. The order is kept, so the comparison below
    // also checks how the maps are sorted.
    for (const std::string& label : AllLabels())
        if (label.starts_with("Battlefield"))
            listed.push_back(label);
    EXPECT_EQ(listed, (std::vector<std::string>{"Battlefield 01", "Battlefield 01_1", "Battlefield 01_2",
                                                "Battlefield 03"}));
}

TEST_F(DevCommandTest, TheServerSwitchOffersOnlyConfiguredHostsAndDefaultRestoresAndLogsInAgain)
{
    Torka::ClientSettings settings = Torka::ClientSettings::Current();
    settings.DevServerHosts = {"10.1.2.3"};
    Torka::ClientSettings::SetCurrent(settings);
    Torka::ServerComm& comm = *Torka::GetServerComm();
    // Remembered before any switch, because "Default" has to bring back exactly this address.
    const std::string normal = comm.GetHostAddr(Torka::ServerCommDest::Lobby);
    DevCommand::ConnectServer();
    EXPECT_TRUE(Shown("Wi-Fi only"));
    EXPECT_TRUE(Shown("Default"));
    Press({"10.1.2.3"});
    // The entry names only the host; the port is added when the address is set.
    EXPECT_EQ(comm.GetHostAddr(Torka::ServerCommDest::Lobby), "10.1.2.3:9170");
    // Marks the session as logged in, so that finding it logged out after "Default" proves that
    // the switch did it.
    Torka::Session()->SetLogin(true, nullptr);
    DevCommand::ConnectServer();
    Press({"Default"});
    EXPECT_EQ(comm.GetHostAddr(Torka::ServerCommDest::Lobby), normal);
    EXPECT_FALSE(Torka::Session()->IsLogin()) << "the session is cleaned";
    EXPECT_NE(manager->GetLayer<Torka::IntroUI>(), nullptr) << "the title screen logs in again";
}

// The third part of the version is the build and the fourth the revision; a version with only
// three parts shows revision 0.
TEST_F(DevCommandTest, TheBuildLabelShowsTheBuildThenTheRevision)
{
    for (const auto& [version, label] :
         {std::pair{"1.2.345.7", "Build 345\nRev : 7"}, std::pair{"1.2.345", "Build 345\nRev : 0"}}) {
        Host::Application::SetVersion(version);
        // Runs after the version is set and before Version() is read; Init then follows so that
        // the panel is set up with the new value.
        Torka::PreInit();
        // "Build " is six characters long, so Version() has to return the rest, such as "345\nRev
        // : 7".
        EXPECT_EQ(DevCommand::Version(), std::string(label).substr(6));
        LDevPanel::Init<DevCommand>();
        LDevPanel::SetPanelVisible(true, false);
        EXPECT_TRUE(Shown(label)) << label;
    }
}

TEST_F(DevCommandTest, TheABSwitchIsSetAndShown)
{
    // B comes first so that the second case has something to switch back; starting with A could
    // pass without any change.
    const struct
    {
        const char* entry;
        bool on;
        const char* shown;
    } cases[] = {{"B Type", true, "Current : B"}, {"A Type", false, "Current : A"}};
    for (const auto& c : cases) {
        DevCommand::ABTEST();
        Press({c.entry});
        EXPECT_EQ(DevCommand::ABTest(), c.on);
        // Opens the menu again, since the "Current" label has to show the value set by the press.
        // ABTEST is the menu and ABTest reads the switch; they differ only in case.
        DevCommand::ABTEST();
        EXPECT_TRUE(Shown(c.shown)) << c.shown;
    }
}

}  // namespace
}  // namespace TorkaTest
