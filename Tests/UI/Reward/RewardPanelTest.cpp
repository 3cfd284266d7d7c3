// The battle tab's crate area: what its slots, free crate and medal crate publish and when, the taps,
// the take commands and their answers, the confirmation and the decrease animation.
#include "UI/BattleTabFixture.h"
#include "UI/CrateAnswers.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Reward/RewardBox_PopupUI.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/Tutorial/TutorialLobby.h"

#include <algorithm>
#include <functional>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::RewardBoxInfo;

// In seconds: 10800. Its negative is the time of a crate that is still locked with the whole wait
// ahead.
constexpr int32_t kThreeHours = 3 * 3600;

// Wraps an expected int, bool or text into the stored form that Get(...).Value() returns, so both
// sides of a comparison have one type.
NimbraValue::Storage Of(NimbraValue value)
{
    return value.Value();
}

// A crate of arena 1 in the US slot: locked for `timeToOpen` s when <= 0, else opening until then.
std::shared_ptr<RewardBoxInfo::Box> Crate(Torka::AccountFaction& faction, int32_t index, int32_t timeToOpen,
                                          const char* grade = "normal")
{
    // A faction without crate info gets an empty one first; otherwise the other slots keep what
    // they hold and just the given one is replaced.
    if (faction.RewardBoxInfo == nullptr)
        faction.RewardBoxInfo = std::make_shared<RewardBoxInfo>();
    auto box = std::make_shared<RewardBoxInfo::Box>();
    // The key must match a row that SetUp adds, so the grade has to be normal, basic or medal.
    box->BoxKey = Torka::RewardBoxData::Key(Torka::ArenaType::arena_1, grade);
    // For example, -10800 is locked with three hours to go, Now() + 3600 opens in an hour, and
    // Now() - 10 has finished and can be taken.
    box->TimeToOpen = timeToOpen;
    faction.RewardBoxInfo->BoxList[static_cast<std::size_t>(index)] = box;
    return box;
}
// The members are public, and the inherited ones are made public again, because the slot cases are
// plain lambdas that reach into the fixture from outside.
class RewardPanelTest : public BattleTabFixture
{
public:
    using LobbyShellFixture::Frames;
    using LobbyShellFixture::manager;
    using LobbyShellFixture::sounds;

    void SetUp() override
    {
        BattleTabFixture::SetUp();
        Torka::LogoUI::RelayAccountUpdates();  // a received account reaches the lobby
        auto& data = *Torka::GetGameData();
        // All three grades share the three-hour unlock time, which the locked crates' remaining
        // times and gem prices are checked against.
        for (const char* grade : {"normal", "basic", "medal"}) {
            auto row = std::make_shared<Torka::RewardBoxData>();
            row->arena = Torka::ArenaType::arena_1;
            row->grade = grade;
            row->unlockTime = kThreeHours;
            data.RewardBoxList[row->KeySelect()] = row;
            auto gradeRow = std::make_shared<Torka::BoxGradeData>();
            gradeRow->grade = grade;
            gradeRow->nameString = std::string("Crate ") + grade;
            gradeRow->boxAsset = grade;
            data.BoxGradeData[grade] = gradeRow;
        }
        data.GemExchangeData = std::make_shared<Torka::GemExchangeData>();
        data.GemExchangeData->minutePerGem = 10;  // 18 gems for 3 h
        data.BasicRewardData = std::make_shared<Torka::BasicRewardData>();
        // One free crate comes per 240 minutes since the pivot time, and at most two are kept. A
        // pivot 241 or 479 minutes ago therefore gives one crate.
        data.BasicRewardData->cooltimeMin = 240;
        data.BasicRewardData->keepCount = 2;
        data.BasicRewardData->boxGrade = "basic";
        data.MedalRewardData = std::make_shared<Torka::MedalRewardData>();
        // Ten medals make one crate, so 25 medals give two, still under the three that may be
        // kept.
        data.MedalRewardData->needMedalCount = 10;
        data.MedalRewardData->keepCount = 3;
        data.ShopCommonData = std::make_shared<Torka::ShopCommonData>();
        // The decrease animation takes its two hours from here; one slot case sets this to 0 to
        // get the case without any shortening.
        data.ShopCommonData->adsUnlockHour = 2;
        data.ShopCommonData->adsCountDaily = 3;
    }

