// The Ace mini popups: the season's last minute (and last two for the ad), the requests they send and the
// order of their answers, the resources they check, the ad reselects of the day and the ticket price as
// the unit detail shows it.
#include "UI/Deck/DeckCardFixture.h"
#include "UI/ScriptedAds.h"

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/PlatformSdk.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/UI/AceMiniPopupUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::ResourceType;

// The whole text as it stands among the recorded LobbyShell calls. Where a text is not known in
// full, the tests use RecordedPrefix instead.
constexpr const char* kTryAgain = "ShowNotify: System.Message.TryAgain [fail]";

// Gives the US faction Ace prices and limits, and an account with 10000 gold, 1000 gems and 2
// tickets. The helpers open a popup on the lobby's datayard and collect what it sends in bodies
// and what it calls back in finished. A test calls OpenAt first, since it creates the clock that
// SetRemain moves.
class AceMiniPopupUITest : public DeckCardFixture
{
protected:
    void SetUp() override
    {
        DeckCardFixture::SetUp();
        auto& data = *Torka::GetGameData();
        // Seasons of 14 days from 2024-01-01; season 3 ends on 2024-02-26 00:00 UTC. Prices do not fall.
        data.AceData = std::make_shared<Torka::AceData>();
        // The end date the helpers count back from is 56 days after this start, four periods of 14
        // days. Changing either value moves that boundary and makes the assertion in SetRemain
        // fail.
        data.AceData->startDate = 20240101;
        data.AceData->rotationDate = 14;
        auto additional = std::make_shared<Torka::AceAdditionalData>();
        additional->faction = Torka::Faction::US;
        // Type and price are parallel lists read by slot index: slot 0 costs 300 gems, slot 1
        // costs 20000 gold.
        additional->slotPriceType = {ResourceType::gem, ResourceType::gold};
        additional->slotPrice = {300, 20000};
        data.AceAdditionalData[Torka::Faction::US] = additional;
        data.AceChoiceData = std::make_shared<Torka::AceChoiceData>();
        // Read by card rarity together with price below. US_Rifle (common) uses index 0 and costs
        // 5000 gold, US_Tank (rare) uses index 1 and costs 500 gems.
        data.AceChoiceData->priceType = {ResourceType::gold, ResourceType::gem, ResourceType::gem,
                                         ResourceType::gem};
        data.AceChoiceData->price = {5000, 500, 900, 1500};
        data.AceTicketData = std::make_shared<Torka::AceTicketData>();
        // The same rarity index applies to tickets: rare takes 2, elite takes 3. With 2 tickets
        // held, a rare card can just be paid and an elite one cannot.
        data.AceTicketData->useTicketCount = {1, 2, 3, 5};
        data.AceReselectData = std::make_shared<Torka::AceReselectData>();
        // Three ad reselects a day; a value of 0 lifts the limit, as the test of the day's ad
        // reselects shows.
        data.AceReselectData->adCount = 3;
        data.AceReselectData->gem = 50;
        data.AceIgnoreData = std::make_shared<Torka::AceIgnoreData>();
        auto medal = std::make_shared<Torka::UISoundData>();
        // The sound expected after a successful choice. The id is also the key it is stored under.
        medal->id = medal->sound = "battleResultMedal";
        data.UISoundData[medal->id] = medal;

        auto& account = *Torka::GetAccount();
        account.TotalGold = 10000;
        account.TotalGem = 1000;
        account.AccountResource = std::make_shared<Torka::AccountResource>();
        account.AccountResource->AceTicket = 2;
        // A season stored behind the current one: the requests carry the stored one.
        Us().AceInfo.Season = 2;
        Own("US_Rifle", 3, 1);
        Own("US_Tank", 5, 1);
    }
    // The fixed clock is global to the process, so it is taken out again here and the game time
    // synced anew. Otherwise the tests that follow would run at the end of February 2024.
    void TearDown() override
    {
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        DeckCardFixture::TearDown();
    }

