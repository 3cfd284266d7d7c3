// The achievement screen over the lobby of the shop fixture: which achievements get items, what an item
// shows for each state of its record, the take through the server's own rule with its coin flights and
// game-service report, the game-service synchronisation, and the ribbon pop-up.
#include "UI/Shop/ShopCardFixture.h"

#include "Externals/OstrelLib/LJson.h"
#include "Host/GameServiceSdk.h"
#include "Host/PlatformSdk.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/Achievement.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/Event/AchievementUI.h"
#include "Scripts/UI/Event/GetRibbonPopupUI.h"
#include "Server/LobbyRules.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::AchievementUI;
using Sdk = Host::GameServiceSdk;

// One line of the achievement sheet in short form. ads is the number of views the step requires,
// and an empty store means that the step has no game-service id. The defaults let a row leave out
// its last fields.
struct Row
{
    int32_t id;
    int32_t step;
    int32_t ads;
    int32_t gold;
    int32_t gem;
    bool shown = true;
    const char* store = "";
};

// Runs the screen against a small sheet and the server's own Achieve rule. Tests set the account's
// record first, then open the screen from the lobby, and read the items' published values or press
// their take command. layer holds the screen opened last, and Item works only after Open.
class AchievementUITest : public ShopCardFixture
{
protected:
    void SetUp() override
    {
        ShopCardFixture::SetUp();
        Sdk::Reset();
        // 1: three ad steps; 2 starts at step 2; 3 is not shown; 4 requires nothing; 5 one step.
        Rows({{1, 1, 3, 10, 1, true, "s1"},
              {1, 2, 10, 20, 2},
              {1, 3, 25, 30, 3, true, "s3"},
              {2, 2, 1, 5, 0},
              {3, 1, 1, 5, 0, false},
              {4, 1, 0, 5, 0},
              {5, 1, 1, 5, 0, true, "s5"}});
        // The rule works on a copy of the client's account, so the client sees a change only
        // through the reply. A refusal is thrown as RequestError and becomes a 400 with its code,
        // or 0 if it has none.
        server->SetHandler(
            "Achieve", [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                // Recorded before the rule runs, so a refused request is kept too.
                bodies.emplace_back("Achieve", request.Json);
                auto take = OstrelLib::LJson::FromJson<Torka::C_Achieve>(request.Json);
                Torka::Account account = *Torka::GetAccount();
                try {
                    return TorkaServer::RecordReply(TorkaServer::LobbyRules::Achieve(account, take));
                } catch (const TorkaServer::RequestError& e) {
                    return TorkaServer::ErrorCodeReply(400, e.Code.value_or(0));
                }
            });
    }
    void TearDown() override
    {
        Sdk::Reset();
        ShopCardFixture::TearDown();
    }
    // Replaces the whole sheet and keeps the given order, which matters because the first row of
    // an id decides whether it gets an item.
    static void Rows(const std::vector<Row>& rows)
    {
        auto& sheet = Torka::GetGameData()->AchievementData;
        sheet.clear();
        for (const Row& r : rows) {
            auto row = std::make_shared<Torka::AchievementData>();
            row->id = r.id;
            // The condition is the same for all rows, so the ad count alone drives each
            // achievement's progress.
            row->condition = Torka::AchievementType::viewAD;
            row->step = r.step;
            row->conditionValue1 = r.ads;
            row->getGold = r.gold;
            row->getGem = r.gem;
            row->showInUI = r.shown;
            row->storeAchievementId = r.store;
            sheet.push_back(row);
        }
    }
    // The account's ads and the record of achievement `id`.
    static void Record(int32_t id, int32_t completed, int32_t rewarded, int32_t ads)
    {
        // The ad count belongs to the account and not to one achievement, so with several calls
        // the last value applies to all of them.
        Torka::Account& account = *Torka::GetAccount();
        account.AchieveMeasure.AdsCount = ads;
        // The records are optional on the account; they are created only when absent, so those of
        // other achievements are kept.
        if (!account.Achievements2)
            account.Achievements2.emplace();
        Torka::AchievementStepInfo info;
        info.CompletedStep = completed;
        info.RewardReceivedStep = rewarded;
        (*account.Achievements2)[id] = info.PackToInt();
    }
    // Opens the lobby only the first time, so a test may open the screen repeatedly. EXPECT is
    // used because ASSERT cannot return from a function with a result; callers assert on the
    // returned pointer.
    AchievementUI* Open()
    {
        if (lobby == nullptr)
            OpenLobby();
        Press(*tab->Datayard(), "ShowAchievement");
        layer = manager->GetLayer<AchievementUI>();
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    void SignIn(std::vector<Sdk::Achievement> listed)
    {
        // The answers have to be in place before Login asks for them; the frames after it let the
        // sign-in finish.
        Sdk::SetSignInAnswer({true, "p1", "Tester", ""});
        Sdk::SetAchievements(std::move(listed));
        Torka::GetPlatform()->Login({});
        Frames(3);
    }
    // Returns the reports without their prefix, for instance "s3 100". The list covers all calls
    // so far, so a test interested in new ones compares it with an earlier count.
    static std::vector<std::string> Reports()
    {
        std::vector<std::string> reports;
        for (const std::string& call : Host::PlatformSdk::Calls())
            if (call.starts_with("GameService.ReportProgress: "))
                reports.push_back(call.substr(std::string("GameService.ReportProgress: ").size()));
        return reports;
    }
    Nimbra::NimbraDatayard* Item(int32_t id) const { return layer->Item(id); }

    AchievementUI* layer = nullptr;
};

// Achievement 2 has no step 1 and achievement 3 is marked as not shown, so neither gets an item.
TEST_F(AchievementUITest, OnlyAchievementsWhoseFirstRowIsAShownStepOneGetItems)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(layer->ItemIds(), (std::vector<int32_t>{1, 4, 5}));
    EXPECT_EQ(Item(2), nullptr);
    EXPECT_EQ(Item(3), nullptr);
    EXPECT_EQ(Of(Item(1), "conditionType"), Nimbra::NimbraValue::Storage{std::string("viewAD")});
}