    // Call this after OpenLobby. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    Torka::RewardPanel& Panel()
    {
        Torka::RewardPanel* panel = tab->GetRewardPanel();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    Nimbra::NimbraDatayard& Slot(int32_t index) { return *Panel().ItemDatayard(index); }
    NimbraValue::Storage SlotValue(int32_t index, const char* key) { return Slot(index).Get(key).Value(); }
    NimbraValue::Storage PanelValue(const char* key) { return Panel().Datayard()->Get(key).Value(); }
    // Looks at the panel's own items, since Get could answer from a parent node and hide that the
    // key was never published.
    bool PanelHas(const char* key)
    {
        const auto& items = Panel().Datayard()->Data()->GetItems();
        return items.find(key) != items.end();
    }
    // Finds a crate model by its tag under the given object. The result can be null, so a test
    // should assert it before use.
    Torka::RewardBoxUI* Model(Host::SceneObject& object, const char* tag)
    {
        return Nimbra::NimbraTagFindExt::FindNimbraTag<Torka::RewardBoxUI>(object, tag);
    }
    Torka::RewardBoxUI* SlotModel(int32_t index) { return Model(Slot(index).Owner(), "RewardBoxUI"); }

    // The account applied as the server would send it: a copy with the change.
    void ApplyChanged(const std::function<void(Torka::Account&)>& change)
    {
        // The account in use stays as it was until the copy is applied, so the update has an old
        // and a new state to differ. The change must therefore work on its argument and not on
        // Us(), which still belongs to the old account.
        auto copy = std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
        change(*copy);
        Torka::AccountExt::ApplyToTorkaAccount(copy);
    }
    // Every "ShowBox" event value of the slot, as the template's handler gets it.
    std::vector<std::string>& WatchShowBox(int32_t index)
    {
        // All watched slots write to the one list in the fixture, and the returned reference is
        // that list, so a test can clear it between steps.
        Nimbra::NimbraDatayard& slot = Slot(index);
        slot.Set("NoteShowBox", NimbraValue::Function([this](std::string v) { showBoxEvents.push_back(v); }));
        auto& handler =
            world->GetScene().CreateObject("Watch", &slot.Owner()).AddComponent<Nimbra::NimbraEventHandler>();
        handler.EventName = "ShowBox";
        handler.ActionExpr = "{NoteShowBox:\"\"{Arg0}}";
        Nimbra::NimbraDatayard::Link(handler.Owner(), &slot);
        return showBoxEvents;
    }
    std::vector<std::string> showBoxEvents;
};

TEST_F(RewardPanelTest, DuringALobbyTutorialASlotTapWorksOnlyWhileTheHighlightIsShown)
{
    // The slot needs a crate, because a tap on an empty slot opens nothing and could not tell the
    // two rounds apart.
    Crate(Us(), 1, 0);
    OpenLobby();
    // A lobby phase whose one step highlights the battle tab's slot; before it shows, taps do nothing.
    auto& data = *Torka::GetGameData();
    auto phase = std::make_shared<Torka::TutorialPhaseData>();
    phase->type = Torka::TutorialPhaseType::lobby;
    phase->phase = 8;
    data.TutorialPhaseData[8] = phase;
    auto step = std::make_shared<Torka::TutorialBattleData>();
    step->faction = Torka::Faction::US;
    // Step 1 of phase 8 is written as 801 here and in the faction's progress, while
    // UpdatePhaseStep takes the 8 and the 1 separately.
    step->phaseStep = 801;
    step->type = Torka::TutorialType::highlightText;
    step->value = "Menu_Deck";
    data.TutorialBattleData.push_back(step);
    Us().TutorialPhaseStep = 801;
    Torka::Tutorial& tutorial = Torka::Tutorial::Create(Torka::Context()->Owner());
    tutorial.UpdatePhaseStep(8, 1);
    ASSERT_NE(tutorial.ActiveLobby(), nullptr);
    // The first round runs no frame, so the highlight cannot be up yet; the second gives it six
    // frames. The ASSERT makes sure each round really tests the state it names.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        if (shown)
            Frames(6);
        ASSERT_EQ(tutorial.ActiveLobby()->IsHighlightShown(), shown);
        Panel().OnClickVictoryRewardButton(1);
        Frames(1);
        Torka::RewardBox_PopupUI* popup = manager->GetLayer<Torka::RewardBox_PopupUI>();
        EXPECT_EQ(popup != nullptr, shown);
        if (popup != nullptr)
            popup->Close(true);
    }
    // The tutorial was created on the lobby context's owner, so it is closed here and does not
    // stay active past the test.
    tutorial.Close();
}