    // The lobby open and the game clock `seconds` before the end of season 3.
    void OpenAt(int32_t seconds)
    {
        // The lobby opens before the clock is replaced. The new source starts exactly at the
        // season's end and SetRemain then moves it back, so `time` has to be assigned before that
        // call.
        OpenLobby();
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2024, 2, 26));
        OstrelLib::LDateTime::SetTimeSource(time);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        SetRemain(seconds);
    }
    void SetRemain(int32_t seconds)
    {
        // With 61 seconds the clock stands at 23:58:59 on 2024-02-25. The 64-bit cast keeps the
        // product of seconds and ticks from being computed in 32 bits.
        time->SetUtcNowTicks(OstrelLib::DateTime(2024, 2, 26).Ticks() -
                             int64_t{seconds} * OstrelLib::DateTime::TicksPerSecond);
        // Ties the date written here to the season data of SetUp. A failing ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(Torka::AceInfo::GetSeasonRemainTime(), seconds);
    }

    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. Tests that
    // look at the popup after it closes keep the pointer in a Host::Ref, which reads null once the
    // popup is gone.
    template <class T> T* Add()
    {
        T* popup = manager->AddLayer<T>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // The popup calls back twice on success, before and after the answer's account is applied.
    // Each entry holds the gold at that moment, so an answer of 777 gives "before 10000" and then
    // "after 777", which proves the order.
    Torka::ChoiceAceMiniPopupUI* Choice(const std::string& card, bool showTicketCount = false)
    {
        auto* popup = Add<Torka::ChoiceAceMiniPopupUI>();
        popup->Init(lobby->Datayard(), card, showTicketCount, [this](bool beforeApply) {
            finished.push_back(std::string(beforeApply ? "before " : "after ") +
                               std::to_string(Torka::GetAccount()->TotalGold));
        });
        return popup;
    }
    // This callback has no argument and is expected once per successful reselect.
    Torka::ReselectAceMiniPopupUI* Reselect()
    {
        auto* popup = Add<Torka::ReselectAceMiniPopupUI>();
        popup->Init(lobby->Datayard(), [this] { finished.push_back("reselect"); });
        return popup;
    }
    // Answers the command with the current account at `gold` (a refusal with gold < 0, whose code the
    // client leaves to the caller); keeps the bodies.
    // The three answers carry the account alone, so one record serves them all.
    void Answer(const std::string& command, int32_t gold)
    {
        // The gold is captured by value, so each call fixes its own answer, and a later call for
        // the same command takes over from the earlier one. The body is stored before the refusal
        // is decided, so refused requests are counted too.
        server->SetHandler(command, [this, gold](const TorkaServer::ServedRequest& request, const auto*) {
            bodies.push_back(request.Json);
            if (gold < 0) {
                TorkaServer::Reply reply;
                reply.Status = 400;
                reply.Headers.emplace_back("qv.err", "1");
                return reply;
            }
            return AccountReply<Torka::S_ChoiceAce>(gold, true);
        });
    }
    // Reads a value the popup has published to its view. A null popup or an object without a
    // datayard gives a default Storage instead of a null access, so the caller's comparison still
    // runs.
    static Storage Key(const OstrelLib::Engine::LUILayerBase* popup, const char* key)
    {
        const auto* node = popup != nullptr ? popup->Owner().GetComponent<Nimbra::NimbraDatayard>() : nullptr;
        return node != nullptr ? node->Get(key).Value() : Storage{};
    }
    // Searches every platform call recorded since the last PlatformSdk::Reset, so a test with
    // several passes has to reset between them.
    static bool AdStarted()
    {
        const auto& calls = Host::PlatformSdk::Calls();
        return std::find(calls.begin(), calls.end(), "Advertisement.StartAds: torkaads_ace_reselect") !=
               calls.end();
    }

    // Null until OpenAt. LDateTime holds the same object, so moving it moves the game's time at
    // once.
    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    // Callback entries in the order they arrived; an empty list means the popup never reported
    // success.
    std::vector<std::string> finished;
    // JSON of each request that a handler set by Answer has served, so its size is the number of
    // requests sent.
    std::vector<std::string> bodies;
};

