// The goods layer of the crate show: how long a count-up lasts, the values an ordinary and a draft crate
// count between, a skip during the count, the corps gauge and its step marks, and the show's goods step
// (the layer at its depth, its sound and effect, nothing for an amount of 0, the effect back in the pool).
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardBox_GoodsUI.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::EGoodsType;
using Torka::RewardBox_GoodsUI;
using Torka::RewardBoxEnvironment;

// At this step the expected count lengths are whole frames: 0.2 s is 4, 0.3 s is 6 and 1 s is 20.
constexpr float kFrame = 0.05f;

// Yielding the inner routine waits for its end before the flag is set, so a routine that is
// stopped midway leaves it false. The flag must outlive the routine.
Host::Routine RunToEnd(Host::Routine routine, bool* done)
{
    co_yield std::move(routine);
    *done = true;
}

class RewardBox_GoodsUITest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        // The tests compare finished texts such as "Corps medals: 20", which need the project's
        // string table.
        ASSERT_TRUE(UseProjectStrings());
        auto scenes = world->GetScene().FindComponents<Torka::SceneData>();
        ASSERT_FALSE(scenes.empty());
        pool = std::make_unique<Torka::ObjectPool>();
        // The services receive plain pointers; the pool stays owned by the fixture and must live
        // until they are uninstalled.
        Torka::RenderServices::Install(pool.get(), scenes.front());
        host = &world->GetScene().CreateObject("RoutineHost").AddComponent<Nimbra::NimbraTag>();
        SetSteps({10, 30, 60, 100});
        // The skip state is static, so a press made by an earlier test could otherwise cut short
        // the first count here.
        RewardBoxEnvironment::ResetSkip();
        // Frame times are read by the count: the first counted step sees a whole frame.
        Frames(1, kFrame);
    }
    void TearDown() override
    {
        // The order matters: the running step is stopped while its layer and flag still exist, the
        // services let go of the pool, the scene is torn down, and only then is the pool
        // destroyed.
        routine.Stop();
        Torka::RenderServices::Install(nullptr, nullptr);
        LobbyShellFixture::TearDown();
        pool.reset();
    }
    // Replaces the whole table. The threshold is both the row's key and its medal count, so a
    // repeated threshold would leave a single step.
    static void SetSteps(std::initializer_list<int32_t> thresholds)
    {
        auto& table = Torka::GetGameData()->CorpsRewardBoxData;
        table.clear();
        for (int32_t threshold : thresholds) {
            auto row = std::make_shared<Torka::CorpsRewardBoxData>();
            row->userMedal = threshold;
            table[threshold] = row;
        }
    }
    // The total is the account's amount after the crate for an ordinary one, but before it for a
    // draft one: (false, 150, 1150) and (true, 150, 1000) both describe a count from 1000 to 1150.
    RewardBox_GoodsUI& OpenGoods(bool isSpecialBox, EGoodsType type, int32_t add, int32_t total)
    {
        auto* layer =
            manager->AddLayer<RewardBox_GoodsUI>(RewardBoxEnvironment::GoodsUIDepth, "RewardBox_GoodsUI");
        layer->Init(Torka::NimbraRoot(), isSpecialBox, type, add, total);
        return *layer;
    }
    void Start(Host::Routine step)
    {
        // Reset before the start, not after, because a step with nothing to wait for runs to its
        // end inside Start and has set the flag by the time it returns.
        done = false;
        routine.Start(host, RunToEnd(std::move(step), &done));
    }
    // The counted values, one a frame from the start of the count to its end.
    std::vector<int32_t> CountedValues(RewardBox_GoodsUI& layer)
    {
        std::vector<int32_t> values;
        Start(layer.PlayValueCalc());
        // Start already runs the count's first step, so this reading is frame 1 and frame n sits
        // at index n - 1.
        values.push_back(Int(*layer.Datayard(), "TotalValue"));
        // The longest count takes 20 frames; the limit of 100 turns a count that never ends into a
        // failed expectation instead of an endless loop.
        for (int i = 0; i < 100 && !done; ++i) {
            Frames(1, kFrame);
            values.push_back(Int(*layer.Datayard(), "TotalValue"));
        }
        return values;
    }
    // A missing key or a value of another type gives -1, which no test expects, so the comparison
    // fails with a readable number instead of std::get throwing.
    static int32_t Int(const Nimbra::NimbraDatayard& node, const char* key)
    {
        const Nimbra::NimbraValue value = node.Get(key);
        return value.Is<int32_t>() ? std::get<int32_t>(value.Value()) : -1;
    }
    static float Float(const Nimbra::NimbraDatayard& node, const char* key)
    {
        const Nimbra::NimbraValue value = node.Get(key);
        // Only an exact float is accepted; an integer stored under the key reads as -1 rather than
        // being converted.
        return value.Is<float>() ? std::get<float>(value.Value()) : -1.0f;
    }
    static std::string Text(const Nimbra::NimbraDatayard& node, const char* key)
    {
        const Nimbra::NimbraValue value = node.Get(key);
        return value.Text() != nullptr ? *value.Text() : "";
    }
    // The "ClearStep" of each step mark (the clones of the "Step" mark carry nodes), in step order.
    static std::vector<bool> ClearSteps(const Nimbra::NimbraDatayard& node)
    {
        std::vector<bool> marks;
        for (const auto* mark : node.Owner().GetComponentsInChildren<Nimbra::NimbraDatayard>(true)) {
            const auto* tag = mark->Owner().GetComponent<Nimbra::NimbraTag>();
            // Other nodes below the layer, including those without a tag, are passed over, so the
            // vector's length is the number of marks.
            if (tag == nullptr || tag->Name != "Step")
                continue;
            const Nimbra::NimbraValue value = mark->Get("ClearStep");
            // A mark whose key is missing or not a bool counts as not cleared but still takes its
            // place, which keeps the positions aligned with the steps.
            marks.push_back(value.Is<bool>() && std::get<bool>(value.Value()));
        }
        return marks;
    }
    // Picks the count entries out of the shell's shared call log. A test that runs several cases
    // must reset the log between them, or earlier lines show up again.
    std::vector<std::string> CountLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& call : Torka::LobbyShell::Calls())
            if (call.starts_with("count "))
                lines.push_back(call);
        return lines;
    }

    std::unique_ptr<Torka::ObjectPool> pool;
    // Belongs to the scene; it only gives the routine a component to run on.
    Nimbra::NimbraTag* host = nullptr;
    OstrelLib::Engine::LRoutine routine;
    bool done = false;
};

