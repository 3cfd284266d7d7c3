// The challenge tab's progress panels: the defense stage times (from the ad's set after an ad entry),
// the crate reached with its progress fill and the clip after a battle, the total-war medals and gold,
// the reward requests with what their replies do, and the outro off the tab.
#include "Room/RoomTestFixture.h"
#include "UI/BattleTabFixture.h"

#include "Host/ClipPlayer.h"
#include "Host/UIWidgets.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/UI/Challenge/AnimatedFill.h"
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"
#include "Scripts/UI/Challenge/ChallengeModes.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::ChallengeMode;
using Torka::ChallengeModePanel;

// Seconds per frame: 6 frames cover the 0.3 s intro, 10 frames make 0.5 s.
constexpr float kModesFrame = 0.05f;
// The third of five crates.
const std::vector<std::string> kCrates{"basic", "normal", "rare", "epic", "draft"};

// Shows the real panels in an opened lobby. A test writes a challenge's status, builds the panel
// with Show, and then reads its published keys, its fill and its clips. The lobby starts on the
// battle tab, so a test that needs the outro has to change to the challenge tab itself.
class ChallengeModesTest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the
        // project's texts.
        ASSERT_TRUE(UseProjectStrings());
        auto& data = *Torka::GetGameData();
        const auto& project = *Torka::Test::ProjectGameData();
        // Boxes and grades are the project's own, so the gold range and card count a test expects
        // for the rare crate depend on that data and change with it.
        data.RewardBoxList = project.RewardBoxList;
        data.BoxGradeData = project.BoxGradeData;
        // Leaves the table to the rows a test adds itself.
        data.ChallengeData.clear();
        // Three tables for three situations: crates in five steps, gold in three, and a single
        // step, whose last step is 0.
        AddReward("r_crates", kCrates);
        AddReward("r_gold", {"50", "150", "300"});
        AddReward("r_one", {"rare"});
        Us().ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
        // A reply that carries a crate makes the client send a confirmation, which needs an answer
        // too.
        server->SetHandler("ConfirmReward",
                           [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               return TorkaServer::RecordReply(Torka::S_ConfirmReward{});
                           });
        OpenLobby();
        challengeTab = lobby->GetTab<Torka::ChallengeLobbyUI>();
        ASSERT_NE(challengeTab, nullptr);
    }

    // The position of a value in the list is the step it stands for, counted from 0: in r_gold the
    // value 300 is step 2.
    static void AddReward(const std::string& id, std::vector<std::string> values)
    {
        auto row = std::make_shared<Torka::ChallengeRewardData>();
        row->rewardId = id;
        row->rewardValue = std::move(values);
        Torka::GetGameData()->ChallengeRewardData[id] = row;
    }
    // Adds the row to the game data or replaces the one with the same id, so a loop can reuse an
    // id with another mode or reward list. The cost list has two steps, which makes cost indices 0
    // and 1 possible; the reward list is indexed the same way.
    static std::shared_ptr<const Torka::ChallengeData> Challenge(const std::string& id, ChallengeMode mode,
                                                                 const std::string& rewards)
    {
        auto row = std::make_shared<Torka::ChallengeData>();
        row->id = id;
        row->mode = mode;
        row->setId = "set_paid";
        row->viewAdSetId = "set_ad";
        row->enterCostChallengeMedal = "0,5";
        row->rewardId = rewards;
        Torka::GetGameData()->ChallengeData[id] = row;
        return row;
    }
    // The challenge's status in the US faction: entered (1) or completed with the reward value.
    Torka::ChallengeInfo::ModeStatus& Status(const std::string& id, bool completed,
                                             const std::string& rewardValue = {}, int32_t costIndex = 0)
    {
        // An existing status is reused and three of its fields are overwritten. ViewAds is not
        // among them, so a test that depends on it sets it after this call.
        Torka::ChallengeInfo::ModeStatus& status = Us().ChallengeInfo->ActiveMode[id];
        status.BitValue = completed ? Torka::ChallengeInfo::ModeStatus::CompleteMark : 1;
        status.RewardValue = rewardValue;
        status.CostIndex = costIndex;
        return status;
    }
    // Builds the panel through the tab, without the tab having to be active. The panel reads the
    // status while it is built, so Status comes first. The reference is good only until the panel
    // leaves; the loops let one panel go before they show the next.
    ChallengeModePanel& Show(const std::shared_ptr<const Torka::ChallengeData>& row)
    {
        challengeTab->ShowModeProcessUI(row);
        // Null for a mode without a panel, so Show is meant for modes that have one.
        auto* panel = dynamic_cast<ChallengeModePanel*>(challengeTab->ActiveMode());
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    static Storage Key(const ChallengeModePanel& panel, const std::string& key)
    {
        return panel.Datayard()->Get(key).Value();
    }
    // Looks at the stored items instead of calling Get, so the answer is about whether the key was
    // published and not about its value.
    static bool Has(const ChallengeModePanel& panel, const std::string& key)
    {
        return panel.Datayard()->Data()->GetItems().count(key) != 0;
    }
    static Torka::AnimatedFill& Fill(const ChallengeModePanel& panel)
    {
        // Found by its tag below the panel's item object, so the panel must still have that
        // object.
        auto* fill = Nimbra::NimbraTagFindExt::FindNimbraTag<Torka::AnimatedFill>(*panel.ItemObject(),
                                                                                  "animateFillAmount");
        EXPECT_NE(fill, nullptr);
        return *fill;
    }
    static void Press(const ChallengeModePanel& panel, const std::string& key)
    {
        const Nimbra::NimbraValue action = panel.Datayard()->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        std::vector<Nimbra::NimbraValue> none;
        action.AsCallable()->Invoke(none);
    }
    // Rows are appended, not keyed: a second call for the same set, faction and step adds another
    // action to that step.
    static void AddSequence(const std::string& setId, Torka::Faction faction, int32_t step,
                            Torka::SequenceActionType action, float duration)
    {
        auto row = std::make_shared<Torka::ChallengeDefenseSequenceData>();
        row->setId = setId;
        row->faction = faction;
        row->step = step;
        row->sequence = std::make_shared<Torka::BattleSequence>();
        row->sequence->step = step;
        row->sequence->action = action;
        row->sequence->duration = duration;
        Torka::GetGameData()->ChallengeDefenseSequenceData.push_back(row);
    }
    // Replies to "TakeChallenge" and "TakeDozadiRid" with a copy of the account, the crate when given and
    // the gold; a code of 0 or more refuses.
    void ServeTake(std::shared_ptr<Torka::RewardBoxTakeResult> crate, int32_t gold, int32_t errorCode = -1)
    {
        // Both commands get the same behaviour and differ in the name written to the log, which
        // shows the command a panel used.
        for (const char* path : {"TakeChallenge", "TakeDozadiRid"})
            server->SetHandler(
                path, [this, crate, gold, errorCode, path](const TorkaServer::ServedRequest& request,
                                                           const TorkaServer::Session*) {
                    const auto take = TorkaServer::ReadRecord<Torka::C_TakeChallenge>(request);
                    // Logged before the refusal below, so a refused request leaves its line as
                    // well. A line reads "TakeChallenge US ch_tw".
                    takes.push_back(std::string(path) + " " +
                                    std::string(OstrelLib::LEnum<Torka::Faction>::ToString(take.Faction)) +
                                    " " + take.ChallengeId);
                    if (errorCode >= 0)
                        return TorkaServer::ErrorCodeReply(400, errorCode);
                    Torka::S_TakeChallenge reply;
                    // Copied when the request arrives, so the reply holds the statuses of that
                    // moment. The total of 777 marks it: finding that amount later proves that the
                    // reply's account was applied.
                    reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                    reply.Account->TotalGold = 777;
                    // Null means a reward without a crate, and the panel then leaves by its outro
                    // instead of queueing a crate.
                    reply.TakeResult = crate;
                    reply.Gold = gold;
                    return TorkaServer::RecordReply(reply);
                });
    }
    static std::shared_ptr<Torka::RewardBoxTakeResult> Crate()
    {
        auto crate = std::make_shared<Torka::RewardBoxTakeResult>();
        // A recognisable id, by which a test finds this crate again in the queue.
        crate->UniqueId = 4711;
        crate->Faction = Torka::Faction::US;
        crate->Key = "none_rare";
        return crate;
    }

    long Count(const std::string& path) const
    {
        const auto paths = Requests();
        return std::count(paths.begin(), paths.end(), path);
    }

    // Not owned; it belongs to the lobby opened in SetUp.
    Torka::ChallengeLobbyUI* challengeTab = nullptr;
    // One line per take request, in order of arrival: command, faction, challenge id.
    std::vector<std::string> takes;
};

