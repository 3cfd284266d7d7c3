// The crate opening show: the skip rules under a game clock far from zero, the waits, a held finger, two
// skip presses, the crate's drop and burst played out or skipped, the card order and the skin's place,
// the result screen's depth, Clear, the pending-crate check and the flag the crate queue passes.
#include "UI/CrateAnswers.h"
#include "UI/LobbyShellFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Host/Camera.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/CameraShaker.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardBoxListUI.h"
#include "Scripts/UI/Reward/RewardBoxResultUI.h"
#include "Scripts/UI/Reward/SkipUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Env = Torka::RewardBoxEnvironment;
using OstrelLib::LDateTime;

// The key has to match the row that SetUp stores for arena_1 and "normal". Every box made here
// shares it, so tests tell crates apart by id alone.
std::shared_ptr<Torka::RewardBoxTakeResult> Box(uint32_t id, bool draft = false)
{
    auto result = std::make_shared<Torka::RewardBoxTakeResult>();
    result->UniqueId = id;
    result->Key = "arena_1_normal";
    result->IsDraft = draft;
    return result;
}

// Runs real shows on the fixture's lobby, with hand-made data rows and a clock moved by hand. A
// test starts a show with Start, moves it on with Step, and reads the outcome from env or from the
// calls that LobbyShell records. The skip flags, the touches and the time source are static and
// would outlive a test, so TearDown puts them back.
class RewardBoxEnvironmentTest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        // Game seconds since 2000 near 8.4e8: a float cannot tell 0.2 s apart there.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 8, 15, 9, 0, 0));
        // The source stands still until Step advances it, so elapsed time depends on the frames
        // run and not on the speed of the machine. At this date neighbouring floats lie 64 s apart
        // (2^29 to 2^30 seconds with 23 fraction bits), so a skip rule that narrowed the times
        // before subtracting would see 0 s or 64 s where 0.2 s had passed.
        LDateTime::SetTimeSource(time);
        host = &OpenLobbyFunc();
        SetCmdrCategories({{"US_Cmdr", Torka::Faction::US}});
        account = std::make_shared<Torka::Account>();
        account->TotalGold = 1150;
        Torka::SetAccount(account);
        motion = Torka::LobbyFunc::FindNotifyRoot();
        // A fatal failure in SetUp keeps gtest from running the test body, which would otherwise
        // go on to use motion as a null pointer.
        ASSERT_NE(motion, nullptr);
        motion->Init();
        auto& data = *Torka::GetGameData();
        auto row = std::make_shared<Torka::RewardBoxData>();
        row->arena = Torka::ArenaType::arena_1;
        row->grade = "normal";
        // KeySelect builds the key from the row's own arena and grade, so both must be set before
        // the row is stored.
        data.RewardBoxList[row->KeySelect()] = row;
        auto grade = std::make_shared<Torka::BoxGradeData>();
        grade->grade = "normal";
        grade->boxAsset = "normal";
        data.BoxGradeData[grade->grade] = grade;
        for (const auto& [name, at] : {std::pair{"FX_DropDust", 0.35f}, std::pair{"FX_Light", 0.5f}}) {
            auto fx = std::make_shared<Torka::RewardBoxFxData>();
            fx->fxName = name;
            fx->eventTime = at;
            data.RewardBoxFxData[name] = fx;
        }
        auto sound = std::make_shared<Torka::UISoundData>();
        sound->id = "boxOpen #normal";
        sound->sound = "Box_Open_Normal";
        data.UISoundData[sound->id] = sound;
        // The shake lasts 0.35 s, seven frames of 0.05 s. A test that looks in the frame of the
        // dust, or four frames after a skipped drop, therefore still finds a shake that did start.
        auto shake = std::make_shared<Torka::CameraShakeData>();
        shake->cameraShakeId = Torka::CameraShakeType::rewardBoxDrop;
        shake->duration = 0.35f;
        shake->power = 0.25f;
        shake->vibrato = 30;
        data.CameraShakeData[Torka::CameraShakeType::rewardBoxDrop] = shake;
    }
    void TearDown() override
    {
        // Clear runs while the lobby still stands, because it closes layers and restores the UI
        // camera. env is null here when a test started no show through Start or has already
        // dropped it.
        if (env != nullptr)
            env->Clear();
        env.reset();
        Host::TouchInput::Reset();
        Env::ResetSkip();
        LobbyShellFixture::TearDown();
        // The fixed clock is taken away last, so the lobby's own teardown still runs under it.
        LDateTime::SetTimeSource(nullptr);
    }
    // Frames of dt, the world's clock and the game clock together.
    void Step(int count, float dt = 0.05f)
    {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame, so code that runs in the frame already sees the
            // new time. Three default steps put both clocks 0.15 s on. dt is widened first so that
            // the ticks are worked out in double.
            time->Advance(
                static_cast<int64_t>(static_cast<double>(dt) * OstrelLib::DateTime::TicksPerSecond));
            Frames(1, dt);
        }
    }
    Env& Start(std::shared_ptr<Torka::RewardBoxTakeResult> result, bool afterAnother = false)
    {
        // Start does not call Clear on a former show, so a test that runs several clears and
        // resets env between them. The returned reference is valid until env is reset or Start
        // runs again.
        env = std::make_unique<Env>();
        env->Init(std::move(result), afterAnother);
        return *env;
    }
    bool HasFx(const std::string& name) const
    {
        const auto fx = env->FxObjects();
        // Compares by prefix, so an effect object whose name carries a suffix after the row's
        // fxName still counts.
        return std::any_of(fx.begin(), fx.end(),
                           [&](Host::SceneObject* o) { return o->Name().starts_with(name); });
    }
    Host::SceneObject& Tagged(const std::string& tag) const
    {
        Host::SceneObject* found = Nimbra::NimbraTagFindExt::FindNimbraTag(*env->EnvironmentObj(), tag);
        EXPECT_NE(found, nullptr) << tag;
        return *found;
    }
    bool Shaking() const
    {
        auto* shaker = Tagged("BgCameraAnchor").GetComponent<Torka::CameraShaker>();
        // An anchor without a shaker counts as not shaking, so the tests of a skipped drop pass
        // whether or not the component was ever added.
        return shaker != nullptr && shaker->IsActive();
    }
    // Returns whole lines in the order they were recorded. A comparison with a one-element vector
    // thus checks the rest of the line and also that the call happened exactly once.
    static std::vector<std::string> RecordedWith(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& c : Torka::LobbyShell::Calls())
            if (c.starts_with(prefix))
                out.push_back(c);
        return out;
    }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    Host::Component* host = nullptr;
    std::shared_ptr<Torka::Account> account;
    Torka::LobbyMotion* motion = nullptr;
    std::unique_ptr<Env> env;
};