// Two passes under the same clock jump. The popup with a request under way must survive until its
// answer, while the one without a request must be closed by its timer with the notice.
TEST_F(AceMiniPopupUITest, AChoiceSentBeforeTheLastMinuteIsNotCutOffWhenTheTimerPassesIt)
{
    OpenAt(61);
    Answer("ChoiceAceCard", 777);
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "sent at 61 s" : "not sent");
        // The pass before left the clock at 30 seconds.
        SetRemain(61);
        Torka::LobbyShell::Reset();
        finished.clear();
        bodies.clear();
        Torka::GetAccount()->TotalGold = 10000;
        Host::Ref<Torka::ChoiceAceMiniPopupUI> popup = Choice("US_Rifle");
        if (confirm) {
            // Input is blocked as soon as the request goes out, and it has to be free again once
            // the answer is in.
            popup->Confirm();
            EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
        }
        // Jumps over the 60 second limit while the first pass still waits for its answer. The
        // frames give the popup's timer time to notice.
        SetRemain(30);
        Frames(30);
        // The notice belongs to the popup that sent nothing; a request under way keeps it away.
        EXPECT_EQ(Recorded(kTryAgain), !confirm);
        RunUntilIdle();
        Frames(10);
        EXPECT_EQ(popup.Get(), nullptr) << "closed by the answer or by the timer";
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        EXPECT_EQ(bodies.size(), confirm ? 1u : 0u);
        // A close by the timer must not look like a purchase, so no callback is expected in the
        // second pass.
        const std::vector<std::string> expected =
            confirm ? std::vector<std::string>{"before 10000", "after 777"} : std::vector<std::string>{};
        EXPECT_EQ(finished, expected);
    }
}

