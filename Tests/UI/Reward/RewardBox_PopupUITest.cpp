// The crate detail popup: what it shows of the crate, its ad and key buttons, the open-now gem check,
// the ad requests and their errors, and an ad that ends after the session expired.
#include "UI/BattleTabFixture.h"
#include "UI/CrateAnswers.h"
#include "UI/Reward/RewardBoxResultClose.h"
#include "UI/ScriptedAds.h"
#include "UI/Tutorial/TutorialPhaseStart.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Reward/RewardBoxViewAds.h"
#include "Scripts/UI/Reward/RewardBox_PopupUI.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::RewardBox_PopupUI;
using Torka::RewardBoxInfo;

constexpr int32_t kHour = 3600;

// Drives the popup through the real lobby and slot tap, with a scripted server and scripted ads.
// Tests with several cases call TearDown and SetUp between them, so that each case gets a fresh
// lobby, account and request list; the framework's own calls keep the pairs balanced.
class RewardBox_PopupUITest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        auto& data = *Torka::GetGameData();
        auto row = std::make_shared<Torka::RewardBoxData>();
        row->arena = Torka::ArenaType::arena_1;
        row->grade = "normal";
        row->unlockTime = 3 * kHour;
        // Both ends are equal, so the popup shows one number instead of a range.
        row->gold = {20, 20};
        row->totalCardCount = 5;
        // The entries are read in the order rare, elite, epic: this crate guarantees one elite
        // card.
        row->fixCountInUI = {0, 1, 0};
        // The key built from arena and grade must come out as "arena_1_normal", the key that the
        // slots' crates carry and the tests look up.
        data.RewardBoxList[row->KeySelect()] = row;
        auto grade = std::make_shared<Torka::BoxGradeData>();
        grade->grade = "normal";
        grade->nameString = "RewardBox.BoxName.normal";
        grade->boxAsset = "normal";
        data.BoxGradeData[grade->grade] = grade;
        data.GemExchangeData = std::make_shared<Torka::GemExchangeData>();
        data.GemExchangeData->minutePerGem = 18;  // 10 gems for 3 h
        data.ShopCommonData = std::make_shared<Torka::ShopCommonData>();
        // One ad takes an hour off the opening and three are allowed a day; the expected button
        // texts "-1h" and "(1/3)" follow from these two rows.
        data.ShopCommonData->adsUnlockHour = 1;
        data.ShopCommonData->adsCountDaily = 3;
        data.CommanderPassData = std::make_shared<Torka::CommanderPassData>();
        // The 2 in "Keys 1/2" on the key button.
        data.CommanderPassData->dailyChestKey = 2;
        for (const char* sound : {"lobbyBoxPopup", "boxUnlockStart"}) {
            auto row = std::make_shared<Torka::UISoundData>();
            // The id doubles as the sound's name, so a test can look for the id among the played
            // sounds.
            row->id = row->sound = sound;
            data.UISoundData[row->id] = row;
        }
        // Account updates reach the open layers, the lobby among them, as after the logo screen.
        accountListener = Torka::AccountEvents::Subscribe([] {
            if (OstrelLib::Engine::LUILayerManager* m = Torka::UIManager())
                m->FireAccountUpdated();
        });
        // Ad rewards are sent at once only during a valid login; without one they are kept for
        // later, which the last test relies on.
        Torka::Session()->SetLogin(true, nullptr);
        Torka::RewardBoxViewAds::Clear();
        // A standing answer, because each test that grants a crate ends with this request; tests
        // that need none are not affected.
        server->SetHandler("ConfirmReward", [](const auto&, const auto*) {
            return TorkaServer::RecordReply(Torka::S_ConfirmReward{});
        });
    }
    void TearDown() override
    {
        Torka::AccountEvents::Unsubscribe(accountListener);
        Torka::RewardBoxViewAds::Clear();
        Torka::Advertisement::Clear();
        BattleTabFixture::TearDown();
    }

    // A crate of arena 1 in the US slot: locked for -timeToOpen s when <= 0, else opening until then.
    void Crate(int32_t index, int32_t timeToOpen)
    {
        // The list is created only when absent, so a second call adds a crate without emptying the
        // other slots.
        if (Us().RewardBoxInfo == nullptr)
            Us().RewardBoxInfo = std::make_shared<RewardBoxInfo>();
        auto box = std::make_shared<RewardBoxInfo::Box>();
        box->BoxKey = "arena_1_normal";
        // The sign selects the state: -10800 is a crate that is locked and needs 3 h, while a
        // positive value is the time in seconds at which a running opening ends.
        box->TimeToOpen = timeToOpen;
        Us().RewardBoxInfo->BoxList[static_cast<std::size_t>(index)] = box;
    }
    // Ads watched today, as the day-stamped counter holds them.
    void WatchedToday(int32_t count)
    {
        const int32_t today = OstrelLib::LDateTime::TimeZoneDateNum(Torka::GetAccount()->TimeZone);
        // The last four digits of the date number sit above the count: with a date ending in 0315
        // and two ads the counter is 3150002. A counter stamped with another day does not count as
        // today's.
        Us().AdsViewCount = today % 10000 * 10000 + count;
    }
    void GiveCommanderPass(int32_t keys)
    {
        Us().CommanderPass = std::make_shared<Torka::CommanderPass>();
        // An end time one day ahead is what makes the pass valid; the number of keys has no part
        // in it.
        Us().CommanderPass->EndSec = OstrelLib::LDateTime::Now() + 86400;
        Us().CommanderPass->RemainedChestKeyCount = keys;
    }
    // The lobby opened with the slot's crate, the slot tapped: the popup it opened.
    RewardBox_PopupUI& Open(int32_t index, int32_t timeToOpen)
    {
        Crate(index, timeToOpen);
        OpenLobby();
        tab->GetRewardPanel()->OnClickVictoryRewardButton(index);
        popup = manager->GetLayer<RewardBox_PopupUI>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Reads through the remembered popup, so it may be used only while that popup is open.
    NimbraValue::Storage Key(const char* key) const { return popup->Datayard()->Get(key).Value(); }
    // Asks the manager rather than the remembered pointer, which does not become null when the
    // popup closes.
    bool Open() const { return manager->GetLayer<RewardBox_PopupUI>() != nullptr; }
    // A press of the ad button and what follows, the ad's length included.
    void WatchAd()
    {
        ScriptedAds::Next(Torka::AdvertiseZone::torkaads_box, true);
        popup->ShowAdsButton();
        // Twenty rounds of ten 0.1 s frames, 20 s in all. Requests and frames alternate because
        // the ad's end starts a request, and its answer needs frames again to take effect.
        for (int i = 0; i < 20; ++i) {
            RunUntilIdle();
            Frames(10, 0.1f);
        }
    }
    // A reply carrying a copy of the account changed by `change`.
    template <class S>
    static TorkaServer::Reply Changed(const std::function<void(Torka::Account&)>& change,
                                      std::shared_ptr<Torka::RewardBoxTakeResult> takeResult = nullptr)
    {
        S reply;
        // The copy is made when the request is answered, not when the handler is registered, so
        // the change applies to the account as it is at that moment.
        reply.Account = std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
        change(*reply.Account);
        // Decided at compile time: a reply type without a TakeResult, such as the one for
        // LoadAccount, still builds, and the argument is ignored for it.
        if constexpr (requires { reply.TakeResult; })
            reply.TakeResult = std::move(takeResult);
        return TorkaServer::RecordReply(reply);
    }
    // The slot must already hold a crate; each pointer on the way is followed unchecked.
    static RewardBoxInfo::Box& SlotOf(Torka::Account& account, int32_t index)
    {
        return *account.Factions[Torka::Faction::US]->RewardBoxInfo->BoxList[static_cast<std::size_t>(index)];
    }
    void ServeLoadAccount()
    {
        server->SetHandler("LoadAccount", [](const auto&, const auto*) {
            return Changed<Torka::S_LoadAccount>([](Torka::Account&) {});
        });
    }

    // The paths sent since the server had answered `before` requests, and the first of their records.
    std::vector<std::string> RequestsSince(std::size_t before) const
    {
        const auto all = Requests();
        // The clamp keeps the start inside the list, so a number beyond the end gives an empty
        // result instead of an invalid iterator.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
    }
    template <class C> C RequestAt(std::size_t at) const
    {
        // The record is parsed as C whatever path it was sent to, so the caller checks the path
        // itself. An index past the end throws.
        return OstrelLib::LJson::FromJson<C>(server->Requests().at(at).Json);
    }

    RewardBox_PopupUI* popup = nullptr;
    Torka::AccountEvents::Token accountListener{};
};