TEST_F(ChallengeModesTest, OnlyDefenseTotalWarAndTankAceHaveAPanel)
{
    for (const ChallengeMode mode : {ChallengeMode::none, ChallengeMode::deck})
        EXPECT_EQ(Torka::IChallengeMode::Create(mode), nullptr);
    // The cast tells the panel classes apart. The panel is a temporary that lives until the check
    // is done, so its pointer is used for nothing else.
    EXPECT_NE(
        dynamic_cast<Torka::ChallengeDefense*>(Torka::IChallengeMode::Create(ChallengeMode::defense).get()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<Torka::ChallengeTotalWar*>(Torka::IChallengeMode::Create(ChallengeMode::totalWar).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<Torka::ChallengeDozadiRid*>(
                  Torka::IChallengeMode::Create(ChallengeMode::dozadiRid).get()),
              nullptr);
}

// Waits of 30 s at steps 1 to 5 (cards between them count nothing, nor another faction's waits); an entry
// paid by an ad plays the ad's set, whose waits are 12.5 s.
TEST_F(ChallengeModesTest, TheDefenseStageTimesSumTheWaitsUpToEachStageOfTheSetTheEntryWasPaidFor)
{
    // The cards and the other faction's waits have lengths that would visibly change the sums:
    // counting the 7 s cards would turn the first time into 0:37.
    for (int32_t step = 1; step <= 5; ++step) {
        AddSequence("set_paid", Torka::Faction::US, step, Torka::SequenceActionType::wait, 30);
        AddSequence("set_paid", Torka::Faction::US, step, Torka::SequenceActionType::card, 7);
        AddSequence("set_paid", Torka::Faction::GE, step, Torka::SequenceActionType::wait, 100);
        AddSequence("set_ad", Torka::Faction::US, step, Torka::SequenceActionType::wait, 12.5f);
    }
    struct Case
    {
        bool viewAds;
        std::vector<std::string> times;
    };
    // Fractions are dropped after adding up, not before: three ad waits make 37.5 s and show 0:37,
    // five make 62.5 s and show 1:02. Cutting each wait to 12 s first would give 0:36 and 1:00.
    for (const Case& c : {Case{false, {"0:30", "1:00", "1:30", "2:00", "2:30"}},
                          Case{true, {"0:12", "0:25", "0:37", "0:50", "1:02"}}}) {
        const auto row = Challenge("ch_def", ChallengeMode::defense, "r_crates");
        // Chooses between the row's two sets, so it must be set before Show builds the panel.
        Status("ch_def", false).ViewAds = c.viewAds;
        const ChallengeModePanel& panel = Show(row);
        for (int32_t n = 1; n <= 5; ++n)
            EXPECT_EQ(Key(panel, "DefenseSeqTime_" + std::to_string(n)), Of(c.times[n - 1]))
                << "ad " << c.viewAds << " stage " << n;
        challengeTab->ReturnToLobby(false);
    }
    // Without a status nothing is published.
    Us().ChallengeInfo->ActiveMode.clear();
    // The sequence rows are still there, so it is the missing status alone that keeps the times
    // unpublished.
    const ChallengeModePanel& bare = Show(Challenge("ch_def", ChallengeMode::defense, "r_crates"));
    EXPECT_FALSE(Has(bare, "DefenseSeqTime_1"));
}

// The project's defense week: a 30 s wait opens each of its five stages, for every faction.
TEST_F(ChallengeModesTest, TheProjectsDefenseWeekShowsFiveStagesOf30Seconds)
{
    const auto& project = *Torka::Test::ProjectGameData();
    auto& data = *Torka::GetGameData();
    data.ChallengeDefenseSequenceData = project.ChallengeDefenseSequenceData;
    // A missing week makes at() throw, which fails the test here instead of in the checks below.
    const auto row = project.ChallengeData.at("ch_defense_week");
    data.ChallengeData[row->id] = row;
    Status(row->id, false);
    const ChallengeModePanel& panel = Show(row);
    const std::vector<std::string> times{"0:30", "1:00", "1:30", "2:00", "2:30"};
    for (int32_t n = 1; n <= 5; ++n)
        EXPECT_EQ(Key(panel, "DefenseSeqTime_" + std::to_string(n)), Of(times[n - 1])) << n;
}

// A panel built for a completed challenge shows its place at once; after a battle the fill starts at 0
// and reaches the place once the step's clip has played; a second completion changes nothing.
TEST_F(ChallengeModesTest, TheThirdOfFiveCratesIsStageStep2AndAFillOfOneHalfOnceItsClipHasPlayed)
{
    // Both modes are held to the same stage rules, so one body serves them.
    for (const ChallengeMode mode : {ChallengeMode::defense, ChallengeMode::dozadiRid}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const auto row = Challenge("ch_stage", mode, "r_crates");
        // The value rare is at position 2 of five, the last position is 4, and 2 / 4 gives the
        // fill of 0.5.
        Status("ch_stage", true, "rare");
        ChallengeModePanel& built = Show(row);
        EXPECT_TRUE(built.IsCompleted());
        EXPECT_EQ(Key(built, "StageStep"), Of(2));
        EXPECT_FLOAT_EQ(Fill(built).fillAmount, 0.5f);
        EXPECT_EQ(Key(built, "RewardGold"), Of("60 - 90"));
        EXPECT_EQ(Key(built, "TotalCard"), Of("x8"));
        ASSERT_NE(built.GetRewardBoxUI(), nullptr);
        EXPECT_EQ(built.GetRewardBoxUI()->OpenStatus(), "Opened");
        EXPECT_EQ(built.RewardBoxKey(), "none_rare");
        built.ChallengeComplete();
        EXPECT_FALSE(built.Animation()->IsPlaying("Challenge_Enter_Win02")) << "built completed: no motion";
        // The sprite takes over the fill when frames run, so it is read only after some have
        // passed.
        Frames(2, kModesFrame);
        Host::Sprite* sprite = Fill(built).Widget();
        ASSERT_NE(sprite, nullptr);
        EXPECT_FLOAT_EQ(sprite->FillAmount, 0.5f) << "the sprite follows the fill";
        challengeTab->ReturnToLobby(false);

        // Entered when built, completed by the battle.
        Status("ch_stage", false);
        ChallengeModePanel& panel = Show(row);
        EXPECT_FALSE(Has(panel, "StageStep"));
        // The status is completed before the panel is told, because ChallengeComplete takes the
        // crate reached from the status.
        Status("ch_stage", true, "rare");
        panel.ChallengeComplete();
        EXPECT_EQ(Key(panel, "StageStep"), Of(2));
        // The step is published at once while the fill waits at 0 for the clip.
        EXPECT_FLOAT_EQ(Fill(panel).fillAmount, 0);
        Frames(6, kModesFrame);  // the intro (0.3 s) has played, the step's clip runs
        EXPECT_TRUE(panel.Animation()->IsPlaying("Challenge_Enter_Win02"));
        EXPECT_FLOAT_EQ(Fill(panel).fillAmount, 0);
        Frames(6, kModesFrame);
        EXPECT_FLOAT_EQ(Fill(panel).fillAmount, 0.5f) << "the clip's 0.5 s have passed";
        // A mark that is neither the start of the motion nor its end. If a second completion
        // played again, it would overwrite this value.
        Fill(panel).fillAmount = 0.25f;
        panel.ChallengeComplete();
        // As many frames as the first completion was given, enough for a repeated motion to show.
        Frames(12, kModesFrame);
        EXPECT_FLOAT_EQ(Fill(panel).fillAmount, 0.25f) << "a second completion plays nothing";
        EXPECT_FALSE(panel.Animation()->IsPlaying("Challenge_Enter_Win02"));
        challengeTab->ReturnToLobby(false);
    }
}

TEST_F(ChallengeModesTest, TheFillIsTheStepOverTheLastStepAndFullForATableOfOneStep)
{
    struct Case
    {
        int32_t step;
        int32_t maxStep;
        float fill;
    };
    // The last step is the number of values less one, so a table of one value has 0 there and must
    // not lead to a division: reaching its step 0 is full. Step -1, nothing reached, is empty for
    // both table sizes.
    for (const Case c : {Case{2, 4, 0.5f}, Case{4, 4, 1}, Case{-1, 4, 0}, Case{0, 0, 1}, Case{-1, 0, 0}})
        EXPECT_FLOAT_EQ(ChallengeModePanel::StageFill(c.step, c.maxStep), c.fill)
            << c.step << "/" << c.maxStep;
    // The panel of a one-step table.
    Status("ch_one", true, "rare");
    // In this table rare is at position 0, which is the first step and the last one at once.
    const ChallengeModePanel& panel = Show(Challenge("ch_one", ChallengeMode::defense, "r_one"));
    EXPECT_EQ(Key(panel, "StageStep"), Of(0));
    EXPECT_FLOAT_EQ(Fill(panel).fillAmount, 1);
}

TEST_F(ChallengeModesTest, ARewardListEntryOrCrateThatIsMissingLeavesTheRewardKeysUnpublished)
{
    struct Case
    {
        const char* name;
        const char* rewards;
        int32_t costIndex;
        const char* value;
    };
    // Each row breaks one link on the way from status to crate: the cost index picks a list entry,
    // the entry names a table, and the value names a crate. Index 1 fails because the list
    // r_crates has a single entry.
    for (const Case c : {Case{"cost step past the list", "r_crates", 1, "rare"},
                         Case{"a list entry without a table", "r_none", 0, "rare"},
                         Case{"a value that is no crate", "r_crates", 0, "gold_900"}}) {
        Status("ch_miss", true, c.value, c.costIndex);
        const ChallengeModePanel& panel = Show(Challenge("ch_miss", ChallengeMode::defense, c.rewards));
        EXPECT_FALSE(Has(panel, "RewardGold")) << c.name;
        EXPECT_EQ(panel.GetRewardBoxUI(), nullptr) << c.name;
        challengeTab->ReturnToLobby(false);
    }
}

// Two medals of three steps with a gold reward: the medals and the gold, no crate; the medal clip plays
// only after a battle.
TEST_F(ChallengeModesTest, TwoTotalWarMedalsWithGoldShowTheGoldAndPlayTheirClipOnlyAfterABattle)
{
    // One list entry per cost step. Cost index 1 picks the second r_gold, and in it 300 is at
    // position 2, which is the medal count.
    const auto row = Challenge("ch_tw", ChallengeMode::totalWar, "r_gold,r_gold");
    Status("ch_tw", true, "300", 1);
    ChallengeModePanel& built = Show(row);
    EXPECT_EQ(Key(built, "MedalCount"), Of(2));
    EXPECT_EQ(Key(built, "ResultRewardGold"), Of(300));
    EXPECT_FALSE(Has(built, "RewardGold")) << "no crate";
    EXPECT_EQ(built.GetRewardBoxUI(), nullptr);
    EXPECT_FALSE(built.Animation()->IsPlaying("Challenge_TotalWar_Win02"));
    challengeTab->ReturnToLobby(false);

    // Also sets the cost index back to 0, so the completion below has to pass 1 again.
    Status("ch_tw", false);
    ChallengeModePanel& panel = Show(row);
    EXPECT_FALSE(Has(panel, "MedalCount"));
    Status("ch_tw", true, "300", 1);
    panel.ChallengeComplete();
    EXPECT_EQ(Key(panel, "MedalCount"), Of(2));
    // 0.4 s, which is past the 0.3 s intro and still within the medal clip.
    Frames(8, kModesFrame);
    EXPECT_TRUE(panel.Animation()->IsPlaying("Challenge_TotalWar_Win02"));
}

// The gold reply has no crate: the panel leaves with the outro (0.3 s on the tab, input blocked meanwhile)
// and the gold flies.
TEST_F(ChallengeModesTest, TakingTheTotalWarGoldLeavesWithTheOutroAndFliesTheGold)
{
    ServeTake(nullptr, 300);
    Status("ch_tw", true, "300");
    // The outro needs the active challenge tab. The row is added only by the Show call below, so
    // this entry finds a status without a row and opens no panel of its own.
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Challenge));
    const ChallengeModePanel& panel = Show(Challenge("ch_tw", ChallengeMode::totalWar, "r_gold"));
    // Half a second lets the intro finish before the reward is taken.
    Frames(10, kModesFrame);
    Press(panel, "TakeReward");
    // Blocked from the press on, while the reply is still outstanding.
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    RunUntilIdle();
    EXPECT_EQ(takes, (std::vector<std::string>{"TakeChallenge US ch_tw"}));
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 777) << "the reply's account";
    EXPECT_TRUE(Torka::GetLobbyMotion()->GetPointMotion().HavePlayingMotions()) << "the gold flies";
    // There is no crate to confirm, so the confirmation must not be sent.
    EXPECT_FALSE(Sent("confirmreward"));
    // 0.4 s, longer than the outro of 0.3 s.
    Frames(8, kModesFrame);
    EXPECT_EQ(challengeTab->ActiveMode(), nullptr) << "gone after the outro";
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