// The crate area's edge cases, one fresh lobby each.
struct SlotCase
{
    // Becomes part of the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    std::function<void(RewardPanelTest&)> run;
};

class RewardPanelSlotTest : public RewardPanelTest, public ::testing::WithParamInterface<SlotCase>
{
};

TEST_P(RewardPanelSlotTest, Holds)
{
    // A failed ASSERT in a case returns from its lambda. Nothing follows the call here, so the
    // test ends there as well.
    GetParam().run(*this);
}

const SlotCase kSlotCases[] = {
    {"TheHeartbeatRefreshesOnlyTheBattleTabAnAccountUpdateAlways",
     [](RewardPanelTest& t) {
         t.OpenLobby();
         ASSERT_TRUE(t.lobby->ChangeTab(Torka::LobbyTab::Deck));
         // The account is changed in place without an update being sent, so the heartbeat is the
         // one thing that could bring the new crate to the slot.
         Crate(t.Us(), 0, -kThreeHours);
         // At 241 minutes the 240-minute wait is just over, which is worth one free crate once the
         // area refreshes.
         t.Us().FreeBoxInfo->FreeBoxPivotTime = OstrelLib::LDateTime::Now() - 241 * 60;
         t.lobby->OnHeartBeat().Raise(1);
         EXPECT_EQ(t.SlotValue(0, "ShowBox"), Of(false)) << "not refreshed on the deck tab";
         EXPECT_EQ(t.PanelValue("FreeBoxCount"), Of(0));
         ASSERT_TRUE(t.lobby->ChangeTab(Torka::LobbyTab::Battle));
         t.lobby->OnHeartBeat().Raise(2);
         EXPECT_EQ(t.SlotValue(0, "ShowBox"), Of(true));
         EXPECT_EQ(t.PanelValue("FreeBoxCount"), Of(1));
         ASSERT_TRUE(t.lobby->ChangeTab(Torka::LobbyTab::Deck));
         // This change arrives as a received account while the deck tab is open, and the slot must
         // follow at once, with no heartbeat.
         t.ApplyChanged([](Torka::Account& a) { Crate(*a.Factions[Torka::Faction::US], 1, -kThreeHours); });
         EXPECT_EQ(t.SlotValue(1, "ShowBox"), Of(true)) << "an account update refreshes on any tab";
     }},
    {"AnArrivalRaisesShowBoxTrueOnceAndAppearsOnlyWhenFullyLoggedIn",
     [](RewardPanelTest& t) {
         t.OpenLobby();
         ASSERT_TRUE(t.lobby->FullyLogined());
         std::vector<std::string>& events = t.WatchShowBox(0);
         // The slot was empty when the lobby opened, so this crate counts as an arrival and must
         // leave an appear clip waiting on its model.
         t.ApplyChanged([](Torka::Account& a) { Crate(*a.Factions[Torka::Faction::US], 0, -kThreeHours); });
         ASSERT_NE(t.SlotModel(0), nullptr);
         EXPECT_FALSE(t.SlotModel(0)->PendingAppearClip().empty());
         t.lobby->OnHeartBeat().Raise(1);
         // The event's argument marks an arrival and is not the ShowBox key. The heartbeat raises
         // "False" although the crate is still in the slot.
         EXPECT_EQ(events, (std::vector<std::string>{"True", "False"}));
         // An arrival during a login's first update shows the crate without its animation.
         events.clear();
         // Slot 2 is emptied before the reset, so the crate that follows is again an arrival. The
         // crate info can be used without a check because the crate put in slot 0 already created
         // it.
         t.ApplyChanged(
             [](Torka::Account& a) { a.Factions[Torka::Faction::US]->RewardBoxInfo->BoxList[2] = nullptr; });
         // Puts the lobby back to waiting for its first account, which makes the next update count
         // as part of a login.
         t.lobby->OnResetAccount();
         t.ApplyChanged([](Torka::Account& a) { Crate(*a.Factions[Torka::Faction::US], 2, -kThreeHours); });
         EXPECT_EQ(t.SlotValue(2, "ShowBox"), Of(true));
         ASSERT_NE(t.SlotModel(2), nullptr);
         EXPECT_TRUE(t.SlotModel(2)->PendingAppearClip().empty());
     }},
    {"AHalfCrateTimeEventHalvesALockedCrateOnceAndItsEndRestoresTheLockedOnly",
     [](RewardPanelTest& t) {
         auto event = std::make_shared<Torka::EventData>();
         event->id = "half";
         event->type = Torka::EventModeType::boxOpenTime;
         // The factor for the remaining time: 10800 s become 5400 s, stored as -5400 while the
         // crate is locked.
         event->value = "0.5";
         // From 00:00 today for two days.
         event->startTime = std::to_string(OstrelLib::LDateTime::TimeZoneDateNum(0)) + "_00:00";
         // In hours. Starting at midnight and lasting two days, the event covers the present at
         // any hour the test runs, even if midnight passes meanwhile.
         event->durationTime = 48;
         Torka::GetGameData()->EventData[event->id] = event;
         // The event is added for arena_1, the arena of the crates that this file creates.
         t.Us().EventInfo.Add(*event, Torka::ArenaType::arena_1);
         Crate(t.Us(), 0, -kThreeHours);
         const int32_t end = OstrelLib::LDateTime::Now() + 2 * 3600;
         Crate(t.Us(), 1, end);
         t.OpenLobby();
         // Three beats show that the halving does not pile up: the time must stay at 5400 s and
         // not fall to 2700 or 1350.
         for (int32_t beat = 0; beat < 3; ++beat)
             t.lobby->OnHeartBeat().Raise(beat);
         EXPECT_EQ(t.Us().RewardBoxInfo->BoxList[0]->TimeToOpen, -kThreeHours / 2);
         EXPECT_EQ(t.SlotValue(0, "RemainTime"), Of(Torka::String()->RemainTimeStr(kThreeHours / 2, false)));
         EXPECT_EQ(t.SlotValue(0, "IsRushMode"), Of(true));
         // Kept for the end of the case: an opening crate holds an end time, and that time must
         // not move back when the event is over.
         const int32_t shortenedEnd = t.Us().RewardBoxInfo->BoxList[1]->TimeToOpen;
         EXPECT_LT(shortenedEnd, end);
         // Ended, still listed.
         event->durationTime = 0;
         t.lobby->OnHeartBeat().Raise(4);
         EXPECT_EQ(t.Us().RewardBoxInfo->BoxList[0]->TimeToOpen, -kThreeHours);
         EXPECT_EQ(t.SlotValue(0, "RemainTime"), Of(Torka::String()->RemainTimeStr(kThreeHours, false)));
         EXPECT_EQ(t.SlotValue(0, "IsRushMode"), Of(false));
         EXPECT_EQ(t.Us().RewardBoxInfo->BoxList[1]->TimeToOpen, shortenedEnd);
     }},
    {"ATimeAboveTheUnlockTimeIsShownAndPricedAsTheUnlockTime",
     [](RewardPanelTest& t) {
         // Five hours exceed the crate's three-hour unlock time. Without the cap the price would
         // be 300 / 10 = 30 gems; with it, 180 / 10 = 18.
         Crate(t.Us(), 0, -5 * 3600);
         t.OpenLobby();
         EXPECT_EQ(t.SlotValue(0, "RemainTime"), Of(Torka::String()->RemainTimeStr(kThreeHours, false)));
         EXPECT_EQ(t.SlotValue(0, "ImmediateOpenGem"), Of(18));
         EXPECT_EQ(t.SlotValue(0, "Status"), Of("Locked"));
     }},
    {"Cooltime240At479MinutesGivesOneFreeCrate",
     [](RewardPanelTest& t) {
         // One minute short of two full waits: 479 / 240 gives 1 with whole numbers, and 480 would
         // give 2.
         t.Us().FreeBoxInfo->FreeBoxPivotTime = OstrelLib::LDateTime::Now() - 479 * 60;
         t.OpenLobby();
         EXPECT_EQ(t.PanelValue("FreeBoxCount"), Of(1));
         // With a free crate ready to take, the panel does not publish the waiting time at all.
         EXPECT_FALSE(t.PanelHas("FreeBoxTime"));
         Host::SceneObject& area = t.Panel().Owner();
         ASSERT_NE(t.Model(area, "FreeRewardBoxUI1"), nullptr);
         // The models are numbered from 1 and fill in order, so one free crate opens the first and
         // leaves the second locked.
         EXPECT_EQ(t.Model(area, "FreeRewardBoxUI1")->OpenStatus(), "Opened");
         EXPECT_EQ(t.Model(area, "FreeRewardBoxUI2")->OpenStatus(), "Locked");
     }},
    {"Slot4DoesNothingAnEmptySlotOnlySounds",
     [](RewardPanelTest& t) {
         // Slot 4 is outside the range and must not even sound, while slot 0 is a real slot that
         // is merely empty. The counts taken before the taps show that neither sends a request nor
         // opens a layer.
         t.OpenLobby();
         const std::size_t requests = t.Requests().size();
         const std::size_t layers = t.manager->NormalLayers().size();
         t.sounds.clear();
         t.Panel().OnClickVictoryRewardButton(4);
         EXPECT_TRUE(t.sounds.empty());
         t.Panel().OnClickVictoryRewardButton(0);
         t.RunUntilIdle();
         EXPECT_EQ(t.sounds, (std::vector<std::string>{"button"}));
         EXPECT_EQ(t.Requests().size(), requests);
         EXPECT_EQ(t.manager->NormalLayers().size(), layers);
     }},
    {"TheDecreaseRuns1SecondFor2HoursDown",
     [](RewardPanelTest& t) {
         // The crate has one hour left, less than the two hours taken off, and the animation still
         // runs its full second.
         Crate(t.Us(), 0, OstrelLib::LDateTime::Now() + 3600);
         t.OpenLobby();
         t.Panel().ShowDecreaseBoxUnlockTime(0);
         // While the animation runs, this index keeps refreshes away from the slot so that they do
         // not overwrite the falling time; -1 means no slot is held.
         EXPECT_EQ(t.Panel().PreventRefreshBoxIndex(), 0);
         t.Frames(19, 0.05f);  // 0.95 s
         EXPECT_EQ(t.Panel().PreventRefreshBoxIndex(), 0);
         // The total is now 21 steps, or 1.05 s, just past the end of the animation.
         t.Frames(2, 0.05f);
         EXPECT_EQ(t.Panel().PreventRefreshBoxIndex(), -1);
     }},
    {"TheDecreaseRuns02SecondsForNoShortening",
     [](RewardPanelTest& t) {
         // Must be set before the animation starts, as its length depends on the hours taken off.
         Torka::GetGameData()->ShopCommonData->adsUnlockHour = 0;
         Crate(t.Us(), 0, OstrelLib::LDateTime::Now() + 3600);
         t.OpenLobby();
         const NimbraValue::Storage before = t.SlotValue(0, "RemainTime");
         t.Panel().ShowDecreaseBoxUnlockTime(0);
         // Three steps make 0.15 s, inside the 0.2 s run, and two more make 0.25 s, after it.
         t.Frames(3, 0.05f);
         EXPECT_EQ(t.Panel().PreventRefreshBoxIndex(), 0);
         EXPECT_EQ(t.SlotValue(0, "RemainTime"), before) << "from the current value to itself";
         t.Frames(2, 0.05f);
         EXPECT_EQ(t.Panel().PreventRefreshBoxIndex(), -1);
     }},
};