TEST_F(RewardBoxEnvironmentTest, AHeldTouchSkipsOnlyAfterTheAutoStepAndPressesSkipThenAdvance)
{
    // The 0.2 s count starts here. The finger goes down at once and stays down, so what changes
    // between the two checks is the time since the reset and not the touch.
    Env::ResetSkip();
    Host::TouchInput::Press(5, 5);
    Step(3);  // 0.15 s
    EXPECT_FALSE(Env::Skip()) << "a touch counts only after 0.2 s since the reset";
    Step(2);  // 0.25 s
    EXPECT_TRUE(Env::Skip()) << "the clock difference is taken before it is narrowed";
    Host::TouchInput::Release(5, 5);
    // A held finger skips just while it is down and leaves no flag behind, unlike the button press
    // that follows.
    EXPECT_FALSE(Env::Skip());

    // The first press sets the skip flag and the second the next-step flag. Wait answers with no
    // value while skipping, so the caller has nothing to wait for, and ResetSkip clears both flags
    // together.
    Env::OnSkipButton();
    EXPECT_TRUE(Env::Skip());
    EXPECT_FALSE(Env::NextStepFlag());
    EXPECT_FALSE(Env::Wait(0.3f).has_value()) << "no wait while skipping";
    Env::OnSkipButton();
    EXPECT_TRUE(Env::NextStepFlag());
    Env::ResetSkip();
    EXPECT_FALSE(Env::Skip());
    EXPECT_FALSE(Env::NextStepFlag());
    const auto wait = Env::Wait(0.3f);
    ASSERT_TRUE(wait.has_value());
    EXPECT_FLOAT_EQ(wait->seconds, 0.3f);
}