TEST_F(AceMiniPopupUITest, TheChoiceSendsItsCardAndPriceAndAnswersAroundTheAccountUpdate)
{
    OpenAt(3600);
    int32_t updatesSeen = 0;
    // Stores how many callback entries exist when the account update fires. The lambda refers to
    // locals of this test, which is why it is unsubscribed at the end.
    const auto token =
        Torka::AccountEvents::Subscribe([&] { updatesSeen = static_cast<int32_t>(finished.size()); });
    // `kind` and `price` are what the request must carry, not what the account is charged; the
    // scripted answer alone sets the gold afterwards.
    struct Case
    {
        const char* name;
        const char* card;
        bool ticket;
        int32_t answerGold;  // < 0: an error
        ResourceType kind;
        int32_t price;
    };
    // US_Tank appears with both ways of paying. Confirm takes its gem price of 500, UseTicket its
    // 2 tickets, and both go out as the same command.
    const Case cases[] = {
        {"gold, common", "US_Rifle", false, 4000, ResourceType::gold, 5000},
        {"gems, rare", "US_Tank", false, 4000, ResourceType::gem, 500},
        {"tickets, rare", "US_Tank", true, 4000, ResourceType::ticket, 2},
        {"a server error", "US_Tank", true, -1, ResourceType::ticket, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Torka::LobbyShell::Reset();
        // Each answer changes the gold, so it is put back for the "before 10000" entry and for the
        // unchanged balance after an error.
        Torka::GetAccount()->TotalGold = 10000;
        finished.clear();
        bodies.clear();
        // Cleared before the popup opens, so the exact lists below also show that opening adds no
        // sound of its own.
        sounds.clear();
        // -1 marks that no account update has been seen in this pass.
        updatesSeen = -1;
        Answer("ChoiceAceCard", c.answerGold);
        Host::Ref<Torka::ChoiceAceMiniPopupUI> popup = Choice(c.card);
        c.ticket ? popup->UseTicket() : popup->Confirm();
        RunUntilIdle();
        Frames(10);
        ASSERT_EQ(bodies.size(), 1u);
        const auto sent = OstrelLib::LJson::FromJson<Torka::C_ChoiceAce>(bodies.front());
        EXPECT_EQ(sent.Faction, Torka::Faction::US);
        EXPECT_EQ(sent.CardId, c.card);
        // The clock stands in the season after the stored one, so a request filled from the clock
        // would carry another number.
        EXPECT_EQ(sent.Season, 2) << "the stored season";
        EXPECT_EQ(sent.PriceType, c.kind);
        EXPECT_EQ(sent.Price, c.price);
        // Success and error alike close the popup and free the input.
        EXPECT_EQ(popup.Get(), nullptr);
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        if (c.answerGold < 0) {
            EXPECT_TRUE(RecordedPrefix("ShowGenericError"));
            // On an error even the "before" call is left out, so a caller may take that call as a
            // sign of success.
            EXPECT_TRUE(finished.empty());
            EXPECT_EQ(Torka::GetAccount()->TotalGold, 10000);
            EXPECT_EQ(sounds, (std::vector<std::string>{"button", "fail"})) << "one notice";
        } else {
            EXPECT_EQ(finished, (std::vector<std::string>{"before 10000", "after 4000"}));
            // The value 1 means only the "before" entry existed at the update; 0 would put the
            // update ahead of both calls, and 2 behind both.
            EXPECT_EQ(updatesSeen, 1) << "the account update comes between the two calls";
            EXPECT_EQ(sounds, (std::vector<std::string>{"button", "battleResultMedal"}));
        }
    }
    Torka::AccountEvents::Unsubscribe(token);
}

// Confirm compares the price with the balance for gold and gems. Any other kind neither sends nor
// tells the player anything, even tickets, which have their own button.
TEST_F(AceMiniPopupUITest, TheChoiceChecksTheResourcesOfItsPriceKindAndIgnoresAnyOtherKind)
{
    OpenAt(3600);
    Answer("ChoiceAceCard", 100);
    struct Case
    {
        ResourceType kind;
        int32_t price;
        const char* notice;  // empty: nothing at all
        bool sent;
    };
    // A price equal to the balance is accepted: 10000 of 10000 gold is sent, 10001 is refused. The
    // first case is the only one answered and leaves 100 gold, which a new gold case added after
    // it has to take into account.
    const Case cases[] = {
        {ResourceType::gold, 10000, "", true},
        {ResourceType::gold, 10001, "ShowNotify: System.Message.NotEnoughGold [fail]", false},
        {ResourceType::gem, 1001, "ShowNotify: System.Message.NotEnoughGem [fail]", false},
        {ResourceType::none, 1, "", false},
        {ResourceType::ticket, 1, "", false},
        {ResourceType::token, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OstrelLib::LEnum<ResourceType>::ToString(c.kind)) + " " +
                     std::to_string(c.price));
        // Only index 0 is rewritten, the entry US_Rifle is priced by, so one card runs through all
        // the kinds.
        Torka::GetGameData()->AceChoiceData->priceType[0] = c.kind;
        Torka::GetGameData()->AceChoiceData->price[0] = c.price;
        Torka::LobbyShell::Reset();
        bodies.clear();
        Host::Ref<Torka::ChoiceAceMiniPopupUI> popup = Choice("US_Rifle");
        popup->Confirm();
        RunUntilIdle();
        EXPECT_EQ(bodies.size(), c.sent ? 1u : 0u);
        // Compares two booleans: a case without a notice must leave no recorded call at all, and
        // that includes the one that is sent.
        EXPECT_EQ(Torka::LobbyShell::Calls().empty(), std::string(c.notice).empty()) << "no notice";
        if (!std::string(c.notice).empty()) {
            EXPECT_TRUE(Recorded(c.notice));
        }
        if (!c.sent) {
            ASSERT_NE(popup.Get(), nullptr) << "a refusal keeps the popup open";
            // Not running means the player can press again after the refusal. The popup is then
            // closed by hand so the next pass starts without it.
            EXPECT_FALSE(popup->IsRunning());
            popup->Close(true);
        }
        Frames(10);
    }

    // Tickets: 2 held, a rare card takes 2, an elite card 3.
    Torka::LobbyShell::Reset();
    // Elite reads index 2 of the ticket counts. 3 tickets are needed and 2 are held, so the
    // published flag is false and a press still has to be refused with a notice.
    AddCard("US_Elite", Torka::CardRarity::elite, 4);
    Host::Ref<Torka::ChoiceAceMiniPopupUI> popup = Choice("US_Elite");
    EXPECT_EQ(Key(popup.Get(), "CanUseTicket"), Storage(false));
    popup->UseTicket();
    EXPECT_TRUE(Recorded("ShowNotify: Ace.Ticket.Error [fail]"));
    EXPECT_FALSE(popup->IsRunning());
    popup->Close(true);
}