// The array has to stand above this line, and each case's own name replaces the running number in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Slots, RewardPanelSlotTest, ::testing::ValuesIn(kSlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardPanelTest, AnOpenedSlotsTapTakesItQueuesItsShowAndConfirmsIt)
{
    // The end time passed ten seconds ago, so the crate is open and can be taken without gems.
    Crate(Us(), 2, OstrelLib::LDateTime::Now() - 10);
    OpenLobby();
    server->On<Torka::C_TakeVictoryReward>(
        "TakeVictoryReward", TorkaServer::Access::Anyone, [](const Torka::C_TakeVictoryReward&, const auto&) {
            Torka::S_TakeReward reply;
            // The answer is built on a copy, so the account in use changes when the answer is
            // applied and not while the server is still making it.
            reply.Account =
                std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
            reply.Account->Factions[Torka::Faction::US]->RewardBoxInfo->BoxList[2] = nullptr;
            // The same id, 77, goes into the account and into the take result. That match lets the
            // confirmation clear LastBoxResult later.
            reply.Account->LastBoxResult = Granted(77);
            reply.TakeResult = Granted(77);
            return reply;
        });
    server->On<Torka::C_ConfirmReward>(
        "ConfirmReward", TorkaServer::Access::Anyone,
        [](const Torka::C_ConfirmReward&, const auto&) { return Torka::S_ConfirmReward{}; });
    const std::size_t before = server->Requests().size();
    // The block must be up straight after the tap, before the answer, so that a second tap cannot
    // send the request again.
    Panel().OnClickVictoryRewardButton(2);
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    RunUntilIdle();
    // The answers are in by now, but the queued show still needs frames to start.
    Frames(2);
    const auto& requests = server->Requests();
    // Exactly one take and one confirmation: a repeated confirmation would fail here.
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].Path, "takevictoryreward");
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_TakeVictoryReward>(requests[before].Json);
    EXPECT_EQ(sent.Faction, Torka::Faction::US);
    EXPECT_EQ(sent.BoxIndex, 2);
    EXPECT_FALSE(sent.UseGem);
    EXPECT_EQ(requests[before + 1].Path, "confirmreward");
    EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_ConfirmReward>(requests[before + 1].Json).RewardUniqueId,
              77u);
    EXPECT_TRUE(Recorded("RewardBoxEnvironment.Init: 77"));
    // The take answer had set this to 77, so null proves that the confirmation was answered and
    // applied.
    EXPECT_EQ(Torka::GetAccount()->LastBoxResult, nullptr);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_EQ(SlotValue(2, "ShowBox"), Of(false));
}