TEST_F(RewardBoxEnvironmentTest, TheNextStepWaitEndsOnPressesOrAHeldTouch)
{
    struct Case
    {
        const char* name;
        int pressesBefore;
        bool hold;
        bool autoSkip;
        bool doneAt015;
        bool doneAt1;
    };
    // The two expected values are read after 3 frames (0.15 s) and after 20 frames (1 s), one on
    // each side of the 0.2 s that a held touch needs. The one-press row shows that the skip flag
    // alone does not end this wait.
    const Case cases[] = {
        {"two presses before the wait end it at once", 2, false, true, true, true},
        {"one press before: the wait needs one more", 1, false, true, false, false},
        {"a held touch ends an auto-advancing wait after 0.2 s", 0, true, true, false, true},
        {"a held touch does not end a wait without auto-advance", 0, true, false, false, false},
    };
    for (const Case& c : cases) {
        Env::ResetSkip();
        for (int i = 0; i < c.pressesBefore; ++i)
            Env::OnSkipButton();
        if (c.hold)
            Host::TouchInput::Press(5, 5);
        // Declared before the routine, so it outlives it: the wrapped wait holds this address and
        // writes to it when the wait finishes.
        bool done = false;
        OstrelLib::Engine::LRoutine routine;
        routine.Start(host, Marking(Env::WaitNextStep(c.autoSkip), &done));
        Step(3);
        EXPECT_EQ(done, c.doneAt015) << c.name;
        Step(17);
        EXPECT_EQ(done, c.doneAt1) << c.name;
        // Reached by the one-press row and by the row without auto-advance. The latter had no
        // press before the wait, so one press is enough there just because the wait itself raised
        // the skip flag.
        if (!done) {
            Env::OnSkipButton();  // the wait set the skip flag: this press advances
            Step(1);
            EXPECT_TRUE(done) << c.name;
        }
        routine.Stop();
        // The finger is lifted before the next row, which sets up its own touch after a fresh
        // ResetSkip.
        if (c.hold)
            Host::TouchInput::Release(5, 5);
    }
}

TEST_F(RewardBoxEnvironmentTest, TheClipLoopStepsByATenthAndASkipJumpsToTheLastFrame)
{
    Host::SceneObject& object = world->GetScene().CreateObject("Clip");
    auto& player = object.AddComponent<Host::ClipPlayer>();
    auto clip = std::make_shared<Host::Clip>();
    clip->name = "Test";
    clip->length = 0.5f;
    clip->wrapMode = Host::WrapMode::ClampForever;
    player.AddClip(clip);
    // Both passes must call the finish callback and leave the clip at 0.5 s. They differ in how
    // many steps are reported on the way.
    for (bool skip : {false, true}) {
        Env::ResetSkip();
        if (skip)
            Env::OnSkipButton();
        std::vector<float> steps;
        bool finished = false;
        bool done = false;
        OstrelLib::Engine::LRoutine routine;
        routine.Start(host, Marking(Env::AniLoop(
                                        &player, "Test", [&](float t) { steps.push_back(t); },
                                        [&] { finished = true; }),
                                    &done));
        if (skip) {
            // No frame has run since Start, so this also shows that the routine runs up to its
            // first wait inside Start. With the skip flag set there is no wait, and the loop ends
            // there after one step.
            EXPECT_TRUE(done) << "skipping leaves the loop at once";
            EXPECT_EQ(steps.size(), 1U);
        } else {
            // Six frames of 0.1 s cover the 0.5 s clip with one to spare. The steps reported are
            // 0, 0.1, 0.2, 0.3 and 0.4; the end at 0.5 is not a step of its own and shows in the
            // clip's time instead.
            Step(6, 0.1f);
            ASSERT_EQ(steps.size(), 5U);
            for (std::size_t i = 0; i < steps.size(); ++i)
                EXPECT_NEAR(steps[i], 0.1f * static_cast<float>(i), 1e-5f);
            EXPECT_TRUE(done);
        }
        EXPECT_TRUE(finished);
        EXPECT_FLOAT_EQ(player.GetState("Test")->time, 0.5f) << "the clip ends on its last frame";
    }
}