TEST_F(RewardBox_PopupUITest, TheShownCardCountOfARarityIsItsFixCountInUIEntryAndNoneSumsTheFirstThree)
{
    struct Case
    {
        std::vector<int32_t> fixCountInUI;
        Torka::CardRarity rarity;
        int32_t count;
    };
    // With {3, 2, 1, 9} and no rarity the sum is 3 + 2 + 1 = 6, and the fourth entry is left out.
    // A list that is too short reads as 0 for the missing rarities, and common cards have no entry
    // at all.
    const Case cases[] = {
        {{0, 1, 0}, Torka::CardRarity::rare, 0},   {{0, 1, 0}, Torka::CardRarity::elite, 1},
        {{0, 1, 0}, Torka::CardRarity::epic, 0},   {{0, 1, 0}, Torka::CardRarity::none, 1},
        {{3, 2, 1}, Torka::CardRarity::common, 0}, {{3, 2, 1, 9}, Torka::CardRarity::none, 6},
        {{2}, Torka::CardRarity::elite, 0},        {{2}, Torka::CardRarity::none, 2},
        {{}, Torka::CardRarity::epic, 0},
    };
    for (const Case& c : cases) {
        // The method is static and needs only the row, so no lobby or popup is opened.
        Torka::RewardBoxData row;
        row.fixCountInUI = c.fixCountInUI;
        EXPECT_EQ(RewardBox_PopupUI::GetFixCardCountInUI(row, c.rarity), c.count)
            << c.fixCountInUI.size() << " entries, rarity " << static_cast<int32_t>(c.rarity);
    }
}

