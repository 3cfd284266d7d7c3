// The one-time guides: the rating counter's steps and the dialog's answers, the passive-skill pointer's
// level rule and the two lend-lease pointers that share one widget.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/Platform.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/UI/UserGuide.h"

#include <memory>
#include <optional>
#include <string>

namespace TorkaTest {
namespace {

using GuideType = Torka::UserGuide::EUserGuideType;
using DialogButton = Torka::NativeDialog::Button;

// The stored value packs two digits: the tens are the winning streak, the ones are the wins. A win
// adds to both, a loss clears only the tens, so 21 becomes 1. The value -1 stands for never again
// and is left alone by wins and losses.
TEST(UserGuideRateUsTest, TheCounterStepsAtThresholdsThreeAndTwo)
{
    struct Case
    {
        const char* rule;
        int32_t stored;
        bool win;
        bool queued;
        // Empty means that the stored value stays as it is, which differs from storing 0. A step
        // that prompts stores nothing, because the answer to the dialog decides the next value.
        std::optional<int32_t> store;
        bool prompt;
    };
    const Case cases[] = {
        {"a first win stores one win, streak one", 0, true, false, 11, false},
        {"a second win reaches the streak: prompts without storing", 11, true, false, std::nullopt, true},
        {"a third win reaches the wins", 2, true, false, std::nullopt, true},
        {"a loss keeps the wins and ends the streak", 21, false, false, 1, false},
        {"a loss never prompts", 2, false, false, 2, false},
        {"never again stays", -1, true, false, std::nullopt, false},
        {"never again stays after a loss", -1, false, false, std::nullopt, false},
        {"a queued lobby action stores instead of prompting", 11, true, true, 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The 3 is the threshold for wins and the 2 the one for the streak; reaching either is
        // enough. From 11 a win makes a streak of 2, and from 2 it makes 3 wins. With an action
        // queued, the same win from 11 is stored as 22.
        const Torka::UserGuide::RateUsStep step =
            Torka::UserGuide::StepRateUs(c.stored, c.win, 3, 2, c.queued);
        EXPECT_EQ(step.store, c.store);
        EXPECT_EQ(step.prompt, c.prompt);
    }
}

TEST(UserGuideRateUsTest, BothDigitsStopAtNine)
{
    // Thresholds out of reach: the counters climb, and each stays a single digit.
    EXPECT_EQ(Torka::UserGuide::StepRateUs(99, true, 20, 20, false).store, 99);
    // A streak of 8 with 9 wins: the streak rises to 9 and the wins stay at 9. Simply adding 11
    // would give 100 and spoil both digits.
    EXPECT_EQ(Torka::UserGuide::StepRateUs(89, true, 20, 20, false).store, 99);
    // The loss drops the streak digit and keeps the nine wins.
    EXPECT_EQ(Torka::UserGuide::StepRateUs(99, false, 20, 20, false).store, 9);
    EXPECT_EQ(Torka::UserGuide::StepRateUs(0, true, 0, 0, false).store, 11) << "no thresholds: never prompts";
}

// Yes and No both end the asking for good. Alt and Cancel put the counter back to 0, so the
// thresholds have to be reached anew.
TEST(UserGuideRateUsTest, TheAnswerStoresNeverAgainOrStartsOver)
{
    const std::pair<DialogButton, int32_t> cases[] = {
        {DialogButton::Yes, -1}, {DialogButton::No, -1}, {DialogButton::Alt, 0}, {DialogButton::Cancel, 0}};
    for (const auto& [button, value] : cases)
        EXPECT_EQ(Torka::UserGuide::RateUsAnswerValue(button), value) << static_cast<int32_t>(button);
}

// Adds to the battle tab a fixed clock, a clean Android bridge for the native dialog, and the game
// data that the rating prompt and the lend-lease pointers read. No user guide is installed after
// SetUp; the pointer tests create theirs with Init once the lobby is open.
class UserGuideTest : public BattleTabFixture
{
protected:
    // The base has to run first, since the game data and the account changed below come from it.
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        Torka::SetUserGuide(nullptr);
        Host::AndroidBridge::Reset();
        // Noon of the day on which the event of AddEpicLendLease starts, so that event is running
        // as soon as its row is added.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 3, 1, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        auto& data = *Torka::GetGameData();
        data.CommonData = std::make_shared<Torka::CommonData>();
        // The same thresholds as in the counter test: three wins, or two in a row.
        data.CommonData->rateUsOnBattleWin = 3;
        data.CommonData->rateUsOnStreakWin = 2;
        auto open = std::make_shared<Torka::ContentsOpenData>();
        open->category = Torka::ContentsOpenCategory::lendLease;
        data.ContentsOpenData[Torka::ContentsOpenData::Key(open->category, "")] = open;
        // The lend-lease pointer needs the feature open for US and for its ally, so a second
        // faction must exist in the account.
        Torka::GetAccount()->Factions[Torka::Faction::SU] =
            Torka::AccountFaction::Create(Torka::Faction::SU, 0);
    }
    // The bridge and the guide are cleared before the base takes its world down. The fixed clock
    // is removed last, so the base's teardown still runs on it.
    void TearDown() override
    {
        Host::AndroidBridge::Reset();
        Torka::SetUserGuide(nullptr);
        BattleTabFixture::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }
    // Only adds the row. A pointer for the event appears at the earliest when CheckEpicLendLease
    // or CheckGuide runs.
    static void AddEpicLendLease()
    {
        auto row = std::make_shared<Torka::EventData>();
        row->id = "epicLease";
        row->type = Torka::EventModeType::lendLeaseEpic;
        row->startTime = "20240301_00:00";
        row->durationTime = 24;
        Torka::GetGameData()->EventData[row->id] = row;
    }
    // Reads through the installed guide, so call it only after Init.
    static bool Shown(GuideType type) { return Torka::GetUserGuide()->Shown(type) != nullptr; }
    static bool FlagOn(Torka::LocalBitFlags flag)
    {
        return Torka::LocalBitFlagsExt::IsOn(*Torka::GetLocalData(), flag);
    }
    // Only the scores are filled in, 2 to 0 for a win and 0 to 1 for a loss; they alone tell the
    // outcome.
    static Torka::BattleResult Result(bool win)
    {
        Torka::BattleResult result;
        result.MyScore = win ? 2 : 0;
        result.YourScore = win ? 0 : 1;
        return result;
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
};

TEST_F(UserGuideTest, TheSecondWinPromptsAndTheAnswerDecidesWhatIsStored)
{
    struct Case
    {
        Host::AndroidBridge::DialogAnswer answer;
        int32_t stored;
    };
    const Case cases[] = {{Host::AndroidBridge::DialogAnswer::Neutral, 0},
                          {Host::AndroidBridge::DialogAnswer::Positive, -1},
                          {Host::AndroidBridge::DialogAnswer::Negative, -1},
                          {Host::AndroidBridge::DialogAnswer::Cancel, 0}};
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.answer));
        // The answer of the case before leaves 0 or -1 here, and from -1 no win would count or
        // prompt.
        Torka::GetLocalData()->RateUsValue = 0;
        Torka::UserGuide::CheckRateUsPopup(Result(true));
        EXPECT_EQ(Torka::GetLocalData()->RateUsValue, 11);
        // The dialog opens on the UI thread. Without the wait, the check below could pass only
        // because the dialog had not opened yet.
        Host::AndroidBridge::WaitForUiThread();
        EXPECT_FALSE(Host::AndroidBridge::OpenDialog().has_value()) << "one win, streak one: no prompt";
        Torka::UserGuide::CheckRateUsPopup(Result(true));
        Host::AndroidBridge::WaitForUiThread();
        ASSERT_TRUE(Host::AndroidBridge::OpenDialog().has_value());
        EXPECT_EQ(Torka::GetLocalData()->RateUsValue, 11) << "the prompt stores nothing";
        ASSERT_TRUE(Host::AndroidBridge::AnswerDialog(c.answer));
        Host::AndroidBridge::WaitForUiThread();
        // The answer comes from the UI thread; the frames let the game side take it up before the
        // stored value is read.
        Frames(2);
        EXPECT_EQ(Torka::GetLocalData()->RateUsValue, c.stored);
    }
    // Never again: a win neither prompts nor counts.
    Torka::GetLocalData()->RateUsValue = -1;
    Torka::UserGuide::CheckRateUsPopup(Result(true));
    Host::AndroidBridge::WaitForUiThread();
    EXPECT_FALSE(Host::AndroidBridge::OpenDialog().has_value());
    EXPECT_EQ(Torka::GetLocalData()->RateUsValue, -1);
}