TEST_F(RewardBoxEnvironmentTest, ThePlayedDropShakesAtTheDustAndTheBurstShowsItsLight)
{
    Env& show = Start(Box(5));
    // Nine frames stop at 0.45 s, just short of the first wait, and two more reach 0.55 s. Staying
    // off exactly 0.5 s keeps rounding in the summed frame times from deciding the result.
    Step(9);  // 0.45 s
    EXPECT_EQ(show.RewardBoxObj(), nullptr) << "the first wait is 0.5 s";
    Step(2);
    ASSERT_NE(show.RewardBoxObj(), nullptr);
    EXPECT_EQ(show.BoxAsset(), "normal");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Box_Open_Normal"), sounds.end())
        << "the grade's open sound";
    EXPECT_FALSE(HasFx("FX_DropDust"));
    bool shookWithDust = false;
    // Runs frame by frame, for 1 s at most, and stops in the frame where the dust appears. The
    // flag thus holds what the camera did in that very frame; a shake that began a frame later
    // would leave it false.
    for (int i = 0; i < 20 && !HasFx("FX_DropDust"); ++i) {
        Step(1);
        shookWithDust = HasFx("FX_DropDust") && Shaking();
    }
    EXPECT_TRUE(shookWithDust) << "the camera shakes as the dust shows";
    EXPECT_FALSE(HasFx("FX_Light"));
    Step(30);
    EXPECT_TRUE(HasFx("FX_Light"));
    // Leaves 3 s for the rest of the show. The list must hold one line, so a result screen opened
    // twice would fail as well.
    Step(60);
    EXPECT_EQ(RecordedWith("RewardBoxResultUI.Init: "),
              std::vector<std::string>{"RewardBoxResultUI.Init: 5"});
}

TEST_F(RewardBoxEnvironmentTest, ASkipInTheFirstWaitKeepsItsLengthThenTheDropShowsDustWithoutAShake)
{
    Env& show = Start(Box(6));
    Step(2);
    // One press sets the skip flag at 0.1 s but not the next-step flag, so the show hurries
    // without being told to advance.
    Env::OnSkipButton();
    Step(7);  // 0.45 s
    EXPECT_EQ(show.RewardBoxObj(), nullptr) << "a skip does not shorten the first wait";
    Step(2);
    // Two frames after the last check the crate, both effects and the end of the open clip are
    // there together. A played show would need many more frames to get from the drop to the light.
    ASSERT_NE(show.RewardBoxAnimation(), nullptr);
    EXPECT_TRUE(HasFx("FX_DropDust")) << "the skipped drop still shows its dust";
    EXPECT_TRUE(HasFx("FX_Light")) << "and the skipped burst its light";
    EXPECT_FALSE(Shaking());
    const Host::ClipState* open = show.RewardBoxAnimation()->GetState("RewardBox_normal_Open");
    ASSERT_NE(open, nullptr);
    EXPECT_GE(open->time, open->Length()) << "the open clip jumped to its end";
    // These 0.2 s are shorter than the 0.35 s shake, so one that started late would still be
    // active at this check.
    Step(4);
    EXPECT_FALSE(Shaking());
}

TEST_F(RewardBoxEnvironmentTest,
       CardsAreRevealedInRisingRaritySkinBeforeTheFirstEpicAndTheResultListsThatOrder)
{
    // "Unknown" in the first case gets no row here on purpose. A card without a row is still
    // revealed, and it comes before the common ones.
    auto& sheet = *Torka::GetGameData()->BattleDatasheet;
    for (const auto& [id, rarity] :
         {std::pair{"US_Epic", Torka::CardRarity::epic}, std::pair{"US_Rare", Torka::CardRarity::rare},
          std::pair{"US_Common", Torka::CardRarity::common}}) {
        auto card = std::make_shared<Torka::CardData>();
        card->id = id;
        card->rarity = rarity;
        sheet.CardData[id] = card;
    }
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, int32_t>> cards;
        // 0 stands for a crate without a skin, as the last case shows.
        int32_t skinId;
        std::vector<std::string> order;
        // The revealed cards and the skin, in order.
        std::vector<std::string> steps;
    };
    // The expected orders are not alphabetical: "US_Common" sorts before "Unknown" because 'S'
    // comes before 'n', and "US_Epic" before "US_Rare". Cards therefore has to keep the order in
    // which it was filled, and a container sorted by key would break the first case.
    const Case cases[] = {
        {"an epic card and a skin",
         {{"US_Epic", 1}, {"US_Rare", 2}, {"Unknown", 1}, {"US_Common", 3}},
         7,
         {"Unknown", "US_Common", "US_Rare", "US_Epic"},
         {"card Unknown", "card US_Common", "card US_Rare", "skin", "card US_Epic"}},
        {"no epic card: the skin after the last",
         {{"US_Rare", 2}, {"US_Common", 3}},
         7,
         {"US_Common", "US_Rare"},
         {"card US_Common", "card US_Rare", "skin"}},
        {"no skin",
         {{"US_Epic", 1}, {"US_Common", 3}},
         0,
         {"US_Common", "US_Epic"},
         {"card US_Common", "card US_Epic"}},
    };
    uint32_t id = 10;
    for (const Case& c : cases) {
        // Drops the calls recorded by the case before. Otherwise its result screen line would end
        // the tapping loop below before the new show had run.
        Torka::LobbyShell::Reset();
        auto result = Box(++id);
        result->SkinId = c.skinId;
        for (const auto& [key, count] : c.cards)
            result->Cards[key] = count;
        Env& show = Start(result);
        // A player tapping through: the skin preview waits for a tap.
        for (int i = 0; i < 200 && RecordedWith("RewardBoxResultUI.Init: ").empty(); ++i) {
            // A press before each frame, for up to 200 frames or 10 s, carries the show past the
            // steps that wait. The loop ends once the result screen is recorded, so a show that
            // hangs fails the comparisons and not the whole run.
            Env::OnSkipButton();
            Step(1);
        }
        std::vector<std::string> steps;
        // Position 5 is just past "card ", so the search finds the space after the id and cuts off
        // what follows it. When nothing follows, find gives npos and substr keeps the whole line.
        for (const std::string& line : Torka::LobbyShell::Calls()) {
            if (line.starts_with("card "))
                steps.push_back(line.substr(0, line.find(' ', 5)));
            else if (line.starts_with("skin "))
                steps.emplace_back("skin");
        }
        EXPECT_EQ(steps, c.steps) << c.name;
        std::vector<std::string> keys;
        for (const auto& [key, count] : show.TakeResult()->Cards)
            keys.push_back(key);
        EXPECT_EQ(keys, c.order) << c.name;
        // Reordering must carry the counts along: in the first case US_Epic moves from first to
        // last and still has to read 1.
        EXPECT_EQ(show.TakeResult()->Cards.at(c.cards.front().first), c.cards.front().second) << c.name;
        env->Clear();
        env.reset();
    }
}

