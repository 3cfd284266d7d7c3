// The skin layer of the crate opening show: what it publishes, the turning model on its background, the
// gem count of an owned skin, and closing.
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/ShadowMesh.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardBox_SkinUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Nimbra::NimbraValue;
using Torka::RewardBox_SkinUI;

// The account already includes the crate's gems when the layer opens, so an owned skin worth 50
// starts the shown total at 1000 and the count ends on this number.
constexpr int32_t kAccountGem = 1050;

// Opens the skin layer on its own, without the show around it. The pool lives as long as the
// fixture because the layer's background goes back to it on closing.
class RewardBox_SkinUITest : public LobbyShellFixture
{
protected:
    // Builds one complete chain of rows: skin 1 names the card US_Rifleman, and the render row of
    // that id supplies the model's scale. The missing-row test breaks this chain at either link.
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        SetCmdrCategories({});
        auto scenes = world->GetScene().FindComponents<Torka::SceneData>();
        ASSERT_FALSE(scenes.empty());
        pool = std::make_unique<Torka::ObjectPool>();
        // The services receive raw pointers. The pool belongs to this fixture and the SceneData to
        // the world's scene, so TearDown has to withdraw them before either is destroyed.
        Torka::RenderServices::Install(pool.get(), scenes.front());

        auto& data = *Torka::GetGameData();
        auto render = std::make_shared<Torka::UnitRenderData>();
        render->id = "US_Rifleman";
        render->asset = "Infantry";
        render->scale = 0.8f;
        data.UnitRenderData[render->id] = render;
        auto skin = std::make_shared<Torka::SkinData>();
        skin->id = 1;
        skin->cardId = "US_Rifleman";
        skin->asset = "US_Rifleman_Winter";
        data.SkinData[skin->id] = skin;
        // These rarities feed the remain count, where only epic is treated differently.
        // US_Unknown, used in that test, has no row here.
        for (const auto& [id, rarity] : {std::pair{"US_Rifleman", Torka::CardRarity::common},
                                         std::pair{"US_Sherman", Torka::CardRarity::rare},
                                         std::pair{"US_Pershing", Torka::CardRarity::epic}}) {
            auto card = std::make_shared<Torka::CardData>();
            card->id = id;
            card->rarity = rarity;
            data.BattleDatasheet->CardData[id] = card;
        }

        auto account = std::make_shared<Torka::Account>();
        account->TotalGem = kAccountGem;
        Torka::SetAccount(account);
    }
    void TearDown() override
    {
        // The order matters: the services let go of their pointers first, then the world destroys
        // its objects while the pool still exists, and the pool goes last.
        Torka::RenderServices::Install(nullptr, nullptr);
        world.reset();
        pool.reset();
        LobbyShellFixture::TearDown();
    }

    // The gem amount also picks the case: 0 stands for a new skin, a positive amount for one the
    // account already owns and is paid for.
    static std::shared_ptr<Torka::RewardBoxTakeResult> Result(int32_t skinId, int32_t skinGem)
    {
        auto result = std::make_shared<Torka::RewardBoxTakeResult>();
        result->UniqueId = 7;
        result->SkinId = skinId;
        result->SkinGem = skinGem;
        return result;
    }
    // The layer belongs to the manager, so the reference is good only until the layer has closed.
    // A test that opens several closes each one and runs a frame before the next.
    RewardBox_SkinUI& Open(std::shared_ptr<Torka::RewardBoxTakeResult> result)
    {
        auto* layer = manager->AddLayer<RewardBox_SkinUI>(Torka::RewardBoxEnvironment::GoodsUIDepth,
                                                          RewardBox_SkinUI::TemplateName);
        EXPECT_NE(layer, nullptr);
        layer->Init(nullptr, std::move(result));
        return *layer;
    }
    // Hands back the variant itself, so a comparison checks the type as well as the value: an
    // integer 0 would not match a stored false.
    static NimbraValue::Storage Key(const RewardBox_SkinUI& layer, const char* key)
    {
        return layer.Datayard()->Get(key).Value();
    }
    // std::get throws if the key holds another type, so a number published as text fails the test
    // instead of being converted.
    static int32_t Int(const RewardBox_SkinUI& layer, const char* key)
    {
        return std::get<int32_t>(Key(layer, key));
    }

    std::unique_ptr<Torka::ObjectPool> pool;
};