TEST_F(RewardBox_PopupUITest, ItShowsTheCratesGoldAndGuaranteedCardsAndTheModelAsOpened)
{
    struct Case
    {
        Torka::MinMaxRange gold;
        std::vector<int32_t> fixCountInUI;
        const char* rewardGold;
        bool rare, elite, epic, high;
    };
    const Case cases[] = {
        {{20, 20}, {0, 1, 0}, "20", false, true, false, true},
        {{20, 40}, {}, "20 - 40", false, false, false, false},
        {{5, 9}, {2, 0, 1}, "5 - 9", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardGold);
        TearDown();
        SetUp();
        auto& row = *Torka::GetGameData()->RewardBoxList.at("arena_1_normal");
        // Changed before the slot is tapped, so the popup already opens with this case's numbers.
        row.gold = c.gold;
        row.fixCountInUI = c.fixCountInUI;
        Open(1, -3 * kHour);
        EXPECT_EQ(Key("RewardGold"), Of(std::string(c.rewardGold)));
        EXPECT_EQ(Key("RewardCardCount"), Of(std::string("x5")));
        EXPECT_EQ(Key("ShowRareCard"), Of(c.rare));
        EXPECT_EQ(Key("ShowEliteCard"), Of(c.elite));
        EXPECT_EQ(Key("ShowEpicCard"), Of(c.epic));
        // True as soon as one of the three rarities is guaranteed; an empty list, as in the second
        // case, leaves it false.
        EXPECT_EQ(Key("HaveHighCards"), Of(c.high));
        EXPECT_EQ(Key("EliteCard"), Of(std::string(c.elite ? "x1" : "x0")));
        // The slot's own keys are read through the popup's node.
        EXPECT_EQ(Key("Status"), Of(std::string("Locked")));
        ASSERT_NE(popup->BoxModel(), nullptr);
        // The model is shown open although the slot itself is still locked, so the two states must
        // not be tied together.
        EXPECT_EQ(popup->BoxModel()->OpenStatus(), "Opened");
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "lobbyBoxPopup"), sounds.end());
    }
}