TEST_F(RewardBoxEnvironmentTest, TheResultScreenOpensAtDepth103AndClearClosesEveryLayerTheShowOpened)
{
    Env& show = Start(Box(21));
    Host::Camera* uiCamera = manager->UICamera();
    ASSERT_NE(uiCamera, nullptr);
    const float depth = uiCamera->Depth;
    // A step's layer still open (a skip-through show stopped at its result screen) and a raised camera.
    auto* extra = show.OpenLayer<Torka::RewardBoxResultUI>("", Env::GoodsUIDepth);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->Panel()->Depth, 102);
    // Any value other than the saved depth would do. It lets the later check tell a restored
    // camera from one that was never touched.
    uiCamera->Depth = 20;
    // A Ref turns false once its object is destroyed, so it can be tested after Clear, where the
    // raw pointers could not be used.
    Host::Ref<OstrelLib::Engine::LUILayerBase> step = extra;
    Host::Ref<Host::SceneObject> stage = show.EnvironmentObj();
    Step(24);  // past the dust
    ASSERT_FALSE(show.FxObjects().empty());
    // The objects are copied out first because Clear empties the show's own list. Pooled effects
    // are switched off and not destroyed, so these references must stay valid while the objects
    // are inactive.
    std::vector<Host::Ref<Host::SceneObject>> fx;
    for (Host::SceneObject* o : show.FxObjects())
        fx.emplace_back(o);
    show.Clear();
    // One frame passes before the checks, so removals that finish in the next frame are done.
    Step(1);
    EXPECT_FALSE(step) << "the step's layer closed";
    EXPECT_FALSE(stage) << "the stage went";
    EXPECT_FLOAT_EQ(uiCamera->Depth, depth) << "the UI camera's depth is back";
    EXPECT_TRUE(show.FxObjects().empty());
    for (const auto& o : fx)
        EXPECT_TRUE(o && !o.Get()->ActiveSelf()) << "the effects went back to the pool";
    EXPECT_TRUE(manager->NormalTm()->Owner().ActiveSelf()) << "the normal layers show again";
    // The reference named show is dead from here on. The extra layer above had the same type as
    // the result screen, so it must be gone before the search below, which would otherwise find it
    // at once.
    env.reset();

    // Played out, the show ends on the result screen over the stage.
    Env& next = Start(Box(22));
    Env::OnSkipButton();
    auto* result = static_cast<Torka::RewardBoxResultUI*>(nullptr);
    // Up to 80 frames, or 4 s, with a single press. Searching through the manager finds the layer
    // the show opened itself.
    for (int i = 0; i < 80 && result == nullptr; ++i) {
        Step(1);
        result = manager->GetLayer<Torka::RewardBoxResultUI>();
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Panel()->Depth, Env::ResultUIDepth);
    EXPECT_NE(next.EnvironmentObj(), nullptr);
}