// 90 seconds lies between the two limits: it is under the 120 an ad needs and over the 60 that
// gems need.
TEST_F(AceMiniPopupUITest, NinetySecondsBeforeTheEndTheReselectTakesGemsButNotAnAd)
{
    OpenAt(90);
    // The ad is scripted as watched, so the refusal can only come from the time check and not from
    // a skipped ad.
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_ace_reselect, true);
    Answer("ReselectAceCard", 500);
    Host::Ref<Torka::ReselectAceMiniPopupUI> byAd = Reselect();
    byAd->ViewAdsButton();
    EXPECT_TRUE(Recorded(kTryAgain));
    EXPECT_FALSE(AdStarted());
    EXPECT_FALSE(byAd->IsRunning());
    byAd->Close(true);

    Torka::LobbyShell::Reset();
    Host::Ref<Torka::ReselectAceMiniPopupUI> byGems = Reselect();
    byGems->Confirm();
    RunUntilIdle();
    ASSERT_EQ(bodies.size(), 1u);
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_ReselectAceCard>(bodies.front());
    EXPECT_EQ(sent.Faction, Torka::Faction::US);
    EXPECT_EQ(sent.Season, 2);
    // Ads tells the server which way the reselect was paid; it is false for gems and true after a
    // watched ad.
    EXPECT_FALSE(sent.Ads);
    EXPECT_FALSE(Recorded(kTryAgain));
    EXPECT_EQ(finished, std::vector<std::string>{"reselect"});
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 500);

    // Fewer gems than the price.
    Torka::GetAccount()->TotalGem = 49;
    Torka::LobbyShell::Reset();
    bodies.clear();
    Host::Ref<Torka::ReselectAceMiniPopupUI> poor = Reselect();
    // The price is published in full even when the account cannot pay it.
    EXPECT_EQ(Key(poor.Get(), "PriceValue"), Storage(50));
    poor->Confirm();
    RunUntilIdle();
    EXPECT_TRUE(Recorded("ShowNotify: System.Message.NotEnoughGem [fail]"));
    EXPECT_TRUE(bodies.empty());
    poor->Close(true);
}

TEST_F(AceMiniPopupUITest, TheDaysAdReselectsAreUsedUpOnlyByReselectsOfToday)
{
    OpenAt(3600);
    // One hour before the season's end is 23:00 on the 25th. The cases below name that day and the
    // day before, so the date is checked first.
    ASSERT_EQ(OstrelLib::LDateTime::DateNum(), 20240225);
    struct Case
    {
        int32_t adCount;
        int32_t used;
        int32_t lastDate;
        bool available;
    };
    // Three used yesterday no longer count, three used today reach the limit, and two of three
    // leave one. With a limit of 0 even 99 used today leave the ad available.
    const Case cases[] = {
        {3, 3, 20240224, true}, {3, 3, 20240225, false}, {3, 2, 20240225, true},
        {0, 3, 20240225, true}, {0, 99, 20240225, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.adCount) + " " + std::to_string(c.used) + " " +
                     std::to_string(c.lastDate));
        Torka::GetGameData()->AceReselectData->adCount = c.adCount;
        Us().AceInfo.AdReselectCount = c.used;
        Us().AceInfo.ReselectDateNum = c.lastDate;
        Torka::LobbyShell::Reset();
        Host::Ref<Torka::ReselectAceMiniPopupUI> popup = Reselect();
        EXPECT_EQ(popup->AdsAvailable(), c.available);
        // The published flag must agree with the method, since the view reads only the flag.
        EXPECT_EQ(Key(popup.Get(), "AdsAvailable"), Storage(c.available));
        popup->ViewAdsButton();
        // Only the refusal matters here, and the popup is closed before another frame runs.
        EXPECT_EQ(Recorded("ShowNotify: Ace.Reselect.AdError [fail]"), !c.available);
        popup->Close(true);
    }
}