TEST_F(RewardPanelTest, AConfirmationClearsTheLastResultOnlyWhenItIsThatResult)
{
    OpenLobby();
    server->On<Torka::C_ConfirmReward>(
        "ConfirmReward", TorkaServer::Access::Anyone,
        [](const Torka::C_ConfirmReward&, const auto&) { return Torka::S_ConfirmReward{}; });
    struct Case
    {
        uint32_t last;
        uint32_t confirmed;
        bool cleared;
    };
    // When the account already holds a different result, 6 here, confirming 5 must leave it alone;
    // clearing it would lose a crate that has not been shown yet.
    for (const Case c : {Case{5, 5, true}, Case{6, 5, false}}) {
        SCOPED_TRACE(c.last);
        Torka::GetAccount()->LastBoxResult = Granted(c.last);
        Torka::RewardPanel::ConfirmRewardBox(Granted(c.confirmed));
        RunUntilIdle();
        EXPECT_EQ(Torka::GetAccount()->LastBoxResult == nullptr, c.cleared);
    }
}

TEST_F(RewardPanelTest, TakeErrorsReloadGoToTheGemShopOrShowTheGenericErrorAndTheCallbackGetsFalse)
{
    struct Case
    {
        int32_t code;
        bool reloaded;
        bool shop;
        bool generic;
    };
    // The lobby is opened once for all codes, so each round has to undo what the one before it
    // left behind.
    OpenLobby();
    // The reload's account holds a crate the server granted while its answer was lost.
    server->On<Torka::C_LoadAccount>(
        "LoadAccount", TorkaServer::Access::Anyone, [](const Torka::C_LoadAccount&, const auto&) {
            Torka::S_LoadAccount reply;
            reply.Account =
                std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
            reply.Account->LastBoxResult = Granted(41);
            return reply;
        });
    // Three codes reload the account, 8 leads to the shop and 5 shows the generic error. For -998
    // nothing is shown, but the callback must still get its false.
    for (const Case c :
         {Case{-1000, true, false, false}, Case{-999, true, false, false}, Case{-996, true, false, false},
          Case{8, false, true, false}, Case{5, false, false, true}, Case{-998, false, false, false}}) {
        SCOPED_TRACE(c.code);
        // With no result left over, crate 41 can be shown in this round just through a reload.
        Torka::GetAccount()->LastBoxResult = nullptr;
        // Clears the recorded calls, so the prefix checks below cannot match an earlier round.
        Torka::LobbyShell::Reset();
        const auto reloads = [this] {
            const auto paths = Requests();
            return std::count(paths.begin(), paths.end(), "loadaccount");
        };
        // The request list grows over all rounds, so the difference is compared and not the total.
        const auto before = reloads();
        std::vector<bool> results;
        Torka::RewardPanel::OnTakeRewardError(
            c.code, Torka::RewardPanel::ResultCallback([&](bool ok) { results.push_back(ok); }));
        RunUntilIdle();
        Frames(2);
        // Comparing the whole list also checks that the callback runs exactly once.
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(reloads() - before, c.reloaded ? 1 : 0);
        EXPECT_EQ(RecordedPrefix("RewardBoxEnvironment.Init: 41"), c.reloaded) << "the lost crate is shown";
        EXPECT_EQ(lobby->ActiveTab() == static_cast<int32_t>(Torka::LobbyTab::Shop), c.shop);
        EXPECT_EQ(RecordedPrefix("ShowGenericError"), c.generic);
        // Leaves the shop, or the next round would find that tab open without having gone there.
        lobby->ChangeTab(Torka::LobbyTab::Battle);
        // Ends the running show so that the queue is free to start crate 41 again in the next
        // round.
        Torka::GetLobbyMotion()->GetRewardBoxQueue().Finish(false);  // the show ends
    }
}