TEST_F(RewardBox_SkinUITest, ANewSkinShowsItsTurningModelOnTheSkinBackgroundWithItsNameAndIcon)
{
    RewardBox_SkinUI& layer = Open(Result(1, 0));
    EXPECT_EQ(layer.Panel()->Depth, 102);
    EXPECT_EQ(layer.CardId(), "US_Rifleman");
    EXPECT_EQ(Key(layer, "HaveSkin"), NimbraValue::Storage(false));
    // The icon name comes from the skin's asset: US_Rifleman_Winter loses its faction prefix and
    // gains _Icon1.
    EXPECT_EQ(Key(layer, "Skin"), NimbraValue::Storage(std::string("Rifleman_Winter_Icon1")));
    EXPECT_EQ(Key(layer, "UnitName"), NimbraValue::Storage(Torka::String()->UnitName("US_Rifleman")));
    EXPECT_EQ(Int(layer, "TotalGem"), kAccountGem);
    EXPECT_EQ(Int(layer, "SkinGem"), 0);

    Host::SceneObject* bg = layer.SkinBg();
    Host::SceneObject* model = layer.PreviewObject();
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(bg->Name().starts_with("SkinBg")) << bg->Name();
    EXPECT_EQ(model->Name(), "US_Rifleman_Winter") << "the skin's asset under CH/";
    EXPECT_EQ(model->GetTransform().Parent(), &bg->GetTransform());
    // The render row holds 0.8, and 2 x 0.8 gives 1.6.
    EXPECT_FLOAT_EQ(model->GetTransform().LocalScale().x, 1.6f) << "2 x the render row's scale";
    EXPECT_NEAR(model->GetTransform().LocalRotation().EulerAngles().y, 130.0f, 0.01f);
    for (auto* shadow : model->GetComponentsInChildren<Torka::ShadowMesh>(true))
        EXPECT_TRUE(shadow->IsNonUnit);

    // Four frames of 0.05 s make 0.2 s, which at 25 degrees a second turns the model by 5 degrees,
    // from 130 to 135.
    Frames(4, 0.05f);
    EXPECT_NEAR(model->GetTransform().LocalRotation().EulerAngles().y, 135.0f, 0.01f)
        << "25 degrees a second";

    // The layer is looked up only after a frame has run. The background pointer can still be read
    // then, because the pool keeps the object and merely deactivates it.
    layer.Close(true);
    Frames(1);
    EXPECT_EQ(manager->GetLayer<RewardBox_SkinUI>(), nullptr);
    EXPECT_FALSE(bg->ActiveSelf()) << "the background went back to the pool";
}

TEST_F(RewardBox_SkinUITest, RemainAndTotalCountLeaveTheEpicEntriesOutOfTheItemsStillToCome)
{
    struct Case
    {
        std::vector<const char*> cards;
        int32_t remain;
        int32_t total;
    };
    // The skin itself counts as one item in both numbers. In the first case the three entries that
    // are not epic plus the skin make 4, and all four entries plus the skin make 5. An entry
    // without card data counts like a common one.
    const Case cases[] = {
        {{"US_Rifleman", "US_Sherman", "US_Pershing", "US_Unknown"}, 4, 5},
        {{}, 1, 1},
        {{"US_Pershing"}, 1, 2},
    };
    for (const Case& c : cases) {
        auto result = Result(1, 0);
        // Two copies of each card show that entries are counted, not copies.
        for (const char* id : c.cards)
            result->Cards[id] = 2;
        EXPECT_EQ(RewardBox_SkinUI::RemainCount(*result), c.remain) << c.cards.size();
        RewardBox_SkinUI& layer = Open(result);
        EXPECT_EQ(Int(layer, "RemainCount"), c.remain) << c.cards.size();
        EXPECT_EQ(Int(layer, "TotalCount"), c.total) << c.cards.size();
        layer.Close(true);
        Frames(1);
    }
}

// After the plain wait the gems count one step a frame; the values published at each frame.
struct GemCase
{
    // Must be above 0, since the test expects HaveSkin to be true.
    int32_t skinGem;
    // Ends on 0, with a last step that may be smaller than five: 12 goes to 7, 2, 0.
    std::vector<int32_t> remaining;
};

class RewardBox_SkinUIGemTest : public RewardBox_SkinUITest, public ::testing::WithParamInterface<GemCase>
{
};

