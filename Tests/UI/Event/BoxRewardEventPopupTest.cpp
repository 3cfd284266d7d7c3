// The box reward event pop-up over the battle tab: the gauge from the faction's points, the slots'
// rewards and states, a press that claims or shows the reward's information, what a claim's answer
// shows, the countdown and the close at the claim end; and the gauge drawn.
#include "UI/BattleTabFixture.h"

#include "BattleRender/RecordedFrame.h"
#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Rasterizer.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"
#include "Scripts/UI/Event/BoxRewardEventPopupUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/UIHighlight.h"

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using OstrelLib::DateTime;
using Torka::BoxRewardEventPopupUI;

// The same id keys the common row, the reward rows and the faction's progress, and a claim must
// send it back.
constexpr const char* kEvent = "box_test";

// Tests call Open with points and the last claimed step, then read the keys of the popup or of a
// slot, or press a slot. Each Open replaces both the faction's progress and the popup, so one test
// can go through several states without leftovers.
class BoxRewardEventPopupTest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        Torka::LogoUI::RelayAccountUpdates();
        // Noon of March 15 lies inside the event. The countdown test moves this clock past the end
        // date and then past the claim end.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(DateTime(2024, 3, 15, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        auto& data = *Torka::GetGameData();
        auto common = std::make_shared<Torka::BoxEventCommonData>();
        common->eventId = kEvent;
        common->startDate = 20240101;
        common->endDate = 20240320;
        common->rewardEndDate = 20240327;
        data.BoxEventCommonData[kEvent] = common;
        // Steps of 10 (100 gold), 30 (5 gems), 60 (a normal crate, no count) and 100 points (two rare
        // crates); a row of another arena range is not the faction's.
        AddStep(1, 10, 100, 0, "");
        AddStep(2, 30, 0, 5, "");
        AddStep(3, 60, 0, 0, "normal");
        AddStep(4, 100, 0, 0, "rare * 2");
        // This row repeats step 2 for arenas 5 to 9 with 20 points. If it were taken for the
        // faction, there would be a fifth slot or slot 2 would need 20 points and not 30.
        AddStep(2, 20, 0, 0, "normal", 5, 9);
        for (const char* grade : {"normal", "rare"}) {
            auto row = std::make_shared<Torka::BoxGradeData>();
            row->grade = grade;
            data.BoxGradeData[grade] = row;
        }
        // The claimed crate of step 3 is a normal one of arena_1, and this is its row.
        auto crate = std::make_shared<Torka::RewardBoxData>();
        crate->arena = Torka::ArenaType::arena_1;
        crate->grade = "normal";
        data.RewardBoxList[crate->KeySelect()] = crate;
        for (const char* sound : {"buyGold", "buyGem", "shopGoldPopup", "shopGemPopup"}) {
            auto row = std::make_shared<Torka::UISoundData>();
            row->id = row->sound = sound;
            data.UISoundData[row->id] = row;
        }
        // Runs before OpenLobby, so the lobby opens with event progress in place. SetEvent skips
        // the lobby's copy when there is no lobby yet.
        SetEvent(0, 0);
        OpenLobby();
    }
    void TearDown() override
    {
        // The source is removed before the sync, so the fixed date does not reach later tests.
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        BattleTabFixture::TearDown();
    }
    // The default range 0 to 4 is the one the faction's rows use. A step gets one of gold, gems or
    // a crate, and the icon follows that order; a crate gets no icon name here.
    static void AddStep(int32_t step, int32_t points, int32_t gold, int32_t gem, const char* box,
                        int32_t minArena = 0, int32_t maxArena = 4)
    {
        auto row = std::make_shared<Torka::BoxEventRewardData>();
        row->eventId = kEvent;
        row->arena.min = minArena;
        row->arena.max = maxArena;
        row->rewardStep = step;
        row->eventPoint = points;
        row->gold = gold;
        row->gem = gem;
        row->box = box;
        row->icon = gold > 0 ? "icon_gold" : gem > 0 ? "icon_gem" : "";
        row->boxScale = 0.8f;
        // Stored last, because KeySelect builds the key from the row's own fields, which must be
        // filled by then.
        Torka::GetGameData()->BoxEventRewardData[row->KeySelect()] = row;
    }
    // Sets the points and the highest step claimed so far. The account's faction and the lobby's
    // current faction data get the same object, so that the popup reads the new progress through
    // either of them.
    void SetEvent(int32_t points, int32_t claimed)
    {
        auto info = std::make_shared<Torka::BoxEventInfo>();
        Torka::BoxEventItem item(kEvent);
        item.EventPoints = points;
        item.ClaimedRewardStep = claimed;
        info->BoxEvents[kEvent] = item;
        Us().BoxEventInfo = info;
        if (lobby != nullptr && lobby->CurrentFactData())
            lobby->CurrentFactData()->BoxEventInfo = info;
    }
    BoxRewardEventPopupUI& Open(int32_t points, int32_t claimed)
    {
        // A popup left from the last case is closed first, unless it is closing by itself. The
        // frames after it let it leave, so that the lookup below finds the new one.
        if (popup != nullptr && !popup->IsClosing())
            popup->Close(true);
        Frames(2);
        // The progress must be in place before the press, as the popup shows it on opening.
        SetEvent(points, claimed);
        sounds.clear();
        const Nimbra::NimbraCallable* press = tab->Datayard()->Get("OnBoxRewardEventButton").AsCallable();
        EXPECT_NE(press, nullptr);
        std::vector<Nimbra::NimbraValue> none;
        press->Invoke(none);
        Frames(2);
        popup = manager->GetLayer<BoxRewardEventPopupUI>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    Nimbra::NimbraValue::Storage Key(const std::string& key) const
    {
        return popup->Datayard()->Get(key).Value();
    }
    // Places count from one, as the reward steps do.
    Nimbra::NimbraValue::Storage SlotKey(int32_t place, const char* key) const
    {
        const Torka::BoxRewardEventGridItem* item = popup->Item(place);
        EXPECT_NE(item, nullptr);
        return item != nullptr ? item->Datayard()->Get(key).Value() : Nimbra::NimbraValue::Storage{};
    }
    // Gauge values are compared with a tolerance and so are read as floats. A key of another type
    // fails and gives -1000, far below the lowest expected value of -300.
    float Number(const std::string& key) const
    {
        const Nimbra::NimbraValue value = popup->Datayard()->Get(key);
        const float* number = value.Get<float>();
        EXPECT_NE(number, nullptr) << key;
        return number != nullptr ? *number : -1000;
    }
    // The same callable serves every state of a slot. Whether it sends a claim or opens the
    // information is decided behind it, which is what the tests look at.
    void Press(int32_t place) const
    {
        std::vector<Nimbra::NimbraValue> none;
        popup->Item(place)->Datayard()->Get("Claim").AsCallable()->Invoke(none);
    }
    static std::string Text(const char* key, const char* param, const std::string& value)
    {
        const OstrelLib::LStringParam p(param, value);
        return Torka::TextOrId(key, &p);
    }
    // One flag for each gauge point, in the order of the grid. A missing grid gives an empty list,
    // which cannot equal the four flags a test expects.
    std::vector<bool> Reached() const
    {
        std::vector<bool> reached;
        const Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(
            *popup->Datayard(), BoxRewardEventPopupUI::GaugePointGridName);
        if (grid != nullptr)
            for (const auto& point : grid->AddedItems())
                reached.push_back(std::get<bool>(point->Get("HasEnoughPoint").Value()));
        return reached;
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    BoxRewardEventPopupUI* popup = nullptr;
};

TEST(BoxRewardEventGauge, TheGradationAndTheBarHeadFollowTheTotal)
{
    constexpr float ninth = 0.11111111f;
    struct Case
    {
        float total;
        float gradation;
        float position;
    };
    // The gradation grows evenly up to 58 at one ninth of the bar and stays there, so half a ninth
    // gives 29. The head moves over 600 units around the centre: a total of 0.3 gives -300 + 0.3 *
    // 600 = -120.
    const Case cases[] = {{0, 0, -300},
                          {ninth / 2, 29, -300 + ninth / 2 * 600},
                          {ninth, 58, -300 + ninth * 600},
                          {0.3f, 58, -120},
                          {0.5f, 58, 0},
                          {1, 58, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_NEAR(BoxRewardEventPopupUI::GradationSize(c.total), c.gradation, 1e-3);
        EXPECT_NEAR(BoxRewardEventPopupUI::ProgressBarPosition(c.total), c.position, 1e-3);
    }
}

TEST(BoxRewardEventGauge, ASegmentIsTheShareOfItsPointsAndOneOfNoWidthIsFullOnceReached)
{
    struct Case
    {
        int32_t points, before, point;
        float ratio;
    };
    // The ratio is (points - before) / (point - before), held between 0 and 1: for 20 points it is
    // (20 - 10) / (30 - 10) = 0.5. Where the point is not above the one before, there is nothing
    // to divide by, so the segment is 1 once the point is reached and 0 until then.
    const Case cases[] = {{30, 10, 30, 1}, {20, 10, 30, 0.5f}, {5, 10, 30, 0}, {40, 10, 30, 1},
                          {10, 10, 10, 1}, {9, 10, 10, 0},     {10, 20, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " of " << c.before << ".." << c.point);
        EXPECT_FLOAT_EQ(BoxRewardEventPopupUI::SegmentRatio(c.points, c.before, c.point), c.ratio);
    }
}

TEST_F(BoxRewardEventPopupTest, TheGaugeShowsThePointsOfTheFactionsArenaRows)
{
    constexpr float ninth = 0.11111111f;
    struct Case
    {
        int32_t points;
        std::vector<bool> reached;
        float total;
        std::vector<float> segments;  // PointRatio_1 .. 3
        float gradation;
    };
    // Each step fills one ninth of the total, whatever its points. 45 points pass the steps at 10
    // and 30 and go half the way from 30 to 60, hence 2.5 ninths. PointRatio_1 covers the way from
    // step 1 to step 2, so it is still 0 at 5 points. 500 points stop at 4 ninths, as there are
    // four steps.
    const Case cases[] = {
        {0, {false, false, false, false}, 0, {0, 0, 0}, 0},
        {5, {false, false, false, false}, ninth / 2, {0, 0, 0}, 29},
        {30, {true, true, false, false}, 2 * ninth, {1, 0, 0}, 58},
        {45, {true, true, false, false}, 2.5f * ninth, {1, 0.5f, 0}, 58},
        {500, {true, true, true, true}, 4 * ninth, {1, 1, 1}, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Open(c.points, 0);
        EXPECT_EQ(Reached(), c.reached);
        EXPECT_NEAR(Number("TotalPointRatio"), c.total, 1e-5);
        EXPECT_EQ(Key("CurrentPoint"), Of(c.points));
        for (std::size_t i = 0; i < c.segments.size(); ++i)
            EXPECT_NEAR(Number("PointRatio_" + std::to_string(i + 1)), c.segments[i], 1e-5) << i + 1;
        EXPECT_NEAR(Number("GradationSize"), c.gradation, 1e-3);
        // The same line as -300 + 600 * total, so the head must agree with the total shown.
        EXPECT_NEAR(Number("ProgressBarPosition"), 600 * (c.total - 0.5f), 1e-3);
    }
    EXPECT_EQ(popup->Items().size(), 4u) << "the row of arenas 5 to 9 is not the faction's";
    EXPECT_EQ(SlotKey(2, "NeedPoint"), Of(30));
}

TEST_F(BoxRewardEventPopupTest, EachSlotShowsItsRewardAndItsState)
{
    Torka::LocalBitFlagsExt::Set(*Torka::GetLocalData(), Torka::LocalBitFlags::Complete_BoxEventClick, false);
    ASSERT_NE(lobby->GetUIHighlight(), nullptr);
    // Taken before Open, because the count may already have risen while the lobby was opening.
    const int32_t recounts = lobby->GetUIHighlight()->RefreshCount();
    Open(70, 1);
    EXPECT_TRUE(
        Torka::LocalBitFlagsExt::IsOn(*Torka::GetLocalData(), Torka::LocalBitFlags::Complete_BoxEventClick));
    EXPECT_GT(lobby->GetUIHighlight()->RefreshCount(), recounts);
    struct Case
    {
        int32_t place;
        Torka::RewardType kind;
        const char* amount;
        bool claimed, canClaim;
    };
    // 70 points reach the steps at 10, 30 and 60. Step 1 is claimed, step 2 is next and can be
    // claimed, step 3 is reached but has to wait for step 2, and step 4 lacks points. A crate
    // without a count shows as one.
    const Case cases[] = {{1, Torka::RewardType::Gold, "X 100", true, false},
                          {2, Torka::RewardType::Gem, "X 5", false, true},
                          {3, Torka::RewardType::Box, "X 1", false, false},
                          {4, Torka::RewardType::Box, "X 2", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(popup->Item(c.place)->Kind(), c.kind);
        EXPECT_EQ(SlotKey(c.place, "Amount"), Of(std::string(c.amount)));
        EXPECT_EQ(SlotKey(c.place, "Claimed"), Of(c.claimed));
        EXPECT_EQ(SlotKey(c.place, "CanClaim"), Of(c.canClaim));
        EXPECT_EQ(SlotKey(c.place, "GradeTitle"),
                  Of(Text("Event.BoxGetEvent.Grade_Info", "value1", std::to_string(c.place))));
    }
    EXPECT_EQ(SlotKey(1, "Image"), Of(std::string("icon_gold")));
    // The box text "rare * 2" is split: the id is the grade alone and the 2 goes into the amount.
    EXPECT_EQ(popup->Item(4)->RewardBoxId(), "rare");
}

TEST_F(BoxRewardEventPopupTest, AStepThatCannotBeClaimedOpensItsInformationInsteadOfSending)
{
    struct Case
    {
        const char* name;
        int32_t points, claimed, place;
        bool crate;
    };
    // Steps 1 and 2 hold gold and gems and open the shared information popup; step 3 holds a crate
    // and opens its own. In the first case 20 points miss the 30 that step 2 needs.
    const Case cases[] = {{"not enough points", 20, 1, 2, false},
                          {"already claimed", 70, 2, 1, false},
                          {"a later step while an earlier one is unclaimed", 70, 1, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.points, c.claimed);
        const std::size_t before = server->Requests().size();
        Press(c.place);
        RunUntilIdle();
        EXPECT_EQ(server->Requests().size(), before);
        EXPECT_EQ(manager->GetLayer<Torka::AttendanceBoxInfoPopupUI>() != nullptr, c.crate);
        EXPECT_EQ(manager->GetLayer<Torka::AttendanceGoldGemInfoPopUpUI>() != nullptr, !c.crate);
        // Closes the information popup, so that the next case's layer checks see only what its own
        // press opened.
        manager->OnBackButton();
        Frames(6);
    }
}

TEST_F(BoxRewardEventPopupTest, AClaimedCrateIsQueuedAndConfirmedAndClaimedGoldFlies)
{
    server->SetHandler("ClaimBoxReward", [](const TorkaServer::ServedRequest& request, const auto*) {
        const auto claim = OstrelLib::LJson::FromJson<Torka::C_ClaimBoxReward>(request.Json);
        EXPECT_EQ(claim.Faction, Torka::Faction::US);
        EXPECT_EQ(claim.EventId, kEvent);
        Torka::S_ClaimBoxReward reply;
        reply.Account = std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
        // The claimed step is written into the copied account, and the slots turn to claimed only
        // through this update.
        reply.Account->Factions[Torka::Faction::US]->BoxEventInfo->BoxEvents[kEvent].ClaimedRewardStep =
            claim.ClaimRewardStep;
        reply.TakeResult = std::make_shared<Torka::BoxEventRewardResult>();
        // Step 3 is answered with a crate and any other step with 100 gold, so one handler serves
        // both halves of the test.
        if (claim.ClaimRewardStep == 3) {
            reply.TakeResult->Box = std::make_shared<Torka::RewardBoxTakeResult>();
            reply.TakeResult->Box->UniqueId = 77;
            reply.TakeResult->Box->Key = "arena_1_normal";
        } else {
            reply.TakeResult->Gold = 100;
        }
        return TorkaServer::RecordReply(reply);
    });
    server->SetHandler("ConfirmReward", [](const TorkaServer::ServedRequest& request, const auto*) {
        EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_ConfirmReward>(request.Json).RewardUniqueId, 77u);
        return TorkaServer::RecordReply(Torka::S_ConfirmReward{});
    });
    // With two steps claimed and 70 points, step 3 is the next one in order and so can be claimed.
    Open(70, 2);
    Press(3);
    RunUntilIdle();
    EXPECT_TRUE(Sent("claimboxreward"));
    EXPECT_TRUE(Sent("confirmreward")) << "the claimed crate waits on the server until it is confirmed";
    EXPECT_EQ(SlotKey(3, "Claimed"), Of(true)) << "the account update refreshes the slots";
    EXPECT_EQ(SlotKey(3, "CanClaim"), Of(false));

    // Opening with nothing claimed sets the progress back, which makes the gold of step 1 the next
    // claim.
    Open(70, 0);
    Press(1);
    RunUntilIdle();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "buyGold"), 1);
    EXPECT_TRUE(Torka::GetLobbyMotion()->GetPointMotion().HavePlayingMotions());
}

TEST_F(BoxRewardEventPopupTest, TheCountdownTurnsToTheClaimEndAfterTheEventAndThePopupClosesPastIt)
{
    Open(70, 1);
    Frames(2);
    const std::string eventLeft = std::get<std::string>(Key("RemainedTime"));
    // The event ends as March 20 begins: from March 15 noon that is 4 days and 12 hours.
    EXPECT_EQ(eventLeft, Text("Vip.Detail.EventRemainTime", "RemainTime",
                              Torka::String()->RemainTimeStr(4 * 86400 + 12 * 3600, false)));
    time->Advance(DateTime::TicksPerSecond * (5 * 86400));  // 2024-03-20 12:00, after the end date
    // 70 steps of 0.02 s are 1.4 s, time enough for the countdown to be written anew after the
    // clock has jumped.
    Frames(70, 0.02f);
    // Now the text counts to the claim end, at the start of March 27: 6 days and 12 hours from
    // March 20 noon.
    EXPECT_EQ(Key("RemainedTime"), Of(Text("Event.BoxGetEvent.RewardEnd_In", "RemainTime",
                                           Torka::String()->RemainTimeStr(6 * 86400 + 12 * 3600, false))));
    // This brings the clock to March 27 noon, half a day past the claim end.
    time->Advance(DateTime::TicksPerSecond * (7 * 86400));  // past the claim end
    Frames(70, 0.02f);
    // The popup may be gone already: only a layer still open is asked whether it closes.
    const BoxRewardEventPopupUI* open = manager->GetLayer<BoxRewardEventPopupUI>();
    EXPECT_TRUE(open == nullptr || open->IsClosing());
}

TEST_F(BoxRewardEventPopupTest, TheGaugeMatchesTheRecordedFrame)
{
    // 45 points leave the gauge halfway between steps 2 and 3, so the picture holds full, partly
    // filled and empty segments together.
    Open(45, 1);
    Frames(10);
    Host::RenderTarget target(160, 90);
    Host::Rasterizer::RenderAll(world->GetScene(), target);
    Torka::Test::ExpectRecordedFrame(target.ColorBuffer(), "box_reward_event_gauge");
}

}  // namespace
}  // namespace TorkaTest