// A crate reply is queued for the lobby's show and confirmed; the panel leaves at once. The tank-ace
// panel asks with "TakeDozadiRid".
TEST_F(ChallengeModesTest, ACrateReplyIsQueuedAndConfirmedAndThePanelLeavesAtOnce)
{
    struct Case
    {
        ChallengeMode mode;
        const char* take;
    };
    ServeTake(Crate(), 0);
    std::vector<uint32_t> queued;
    // The event outlives this test and the handler refers to the local list, so it has to be
    // removed at the end. The loop uses EXPECT for that reason: an early return would leave the
    // handler behind.
    const auto token = Torka::RewardPanel::OnTakeResultQueued().Add(
        [&queued](const Torka::RewardBoxTakeResult& result) { queued.push_back(result.UniqueId); });
    for (const Case c : {Case{ChallengeMode::defense, "TakeChallenge US ch_crate"},
                         Case{ChallengeMode::totalWar, "TakeChallenge US ch_crate"},
                         Case{ChallengeMode::dozadiRid, "TakeDozadiRid US ch_crate"}}) {
        SCOPED_TRACE(c.take);
        takes.clear();
        queued.clear();
        // Requests pile up over the three cases, so the confirmation is counted as a difference.
        const auto confirms = Count("confirmreward");
        Status("ch_crate", true, "rare");
        const ChallengeModePanel& panel = Show(Challenge("ch_crate", c.mode, "r_crates"));
        Press(panel, "TakeReward");
        RunUntilIdle();
        EXPECT_EQ(takes, (std::vector<std::string>{c.take}));
        EXPECT_EQ(queued, (std::vector<uint32_t>{4711}));
        EXPECT_EQ(Count("confirmreward"), confirms + 1);
        // No frames are run before this check, so a panel waiting for an outro would still be
        // there.
        EXPECT_EQ(challengeTab->ActiveMode(), nullptr) << "left without the outro";
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    }
    Torka::RewardPanel::OnTakeResultQueued().Remove(token);
}