TEST_P(RewardBox_SkinUIGemTest,
       AnOwnedSkinsGemsCountInStepsOfFiveAfterOneAndAHalfSecondsAndEndOnTheAccountTotal)
{
    const GemCase& c = GetParam();
    RewardBox_SkinUI& layer = Open(Result(1, c.skinGem));
    EXPECT_EQ(Key(layer, "HaveSkin"), NimbraValue::Storage(true));
    // The two numbers start apart by the amount still to be paid: with 50 gems the total shows
    // 1000 and the skin 50.
    EXPECT_EQ(Int(layer, "TotalGem"), kAccountGem - c.skinGem);
    EXPECT_EQ(Int(layer, "SkinGem"), c.skinGem);

    OstrelLib::Engine::LRoutine count;
    // The layer does not start this routine on Init, so the test runs it with the layer as its
    // host. The routine object has to stay alive while the frames run.
    count.Start(&layer, layer.ShowGemAnimation());
    EXPECT_TRUE(layer.IsPlay());
    // Five frames reach 1.25 s. The next one lands on 1.5 s exactly, as 0.25 has no rounding
    // error, and so already takes the first step.
    Frames(5, 0.25f);
    EXPECT_EQ(Int(layer, "SkinGem"), c.skinGem) << "still within the 1.5 s";

    std::vector<int32_t> remaining;
    std::vector<int32_t> totals;
    // IsPlay has to turn false in the same frame that publishes 0. One frame later would add a
    // second 0 to the list and break the comparison. The limit of 20 frames keeps an endless count
    // from hanging the test.
    for (int i = 0; i < 20 && layer.IsPlay(); ++i) {
        Frames(1, 0.25f);
        remaining.push_back(Int(layer, "SkinGem"));
        totals.push_back(Int(layer, "TotalGem"));
    }
    EXPECT_EQ(remaining, c.remaining);
    EXPECT_FALSE(layer.IsPlay());
    EXPECT_EQ(totals.back(), kAccountGem);
    // Each step moves gems from one number to the other, so their sum stays 1050 in every frame,
    // for example 1005 + 45.
    for (std::size_t i = 0; i < totals.size(); ++i)
        EXPECT_EQ(totals[i] + remaining[i], kAccountGem) << i;
}

// Covers an amount that divides evenly by five, one with a rest of 2, and one smaller than a
// single step.
INSTANTIATE_TEST_SUITE_P(Steps, RewardBox_SkinUIGemTest,
                         ::testing::Values(GemCase{50, {45, 40, 35, 30, 25, 20, 15, 10, 5, 0}},
                                           GemCase{12, {7, 2, 0}}, GemCase{3, {0}}));

TEST_F(RewardBox_SkinUITest, ASkinWithoutItsRowsShowsNoModelAndStillFillsTheLayer)
{
    // With no skin row there is no card id or asset to build from, yet the counts are still
    // published: the skin alone makes a total of 1.
    RewardBox_SkinUI& unknown = Open(Result(99, 0));
    EXPECT_EQ(unknown.PreviewObject(), nullptr);
    EXPECT_EQ(Key(unknown, "Skin"), NimbraValue::Storage(std::string()));
    EXPECT_EQ(Int(unknown, "TotalCount"), 1);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("SkinData has no row 99") != std::string::npos;
    }));
    unknown.Close(true);
    Frames(1);

    // Only the render rows go. The card id and the icon come from the skin row and stay filled, so
    // the model alone is missing.
    Torka::GetGameData()->UnitRenderData.clear();
    RewardBox_SkinUI& noRender = Open(Result(1, 0));
    EXPECT_EQ(noRender.PreviewObject(), nullptr);
    EXPECT_EQ(noRender.CardId(), "US_Rifleman");
    EXPECT_EQ(Key(noRender, "Skin"), NimbraValue::Storage(std::string("Rifleman_Winter_Icon1")));
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const std::string& line) {
        return line.find("UnitRenderData has no row \"US_Rifleman\"") != std::string::npos;
    }));
}