// The skipped pass runs first and the watched one second, each with a new popup. The request must
// depend on how the ad ended, not on its having started.
TEST_F(AceMiniPopupUITest, ASkippedAdSendsNothingAndLeavesThePopupOpenAWatchedOneReselects)
{
    OpenAt(3600);
    Answer("ReselectAceCard", 300);
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "skipped");
        ScriptedAds::Next(Torka::AdvertiseZone::torkaads_ace_reselect, watched);
        // AdStarted would otherwise still find the ad of the pass before.
        Host::PlatformSdk::Reset();
        bodies.clear();
        finished.clear();
        Host::Ref<Torka::ReselectAceMiniPopupUI> popup = Reselect();
        popup->ViewAdsButton();
        // The ad is requested within the press itself, before a frame has run.
        EXPECT_TRUE(AdStarted());
        Frames(ScriptedAds::AdFrames);
        RunUntilIdle();
        Frames(10);
        // Input is freed after a skipped ad too; otherwise the player would be stuck in the open
        // popup.
        EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
        if (!watched) {
            EXPECT_TRUE(bodies.empty());
            ASSERT_NE(popup.Get(), nullptr);
            EXPECT_FALSE(popup->IsClosing());
            // Running from the ad on: the season's last minute no longer closes it.
            SetRemain(30);
            Frames(30);
            ASSERT_NE(popup.Get(), nullptr);
            EXPECT_FALSE(popup->IsClosing());
            popup->Close(true);
            // The watched pass needs more than the last two minutes again, or its ad would be
            // refused.
            SetRemain(3600);
        } else {
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_TRUE(OstrelLib::LJson::FromJson<Torka::C_ReselectAceCard>(bodies.front()).Ads);
            EXPECT_EQ(finished, std::vector<std::string>{"reselect"});
            EXPECT_EQ(popup.Get(), nullptr);
        }
    }
}

// Runs the purchase of slot 1 once with an answer and once with an error. Both close the popup,
// but only the answer calls back and changes the gold.
TEST_F(AceMiniPopupUITest, TheAdditionalSlotSendsItsSlotAndPriceAndRefreshesTheRemainingTime)
{
    OpenAt(3600);
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "error" : "answer");
        Torka::LobbyShell::Reset();
        Torka::GetAccount()->TotalGold = 10000;
        bodies.clear();
        finished.clear();
        Answer("BuyAdditionalAceCard", fail ? -1 : 600);
        Host::Ref<Torka::AdditionalAceMiniPopupUI> popup = Add<Torka::AdditionalAceMiniPopupUI>();
        popup->Init(lobby->Datayard(), 1, [this] { finished.push_back("bought"); });
        // The bare text key is expected, as this test does not load the project's strings.
        EXPECT_EQ(Key(popup.Get(), "RemainTime"), Storage(std::string("Ace.Text.RemainTime")));
        EXPECT_EQ(Key(popup.Get(), "PriceValue"), Storage(20000));
        // The price is read again every second.
        Torka::GetGameData()->AceAdditionalData[Torka::Faction::US]->slotPrice[1] = 15000;
        Frames(25);
        EXPECT_EQ(Key(popup.Get(), "PriceValue"), Storage(15000));
        // 10000 gold is held against a price of 15000 and the request still goes out. The balance
        // is compared earlier, when a slot is selected in the Ace popup.
        popup->Confirm();
        RunUntilIdle();
        Frames(10);
        ASSERT_EQ(bodies.size(), 1u);
        const auto sent = OstrelLib::LJson::FromJson<Torka::C_BuyAdditionalAceCard>(bodies.front());
        EXPECT_EQ(sent.Faction, Torka::Faction::US);
        EXPECT_EQ(sent.SlotIndex, 1);
        EXPECT_EQ(sent.Season, 2);
        EXPECT_EQ(sent.PriceType, ResourceType::gold);
        // The price sent is the one last shown, not the 20000 the popup opened with.
        EXPECT_EQ(sent.Price, 15000);
        EXPECT_EQ(popup.Get(), nullptr) << "closed either way";
        EXPECT_EQ(finished, fail ? std::vector<std::string>{} : std::vector<std::string>{"bought"});
        EXPECT_EQ(Torka::GetAccount()->TotalGold, fail ? 10000 : 600);
        EXPECT_EQ(RecordedPrefix("ShowGenericError"), fail);
        // The next pass first expects 20000 again.
        Torka::GetGameData()->AceAdditionalData[Torka::Faction::US]->slotPrice[1] = 20000;
    }

    // In the last minute: refused at once, or closed by the timer.
    SetRemain(59);
    Torka::LobbyShell::Reset();
    Host::Ref<Torka::AdditionalAceMiniPopupUI> late = Add<Torka::AdditionalAceMiniPopupUI>();
    late->Init(lobby->Datayard(), 0, {});
    // No frame runs between Init and these checks, so Init itself refuses and starts the close.
    // The empty callback is accepted.
    EXPECT_TRUE(Recorded(kTryAgain));
    EXPECT_TRUE(late->IsClosing());
}