TEST_F(AchievementUITest, AnItemShowsTheFirstStepNotRewarded)
{
    using S = Nimbra::NimbraValue::Storage;
    struct Case
    {
        const char* name;
        int32_t completed;
        int32_t rewarded;
        int32_t ads;
        const char* step;
        bool due;
        int32_t gold;
        int32_t gem;
        const char* progress;
        float gauge;
    };
    // With step 1 rewarded the item shows step 2, which needs 10 ads: 12 views are capped to "10 /
    // 10", while 5 give a gauge of 0.5. In the last row no step is left to reward, so the item
    // stays on step 3 with 12 of 25, or 0.48, and is not complete.
    const Case cases[] = {
        {"completed 2, rewarded 1", 2, 1, 12, "2 / 3", true, 20, 2, "10 / 10", 1.0f},
        {"required above current", 1, 1, 5, "2 / 3", false, 20, 2, "5 / 10", 0.5f},
        {"nothing done", 0, 0, 0, "1 / 3", false, 10, 1, "0 / 3", 0.0f},
        {"every step rewarded, the last not completed", 2, 3, 12, "3 / 3", false, 30, 3, "12 / 25", 0.48f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record(1, c.completed, c.rewarded, c.ads);
        ASSERT_NE(Open(), nullptr);
        const Nimbra::NimbraDatayard* item = Item(1);
        EXPECT_EQ(Of(item, "IsAchievementCompelete"), S{false});
        EXPECT_EQ(Of(item, "IsStepCompelete"), S{c.due});
        EXPECT_EQ(Of(item, "Step"), S{std::string(c.step)});
        EXPECT_EQ(Of(item, "RewardGold"), S{c.gold});
        EXPECT_EQ(Of(item, "RewardGem"), S{c.gem});
        EXPECT_EQ(Of(item, "Progress"), S{std::string(c.progress)});
        const auto gauge = Of(item, "ProgressGauge");
        // Checked first because std::get throws if the value holds another type.
        ASSERT_TRUE(std::holds_alternative<float>(gauge));
        EXPECT_FLOAT_EQ(std::get<float>(gauge), c.gauge);
        // The take command is published even when the step is not due.
        EXPECT_TRUE(Has(item, "TakeAchieveReward"));
        // Closed and given two frames to go, so that the next round's Open builds the screen from
        // the new record.
        layer->Close(true);
        Frames(2);
    }
}

// All three steps are completed and rewarded. The keys that describe a current step must be
// absent, not merely empty.
TEST_F(AchievementUITest, ACompleteAchievementPublishesOnlyItsConditionAndCompletion)
{
    Record(1, 3, 3, 30);
    ASSERT_NE(Open(), nullptr);
    const Nimbra::NimbraDatayard* item = Item(1);
    EXPECT_EQ(Of(item, "IsAchievementCompelete"), Nimbra::NimbraValue::Storage{true});
    EXPECT_TRUE(Has(item, "conditionType"));
    for (const char* key : {"IsStepCompelete", "Step", "RewardGold", "RewardGem", "TakeAchieveReward",
                            "Progress", "ProgressGauge"})
        EXPECT_FALSE(Has(item, key)) << key;
}

TEST_F(AchievementUITest, AStepThatRequiresNothingShowsAFullGauge)
{
    ASSERT_NE(Open(), nullptr);
    // Achievement 4 requires 0 ads, so a plain division would be 0 by 0; the gauge has to read
    // full.
    EXPECT_EQ(Of(Item(4), "ProgressGauge"), Nimbra::NimbraValue::Storage{1.0f});
}

TEST_F(AchievementUITest, TakingAStepFliesItsCoinsAndReportsOnlyAStoreId)
{
    // Signed in with an empty list, so opening the screen has nothing to synchronise and the
    // reports counted later come from takes.
    SignIn({});
    Record(1, 2, 1, 30);
    ASSERT_NE(Open(), nullptr);
    const std::size_t before = Reports().size();
    Press(*Item(1), "TakeAchieveReward");
    RunUntilIdle();
    EXPECT_EQ(Body("Achieve"), R"({"AchievementId":1,"Step":2})");
    EXPECT_EQ(Torka::GetAccount()->GetAchievementStepInfo(1).RewardReceivedStep, 2);
    ASSERT_NE(Flight(Torka::PointMotionType::Gold), nullptr);
    // The amounts are those of step 2 in the sheet, 20 gold and 2 gems.
    EXPECT_EQ(Flight(Torka::PointMotionType::Gold)->Amount(), 20);
    ASSERT_NE(Flight(Torka::PointMotionType::Gem), nullptr);
    EXPECT_EQ(Flight(Torka::PointMotionType::Gem)->Amount(), 2);
    EXPECT_EQ(Of(Item(1), "Step"), Nimbra::NimbraValue::Storage{std::string("3 / 3")});
    Frames(3);
    EXPECT_EQ(Reports().size(), before) << "step 2 has no store id";

    // Step 3 at 12 of 25 ads: refused, and the item stays on it.
    Record(1, 2, 2, 12);
    // Record changes the account behind the screen's back, so the item has to be refreshed to show
    // it.
    layer->RefreshGridItem(1);
    Press(*Item(1), "TakeAchieveReward");
    RunUntilIdle();
    EXPECT_EQ(Torka::GetAccount()->GetAchievementStepInfo(1).RewardReceivedStep, 2);
    EXPECT_EQ(Of(Item(1), "Step"), Nimbra::NimbraValue::Storage{std::string("3 / 3")});

    // The record still says that step 2 is the last completed one, but 30 views reach the 25
    // required, so the server grants step 3.
    Record(1, 2, 2, 30);
    Press(*Item(1), "TakeAchieveReward");
    RunUntilIdle();
    Frames(3);
    EXPECT_EQ(Of(Item(1), "IsAchievementCompelete"), Nimbra::NimbraValue::Storage{true});
    // Step 3 has a store id, so this take adds exactly one report.
    EXPECT_EQ(Reports().size(), before + 1);
    EXPECT_EQ(Reports().back(), "s3 100");
}

TEST_F(AchievementUITest, TheSyncReportsOnlyLockedIdsWhoseStepIsCompleted)
{
    // s1 completed and locked; s3 not completed; s5 completed but unlocked; "other" not in the sheet.
    SignIn({{"s1", false, 0}, {"s3", false, 0}, {"s5", true, 100}, {"other", false, 0}});
    // Three views complete step 1 of both achievements, so s5 is left out only because the service
    // already lists it as unlocked.
    Record(1, 1, 0, 3);
    Record(5, 1, 0, 3);
    ASSERT_NE(Open(), nullptr);
    Frames(4);
    EXPECT_EQ(Reports(), std::vector<std::string>{"s1 100"});
}

TEST_F(AchievementUITest, SignedOutTheSyncReportsNothing)
{
    // The same record that made the sync report s1 in the test above; the only thing missing here
    // is the sign-in.
    Record(1, 1, 0, 3);
    ASSERT_NE(Open(), nullptr);
    Frames(4);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AchievementUITest, TheRibbonPopupNamesItsRibbonAndMarksItAnnounced)
{
    OpenLobby();
    // Starts with one ribbon already announced, to show that the pop-up adds its own bit and keeps
    // the old one: the result is 1 | 2, or 3.
    Torka::GetLocalData()->NotifiedRibbons = static_cast<int32_t>(Torka::Ribbon::BronzeStar);
    auto* popup = manager->AddLayer<Torka::GetRibbonPopupUI>();
    popup->Init(nullptr, Torka::Ribbon::SilverStar);
    EXPECT_EQ(Of(popup->Datayard(), "RibbonName"), Nimbra::NimbraValue::Storage{std::string("SilverStar")});
    EXPECT_TRUE(Has(popup->Datayard(), "PopupClose"));
    EXPECT_EQ(Torka::GetLocalData()->NotifiedRibbons, 1 | 2);
    Press(*popup->Datayard(), "PopupClose");
    // Closing takes some frames, so the layer is looked up only after they have passed.
    Frames(20);
    EXPECT_EQ(manager->GetLayer<Torka::GetRibbonPopupUI>(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