TEST_F(ChallengeModesTest, ARefusedTakeShowsTheGenericErrorAndKeepsThePanel)
{
    // The code 5 is not negative, so the handler refuses and sends no account, crate or gold.
    ServeTake(nullptr, 0, 5);
    Status("ch_def", true, "rare");
    const ChallengeModePanel& panel = Show(Challenge("ch_def", ChallengeMode::defense, "r_crates"));
    // Empties the recorded calls, so the error found below belongs to this take.
    Torka::LobbyShell::Reset();
    Press(panel, "TakeReward");
    RunUntilIdle();
    EXPECT_TRUE(RecordedPrefix("ShowGenericError"));
    // Compares the address: the same panel must still be shown, not one built anew.
    EXPECT_EQ(challengeTab->ActiveMode(), &panel);
    // The input block is lifted after a refusal too; otherwise the player could not try again.
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

TEST_F(ChallengeModesTest, TheOutroPlaysOnlyWhileTheChallengeTabIsActive)
{
    Status("ch_def", true, "rare");
    ChallengeModePanel& panel = Show(Challenge("ch_def", ChallengeMode::defense, "r_crates"));
    // Lets the intro end, so the clip checks below concern the outro alone.
    Frames(10, kModesFrame);
    // 0 means there is nothing to wait for, and the tab can remove the panel at once.
    EXPECT_FLOAT_EQ(panel.OutroMotion(), 0) << "the battle tab is active";
    EXPECT_FALSE(panel.Animation()->IsPlaying("Challenge_Enter_Outro"));
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Challenge));
    // The return value is the length of the clip that this same call starts.
    EXPECT_FLOAT_EQ(panel.OutroMotion(), 0.3f);
    EXPECT_TRUE(panel.Animation()->IsPlaying("Challenge_Enter_Outro"));
}

TEST_F(ChallengeModesTest, ClearRemovesThePanelAndItsCrateModel)
{
    Status("ch_def", true, "rare");
    ChallengeModePanel& panel = Show(Challenge("ch_def", ChallengeMode::defense, "r_crates"));
    Torka::RewardBoxUI* model = panel.GetRewardBoxUI();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->BoxObject(), nullptr);
    // A reference of its own to the scene object, because the panel gives its one up in Clear and
    // could no longer show whether the object is gone.
    Host::Ref<Host::SceneObject> item = panel.ItemObject();
    EXPECT_EQ(item->Parent(), challengeTab->TopAnchor()) << "under the tab's top anchor";
    panel.Clear();
    EXPECT_EQ(model->BoxObject(), nullptr);
    EXPECT_EQ(panel.ItemObject(), nullptr);
    // The object itself goes away only when a frame runs, while the panel's pointer is already
    // null after Clear.
    Frames(1, kModesFrame);
    EXPECT_EQ(item.Get(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