TEST_F(RewardBox_PopupUITest, TheAdButtonCountsTodaysAdsAndSaysWhetherTheAdShortensOrFinishesTheOpening)
{
    struct Case
    {
        int32_t locked;  // the crate's opening time
        int32_t watched;
        bool available;
        const char* text;  // of the ad button; for "adUnable" its start
    };
    // The fraction is the ads left over the daily three. At exactly one hour an ad finishes the
    // opening; one second more and it only shortens it, which makes these two cases the boundary.
    const Case cases[] = {
        {3 * kHour, 2, true, "Watch an ad: -1h (1/3)"},
        {kHour, 0, true, "Watch an ad to open (3/3)"},
        {kHour + 1, 1, true, "Watch an ad: -1h (2/3)"},
        {3 * kHour, 3, false, "More ads in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        WatchedToday(c.watched);
        Open(0, -c.locked);
        EXPECT_EQ(Key("AdsAvailable"), Of(c.available));
        // Stops the test here if the value is not a string, since the std::get below would throw.
        ASSERT_TRUE(std::holds_alternative<std::string>(Key("AdsText")));
        const std::string text = std::get<std::string>(Key("AdsText"));
        EXPECT_TRUE(text.starts_with(c.text)) << text;
        // An available button must match the text exactly; only the unavailable one may go on
        // after its prefix, with a time that depends on the clock.
        EXPECT_EQ(text.size() > std::string(c.text).size(), !c.available) << "the time to midnight follows";
    }
}

TEST_F(RewardBox_PopupUITest, AfterTheDaysLastAdAPressShowsTheCoolTimeAndStartsNoAd)
{
    WatchedToday(2);
    Open(0, -3 * kHour);
    server->SetHandler("ViewAds2", [](const auto&, const auto*) {
        return Changed<Torka::S_ViewAds>([](Torka::Account& a) {
            const int32_t today = OstrelLib::LDateTime::TimeZoneDateNum(a.TimeZone);
            // The server's answer sets the counter to the daily limit, so the ad just watched is
            // the last one for today.
            a.Factions[Torka::Faction::US]->AdsViewCount = today % 10000 * 10000 + 3;
        });
    });
    WatchAd();
    ASSERT_TRUE(Sent("viewads2"));
    Frames(12, 0.1f);  // the once-a-second refresh
    EXPECT_EQ(Key("AdsAvailable"), Of(false));
    EXPECT_TRUE(std::get<std::string>(Key("AdsText")).starts_with("More ads in "));

    Torka::LobbyShell::Reset();
    // Both logs are emptied, so whatever they hold afterwards was caused by the press alone.
    Host::PlatformSdk::Reset();
    const std::size_t before = server->Requests().size();
    popup->ShowAdsButton();
    RunUntilIdle();
    EXPECT_TRUE(Recorded("ShowNotify: No more ads today. [fail]"));
    // An untouched platform log shows that no ad was started. The front call is evaluated only
    // when the expectation fails, and then the log is not empty.
    EXPECT_TRUE(Host::PlatformSdk::Calls().empty()) << Host::PlatformSdk::Calls().front();
    EXPECT_EQ(server->Requests().size(), before);
}

TEST_F(RewardBox_PopupUITest, OpenNowChecksTheShownGemPriceBeforeSendingAndAFinishedCrateUsesNoGems)
{
    struct Case
    {
        const char* name;
        int32_t gems;
        bool finished;  // the crate's opening ended while the popup was open
        bool sent;
        bool useGem;
    };
    // 9 and 10 gems sit on either side of the price of 10. The last case has no gems at all, so it
    // passes only if a finished crate skips the price check.
    const Case cases[] = {
        {"9 gems against 10", 9, false, false, false},
        {"10 gems", 10, false, true, true},
        {"opening just finished", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Torka::GetAccount()->TotalGem = c.gems;
        server->SetHandler("TakeVictoryReward", [](const auto&, const auto*) {
            return Changed<Torka::S_TakeReward>([](Torka::Account&) {});
        });
        if (c.finished) {
            // Tapped while the opening runs; the opening ends while the popup is open.
            Open(0, OstrelLib::LDateTime::Now() + 600);
            // Changed in place without an account event: the popup must compare the times when the
            // button is pressed, not rely on what it showed when it opened.
            Us().RewardBoxInfo->BoxList[0]->TimeToOpen = OstrelLib::LDateTime::Now() - 1;
        } else {
            Open(0, -3 * kHour);
            // 3 h are 180 minutes, and at 18 minutes a gem that makes 10.
            ASSERT_EQ(Key("ImmediateOpenGem"), Of(10));
        }
        Torka::LobbyShell::Reset();
        popup->TakeImmediatelyReward();
        RunUntilIdle();
        Frames(2);
        EXPECT_EQ(Sent("takevictoryreward"), c.sent);
        EXPECT_FALSE(Open()) << "closed by the shop or the answer";
        if (!c.sent) {
            EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Shop));
            EXPECT_TRUE(Recorded("ShowNotify: You do not have enough gems. [fail]"));
            // Nothing was sent in this case, so the last request on the server is not the command
            // parsed below.
            continue;
        }
        // The answer carries no crate and so no confirmation follows, which leaves this command as
        // the last request.
        const auto sent =
            OstrelLib::LJson::FromJson<Torka::C_TakeVictoryReward>(server->Requests().back().Json);
        EXPECT_EQ(sent.UseGem, c.useGem);
        EXPECT_EQ(sent.BoxIndex, 0);
        EXPECT_EQ(sent.Faction, Torka::Faction::US);
    }
}