TEST_F(RewardPanelTest, AFailedOpenNowGivesBackWhatItsCallerHid)
{
    Crate(Us(), 1, -kThreeHours);
    OpenLobby();
    TorkaServer::Fault refused;
    refused.Status = 500;
    // The error text carries the number that the take error handling works with; 5 is the one that
    // shows the generic error.
    refused.Error = "5";
    server->InjectFault("TakeVictoryReward", refused);
    std::vector<std::string> calls;
    Panel().TakeVictoryReward(
        1, true, [&](bool ok) { calls.push_back(ok ? "result true" : "result false"); },
        [&](bool show) { calls.push_back(show ? "close true" : "close false"); });
    RunUntilIdle();
    // The order matters too: the caller first learns that the take failed, then is told to show
    // again what it had hidden.
    EXPECT_EQ(calls, (std::vector<std::string>{"result false", "close true"}));
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_TakeVictoryReward>(server->Requests().back().Json);
    // The request was recorded although the server refused it, so it can still be checked that the
    // second argument went out as UseGem.
    EXPECT_TRUE(sent.UseGem);
    EXPECT_EQ(sent.BoxIndex, 1);
}

TEST_F(RewardPanelTest, TheFreeCrateTapTakesTheCrateOfThePanelsFaction)
{
    // 250 minutes are past the 240-minute wait, so one free crate is ready and the tap has
    // something to take.
    Us().FreeBoxInfo->FreeBoxPivotTime = OstrelLib::LDateTime::Now() - 250 * 60;
    auto ge = Torka::AccountFaction::Create(Torka::Faction::GE, 0);
    ge->CreateCmdrData("GE_Cmdr");
    // GE must be a complete faction of the account. Otherwise a panel that wrongly followed the
    // new commander might send nothing, and the test would fail for another reason.
    Torka::GetAccount()->Factions[Torka::Faction::GE] = ge;
    OpenLobby();
    // The chosen commander changes to another faction's before the lobby has shown it.
    Torka::GetLocalData()->CurrentCategory = "GE_Cmdr";
    Panel().GetFreeBoxPanel()->OnClickFreeReward();
    RunUntilIdle();
    ASSERT_EQ(Requests().back(), "takefreeboxreward");
    EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_TakeFreeReward>(server->Requests().back().Json).Faction,
              Torka::Faction::US);
}