TEST_F(AceMiniPopupUITest, FromTheUnitDetailTheTicketPriceReadsSlashAndTheNumber)
{
    OpenAt(3600);
    // Here the stored season matches the clock, unlike in the other tests of this fixture.
    Us().AceInfo.Season = 3;
    Torka::GetGameData()->UnitInfoXml = R"(<UnitInfo><Card id="US_Tank"><StatPanel>
        <CommonStat statName="Hp" value="1000" effectType="maxHp" statType="infantry"/>
        </StatPanel></Card></UnitInfo>)";
    // The parsed document is cached, so it is dropped here to have the text above read, and
    // dropped again at the end so that text does not reach other tests.
    Torka::UnitInfoDocument::ResetCache();
    Torka::DetailInfoUnitUIParam param(Torka::DetailInfoUnitUIAccess::DeckContext, "US_Tank", 5);
    Torka::DetailInfoUnitUI* detail = Torka::DetailInfoUnitUI::Open(param.InitDeckContext(false, false));
    ASSERT_NE(detail, nullptr);
    // Goes through the action the detail publishes, as its button would, so the arguments the
    // detail passes to the popup are tested as well.
    const Nimbra::NimbraValue action = detail->Datayard()->Get("ChoiceAce");
    ASSERT_NE(action.AsCallable(), nullptr);
    std::vector<Nimbra::NimbraValue> none;
    action.AsCallable()->Invoke(none);
    Host::Ref<Torka::ChoiceAceMiniPopupUI> popup = manager->GetLayer<Torka::ChoiceAceMiniPopupUI>();
    ASSERT_NE(popup.Get(), nullptr);
    // US_Tank is rare and takes 2 tickets. The slash comes with the ticket count being shown; the
    // held count is published on its own as TicketCount.
    EXPECT_EQ(Key(popup.Get(), "Price"), Storage(std::string("/2")));
    EXPECT_EQ(Key(popup.Get(), "ShowTicketCountInclude"), Storage(true));
    EXPECT_EQ(Key(popup.Get(), "TicketCount"), Storage(2));
    // 2 held against 2 needed is enough.
    EXPECT_EQ(Key(popup.Get(), "CanUseTicket"), Storage(true));

    // The answer turns the detail to its Ace tab.
    Answer("ChoiceAceCard", 100);
    popup->UseTicket();
    RunUntilIdle();
    Frames(10);
    EXPECT_EQ(popup.Get(), nullptr);
    EXPECT_EQ(detail->TabIndex(), 1);
    detail->Close(true);

    // Elsewhere the price is the number alone.
    Host::Ref<Torka::ChoiceAceMiniPopupUI> plain = Choice("US_Tank", false);
    EXPECT_EQ(Key(plain.Get(), "Price"), Storage(std::string("2")));
    plain->Close(true);
    Torka::UnitInfoDocument::ResetCache();
}

}  // namespace
}  // namespace TorkaTest