TEST_F(RewardBox_PopupUITest, DuringALobbyTutorialOnlyASuccessfulOpenNowReportsTheResponse)
{
    for (const bool success : {true, false}) {
        SCOPED_TRACE(success);
        TearDown();
        SetUp();
        Torka::GetAccount()->TotalGem = 50;
        if (success)
            server->SetHandler("TakeVictoryReward", [](const auto&, const auto*) {
                return Changed<Torka::S_TakeReward>([](Torka::Account&) {});
            });
        else
            server->InjectFault("TakeVictoryReward", Refusal(5));
        Open(0, -3 * kHour);
        // The phase starts after the popup has opened, so the only request that can report to the
        // tutorial is the one from the button.
        StartTutorialPhase(Torka::Context()->Owner(), Torka::TutorialPhaseType::lobby);
        Torka::LobbyShell::Reset();
        popup->TakeImmediatelyReward();
        RunUntilIdle();
        Frames(2);
        EXPECT_TRUE(Sent("takevictoryreward"));
        // Compared with the case's flag, so a report after a failure breaks the test just as a
        // missing one after a success does.
        EXPECT_EQ(Recorded("TutorialLobby.OnPacketSuccess"), success);
        // Ended inside the loop, so that the next case's SetUp does not run with a tutorial phase
        // still active.
        StopTutorial();
    }
}

TEST_F(RewardBox_PopupUITest, AFailedOpenNowWithTheCommanderPassShowsTheModelItHid)
{
    GiveCommanderPass(1);
    Torka::GetAccount()->TotalGem = 50;
    Open(0, -3 * kHour);
    server->InjectFault("TakeVictoryReward", Refusal(5));
    ASSERT_NE(popup->BoxModel(), nullptr);
    // The reference stays usable to the end because the popup, and its model with it, survives the
    // failed request.
    Host::SceneObject& model = popup->BoxModel()->Owner();
    popup->TakeImmediatelyReward();
    // Checked before the request is pumped, so this is the state while the answer is still
    // outstanding.
    EXPECT_FALSE(model.ActiveSelf()) << "hidden for the wait";
    RunUntilIdle();
    EXPECT_TRUE(Sent("takevictoryreward"));
    EXPECT_TRUE(Open()) << "a failed request leaves the popup open";
    EXPECT_TRUE(model.ActiveSelf());
}