TEST_F(RewardBox_GoodsUITest, TheCountLastsTwoThousandthsOfASecondPerGoldBetweenAFifthAndOneSecond)
{
    struct Case
    {
        int32_t gold;
        int endFrame;  // the first frame (from 1) that shows the end value, at 0.05 s a frame
    };
    // At 0.002 s per gold, 300 gold take 0.6 s or 12 frames. 20 gold would take 0.04 s and are
    // raised to 0.2 s, 4 frames; 5000 would take 10 s and are cut to 1 s, 20 frames.
    for (const Case c : {Case{100, 4}, Case{300, 12}, Case{2000, 20}, Case{20, 4}, Case{5000, 20}}) {
        RewardBox_GoodsUI& layer = OpenGoods(false, EGoodsType::Gold, c.gold, 1000 + c.gold);
        const std::vector<int32_t> values = CountedValues(layer);
        // Guards the two index reads below, which would run past the end if the count finished
        // early.
        ASSERT_GE(values.size(), static_cast<std::size_t>(c.endFrame)) << c.gold;
        EXPECT_EQ(values[static_cast<std::size_t>(c.endFrame - 1)], 1000 + c.gold) << c.gold << " gold";
        // Together with the line above this pins the length exactly: the end value must appear on
        // this frame and not one frame sooner.
        EXPECT_LT(values[static_cast<std::size_t>(c.endFrame - 2)], 1000 + c.gold) << c.gold << " gold";
        EXPECT_EQ(values.back(), 1000 + c.gold);
        layer.Close(true);
    }
}

TEST_F(RewardBox_GoodsUITest, AnOrdinaryCrateCountsUpToTheTotalAndADraftCrateFromIt)
{
    struct Case
    {
        bool special;
        int32_t total;
    };
    for (const Case c : {Case{false, 1150}, Case{true, 1000}}) {
        Torka::LobbyShell::Reset();
        RewardBox_GoodsUI& layer = OpenGoods(c.special, EGoodsType::Gold, 150, c.total);
        // Read before the routine starts: Init itself puts up the start value, 1150 - 150 for the
        // ordinary crate and the passed 1000 for the draft one.
        EXPECT_EQ(Int(*layer.Datayard(), "TotalValue"), 1000) << "starts at";
        EXPECT_EQ(Text(*layer.Datayard(), "Value"), "+150");
        const std::vector<int32_t> values = CountedValues(layer);
        // 150 gold: 0.3 s, 25 gold a frame.
        ASSERT_GE(values.size(), 6u);
        EXPECT_EQ(std::vector<int32_t>(values.begin(), values.begin() + 6),
                  (std::vector<int32_t>{1025, 1050, 1075, 1100, 1125, 1150}))
            << c.special;
        EXPECT_EQ(values.back(), 1150);
        EXPECT_EQ(CountLines(), std::vector<std::string>{"count Gold 1000 -> 1150"});
        layer.Close(true);
    }
}