TEST_F(RewardBoxEnvironmentTest, TheSkipLayerAt100TakesTapsAndTheStripAfterAnotherShowOpensAt101)
{
    Env& show = Start(Box(25), true);
    Torka::SkipUI* skip = show.GetSkipUI();
    Torka::RewardBoxListUI* list = show.ListUI();
    ASSERT_NE(skip, nullptr);
    ASSERT_NE(list, nullptr) << "a show after another lists the crates";
    EXPECT_EQ(skip->Panel()->Depth, Env::SkipUIDepth);
    EXPECT_EQ(list->Panel()->Depth, Env::BoxListUIDepth);
    const Host::Camera* camera = manager->UICamera();
    const float x = static_cast<float>(camera->PixelWidth()) / 2;
    const float y = static_cast<float>(camera->PixelHeight()) / 3;
    // Press and release with no frame between them: the skip layer handles the tap as it arrives,
    // so the flags can be read straight away.
    Host::TouchInput::Press(x, y);
    Host::TouchInput::Release(x, y);
    EXPECT_TRUE(Env::SkipFlag()) << "a first tap hurries";
    EXPECT_FALSE(Env::NextStepFlag());
    Host::TouchInput::Press(x, y);
    Host::TouchInput::Release(x, y);
    EXPECT_TRUE(Env::NextStepFlag()) << "a second tap advances";
    Host::Ref<OstrelLib::Engine::LUILayerBase> skipRef = skip;
    Host::Ref<OstrelLib::Engine::LUILayerBase> listRef = list;
    show.Clear();
    Step(1);
    EXPECT_FALSE(skipRef);
    EXPECT_FALSE(listRef);
}

TEST_F(RewardBoxEnvironmentTest, TheStripIsWorthShowingWhenAnotherCrateIsPending)
{
    struct Case
    {
        const char* name;
        std::optional<std::vector<std::shared_ptr<Torka::RewardBoxTakeResult>>> pending;
        bool expected;
    };
    // All boxes have the same key, and the pending ones are other objects than the one given to
    // Start. Crate 31 can thus be recognised as "this crate" by its id, not by pointer or key.
    const Case cases[] = {
        {"none pending", std::nullopt, false},
        {"only this crate", std::vector{Box(31)}, false},
        {"another crate first", std::vector{Box(32)}, true},
        {"this crate and another", std::vector{Box(31), Box(33)}, true},
    };
    for (const Case& c : cases) {
        account->PendingRewardBox = c.pending;
        // A show that was never given a crate answers false even in the cases where crates are
        // pending.
        Env show;
        EXPECT_FALSE(show.HavePendingRewardBox()) << "without a crate result";
        Env& started = Start(Box(31));
        EXPECT_EQ(started.HavePendingRewardBox(), c.expected) << c.name;
        env->Clear();
        env.reset();
    }
}

TEST_F(RewardBoxEnvironmentTest, TheQueueMarksAShowAfterAnotherButNotAReopen)
{
    for (bool reopen : {false, true}) {
        Torka::LobbyShell::Reset();
        account->PendingRewardBox.reset();
        motion->QueueRewardBox(Box(40), false);
        // The prefix matches any crate id, so the single expected line shows both that one show
        // started and that it was not marked as following another.
        EXPECT_EQ(RecordedWith("RewardBoxEnvironment.Init: "),
                  std::vector<std::string>{"RewardBoxEnvironment.Init: 40"});
        // A draft crate is waiting when the first show ends.
        account->PendingRewardBox = std::vector{Box(41, true)};
        Torka::RewardBoxResultUI::FinishReward(Box(40), reopen);
        // The prefix ends at the id, so it catches the line with and without "after another", and
        // the comparison then decides which of the two was recorded.
        EXPECT_EQ(RecordedWith("RewardBoxEnvironment.Init: 41"),
                  std::vector<std::string>{reopen ? "RewardBoxEnvironment.Init: 41"
                                                  : "RewardBoxEnvironment.Init: 41 after another"});
        // Ends the second show so that the queue is free when the loop runs again. These shows
        // belong to the queue; env stays null throughout this test.
        motion->GetRewardBoxQueue().Finish(false);
        Step(1);
    }
}

}  // namespace
}  // namespace TorkaTest