TEST_F(RewardBox_PopupUITest, TheKeyButtonShowsTheChestKeysOfAValidCommanderPassAndTakesTheCrateWithOne)
{
    Open(0, -3 * kHour);
    EXPECT_EQ(Key("CommanderKeyVisible"), Of(false)) << "without a pass";
    popup->Close(true);
    // Two frames let the closed popup go, so that the lookup after the second tap finds the new
    // one.
    Frames(2);

    GiveCommanderPass(1);
    // The slot is tapped directly: the Open helper would put a new crate in the slot and open the
    // lobby a second time.
    tab->GetRewardPanel()->OnClickVictoryRewardButton(0);
    popup = manager->GetLayer<RewardBox_PopupUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Key("CommanderKeyVisible"), Of(true));
    EXPECT_EQ(Key("KeyText"), Of(std::string("Open now")));
    EXPECT_EQ(Key("KeyAmountText"), Of(std::string("Keys 1/2")));
    server->SetHandler("TakeVictoryRewardCommanderPass", [](const auto&, const auto*) {
        // The same crate, id 31, comes both in the account and as the take result. It must still
        // be shown and confirmed once, which the exact request list below checks.
        return Changed<Torka::S_TakeReward>([](Torka::Account& a) { a.LastBoxResult = Granted(31); },
                                            Granted(31));
    });
    const std::size_t before = server->Requests().size();
    popup->CommanderKeyButtonReward();
    // Closed by the press itself, before any answer; the gem button, in contrast, keeps the popup
    // open until its request succeeds.
    EXPECT_FALSE(Open());
    RunUntilIdle();
    Frames(2);
    EXPECT_EQ(RequestsSince(before),
              (std::vector<std::string>{"takevictoryrewardcommanderpass", "confirmreward"}));
    EXPECT_EQ(RequestAt<Torka::C_TakeVictoryRewardCommanderPass>(before).BoxIndex, 0);
    EXPECT_TRUE(RecordedPrefix("RewardBoxEnvironment.Init: 31"));
}