TEST_F(RewardBox_GoodsUITest, ASkipDuringTheCountShowsTheEndValueAtOnce)
{
    RewardBox_GoodsUI& layer = OpenGoods(false, EGoodsType::Gem, 500, 800);
    Start(layer.PlayValueCalc());
    Frames(2, kFrame);
    // The count runs from 300 to 800; being below the end here proves that the press comes in the
    // middle of it.
    EXPECT_LT(Int(*layer.Datayard(), "TotalValue"), 800);
    // No show object exists in this test: the press is a static call, and the running count
    // notices it on its next frame.
    RewardBoxEnvironment::OnSkipButton();
    Frames(1, kFrame);
    EXPECT_TRUE(done);
    EXPECT_EQ(Int(*layer.Datayard(), "TotalValue"), 800);
}

TEST_F(RewardBox_GoodsUITest, TheCorpsGaugeStartsFromTheTotalPassedInAndFollowsTheCount)
{
    // Steps at 10, 30, 60, 100 medals; a draft crate adds 25 to 20 (step 1), reaching 45 (step 2).
    RewardBox_GoodsUI& layer = OpenGoods(true, EGoodsType::CorpsMedal, 25, 20);
    const Nimbra::NimbraDatayard& node = *layer.Datayard();
    EXPECT_EQ(Int(node, "MaxUserMedalCount"), 100);
    EXPECT_EQ(Text(node, "TotalCorpsMedal"), "Corps medals: 20");
    // The gauge shows the last step reached over the highest one, not the medals themselves: 20
    // medals have passed step 10, so it is 10 / 100 and not 20 / 100.
    EXPECT_FLOAT_EQ(Float(node, "StepAchievedAmount"), 0.1f);
    EXPECT_EQ(ClearSteps(node), (std::vector<bool>{true, false, false, false}));

    const std::vector<int32_t> values = CountedValues(layer);
    // The exact value is 26.25, and the shown number drops the fraction.
    EXPECT_EQ(values.front(), 26) << "the first counted frame: 20 + 25 x 0.05 / 0.2";
    EXPECT_EQ(Text(node, "TotalCorpsMedal"), "Corps medals: 45");
    // 45 medals lie between steps 30 and 60, so the gauge stands at 30 / 100.
    EXPECT_FLOAT_EQ(Float(node, "StepAchievedAmount"), 0.3f);
    EXPECT_EQ(ClearSteps(node), (std::vector<bool>{true, true, false, false}));
}

TEST_F(RewardBox_GoodsUITest, AnOrdinaryCrateShowsTheCorpsGaugeAtItsEndStateFromTheStart)
{
    RewardBox_GoodsUI& layer = OpenGoods(false, EGoodsType::CorpsMedal, 40, 60);
    const Nimbra::NimbraDatayard& node = *layer.Datayard();
    EXPECT_EQ(Text(node, "TotalCorpsMedal"), "Corps medals: 20");
    // The text starts at 60 - 40 = 20, while gauge and marks already stand for 60. Reaching a
    // threshold exactly counts, so step 60 is cleared and the gauge is 60 / 100.
    EXPECT_FLOAT_EQ(Float(node, "StepAchievedAmount"), 0.6f);
    EXPECT_EQ(ClearSteps(node), (std::vector<bool>{true, true, true, false}));
}

TEST_F(RewardBox_GoodsUITest, ACorpsStepThatNeedsNoMedalsShowsAFullGauge)
{
    // With 0 as the only threshold the highest step is 0 too, so the gauge's ratio has no valid
    // divisor and needs a value of its own.
    SetSteps({0});
    RewardBox_GoodsUI& layer = OpenGoods(false, EGoodsType::CorpsMedal, 5, 5);
    EXPECT_EQ(Int(*layer.Datayard(), "MaxUserMedalCount"), 0);
    EXPECT_FLOAT_EQ(Float(*layer.Datayard(), "StepAchievedAmount"), 1.0f);
    // The counted values do not matter here; the run makes the layer update the gauge during the
    // count, which must not spoil the full state.
    CountedValues(layer);
    EXPECT_FLOAT_EQ(Float(*layer.Datayard(), "StepAchievedAmount"), 1.0f);
}