TEST_F(UserGuideTest, ThePassivePointerCompletesOnlyFromFactionLevelTwo)
{
    for (const int32_t level : {1, 2}) {
        SCOPED_TRACE(level);
        // Each level needs a new account and unset flags. The first pass drops the setup made by
        // the test framework, and the last SetUp here is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        Us().FactionLevel.Level = level;
        OpenLobby();
        Torka::UserGuide::Init();
        Torka::UserGuide::CompleteCmdrPassiveChoice();
        // At level 1 the call to complete the guide leaves the flag off, so the pointer can still
        // come later; at level 2 the flag is set.
        EXPECT_EQ(FlagOn(Torka::LocalBitFlags::Complete_CmdrPassiveChoice), level >= 2);
    }
}

TEST_F(UserGuideTest, TheTwoLendLeasePointersNeverShowTogether)
{
    OpenLobby();
    Torka::UserGuide::Init();
    ASSERT_TRUE(Shown(GuideType::UnlockLendLease)) << "lend-lease open for US and its ally, no epic event";
    EXPECT_FALSE(Shown(GuideType::EpicLendLease_Button));
    // The epic event starts while the normal pointer is up: its pointer waits.
    AddEpicLendLease();
    // Even the check made for the epic pointer does not push out the one that is up.
    Torka::UserGuide::CheckEpicLendLease();
    EXPECT_FALSE(Shown(GuideType::EpicLendLease_Button));
    Torka::UserGuide::Hide();
    EXPECT_FALSE(Shown(GuideType::UnlockLendLease));
    // With the widget free again, the running event decides: the epic pointer comes up and not the
    // normal one.
    Torka::UserGuide::CheckGuide();
    EXPECT_TRUE(Shown(GuideType::EpicLendLease_Button));
    EXPECT_FALSE(Shown(GuideType::UnlockLendLease));
    // Opening the lend-lease popup completes both while the event runs.
    Torka::UserGuide::CompleteUnlockLendLease();
    Torka::UserGuide::CompleteEpicLendLease_Button();
    EXPECT_TRUE(FlagOn(Torka::LocalBitFlags::Complete_UnlockLendLease));
    EXPECT_TRUE(FlagOn(Torka::LocalBitFlags::Complete_EpicLendLease_Button));
    EXPECT_FALSE(Shown(GuideType::EpicLendLease_Button));
}

}  // namespace
}  // namespace TorkaTest