// The answers of "ViewAds2" and what the popup does with them.
TEST_F(RewardBox_PopupUITest, AnAdsAnswerQueuesAGrantedCrateOrShortensTheSlotAndItsErrorsAreSorted)
{
    struct Case
    {
        const char* name;
        std::optional<TorkaServer::Fault> fault;
        bool grant;     // the answer carries a take result
        bool open;      // the popup is still open afterwards
        bool reloaded;  // "LoadAccount" followed
        bool genericError;
        bool decrease;        // the slot's decrease animation started
        bool silent = false;  // nothing is shown or recorded
    };
    // Code 3 is swallowed, another code shows an error and leaves the popup open, and a failure
    // without a code closes the popup and reloads the account, as the server may have acted all
    // the same. A granted crate closes it too, while a shortened opening keeps it on screen.
    const Case cases[] = {
        {"code 3", Refusal(3), false, true, false, false, false, true},
        {"code 5", Refusal(5), false, true, false, true, false},
        // The server client shows its own notice for a server error.
        {"server error", Refusal(std::nullopt), false, false, true, true, false},
        {"granted", std::nullopt, true, false, false, false, false},
        {"shortened", std::nullopt, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ServeLoadAccount();
        // Taken once, so that the crate's end and the handler's value one hour earlier differ by
        // exactly 3600 s however long the case runs.
        const int32_t end = OstrelLib::LDateTime::Now() + 3 * kHour;
        server->SetHandler("ViewAds2", [grant = c.grant, end](const auto&, const auto*) {
            return Changed<Torka::S_ViewAds>(
                [grant, end](Torka::Account& a) {
                    if (grant)
                        a.LastBoxResult = Granted(52);
                    else
                        SlotOf(a, 2).TimeToOpen = end - kHour;
                },
                grant ? Granted(52) : nullptr);
        });
        if (c.fault)
            server->InjectFault("ViewAds2", *c.fault);
        Open(2, end);
        Torka::LobbyShell::Reset();
        const std::size_t before = server->Requests().size();
        ScriptedAds::Next(Torka::AdvertiseZone::torkaads_box, true);
        popup->ShowAdsButton();
        // Lets just the ad finish; its request is answered in the idle run that follows.
        Frames(ScriptedAds::AdFrames);  // the ad's answer
        RunUntilIdle();
        ASSERT_GT(server->Requests().size(), before);
        const auto request = RequestAt<Torka::C_ViewAds>(before);
        EXPECT_EQ(server->Requests()[before].Path, "viewads2");
        EXPECT_EQ(request.BoxIndex, 2);
        EXPECT_EQ(request.Faction, Torka::Faction::US);
        // Read straight after the answer, before the long run of frames: while the decrease plays,
        // the panel holds back the refresh of this slot.
        EXPECT_EQ(tab->GetRewardPanel()->PreventRefreshBoxIndex() == 2, c.decrease);
        // Two seconds of frames for the closing, the reload or the crate show to happen before the
        // results are compared.
        Frames(40, 0.05f);
        EXPECT_EQ(Open(), c.open);
        EXPECT_EQ(Sent("loadaccount"), c.reloaded);
        EXPECT_EQ(RecordedPrefix("ShowGenericError"), c.genericError);
        EXPECT_EQ(Sent("confirmreward"), c.grant);
        EXPECT_EQ(RecordedPrefix("RewardBoxEnvironment.Init: 52"), c.grant);
        if (c.silent) {
            // The log was emptied before the press, so an empty log now means neither a notice nor
            // an error nor a show.
            EXPECT_TRUE(Torka::LobbyShell::Calls().empty()) << Torka::LobbyShell::Calls().front();
        }
    }
}

TEST_F(RewardBox_PopupUITest, WithAValidCommanderPassTheAdShortensTheOpeningAndPicksUpACrateItFinished)
{
    // No keys are left, yet the pass is valid by its end time, and that alone sends the ad down
    // the pass's own route.
    GiveCommanderPass(0);
    const int32_t end = OstrelLib::LDateTime::Now() + 1800;
    Open(3, end);
    server->SetHandler("ViewCommanderPassAds", [](const auto&, const auto*) {
        // The answer moves the end one second into the past and carries no crate, so the popup has
        // to notice the finished opening and ask for the crate itself.
        return Changed<Torka::S_ViewCommanderPassAds>(
            [](Torka::Account& a) { SlotOf(a, 3).TimeToOpen = OstrelLib::LDateTime::Now() - 1; });
    });
    server->SetHandler("CommanderPassAdsPickUp", [](const auto&, const auto*) {
        return Changed<Torka::S_CommanderPassAdsPickUp>(
            [](Torka::Account& a) { a.LastBoxResult = Granted(63); }, Granted(63));
    });
    const std::size_t before = server->Requests().size();
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_box, true);
    popup->ShowAdsButton();
    Frames(ScriptedAds::AdFrames);
    RunUntilIdle();
    Frames(10);
    // A second round is needed because the confirmation is sent only after the picked-up crate has
    // been dealt with.
    RunUntilIdle();
    // The exact list also shows that the ordinary "viewads2" was not sent besides the pass's
    // command.
    EXPECT_EQ(RequestsSince(before),
              (std::vector<std::string>{"viewcommanderpassads", "commanderpassadspickup", "confirmreward"}));
    // The pickup is the second request after the press, hence the offset of one.
    EXPECT_EQ(RequestAt<Torka::C_CommanderPassAdsPickUp>(before + 1).BoxIndex, 3);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(RecordedPrefix("RewardBoxEnvironment.Init: 63"));
}