TEST_F(RewardBox_GoodsUITest, EachGoodsKindLightsItsOwnEffect)
{
    for (const auto& [type, fx] :
         {std::pair{EGoodsType::Gold, "FX_GoldLight"}, std::pair{EGoodsType::Gem, "FX_GemLight"},
          std::pair{EGoodsType::CorpsMedal, "FX_CorpsMedalLight"},
          std::pair{EGoodsType::ChallengeMedal, "FX_ChallengeMedalLight"}}) {
        RewardBox_GoodsUI& layer = OpenGoods(false, type, 10, 10);
        ASSERT_NE(layer.GoodsFxObj(), nullptr) << fx;
        // Only the start of the name is compared, so anything appended to an instance's name does
        // not matter.
        EXPECT_TRUE(layer.GoodsFxObj()->Name().starts_with(fx)) << layer.GoodsFxObj()->Name();
        layer.Close(true);
    }
}

TEST_F(RewardBox_GoodsUITest, TheGoodsStepOpensItsLayerWithSoundAndLightAndGivesTheLightBack)
{
    RewardBoxEnvironment show;
    // Start runs the step up to its first wait, so the layer, the sound and the light can be
    // checked before a single frame has passed.
    Start(show.ShowGoodsMotion(EGoodsType::Gold, 150, 1150));
    auto* layer = manager->GetLayer<RewardBox_GoodsUI>();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->Panel(), nullptr);
    EXPECT_EQ(layer->Panel()->Depth, RewardBoxEnvironment::GoodsUIDepth);
    EXPECT_EQ(sounds, std::vector<std::string>{"boxAppearGold"});
    Host::SceneObject* fx = layer->GoodsFxObj();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Parent(), Nimbra::NimbraTagFindExt::FindNimbraTag(layer->Owner(), "RewardGoodsFxAnchor"));

    // The clip, the count, then the wait for the next step, which a skip press ends.
    for (int i = 0; i < 40 && !done; ++i) {
        Frames(1, kFrame);
        // A single press after 31 frames, 1.55 s in. The loop's limit of 40 leaves a few frames
        // for the step to finish and set the flag.
        if (i == 30)
            RewardBoxEnvironment::OnSkipButton();
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(manager->GetLayer<RewardBox_GoodsUI>(), nullptr);
    EXPECT_EQ(CountLines(), std::vector<std::string>{"count Gold 1000 -> 1150"});
    // Gives the closed layer a frame to be really destroyed, so the check that follows cannot pass
    // just because the destruction is still pending.
    Frames(1, kFrame);
    Host::Ref<Host::SceneObject> kept = fx;
    ASSERT_TRUE(kept) << "the light outlives its layer";
    EXPECT_FALSE(fx->ActiveSelf());
    // Getting the very same object back proves that it was returned to the pool and not merely
    // switched off.
    EXPECT_EQ(pool->AcquireObject("UI/Reward/FX/FX_GoldLight", nullptr), fx) << "and is handed out again";
}

TEST_F(RewardBox_GoodsUITest, TheShowCountsAnOrdinaryCrateUpToTheAccountAndADraftCrateFromIt)
{
    struct Case
    {
        bool draft;
        int32_t accountGold;
    };
    for (const Case c : {Case{false, 1150}, Case{true, 1000}}) {
        Torka::LobbyShell::Reset();
        auto account = std::make_shared<Torka::Account>();
        account->TotalGold = c.accountGold;
        Torka::SetAccount(account);
        auto result = std::make_shared<Torka::RewardBoxTakeResult>();
        result->UniqueId = 7;
        result->IsDraft = c.draft;
        // Gold is the only goods amount set, so the whole show is expected to log exactly one
        // count line.
        result->Gold = 150;
        RewardBoxEnvironment show;
        show.Init(result, false);
        // Every step hurried and advanced by presses.
        for (int i = 0; i < 80; ++i) {
            // One press a frame for 80 frames, 4 s in all, so whichever step is waiting or
            // counting is moved on at once.
            RewardBoxEnvironment::OnSkipButton();
            Frames(1, kFrame);
        }
        EXPECT_EQ(CountLines(), std::vector<std::string>{"count Gold 1000 -> 1150"}) << "draft " << c.draft;
        show.Clear();
        Frames(1, kFrame);
    }
    // The account is global and would otherwise be seen by the tests that follow.
    Torka::SetAccount(nullptr);
}

TEST_F(RewardBox_GoodsUITest, AnAmountOfZeroOrLessOpensNothing)
{
    RewardBoxEnvironment show;
    for (int32_t amount : {0, -5}) {
        Start(show.ShowGoodsMotion(EGoodsType::Gem, amount, 100));
        // True directly after Start, without a frame: the step returns before it reaches any wait,
        // so an absent reward costs the show no time.
        EXPECT_TRUE(done) << amount;
        EXPECT_EQ(manager->GetLayer<RewardBox_GoodsUI>(), nullptr);
    }
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(CountLines().empty());
}

}  // namespace
}  // namespace TorkaTest