// The skin step as the show runs it: a crate result with a skin and nothing else.
class RewardBoxSkinStepTest : public RewardBox_SkinUITest
{
protected:
    void SetUp() override
    {
        RewardBox_SkinUITest::SetUp();
        // A fixed clock stands still until Step moves it, which makes the waits of the show
        // repeatable.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 8, 15, 9, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        OpenLobbyFunc();
        Torka::LobbyMotion* motion = Torka::LobbyFunc::FindNotifyRoot();
        ASSERT_NE(motion, nullptr);
        motion->Init();
        // Id and clip share one name, so the recorded sounds can be searched by id.
        for (const char* id : {"nextPaper", "boxAppearElite"}) {
            auto row = std::make_shared<Torka::UISoundData>();
            row->id = row->sound = id;
            Torka::GetGameData()->UISoundData[id] = row;
        }
    }
    // The show is cleared while the world and its layers still exist. Touch and skip state are
    // static and would carry over into the next test, and the clock is given back last.
    void TearDown() override
    {
        if (env != nullptr)
            env->Clear();
        env.reset();
        Host::TouchInput::Reset();
        Torka::RewardBoxEnvironment::ResetSkip();
        RewardBox_SkinUITest::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }
    // Moves the clock before running the frame, so code that reads the date and code that adds up
    // frame times see the same progress.
    void Step(int count, float dt = 0.05f)
    {
        for (int i = 0; i < count; ++i) {
            time->Advance(
                static_cast<int64_t>(static_cast<double>(dt) * OstrelLib::DateTime::TicksPerSecond));
            Frames(1, dt);
        }
    }
    // Starts the show of the result and steps until its skin layer opens.
    RewardBox_SkinUI* StartUntilSkin(std::shared_ptr<Torka::RewardBoxTakeResult> result)
    {
        env = std::make_unique<Torka::RewardBoxEnvironment>();
        env->Init(std::move(result), false);
        // Gives up after 100 steps, or 5 s of show time, and then returns null, which the callers
        // assert on.
        for (int i = 0; i < 100 && manager->GetLayer<RewardBox_SkinUI>() == nullptr; ++i)
            Step(1);
        return manager->GetLayer<RewardBox_SkinUI>();
    }
    // Seconds until the skin layer closes, at most `limit`.
    float SecondsOpen(float limit)
    {
        // Counts in steps of 0.05 s, so a result at the limit means that the layer was still open.
        float open = 0;
        while (manager->GetLayer<RewardBox_SkinUI>() != nullptr && open < limit) {
            Step(1);
            open += 0.05f;
        }
        return open;
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    std::unique_ptr<Torka::RewardBoxEnvironment> env;
};

TEST_F(RewardBoxSkinStepTest, ANewSkinTurnsForAPlainSecondAndAHalfThenWaitsForTheNextStep)
{
    RewardBox_SkinUI* layer = StartUntilSkin(Result(1, 0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(env->SkinUI(), layer);
    EXPECT_EQ(layer->Panel()->Depth, 102);
    const auto& calls = Torka::LobbyShell::Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "skin 1 card=US_Rifleman gem=0"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "nextPaper"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "boxAppearElite"), 1);
    Host::SceneObject* bg = layer->SkinBg();
    ASSERT_NE(bg, nullptr);

    // A skip press does not shorten the turn; a second one after it ends the step.
    Torka::RewardBoxEnvironment::OnSkipButton();
    EXPECT_GE(SecondsOpen(3), 3.0f) << "no touch: the step waits for the next one";
    // The turn is long over by now, so this press takes effect within a single frame, unlike the
    // first one.
    Torka::RewardBoxEnvironment::OnSkipButton();
    Step(1);
    EXPECT_EQ(manager->GetLayer<RewardBox_SkinUI>(), nullptr);
    EXPECT_EQ(env->SkinUI(), nullptr);
    EXPECT_FALSE(bg->ActiveSelf()) << "the background went back to the pool";
}

TEST_F(RewardBoxSkinStepTest, AHeldFingerEndsTheStepAfterTheTurnOrTheGemCountAndAFifthOfASecond)
{
    struct Case
    {
        int32_t skinGem;
        float seconds;
    };
    // 1.5 s, the count's further frames (one step a frame from the 1.5 s frame), then more than 0.2 s.
    const Case cases[] = {{0, 1.5f + 0.25f}, {50, 1.5f + 9 * 0.05f + 0.25f}};
    for (const Case& c : cases) {
        // The finger goes down before the show starts, so the touch is already held when the skin
        // step begins to wait.
        Host::TouchInput::Press(5, 5);
        RewardBox_SkinUI* layer = StartUntilSkin(Result(1, c.skinGem));
        ASSERT_NE(layer, nullptr) << c.skinGem;
        // The tolerance is just over one frame of 0.05 s. The expected times are 1.75 s without
        // gems and 2.2 s with 50, whose ten steps need nine frames after the first.
        EXPECT_NEAR(SecondsOpen(5), c.seconds, 0.06f) << c.skinGem;
        EXPECT_EQ(manager->GetLayer<RewardBox_SkinUI>(), nullptr) << c.skinGem;
        Host::TouchInput::Release(5, 5);
        // The finished show and its recorded calls are dropped so that the second case starts from
        // nothing.
        env->Clear();
        env.reset();
        Torka::LobbyShell::Reset();
    }
}

}  // namespace
}  // namespace TorkaTest