TEST_F(RewardPanelTest, TheMedalCrateFollowsTheGivenValueAndTheAccountsMedalsForMinus10000)
{
    // 25 medals at ten per crate give two crates, and the text shows all 25 against the price of
    // one.
    Us().MedalBoxInfo->CollectedMedal = 25;
    OpenLobby();
    EXPECT_EQ(PanelValue("MedalCount"), Of(25));
    EXPECT_EQ(PanelValue("MedalBoxCount"), Of(2));
    EXPECT_EQ(PanelValue("MedalBoxText"), Of("25 / 10"));
    Host::SceneObject& area = Panel().Owner();
    ASSERT_NE(Model(area, "MedalRewardBoxUI"), nullptr);
    EXPECT_EQ(Model(area, "MedalRewardBoxUI")->OpenStatus(), "Opened");
    // The given value replaces the account's 25 on the panel, and a negative one counts as 0: no
    // crates, and the model goes back to locked.
    tab->GetMedalBoxValueSetter()(-3);
    EXPECT_EQ(PanelValue("MedalCount"), Of(0));
    EXPECT_EQ(PanelValue("MedalBoxCount"), Of(0));
    EXPECT_EQ(Model(area, "MedalRewardBoxUI")->OpenStatus(), "Locked");
}

}  // namespace
}  // namespace TorkaTest