TEST_F(RewardBox_PopupUITest, AnAdEndingAfterTheSessionExpiredIsKeptAndSentOnceAsViewAdsAfterTheNextLogin)
{
    Open(1, -3 * kHour);
    // The login ends after the popup has opened, so it is the end of the ad that meets the expired
    // session.
    Torka::Session()->SetLogin(false, nullptr);
    const std::size_t before = server->Requests().size();
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_box, true);
    popup->ShowAdsButton();
    Frames(ScriptedAds::AdFrames);
    RunUntilIdle();
    Frames(10);
    EXPECT_EQ(server->Requests().size(), before) << "nothing is sent at once";
    EXPECT_TRUE(Open());
    ASSERT_TRUE(Torka::RewardBoxViewAds::HavePendingAds());
    EXPECT_EQ(Torka::RewardBoxViewAds::PendingFaction(), Torka::Faction::US);
    EXPECT_EQ(Torka::RewardBoxViewAds::PendingBoxIndex(), 1);

    // The kept pair goes out as "ViewAds", not as the popup's "ViewAds2", so the answer has to be
    // registered under that name.
    server->SetHandler("ViewAds", [](const auto&, const auto*) {
        return Changed<Torka::S_ViewAds>([](Torka::Account& a) { a.LastBoxResult = Granted(74); },
                                         Granted(74));
    });
    Torka::Session()->SetLogin(true, nullptr);
    // Emptied here so that the positions compared below cover only what happened after the new
    // login.
    Torka::LobbyShell::Reset();
    Torka::LobbyMotion& motion = *Torka::GetLobbyMotion();
    motion.CheckOnLobbyEnter(Torka::LobbyEnterReason::Login, nullptr);
    // An action queued behind the entry checks runs after the delivered crate's show.
    motion.QueueAction([](std::shared_ptr<Torka::LobbyMotion::Context> ctx) {
        Torka::LobbyShell::Record("later action");
        // Reports the action as finished; the queue waits for this, and the final check that the
        // motion has stopped depends on it.
        ctx->Done();
    });
    RunUntilIdle();
    Frames(10);
    // Another entry after the delivery: the counts of one below show that the pair is not sent
    // again.
    motion.CheckOnLobbyEnter(Torka::LobbyEnterReason::Login, nullptr);
    RunUntilIdle();
    const auto sentPaths = RequestsSince(before);
    EXPECT_EQ(std::count(sentPaths.begin(), sentPaths.end(), "viewads"), 1);
    EXPECT_EQ(std::count(sentPaths.begin(), sentPaths.end(), "confirmreward"), 1);
    const auto served = server->Requests();
    // Whole paths are compared, so this finds the delivery and not a "viewads2".
    const auto viewAds = std::ranges::find(served, std::string("viewads"), &TorkaServer::ServedRequest::Path);
    ASSERT_NE(viewAds, served.end());
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_ViewAds>(viewAds->Json);
    EXPECT_EQ(sent.Faction, Torka::Faction::US);
    EXPECT_EQ(sent.BoxIndex, 1);
    const auto& calls = Torka::LobbyShell::Calls();
    // The log keeps the order of calls, so the position of this entry tells whether the crate came
    // before the later action.
    const auto show = std::find(calls.begin(), calls.end(), "RewardBoxEnvironment.Init: 74");
    ASSERT_NE(show, calls.end());
    EXPECT_LT(show, std::find(calls.begin(), calls.end(), "later action")) << "the crate first";
    EXPECT_FALSE(Torka::RewardBoxViewAds::HavePendingAds());
    // The show holds up the queue until its result is closed. The close is tried on each frame, as
    // the result may appear on any of them, and the limit of 200 frames keeps a stuck show from
    // hanging the test.
    for (int i = 0; i < 200 && motion.Running(); ++i) {
        Frames(1);  // the crate's show plays out and the player closes its result
        CloseRewardBoxResult(*manager);
    }
    EXPECT_FALSE(motion.Running());
}

}  // namespace
}  // namespace TorkaTest
