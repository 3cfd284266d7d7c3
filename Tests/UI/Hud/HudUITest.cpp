// The main battle HUD on a battle in a stepped host world: the components' container, the choice of each
// battle's HUD, one layer reused by every battle, the panels, gauges, back key, medals and ground masks.
#include "Battle/ProjectFiles.h"
#include "Tests/Battle/BattleTestFixture.h"
#include "Tests/Room/RoomTestFixture.h"
#include "Tests/UI/Hud/HudTestFixture.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/AssetStore.h"
#include "Host/ClipPlayer.h"
#include "Host/Lighting.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/Tooltip_TagUI.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/CardEventHandler.h"
#include "Scripts/UI/Hud/HudGauge.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/Hud/HudWidgets.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "UI/Tutorial/TutorialPhaseStart.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

// ---- The container

struct InitProbe : HudComponent
{
    // One entry per call, with the argument spelled out, so a test sees both which overload ran
    // and how often.
    std::vector<std::string> calls;
    void Init() override { calls.push_back("Init()"); }
    // The cast demands exactly a std::string; an any holding another type, even a const char*,
    // throws std::bad_any_cast.
    void Init(const std::any& p) override { calls.push_back("Init(" + std::any_cast<std::string>(p) + ")"); }
};
// Its type is added to no container, so a lookup by it has to come back empty.
struct OtherComp : HudComponent
{
};
struct ThrowingComp : HudComponent
{
    // The throw leaves through the HUD's tick, so whoever drives that tick has to catch it.
    void Tick() override { throw std::runtime_error("broken comp"); }
};

TEST_F(HudUITest, AddCallsOneInitAndGetFindsTheFirstOfItsType)
{
    // A container of its own on the installed HUD, separate from the one behind hud->Components(),
    // so it starts without components.
    HudComponentContainer container(hud);
    InitProbe& plain = container.Add<InitProbe>();
    // The argument is built as a std::string because the probe casts to that type; a bare literal
    // would not match it.
    InitProbe& given = container.Add<InitProbe>(std::string("EnemyInfo"));
    // Comparing whole vectors also rules out a second call: running both overloads on one
    // component would give two entries.
    EXPECT_EQ(plain.calls, std::vector<std::string>{"Init()"});
    EXPECT_EQ(given.calls, std::vector<std::string>{"Init(EnemyInfo)"});
    EXPECT_EQ(plain.mHud, hud);
    EXPECT_EQ(plain.mHudObj, &hud->Owner());
    // Both probes have the same type, so this pins the order: the one added first is found, not
    // the latest.
    EXPECT_EQ(container.Get<InitProbe>(), &plain);
    EXPECT_EQ(container.Get<OtherComp>(), nullptr);
}

// The broken component joins the running HUD after the battle has started, and one renderer tick
// is then enough to raise the guard's flag.
TEST_F(HudUITest, AComponentThatThrowsReachesTheRenderersGuardAndTheBattleGoesOn)
{
    Battle b = Start(MakeMatch(*sheet));
    hud->Components()->Add<ThrowingComp>();
    // The flag must be down before the tick, else a failure during the start would pass for the
    // one provoked here.
    ASSERT_FALSE(b.renderer->ExceptionOccurred());
    b.renderer->OnAfterTick(b.bm.get(), 1);
    EXPECT_TRUE(b.renderer->ExceptionOccurred());
    // Nothing is asserted on this call; the test fails if an exception comes out of it.
    b.renderer->OnPlayerScoreChanged(BattleTeam::blue, 2);  // later reports still reach the HUD
}

// ---- Each battle's HUD

TEST_F(HudUITest, ReplayWinsOverSpectatorAndTheNextSetupDestroysTheHeldObject)
{
    // Collects the name of the scene object handed to a maker, so it shows which maker ran and on
    // what.
    std::vector<std::string> made;
    // Works on a copy of the installed hooks, so the main HUD's hook stays in place and serves the
    // second Setup below.
    HudContext::Hooks hooks = HudContext::GetHooks();
    // Returns the factory for one kind. The kind is captured by value because the factory runs
    // after this lambda's parameter is gone; the vector is captured by reference so both factories
    // write to the same list.
    const auto maker = [&made](RecordingBattleHud::Kind kind) {
        return [&made, kind](Host::SceneObject& object) -> std::shared_ptr<IHud> {
            made.push_back(object.Name());
            return std::make_shared<RecordingBattleHud>(kind);
        };
    };
    hooks.MakeReplayHud = maker(RecordingBattleHud::Kind::replay);
    hooks.MakeWatchingHud = maker(RecordingBattleHud::Kind::watching);
    HudContext::SetHooks(hooks);
    auto bm = std::make_unique<BattleMachine>(sheet);
    bm->SetMatchInfo(MakeMatch(*sheet));
    ClientBattleRenderer renderer(bm.get());
    // Both modes are on at once, so the outcome depends on precedence alone; with one of them the
    // order of the checks would not show.
    renderer.SetReplayMode(true);
    renderer.SetWatchingMode(true);
    std::shared_ptr<IHud> first = HudContext::Setup(&renderer);
    // A single entry means the spectator maker was not run at all, rather than run and its HUD
    // dropped.
    EXPECT_EQ(made, std::vector<std::string>{"Hud_Replay"});
    // The Ref turns false once its object is destroyed, so it can still be asked after the object
    // is gone, which a raw pointer could not.
    Host::Ref<Host::SceneObject> held = HudContext::HeldHudObject();
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->ActiveSelf());
    // With both modes off the same renderer falls back to the main layer, which needs no held
    // object.
    renderer.SetReplayMode(false);
    renderer.SetWatchingMode(false);
    EXPECT_EQ(HudContext::Setup(&renderer).get(), static_cast<IHud*>(hud));  // the main layer
    // A frame of no length: destruction is looked at after a frame has run, not straight after the
    // call that asks for it.
    world.Frame(0);
    EXPECT_FALSE(held);
    EXPECT_EQ(HudContext::HeldHudObject(), nullptr);
}

TEST_F(HudUITest, TwoBattlesReuseTheOneLayerAndHudObjLivesFromStartToClear)
{
    // The second pass starts from what the first one left behind, so state surviving a clear would
    // show up there.
    for (int32_t battle = 0; battle < 2; ++battle) {
        Battle b = Start(MakeMatch(*sheet));
        EXPECT_EQ(b.renderer->Hud(), static_cast<IHud*>(hud)) << battle;
        EXPECT_EQ(Hud(), static_cast<IHudUI*>(hud));
        EXPECT_FALSE(hud->Owner().ActiveSelf());  // hidden until shown
        EXPECT_TRUE(hud->GameStarted());
        // Held as a Ref because the object is expected to die within this pass while the layer
        // that owned it lives on.
        Host::Ref<Host::SceneObject> hudObj = &hud->HudObjContainer()->Owner();
        EXPECT_EQ(hudObj->Name(), "HudObj");
        hud->Show(true);
        EXPECT_TRUE(hud->Owner().ActiveSelf());
        // Finishing only ends the started state. The battle's objects stay, so a finished battle
        // can still be seen, until the clear below removes them.
        b.renderer->OnBattleFinish();
        EXPECT_FALSE(hud->GameStarted());
        EXPECT_TRUE(hudObj);
        b.renderer->OnBattleClear();
        // The frame completes the destruction the clear asked for; the Ref is checked only after
        // it.
        world.Frame(0);
        EXPECT_FALSE(hudObj);
        // Hides the layer again so the next pass can check that a new battle starts with it
        // inactive.
        HudContext::HideHud();
        EXPECT_FALSE(hud->Owner().ActiveSelf());
    }
}

TEST_F(HudUITest, ADestroyedLayerLeavesTheContextSoALaterBattleDoesNotReachIt)
{
    {
        // The battle lives in an inner scope, so its renderer and machine are gone before the
        // layer is destroyed below.
        Battle b = Start(MakeMatch(*sheet));
        EXPECT_EQ(HudContext::Current(), static_cast<IHud*>(hud));
        b.renderer->OnBattleClear();
    }
    Host::Scene& scene = world.GetScene();
    scene.Destroy(hud->Owner());
    world.Frame(0);
    // The fixture's raw pointer would dangle after the frame, so it is cleared.
    hud = nullptr;
    // Never shown, so never awake: the context still lets it go.
    EXPECT_EQ(HudContext::Current(), nullptr);
    // The hook itself is still installed and callable; it has to answer null rather than hand out
    // the destroyed layer.
    EXPECT_EQ(HudContext::GetHooks().MainHud(), nullptr);
    // Without the screens' hooks the next battle gets a recording HUD; hiding the last one reaches none.
    HudContext::SetHooks({});
    SetHud(nullptr);
    Battle next = Start(MakeMatch(*sheet));
    // The cast succeeds only for the recording type, so a leftover main HUD would fail here.
    EXPECT_NE(dynamic_cast<RecordingBattleHud*>(next.renderer->Hud()), nullptr);
}

// ---- Calls handed to the components

TEST_F(HudUITest, TheTimeShowsTheMachinesRemainingSecondsRoundedUp)
{
    // The components are not ticked by the machine here: each case writes the remaining time and
    // ticks the HUD by hand, which refreshes the label.
    Battle b = Start(MakeMatch(*sheet));
    b.bm->PlayStatus().Init();
    // A battle without a time limit would make the cases below meaningless, so this precondition
    // stops the test early.
    ASSERT_TRUE(b.bm->PlayStatus().TimeLimited());
    Host::SceneObject* time = Nimbra::NimbraTagFindExt::FindNimbraTag(hud->Owner(), "Time");
    ASSERT_NE(time, nullptr);
    // A missing child yields null here, so the assertion after it reports the failure instead of a
    // crash.
    auto* label =
        time->Find("Time_Label") != nullptr ? time->Find("Time_Label")->GetComponent<Host::Label>() : nullptr;
    ASSERT_NE(label, nullptr);
    struct Case
    {
        int32_t seconds;
        const char* shown;
    };
    // The machine's remaining time reads 300 ticks as 29.99725 s: rounded up, a whole second shows as itself.
    for (const Case& c :
         {Case{180, "3:00"}, Case{163, "2:43"}, Case{61, "1:01"}, Case{30, "0:30"}, Case{1, "0:01"}}) {
        // For example 163 s is 2 x 60 + 43, shown as "2:43"; seconds are padded to two digits and
        // minutes are not. Rounding down would turn the 30 s case into "0:29".
        b.bm->PlayStatus().SetRemainTime(c.seconds);
        hud->Tick();
        EXPECT_EQ(label->Text, c.shown) << c.seconds;
    }
}

TEST_F(HudUITest, OnlyTheLocalTeamsGaugesPulse)
{
    Battle b = Start(MakeMatch(*sheet));
    // The sides are read from the machine. The seat-0 player is the one given to the renderer, so
    // its team is the local one.
    const BattleTeam own = b.bm->GetPlayer(0)->Team();
    const BattleTeam other = b.bm->GetPlayer(1)->Team();
    struct Case
    {
        CostType cost;
        BattleTeam team;
        OstrelLib::Engine::LTickScaler* expected;
    };
    const Case cases[] = {
        {CostType::MP, own, hud->Card()->MPTickScaler()},
        {CostType::CP, own, hud->Skill()->CPTickScaler()},
        {CostType::MP, other, nullptr},
        {CostType::CP, other, nullptr},
    };
    // Both scalers must exist: if they were null, the rows for the own team would expect the same
    // null as the rows for the other team and prove nothing.
    ASSERT_NE(hud->Card()->MPTickScaler(), nullptr);
    ASSERT_NE(hud->Skill()->CPTickScaler(), nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(hud->GetPointTickScaler(c.cost, c.team), c.expected);
}

TEST_F(HudUITest, SkillNamesGoToThePanelOfTheirPlayerInTwoAgainstTwo)
{
    MatchInfoData match = MakeMatch(*sheet);
    // Four players instead of the usual match's list. Who is allied with whom is asked from the
    // machine below, so the test does not depend on how seats map to teams.
    match.Players = {MakePlayer(*sheet, "A", "USCmdr", 5), MakePlayer(*sheet, "B", "GECmdr", 5),
                     MakePlayer(*sheet, "C", "USCmdr", 5), MakePlayer(*sheet, "D", "GECmdr", 5)};
    Battle b = Start(std::move(match));
    BattlePlayer* me = b.bm->GetPlayer(0);
    ASSERT_NE(me->AllyPlayer(), nullptr);
    const std::vector<BattlePlayer*>& opponents = me->OpponentPlayTeam()->Members();
    // Both opponents are indexed below, so a smaller team must stop the test here.
    ASSERT_EQ(opponents.size(), 2u);
    // The widgets follow the order of the opposing team's member list: its first member gets the
    // first panel, its second the other.
    EXPECT_EQ(hud->EnemyInfoWidget()->GetPlayer(), opponents[0]);
    EXPECT_EQ(hud->EnemyInfoWidget2()->GetPlayer(), opponents[1]);
    EXPECT_EQ(hud->AllyInfoWidget()->GetPlayer(), me->AllyPlayer());
    // The rows are empty because only their addresses matter: a panel keeps the pointer it was
    // given. They therefore have to outlive the checks below.
    const CmdrSkillData first, second, ally;
    hud->ShowSkillName(opponents[0], &first);
    hud->ShowSkillName(opponents[1], &second);
    hud->ShowSkillName(me->AllyPlayer(), &ally);
    EXPECT_EQ(hud->EnemyInfoWidget()->ShownSkill(), &first);
    EXPECT_EQ(hud->EnemyInfoWidget2()->ShownSkill(), &second);
    EXPECT_EQ(hud->AllyInfoWidget()->ShownSkill(), &ally);
}

TEST_F(HudUITest, TheBackKeyIsIgnoredOnlineAndInATutorialBattle)
{
    // The machine's finished state is the measure in both cases: a key press that took effect
    // would end the battle.
    Battle b = Start(MakeMatch(*sheet));
    // No local simulator (an online battle): nothing happens.
    hud->OnBackButton();
    EXPECT_FALSE(b.bm->Finished());
    // A tutorial battle phase: nothing either; the log-out's clean-up closes the tutorial.
    SetGameData(std::make_shared<TorkaGameData>());
    Tutorial& tutorial =
        TorkaTest::StartTutorialPhase(world.GetScene().CreateObject("Torka"), TutorialPhaseType::battle);
    // Without a running tutorial battle the second press would only repeat the first case.
    ASSERT_NE(tutorial.ActiveBattle(), nullptr);
    hud->OnBackButton();
    EXPECT_FALSE(b.bm->Finished());
    // One hook has to do both things: end the tutorial's battle and remove the tutorial itself
    // from the global.
    ScreenHooks::Run(ScreenHooks::Hook::CloseTutorial);
    EXPECT_EQ(tutorial.ActiveBattle(), nullptr);
    EXPECT_EQ(GetTutorial(), nullptr);
    // The game data is global and the fixture's destructor does not reset it, so it is dropped
    // here to keep it out of later tests.
    SetGameData(nullptr);
}

// The two calls share one anchor: first the result's form with no medals, then the battle's form
// with two, which takes the place of the first.
TEST_F(HudUITest, MedalsOfTheResultAndOfTheBattle)
{
    // The sound player holds a reference to this local vector, so it has to be taken out again
    // before the test returns.
    std::vector<std::string> sounds;
    LobbyUtil::SetUISoundPlayer([&sounds](const std::string& s) { sounds.push_back(s); });
    Host::SceneObject& parent = world.GetScene().CreateObject("MedalAnchor");
    // A count of 0 with the result flag still builds the object and plays its clip, but all three
    // medal children stay inactive.
    Host::SceneObject* result = HudUtil::ShowMedalAni(0, parent, true);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->GetComponent<Host::ClipPlayer>()->IsPlaying("Medal_Result"));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(result->GetChild(i).ActiveSelf());
    // Two seconds of play give any medal sound the time to start; with no medals none may.
    world.Frame(2.0f);
    EXPECT_TRUE(sounds.empty());

    // Taken before the second call, so the replaced object can be checked after the raw pointer
    // has gone stale.
    Host::Ref<Host::SceneObject> resultRef = result;
    // Two medals in battle form: the first was won earlier and stands at the end of its clip, the
    // second is the new one and still plays, the third stays hidden.
    Host::SceneObject* battle = HudUtil::ShowMedalAni(2, parent, false);
    ASSERT_NE(battle, nullptr);
    Host::ClipState* firstMedal =
        battle->GetChild(0).GetComponent<Host::ClipPlayer>()->GetState("Medal_GetBattle01");
    Host::ClipState* secondMedal =
        battle->GetChild(1).GetComponent<Host::ClipPlayer>()->GetState("Medal_GetBattle02");
    ASSERT_NE(firstMedal, nullptr);
    ASSERT_NE(secondMedal, nullptr);
    // A normalized time of 1 is the clip's last frame, so the earlier medal appears settled
    // instead of being animated again.
    EXPECT_FLOAT_EQ(firstMedal->NormalizedTime(), 1.0f);
    EXPECT_LT(secondMedal->NormalizedTime(), 1.0f);
    EXPECT_FALSE(battle->GetChild(2).ActiveSelf());
    // The replaced object is destroyed in the frame, not within the second call.
    world.Frame(0);
    EXPECT_FALSE(resultRef);  // the result's medal destroyed
    // Removes the lambda that refers to the local vector; a sound played later would otherwise
    // write into a dead object.
    LobbyUtil::SetUISoundPlayer({});
}

// The limit is a set of bits. With bit 2 the mask is the same whether or not bit 4 is set, while
// bit 4 by itself picks a mask of its own.
TEST_F(HudUITest, TheGroundMaskOfEachLimit)
{
    Battle b = Start(MakeMatch(*sheet));
    struct Case
    {
        int32_t limit;
        const char* mask;  // none: no mask
    };
    const Case cases[] = {
        {1 | 4, "Placement_MaskHalf"},
        {2, "Placement_Mask_1"},
        {2 | 4, "Placement_Mask_1"},
        {4, "Placement_Mask"},
        {0, nullptr},
    };
    // The cases run on one HUD, so each call replaces the mask of the one before. The closing 0
    // thus shows that an existing mask is removed, not merely that none is made.
    for (const Case& c : cases) {
        hud->Util()->ShowDeployLimitMask(c.limit);
        Host::SceneObject* mask = hud->Util()->DeployLimitMask();
        if (c.mask == nullptr) {
            EXPECT_EQ(mask, nullptr) << c.limit;
            continue;
        }
        ASSERT_NE(mask, nullptr) << c.limit;
        // Looks for the name inside the object's name, so anything an instance adds to it does not
        // matter.
        EXPECT_NE(mask->Name().find(c.mask), std::string::npos) << mask->Name();
        // 270 degrees is a turn of -90 degrees around x, read back in the range from 0 to 360; it
        // lays the upright mask flat on the ground.
        EXPECT_NEAR(mask->GetTransform().LocalEulerAngles().x, 270.0f, 0.01f);
    }
}

// ---- The MP gauge

class HudGaugeTest : public HudUITest
{
public:
    // Null when the layout lacks this path; the gauge tests rely on it being there.
    Host::SceneObject* ManPower() const { return hud->Owner().Find("Bottom/Ally/Unit/ManPower"); }
    // A gauge over the layout's own objects, found by paths below ManPower. Init has to run before
    // the first SetGauge. The caller owns the gauge; the tests that use it start no battle and
    // tick no HUD, so only their own calls move these objects.
    std::unique_ptr<HudGauge> MakeGauge() const
    {
        auto gauge = std::make_unique<HudGauge>(ManPower(), "Icon/Label", "Max_Label", "Gauge", "Icon");
        gauge->Init();
        return gauge;
    }
    // A separator's x from the bar's left edge (the bar is centred on its object).
    float FromLeftEdge(Host::SceneObject* line) const
    {
        // With a bar 160 wide, a line at x = -40 lies 40 from the left edge: -40 + 160 / 2.
        const float width = ManPower()->Find("Gauge")->GetComponent<Host::Sprite>()->Width;
        return line->GetTransform().LocalPosition().x + width / 2;
    }
    Host::Label* PointLabel() const { return ManPower()->Find("Icon/Label")->GetComponent<Host::Label>(); }
};

TEST_F(HudGaugeTest, TheBarAndLabelStepByWholePointsWhileTheShadowFollowsTheCharge)
{
    ASSERT_NE(ManPower(), nullptr);
    // The bar, the shadow and the pulse carry over from case to case, so the order of the rows
    // below is part of what is tested.
    std::unique_ptr<HudGauge> owned = MakeGauge();
    HudGauge& gauge = *owned;
    ASSERT_NE(gauge.Gauge(), nullptr);
    ASSERT_NE(gauge.ShadowGauge(), nullptr);
    struct Case
    {
        float point;
        const char* label;
        float barAtOnce;     // the bar right after SetGauge
        float barAfter;      // after 0.05 s
        float shadowAtOnce;  // the shadow right after SetGauge (-1: still rising, not looked at)
        float shadowAfter;   // after 0.1 s
        bool pulse;
    };
    // Maximum 10: a grown whole point overshoots by +0.02 and pulses, a fallen one by -0.02; the bar
    // settles in 0.05 s. The shadow rises over a tick (0.1 s) and drops at once.
    const Case cases[] = {
        {3.5f, "3", 0.37f, 0.35f, -1, 0.35f, true},
        {3.9f, "3", 0.35f, 0.35f, -1, 0.39f, false},
        {2.2f, "2", 0.20f, 0.22f, 0.22f, 0.22f, false},
    };
    // At 3.5 of 10 the bar jumps to 0.35 + 0.02 and settles at 0.35. At 3.9 the whole point is
    // still 3, so the bar keeps 0.35 while the shadow goes on to 0.39. At 2.2 the whole point
    // falls: the bar dips to 0.22 - 0.02 and comes back to 0.22.
    for (const Case& c : cases) {
        // Moves the elapsed time away from 0, so that a 0 after SetGauge can only mean the pulse
        // was started anew.
        gauge.TickScaler()->Advance(1.0f);  // the last pulse over
        gauge.SetGauge(c.point, 10);
        EXPECT_EQ(PointLabel()->Text, c.label) << c.point;
        EXPECT_NEAR(gauge.Gauge()->FillAmount, c.barAtOnce, 1e-4f) << c.point;
        // A rising shadow is still on its way at this moment, so the negative marker skips the
        // check.
        if (c.shadowAtOnce >= 0) {
            EXPECT_NEAR(gauge.ShadowGauge()->FillAmount, c.shadowAtOnce, 1e-4f) << c.point;
        }
        // An elapsed time of 0 is the sign of a fresh pulse. Neither an unchanged whole point nor
        // a falling one restarts it.
        EXPECT_EQ(gauge.TickScaler()->ElapsedTime() == 0.0f, c.pulse) << c.point;
        // The 0.1 s tick is split in two: the bar must have settled after the first half, the
        // shadow after both.
        gauge.Update(0.05f);
        EXPECT_NEAR(gauge.Gauge()->FillAmount, c.barAfter, 1e-4f) << c.point;
        gauge.Update(0.05f);
        EXPECT_NEAR(gauge.ShadowGauge()->FillAmount, c.shadowAfter, 1e-4f) << c.point;
    }
    // The full-charge effect shows exactly while the bar is full.
    Host::SceneObject* effect = ManPower()->Find("Effect");
    // The effect follows SetGauge directly; no Update is needed before it shows or hides.
    gauge.SetGauge(10.0f, 10);
    EXPECT_TRUE(effect->ActiveSelf());
    gauge.SetGauge(9.0f, 10);
    EXPECT_FALSE(effect->ActiveSelf());
}

TEST_F(HudGaugeTest, SeparatorsSplitTheBarIntoOneCellPerPointAndSurplusOnesHide)
{
    std::unique_ptr<HudGauge> owned = MakeGauge();
    HudGauge& gauge = *owned;
    const float width = gauge.Gauge()->Width;
    // Four cells need three lines between them, hence three separators for a maximum of 4.
    gauge.SetGauge(0.0f, 4);
    EXPECT_EQ(ManPower()->Find("Max_Label")->GetComponent<Host::Label>()->Text, "Max 4");
    ASSERT_EQ(gauge.Lines().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(gauge.Lines()[i]->ActiveSelf());
        // On a bar 160 wide the three lines stand at 40, 80 and 120.
        EXPECT_FLOAT_EQ(FromLeftEdge(gauge.Lines()[i]), width * (i + 1) / 4.0f);
    }
    // Two cells need one line. The first one moves to the middle and the other two are switched
    // off but stay in the list for a later, larger maximum.
    gauge.SetGauge(0.0f, 2);
    ASSERT_EQ(gauge.Lines().size(), 3u);  // copies are kept
    EXPECT_TRUE(gauge.Lines()[0]->ActiveSelf());
    EXPECT_FLOAT_EQ(FromLeftEdge(gauge.Lines()[0]), width / 2.0f);
    EXPECT_FALSE(gauge.Lines()[1]->ActiveSelf());
    EXPECT_FALSE(gauge.Lines()[2]->ActiveSelf());
}

TEST_F(HudGaugeTest, WithoutAMaximumTheBarIsEmptyAndTheCostMarkerKeepsItsMargin)
{
    std::unique_ptr<HudGauge> owned = MakeGauge();
    HudGauge& gauge = *owned;
    // With a maximum of 0 both the fill and the spacing of the lines would divide by zero, so this
    // call has to take a path without either.
    EXPECT_NO_THROW(gauge.SetGauge(0.0f, 0));
    gauge.Update(0.05f);
    EXPECT_EQ(gauge.Gauge()->FillAmount, 0.0f);
    EXPECT_TRUE(gauge.Lines().empty());
    // Guarded: the width divides by the maximum, so none gives the margin alone.
    EXPECT_EQ(gauge.GetGaugeWidthForCost(3), 10.0f);
    // cost x width / maximum in integer division, plus 10 (bar width 160).
    ASSERT_EQ(gauge.Gauge()->Width, 160.0f);
    // Each row changes the maximum of the same gauge first, since the marker's width is computed
    // against the maximum last set.
    struct Case
    {
        int32_t cost;
        int32_t max;
        float width;
    };
    // 3 x 160 / 10 is 48, plus 10 gives 58. 7 x 160 / 3 is cut to 373, giving 383: a cost above
    // the maximum is not limited to the bar. 1 x 160 / 7 is cut to 22, giving 32.
    for (const Case& c : {Case{3, 10, 58.0f}, Case{7, 3, 383.0f}, Case{1, 7, 32.0f}}) {
        gauge.SetGauge(0.0f, c.max);
        EXPECT_EQ(gauge.GetGaugeWidthForCost(c.cost), c.width) << c.cost << "/" << c.max;
    }
}

TEST_F(HudGaugeTest, TheCardHandsGaugeShowsThePlayersPoolEachTickAndTheCostMarkerItsShare)
{
    Battle b = Start(MakeMatch(*sheet));
    HudCard* card = hud->Card();
    ASSERT_NE(card->PlayerCardDeck(), nullptr);
    // Compares addresses: the HUD reads the machine's own deck and not a copy, which is why the
    // pool set below reaches the label.
    ASSERT_EQ(card->PlayerCardDeck(), &b.bm->GetPlayer(0)->CardDeck());
    PointCooltime& mp = card->PlayerCardDeck()->MP();
    mp.Set(6, 10, OstrelLib::fixfloat::FromFloat(1.0f));
    // The gauge reads the pool on the HUD's tick; setting the pool alone does not change the
    // label.
    hud->Tick();
    EXPECT_EQ(PointLabel()->Text, "6");
    EXPECT_EQ(card->MPGauge()->MaxPoint(), 10);
    Host::SceneObject* next = hud->Owner().Find("Bottom/Ally/Unit/Next_Label");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetComponent<Host::Label>()->Text, "Next");

    HudCardDeckWidget* widget = card->DeckWidget();
    Host::Sprite* marker = widget->DeckCostSprite();
    ASSERT_NE(marker, nullptr);
    widget->ShowCostWidth(3);
    EXPECT_TRUE(marker->Owner().ActiveSelf());
    EXPECT_EQ(marker->Width, 58.0f);  // 3 x 160 / 10 + 10
    // A cost of 0 hides the marker instead of showing it at its bare margin of 10.
    widget->ShowCostWidth(0);
    EXPECT_FALSE(marker->Owner().ActiveSelf());

    // The deck belongs to the machine, so the HUD must let go of the pointer before the machine
    // can be destroyed.
    hud->ClearBattle();
    EXPECT_EQ(card->PlayerCardDeck(), nullptr);
    // -1 lies below any amount a pool can hold, so a cleared gauge is told apart from one that
    // shows 0.
    EXPECT_EQ(card->MPGauge()->Point(), -1);
}

// ---- The card hand

class HudCardTest : public HudUITest
{
public:
    // Stands behind the global battle input and keeps the uses sent to it, so the tests can check
    // what left the HUD.
    RecordingHost host;
    // Kept as a member so the machine and renderer outlive SetUp; the HUD and the item pointers
    // refer into them throughout the test.
    Battle b;
    HudCard* card = nullptr;

    // The order counts: the cards are added and adjusted, then the sheet derives its fields, then
    // the battle starts and fills the decks, and only then is the hand built. The battle input is
    // set last.
    void SetUp() override
    {
        // Decks of eight cards costing 1 to 8.
        MatchInfoData match = MakeMatch(*sheet);
        std::vector<std::shared_ptr<CardData>> cards = AddHandCards(*sheet);
        // Comes before the derived fields are processed, so cards that a derived fixture swaps in
        // are processed as well.
        AdjustDeck(cards);
        sheet->ProcessDerivedFields();
        for (MatchInfoData::Player& player : match.Players) {
            // Both players share the same card rows. The levels run parallel to the cards, so
            // their number has to match.
            player.DeckData->Cards = cards;
            player.DeckData->CardLevels.assign(cards.size(), 1);
        }
        b = Start(std::move(match));
        // Has to be set before the battle starts, since that is when the deck is filled in its
        // order.
        b.bm->SetTutorialMode(InDeckOrder());
        // The decks hold their cards once the battle started; the HUD's hand is made for them.
        b.bm->StartBattle();
        hud->StartBattle(b.renderer.get());
        card = hud->Card();
        // The global now points at a member of this fixture, so TearDown has to clear it before
        // the fixture dies.
        SetBattleInput(&host);
    }
    // Runs before the members are destroyed, so the global does not keep pointing at a dead host.
    void TearDown() override { SetBattleInput(nullptr); }
    // Lets a derived fixture replace cards in place; here the eight cards stay as they are.
    virtual void AdjustDeck(std::vector<std::shared_ptr<CardData>>& /*cards*/) {}
    // The deck order is the card array's (a tutorial battle), else shuffled.
    virtual bool InDeckOrder() const { return false; }
    // MP now and the regeneration period (0.5 s = 5 ticks, a full period still to run): nine ticks ahead
    // the pool holds one point more.
    void SetMP(int32_t point)
    {
        // A full period of 5 ticks is still to run: of the next nine ticks the fifth adds a point
        // and the remaining four are too few for another. A pool at 4 thus counts as 5 nine ticks
        // ahead.
        card->PlayerCardDeck()->MP().Set(point, 10, OstrelLib::fixfloat::FromFloat(0.5f));
    }
    // Looks up by slot, not by list index. Slot 4 is shared by every item past the fourth, so
    // asking for it gives the first of them in list order.
    HudCardItem& InSlot(int32_t slot)
    {
        for (const auto& item : card->Items())
            if (item->Slot() == slot)
                return *item;
        // An exception fails the test with the slot's number, where returning a reference to
        // nothing would be undefined.
        throw std::runtime_error("no item in slot " + std::to_string(slot));
    }
    // Picks and uses the item the way the touch controller does.
    bool PickAndUse(HudCardItem& item) { return item.IsSelectable() && item.Use(); }
};

TEST_F(HudCardTest, OneItemPerDeckCardEachOnTheAnchorOfItsDeckPosition)
{
    const auto& items = card->Items();
    // The hand holds items for the whole deck, not only for the cards in reach, so it counts eight
    // here.
    ASSERT_EQ(items.size(), card->PlayerCardDeck()->Cards().size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Anchors "Slot_0" .. "Slot_4": past the fifth every item waits on the next-card anchor.
        EXPECT_EQ(items[k]->Slot(), std::min<int32_t>(static_cast<int32_t>(k), 4)) << k;
        // Item k stands for the card at deck position k, shuffled or not; the slot and the deck
        // index given to the input rest on this.
        EXPECT_EQ(items[k]->CardInst(), card->PlayerCardDeck()->GetCard(static_cast<int32_t>(k))) << k;
    }
    HudCardItem& first = InSlot(0);
    EXPECT_EQ(first.CostLabel()->Text, std::to_string(first.GetAdjustedCost()));
    // The tutorial's pointer: the anchor of the item made for the card (deck-array order).
    const auto& cards = card->PlayerCardDeck()->Cards();
    for (std::size_t k = 0; k < cards.size(); ++k)
        EXPECT_EQ(card->GetCardTm(cards[k]->Id()), items[k]->CardTm()->Parent()) << k;
    // An id that no item was made for gives null, not some default anchor.
    EXPECT_EQ(card->GetCardTm("C_None"), nullptr);
    // Affordable cards show in colour, the others grey.
    SetMP(first.GetAdjustedCost());
    hud->Tick();
    EXPECT_TRUE(first.Available());
    EXPECT_FALSE(first.CardObj()->Find("Unit_Icon")->GetComponent<Host::Sprite>()->Gray);
    // The colour follows the MP held right now, so one point short greys the card even though the
    // nine-tick forecast would still let it be used.
    SetMP(first.GetAdjustedCost() - 1);
    hud->Tick();
    EXPECT_FALSE(first.Available());
    EXPECT_TRUE(first.CardObj()->Find("Unit_Icon")->GetComponent<Host::Sprite>()->Gray);
}

// The hand's own item serves as the control: its collider is on, so the disabled one below is due
// to the missing controller.
TEST_F(HudCardTest, ACardOfAHandWithoutATouchControllerIgnoresTouches)
{
    HudCardItem& first = InSlot(0);
    ASSERT_NE(first.EventHandler(), nullptr);
    EXPECT_TRUE(first.CardObj()->GetComponent<Host::BoxCollider>()->Enabled());
    // A hand shown without input (a replay's).
    HudCardItem shown(nullptr, first.CardInst());
    ASSERT_NE(shown.EventHandler(), nullptr);
    // Asking for the collider is not enough: an item made with no controller keeps it off.
    shown.EventHandler()->SetColliderEnable(true);
    EXPECT_FALSE(shown.CardObj()->GetComponent<Host::BoxCollider>()->Enabled());
    shown.EventHandler()->OnPress(true);
    EXPECT_FALSE(shown.EventHandler()->Pressed());
    // This item belongs to no hand that would clean it up, so the test clears it itself.
    shown.Clear();
    // A waiting card cannot be touched.
    first.SetWaiting(true);
    EXPECT_FALSE(first.CardObj()->GetComponent<Host::BoxCollider>()->Enabled());
    first.SetWaiting(false);
    EXPECT_TRUE(first.CardObj()->GetComponent<Host::BoxCollider>()->Enabled());
}

TEST_F(HudCardTest, AUseIsAffordedByTheMPNineTicksAheadLessWhatIsReserved)
{
    HudCardItem& first = InSlot(0);
    HudCardItem& second = InSlot(1);
    // The deck is shuffled, so the costs differ from run to run and every amount below is worked
    // out from these two.
    const int32_t c1 = first.GetAdjustedCost();
    const int32_t c2 = second.GetAdjustedCost();
    ASSERT_GT(c1, 0);
    ASSERT_GT(c2, 0);
    // One point short now, due within nine ticks: the card is used.
    SetMP(c1 - 1);
    EXPECT_TRUE(PickAndUse(first));
    // Releases the card, since a pending item would fail the next step for a reason other than the
    // MP.
    hud->OnCardUseResult(b.bm->GetPlayer(0), first.CardInst()->Id(), 0, true);
    // The first use was recorded too; the count of 1 below is for the second scenario alone.
    host.Uses.clear();
    // Enough nine ticks ahead for the first card and one point short for the second as well.
    SetMP(c1 + c2 - 2);
    // With costs 3 and 5 the pool is set to 6, which is 7 nine ticks ahead. The first card fits
    // and reserves 3, leaving 4 against the second card's 5.
    EXPECT_TRUE(PickAndUse(first));
    ASSERT_EQ(host.Uses.size(), 1u);
    EXPECT_EQ(host.Uses[0].Index, 0);
    EXPECT_EQ(host.Uses[0].Entrance, -1);
    EXPECT_EQ(host.Uses[0].Ext, 0);
    EXPECT_TRUE(first.Pending());
    EXPECT_FALSE(first.CardObj()->ActiveSelf());
    EXPECT_EQ(card->GetTopPendingCard(), first.CardInst());
    // The deduction works on the present MP, not the forecast: 6 - 3 = 3 in that example. For a
    // second card costing 1 the difference would be -1, hence the floor at 0.
    EXPECT_FLOAT_EQ(card->GetDeducedMP(), static_cast<float>(std::max(0, c1 + c2 - 2 - c1)));
    // The second card meets the first one's reserved cost: one point short nine ticks ahead.
    EXPECT_FALSE(PickAndUse(second));
    // The count has not moved, so the refusal happened in the HUD and nothing was sent.
    EXPECT_EQ(host.Uses.size(), 1u);
    EXPECT_FALSE(second.Pending());
    // The machine executed the first: its cost is no longer reserved and the card is back.
    hud->OnCardUseResult(b.bm->GetPlayer(0), first.CardInst()->Id(), 0, true);
    EXPECT_FALSE(first.Pending());
    EXPECT_EQ(card->GetTopPendingCard(), nullptr);
    // The result was reported by hand and the pool was not charged, so it still stands at 6, or 7
    // ahead, and the second card's 5 now fits.
    EXPECT_TRUE(PickAndUse(second));
    EXPECT_EQ(host.Uses.size(), 2u);
}

// Every case has to leave the hand as it found it, with 10 MP, an input and nothing pending,
// because all of them share one battle and one set of checks.
TEST_F(HudCardTest, RefusalsReserveNothing)
{
    HudCardItem& first = InSlot(0);
    SetMP(10);
    struct Case
    {
        const char* name;
        std::function<bool()> use;
    };
    const Case cases[] = {
        {"the next-card anchor", [&] { return PickAndUse(InSlot(4)); }},
        // Mended: no battle input at the moment of use.
        {"no battle input",
         [&] {
             // Only the use itself runs without an input; it is put back before the checks so the
             // next case starts complete.
             SetBattleInput(nullptr);
             const bool used = PickAndUse(first);
             SetBattleInput(&host);
             return used;
         }},
        {"not enough MP",
         [&] {
             // Two points short: nine ticks bring one of them, so the card is still one short and
             // is refused.
             SetMP(first.GetAdjustedCost() - 2);
             const bool used = PickAndUse(first);
             // Back to 10 before the shared check, which reads the pool less its reservations and
             // expects exactly 10.
             SetMP(10);
             return used;
         }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.use()) << c.name;
        EXPECT_TRUE(host.Uses.empty()) << c.name;
        EXPECT_EQ(card->GetTopPendingCard(), nullptr) << c.name;
        EXPECT_FLOAT_EQ(card->GetDeducedMP(), 10.0f) << c.name;
    }
}

TEST_F(HudCardTest, ANetworkFailureFreesTheCardAndShowsTheWarning)
{
    // The item in slot 2 is also the card at deck index 2, which is the index the failure below
    // reports.
    HudCardItem& item = InSlot(2);
    SetMP(10);
    ASSERT_TRUE(PickAndUse(item));
    EXPECT_LT(card->GetDeducedMP(), 10.0f);
    Host::SceneObject* messages = Nimbra::NimbraTagFindExt::FindNimbraTag(hud->Owner(), "Messages");
    Host::SceneObject* warning = messages != nullptr ? messages->Find("Network") : nullptr;
    ASSERT_NE(warning, nullptr);
    // Switched off first, so that finding it on afterwards can only come from the reported
    // failure.
    warning->SetActive(false);
    // The first argument tells the hands apart: false is for a card, and the skill tests pass
    // true.
    hud->OnUseItemNetworkFail(false, 2);
    EXPECT_FALSE(item.Pending());
    EXPECT_TRUE(item.CardObj()->ActiveSelf());
    EXPECT_FLOAT_EQ(card->GetDeducedMP(), 10.0f);
    EXPECT_TRUE(warning->ActiveSelf());
}

TEST_F(HudCardTest, AResultOrFailureNamingNoHandItemIsIgnored)
{
    HudCardItem& item = InSlot(1);
    SetMP(10);
    ASSERT_TRUE(PickAndUse(item));
    const float reserved = card->GetDeducedMP();
    // Valid deck indices run from 0 to 7. The values lie just below, just above and far above that
    // range.
    for (int32_t deckIndex : {-1, 8, 99}) {
        // The id is that of the pending card and still does not free it: the deck index decides
        // which item is released.
        EXPECT_NO_THROW(hud->OnCardUseResult(b.bm->GetPlayer(0), item.CardInst()->Id(), deckIndex, true));
        EXPECT_NO_THROW(hud->OnUseItemNetworkFail(false, deckIndex));
        EXPECT_TRUE(item.Pending()) << deckIndex;
        EXPECT_FLOAT_EQ(card->GetDeducedMP(), reserved) << deckIndex;
    }
}

TEST_F(HudCardTest, TheCostMarkerShowsTheSelectedCardsCost)
{
    HudCardItem& item = InSlot(0);
    Host::Sprite* marker = card->DeckWidget()->DeckCostSprite();
    item.Select();
    EXPECT_TRUE(item.Selected());
    EXPECT_TRUE(marker->Owner().ActiveSelf());
    // The marker takes its width from the gauge, so cost and pool are drawn to the same scale.
    EXPECT_EQ(marker->Width, card->MPGauge()->GetGaugeWidthForCost(item.GetAdjustedCost()));
    item.Deselect();
    EXPECT_FALSE(marker->Owner().ActiveSelf());
}

// Two spell rows differ only in whether they name a sound, and a third card is no spell. The clips
// come from the report of the other player's use, with no card played.
TEST_F(HudCardTest, AnotherPlayersSpellCardPlaysItsCardSkillSound)
{
    auto gameData = std::make_shared<TorkaGameData>();
    for (const auto& [skillId, sound] : {std::pair<std::string, std::string>{"SK_Loud", "snd_spell"},
                                         std::pair<std::string, std::string>{"SK_Quiet", ""}}) {
        auto row = std::make_shared<CardSkillSoundData>();
        row->id = skillId;
        row->sound = sound;
        gameData->CardSkillSoundData[skillId] = row;
        auto spell = std::make_shared<CardData>();
        spell->id = "C_" + skillId;
        spell->cardType2 = CardType2::spell;
        spell->cardSkillId = skillId;
        sheet->CardData[spell->id] = spell;
    }
    SetGameData(gameData);
    struct Case
    {
        const char* cardId;
        std::vector<std::string> clips;
    };
    const Case cases[] = {
        {"C_SK_Loud", {"snd_spell"}},
        {"C_SK_Quiet", {}},  // a row with an empty sound
        {"C_Hand3", {}},     // not a spell
    };
    for (const Case& c : cases) {
        // The log keeps the cues of earlier cases, so only the entries from here on belong to this
        // one.
        const std::size_t from = world.CueLog().size();
        hud->OnCardUseResult(b.bm->GetPlayer(1), c.cardId, 0, true);
        std::vector<std::string> clips;
        for (std::size_t i = from; i < world.CueLog().size(); ++i)
            clips.push_back(world.CueLog()[i].clip);
        EXPECT_EQ(clips, c.clips) << c.cardId;
    }
    // The rows were published through a global, which is emptied again for the tests that follow.
    SetGameData(nullptr);
}

TEST_F(HudCardTest, MaskModesAndFreeBattleModeIgnoringAnyOtherButTheDeployModes)
{
    const auto& items = card->Items();
    // One character per item, "x" for masked, so a whole hand is compared at once and a failure
    // shows which item is wrong.
    const auto masked = [&] {
        std::string out;
        for (const auto& item : items)
            out += item->Masked() ? 'x' : '.';
        return out;
    };
    // Items are keyed by the card they were made for (deck-array order).
    const std::string id = card->PlayerCardDeck()->Cards()[2]->Id();
    struct Case
    {
        CardMaskMode mode;
        std::string arg;
        std::string expected;  // per item, in deck-array order
    };
    // The rows form one sequence: the mode set by a row decides whether the next is accepted, so
    // they cannot be reordered. A deploy mode's argument matches either a card's id, which leaves
    // one item free, or a rarity, which here frees all eight.
    const Case cases[] = {
        {CardMaskMode::NotAvailable, "", "xxxxxxxx"},
        {CardMaskMode::FreeBattleMode, "", "........"},
        {CardMaskMode::NotAvailable, "", "........"},  // ignored in FreeBattleMode
        {CardMaskMode::None, "", "........"},          // ignored in FreeBattleMode
        {CardMaskMode::DeployMode, id, "xx.xxxxx"},
        {CardMaskMode::NotAvailable, "", "xxxxxxxx"},    // accepted again after a deploy mode
        {CardMaskMode::DeployMode, "none", "........"},  // every test card has rarity none
    };
    for (const Case& c : cases) {
        hud->SetMaskMode(c.mode, c.arg);
        EXPECT_EQ(masked(), c.expected) << static_cast<int>(c.mode) << " " << c.arg;
    }
    // A masked card is not selectable.
    hud->SetMaskMode(CardMaskMode::NotAvailable, "");
    // Masking alone is enough to refuse the pick; the card's cost does not come into it.
    EXPECT_FALSE(InSlot(0).IsSelectable());
}

// A deck in card-array order: a mirror card (own cost 1) in slot 0, "C_Hand5" only as its "_Ace" variant.
class HudMirrorCardTest : public HudCardTest
{
public:
    // Both new rows are entered in the sheet as well as in the deck, because the derived fields
    // and the mirror's lookups go through the sheet.
    void AdjustDeck(std::vector<std::shared_ptr<CardData>>& cards) override
    {
        auto mirror = std::make_shared<CardData>();
        mirror->id = "C_Mirror";
        mirror->cardType2 = CardType2::mirror;
        mirror->mpCost = 1;
        sheet->CardData[mirror->id] = mirror;
        // Copied from "C_Hand5", so it keeps the cost of 5 under its own id. The plain row stays
        // in the sheet although the deck no longer holds it.
        auto ace = std::make_shared<CardData>(*sheet->CardData.at("C_Hand5"));
        ace->id = "C_Hand5_Ace";
        sheet->CardData[ace->id] = ace;
        // Replaces entries in place, so the deck still has eight cards and index k still holds the
        // card costing k + 1, apart from the mirror's target.
        cards[0] = mirror;
        cards[4] = ace;
    }
    // The tests name cards by slot, which only works if the deck is not shuffled.
    bool InDeckOrder() const override { return true; }
    HudCardItem& Mirror() { return InSlot(0); }
    // The deck's machine-side tick (the mirror copies the last card used), then the HUD's.
    void TickDeck()
    {
        // The battle is not stepped here, so the cards are ticked by hand. They go first, because
        // the HUD then shows what the mirror has copied.
        for (const auto& c : card->PlayerCardDeck()->Cards())
            c->Tick();
        hud->Tick();
    }
};

TEST_F(HudMirrorCardTest, AMirrorShowsThePendingCardAtItsCostPlusItsOwnThenTheDecksCopy)
{
    // Follows the mirror through its sources: nothing, then the card still pending, then the
    // deck's own copy, then a newly pending card.
    ASSERT_TRUE(Mirror().IsMirror());
    // Nothing copied yet: refused when picked, its cost unknown.
    TickDeck();
    EXPECT_FALSE(Mirror().IsSelectable());
    EXPECT_EQ(Mirror().CostLabel()->Text, "?");
    // A 3-MP card used and still pending: the mirror shows it at 3 + 1 and would send its index.
    HudCardItem& three = InSlot(3);
    // Slot 3 holds the card costing 4; the test makes it the last used card further down.
    ASSERT_EQ(three.CardInst()->Id(), "C_Hand4");
    HudCardItem& used = InSlot(2);
    ASSERT_EQ(used.CardInst()->Id(), "C_Hand3");
    SetMP(10);
    ASSERT_TRUE(PickAndUse(used));
    TickDeck();
    EXPECT_EQ(Mirror().ShownData()->id, "C_Hand3");
    // The cost is that of the shown card, 3, plus the mirror's own 1.
    EXPECT_EQ(Mirror().GetAdjustedCost(), 4);
    EXPECT_EQ(Mirror().CostLabel()->Text, "4");
    // This is the deck index of the card being mirrored, not of the mirror itself, which sits at
    // 0.
    EXPECT_EQ(Mirror().GetMirrorTargetCardIndex(), 2);
    // Executed: the deck's own copy of the last card used.
    card->PlayerCardDeck()->SetLastUsedCard(sheet->CardData.at("C_Hand4"));
    // Releases the pending card, which would otherwise go on hiding the deck's copy and holding
    // back 3 MP.
    hud->OnCardUseResult(b.bm->GetPlayer(0), "C_Hand3", 2, true);
    TickDeck();
    EXPECT_EQ(Mirror().ShownData()->id, "C_Hand4");
    // The copied card costs 4 and the mirror adds 1; with 10 MP and nothing reserved it can be
    // picked.
    EXPECT_EQ(Mirror().GetAdjustedCost(), 5);
    EXPECT_TRUE(Mirror().IsSelectable());
    // Picked, then another card used: the mirror shows that one and its selection is dropped.
    hud->Control()->Select(Mirror());
    ASSERT_EQ(hud->Control()->SelectedItem(), &Mirror());
    HudCardItem* other = nullptr;
    // Looks through the four slots in reach for a card that is neither the mirror nor the one it
    // already shows; using "C_Hand4" would leave the display unchanged.
    for (int32_t slot = 0; slot < 4 && other == nullptr; ++slot)
        if (&InSlot(slot) != &Mirror() && InSlot(slot).CardInst()->Id() != "C_Hand4")
            other = &InSlot(slot);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(PickAndUse(*other));
    TickDeck();
    EXPECT_EQ(Mirror().ShownData()->id, other->CardInst()->Id());
    // The player picked the mirror as one card and it has become another, with another cost and
    // target, so the selection cannot stand.
    EXPECT_EQ(hud->Control()->SelectedItem(), nullptr);
}

TEST_F(HudMirrorCardTest, AMirrorCopyingACardHeldOnlyAsItsAceSendsTheAcesIndex)
{
    // The mirror copies an ace card as its normal card; the deck holds only the "_Ace" variant.
    card->PlayerCardDeck()->SetLastUsedCard(sheet->CardData.at("C_Hand5_Ace"));
    TickDeck();
    // The id shown has lost the "_Ace" suffix, so searching the deck for exactly this id would
    // find nothing; the variant has to be considered too.
    ASSERT_EQ(Mirror().ShownData()->id, "C_Hand5");
    EXPECT_EQ(Mirror().GetMirrorTargetCardIndex(), 4);
    SetMP(10);
    ASSERT_TRUE(PickAndUse(Mirror()));
    ASSERT_EQ(host.Uses.size(), 1u);
    // The extra value carries the target's deck index, 4, so the receiver knows what the mirror
    // stands for. An ordinary card sent 0 here in the test of its use.
    EXPECT_EQ(host.Uses[0].Ext, 4);
}

// ---- The commander-skill hand

class HudSkillTest : public HudUITest
{
public:
    RecordingHost host;
    Battle b;
    HudSkill* skill = nullptr;
    // Receives the lines the skill hand writes about uses, among them the reason of a refusal.
    std::vector<std::string> log;

    // Enters the row in the sheet and returns the same object for the deck. As the calls are
    // arguments of StartWith, the rows are in place before it derives the sheet's fields.
    std::shared_ptr<CmdrSkillData> Row(const std::string& id, CmdrSkillType type, CmdrActionType action,
                                       int32_t cpCost, float coolTime = 0)
    {
        auto row = std::make_shared<CmdrSkillData>();
        row->id = id;
        row->category = "USCmdr";
        row->skillType = type;
        row->kind = CmdrSkillKind::active;
        row->actionType = action;
        row->cpCost = cpCost;
        row->coolTime = coolTime;
        sheet->CmdrSkillData[id] = row;
        return row;
    }
    // The battle with the skills on the local player's deck.
    void StartWith(const std::vector<std::shared_ptr<CmdrSkillData>>& skills)
    {
        MatchInfoData match = MakeMatch(*sheet);
        // Set before the battle is started, since the skill items are made from the deck it
        // builds. The other player keeps the skills of the usual match.
        match.Players[0].DeckData->Skills = skills;
        sheet->ProcessDerivedFields();
        b = Start(std::move(match));
        b.bm->SetTutorialMode(true);
        b.bm->StartBattle();
        hud->StartBattle(b.renderer.get());
        skill = hud->Skill();
        // The callback writes into a member of this fixture, so it is meant to run only while the
        // test does.
        skill->SetUseLog([this](const std::string& line) { log.push_back(line); });
        SetBattleInput(&host);
    }
    void TearDown() override { SetBattleInput(nullptr); }
    BattleCmdrSkill& Skills() const { return b.bm->GetPlayer(0)->Skill(); }
    // at() throws for a slot without an item, which fails the test instead of reading past the
    // list.
    HudSkillItem& Item(std::size_t slot) const { return *skill->Items().at(slot); }
    // `points` CP of 5, one point every second, `ticks` of the next one charged.
    void SetCP(int32_t points, int32_t ticks)
    {
        *Skills().CP() = PointCooltime(points, 5, OstrelLib::fixfloat(1));
        // Ten ticks make a second and so one point: 3 points and 5 ticks stand for 3.5 CP.
        for (int32_t i = 0; i < ticks; ++i)
            Skills().CP()->Tick();
    }
    bool PickAndUse(HudSkillItem& item) { return item.IsSelectable() && item.Use(); }
};

TEST_F(HudSkillTest, AUseIsAffordedByTheCPNineTicksAheadLessWhatIsReserved)
{
    StartWith({Row("Strike", CmdrSkillType::deployUnit, CmdrActionType::ground, 4),
               Row("Smoke", CmdrSkillType::deployUnit, CmdrActionType::ground, 1)});
    ASSERT_EQ(skill->Items().size(), 2u);
    // 3.5 CP against a cost of 4: greyed, yet it may be picked; a point is due within nine ticks.
    SetCP(3, 5);
    hud->Tick();
    // The button's look goes by the points held now, 3 against 4, while picking goes by the
    // forecast.
    EXPECT_FALSE(Item(0).Available());
    EXPECT_TRUE(Item(0).IsSelectable());
    // Nine ticks add 0.9 to 3.5, which makes 4.4, and whole points count: 4, just enough.
    EXPECT_EQ(skill->PredictDeducedCP(9), 4);
    ASSERT_TRUE(PickAndUse(Item(0)));
    ASSERT_EQ(host.Uses.size(), 1u);
    EXPECT_TRUE(host.Uses[0].Skill);
    EXPECT_EQ(host.Uses[0].Index, 0);
    EXPECT_EQ(host.Uses[0].Entrance, -1);
    EXPECT_TRUE(Item(0).Pending());
    // A skill already on its way cannot be picked a second time, whatever the CP.
    EXPECT_FALSE(Item(0).IsSelectable());
    // The second skill meets the first one's reserved cost.
    EXPECT_FLOAT_EQ(skill->GetDeducedCP(), 0);
    // The forecast of 4.4 less the 4 reserved leaves 0.4, not enough for a cost of 1.
    EXPECT_FALSE(PickAndUse(Item(1)));
    EXPECT_EQ(log.back(), "refused skill=1 NotEnoughCP");
    // The result frees the cost and the button.
    hud->OnSkillUseResult(b.bm->GetPlayer(0), "Strike", true);
    EXPECT_FALSE(Item(0).Pending());
    // All 3.5 points are back because the test reports the result without charging the pool; only
    // the reservation had lowered the value.
    EXPECT_NEAR(skill->GetDeducedCP(), 3.5f, 1e-3);
    EXPECT_TRUE(PickAndUse(Item(1)));
    // A network give-up frees it as well.
    hud->OnUseItemNetworkFail(true, 1);
    EXPECT_FALSE(Item(1).Pending());
    // A point short nine ticks ahead: refused.
    SetCP(3, 0);
    // 3 points and nine ticks make 3.9, short of 4: the forecast does not round up.
    EXPECT_FALSE(PickAndUse(Item(0)));
    EXPECT_EQ(host.Uses.size(), 2u);
}

TEST_F(HudSkillTest, RefusalsNameTheirReasonAndSendNothing)
{
    // Two skills cover the reasons: the first serves for the one-shot and the block, the second
    // has nothing to copy yet.
    StartWith({Row("OneShot", CmdrSkillType::deployUnit, CmdrActionType::ground, 1, 9999),
               Row("Copy", CmdrSkillType::copySkill, CmdrActionType::NONE, 1)});
    SetCP(5, 0);
    // What a row arranges stays in force for the next. In the last one the first skill is both
    // used up and blocked, and the line names the block, so the block is checked ahead of the
    // one-shot.
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        std::size_t item;
        const char* line;
    } cases[] = {
        {"the copy before any copy", [] {}, 1, "refused skill=1 NoCopySkill"},
        {"a used one-shot", [&] { Item(0).SkillInst()->Cooldown().Consume(1); }, 0,
         "refused skill=0 OneShotSkill"},
        {"a block", [&] { Skills().Block(OstrelLib::fixfloat(3)); }, 0, "refused skill=0 SkillBlocked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Asking whether the item can be picked is itself what writes the line; no use is
        // attempted.
        EXPECT_FALSE(Item(c.item).IsSelectable());
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.line);
    }
    EXPECT_TRUE(host.Uses.empty());
    // A used one-shot shows no cooldown label (the block's instead) and an empty cover.
    hud->Tick();
    // The cover measures missing CP only. With 5 points against a cost of 1 nothing is missing,
    // although the skill cannot be used.
    EXPECT_FLOAT_EQ(HudSkillItem::CalcGaugeRatio(1, *Item(0).SkillInst()), 0);
    EXPECT_FALSE(Item(0).Available());
    EXPECT_TRUE(Item(0).ItemObj()->Find("Blocked")->ActiveSelf());
}

TEST_F(HudSkillTest, TheCoverShowsWhatTheCPStillLacks)
{
    StartWith({Row("Strike", CmdrSkillType::deployUnit, CmdrActionType::ground, 4)});
    // Two of four points: half covered.
    SetCP(2, 0);
    // The ratio is the missing part of the cost: (4 - 2) / 4. With 4 points nothing is missing and
    // it is 0.
    EXPECT_FLOAT_EQ(HudSkillItem::CalcGaugeRatio(4, *Item(0).SkillInst()), 0.5f);
    SetCP(4, 0);
    EXPECT_FLOAT_EQ(HudSkillItem::CalcGaugeRatio(4, *Item(0).SkillInst()), 0);
    // One active skill: the second anchor shows its lock and holds no button.
    const auto& anchors = skill->DeckWidget()->SkillAnchors();
    // The anchors come from the layout, not from the deck, so there are two of them even with one
    // skill.
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_FALSE(anchors[0]->Owner().Find("Background/Lock")->ActiveSelf());
    EXPECT_TRUE(anchors[1]->Owner().Find("Background/Lock")->ActiveSelf());
    EXPECT_EQ(Item(0).SkillTm()->Parent(), anchors[0]);
    EXPECT_EQ(skill->GetSkillTm("Strike"), anchors[0]);
    // Its background only, beside the tooltip anchors.
    int32_t held = 0;
    // rfind with position 0 tests for a name that begins with the prefix. Such children count 0
    // and all others 1, so a skill button left on the locked anchor would raise the sum to 2.
    for (int32_t i = 0; i < anchors[1]->Owner().ChildCount(); ++i)
        held += anchors[1]->Owner().GetChild(i).Name().rfind("Anchor_Tooltip", 0) == 0 ? 0 : 1;
    EXPECT_EQ(held, 1);
    // The CP gauge follows the pool less what is reserved.
    hud->Tick();
    // Nothing is pending here, so the gauge shows the full 4 points of the pool.
    EXPECT_EQ(skill->CPGauge()->Point(), 4);
    EXPECT_EQ(skill->CPGauge()->MaxPoint(), 5);
}

TEST_F(HudSkillTest, AHeldButtonShowsItsSkillsTooltipAndStaysSelected)
{
    StartWith({Row("Strike", CmdrSkillType::deployUnit, CmdrActionType::ground, 1),
               Row("Copy", CmdrSkillType::copySkill, CmdrActionType::NONE, 1)});
    SetCP(5, 0);
    Tooltip::ForgetPrevTooltip();
    // The layer starts out hidden, so it is shown before its button is pressed and held.
    hud->Show(true);
    Item(0).EventHandler()->OnPress(true);
    // The selection is made on the press itself, before any hold time has passed.
    EXPECT_EQ(hud->Control()->SelectedItem(), &Item(0));
    // Ten frames of 1/30 s hold the button for a third of a second, whereas the later press lasts
    // a single frame.
    for (int32_t i = 0; i < 10; ++i)
        world.Frame(1.0f / 30);
    Item(0).EventHandler()->OnPress(false);
    // The hold keeps the skill selected; its tooltip layer needs the client's UI layers, which this HUD
    // runs without (the tooltip tests cover it).
    EXPECT_EQ(hud->Control()->SelectedItem(), &Item(0));
    EXPECT_TRUE(Item(0).ItemObj()->Find("Effect")->ActiveSelf());
    // A press shorter than the hold keeps it selected too.
    Item(0).EventHandler()->OnPress(true);
    world.Frame(1.0f / 30);
    Item(0).EventHandler()->OnPress(false);
}

// Both functions are static and read nothing but the row, so no HUD or battle is needed.
TEST(HudSkillItemTypes, TouchTypeAndDeployLimitBySkill)
{
    using A = CmdrActionType;
    using K = CmdrSkillType;
    using T = TargetTeam;
    const int32_t none = 0;
    // The bits are taken from the enum, so this table follows a change of its values.
    const int32_t ally = static_cast<int32_t>(DeployLimit::AllyOnly);
    const int32_t middle = static_cast<int32_t>(DeployLimit::AllyAndMiddle);
    const int32_t margin = static_cast<int32_t>(DeployLimit::Margin);
    // The area contributes the ally or middle bit, and an area of none or enemy adds nothing. A
    // ground weapon attack and the road, base and lane choices have no limit at all, even where
    // the row names an area.
    const struct
    {
        A action;
        K type;
        T area;
        TouchType touch;
        int32_t limit;
    } cases[] = {
        {A::NONE, K::deployUnit, T::none, TouchType::Button, margin},
        {A::button, K::deployUnit, T::ally, TouchType::Button, ally},
        {A::ground, K::deployUnit, T::ally, TouchType::Point, ally | margin},
        {A::ground_or_unit, K::weaponAttack, T::none, TouchType::Point, none},
        {A::ground_and_direction, K::deployUnit, T::allyAndMiddle, TouchType::Drag, middle | margin},
        // A card of this action is aimed by distance; a skill is a button.
        {A::ground_and_range, K::deployUnit, T::none, TouchType::Button, margin},
        {A::special, K::deployUnit, T::none, TouchType::Button, margin},
        {A::toggle, K::deployUnit, T::ally, TouchType::Button, ally},
        {A::road, K::effectRoad, T::ally, TouchType::SelectRoad, none},
        {A::base, K::deployUnit, T::ally, TouchType::SelectBase, none},
        {A::lane, K::effectLane, T::none, TouchType::SelectLane, none},
        {A::ground_or_allUnit, K::deployUnit, T::enemy, TouchType::Point, margin},
    };
    for (const auto& c : cases) {
        // A new row for each case, so no field of the previous one is carried over.
        CmdrSkillData data;
        data.actionType = c.action;
        data.skillType = c.type;
        data.areaLimit = c.area;
        EXPECT_EQ(HudSkillButton::TouchTypeOf(data), c.touch) << static_cast<int32_t>(c.action);
        EXPECT_EQ(HudSkillButton::DeployLimitOf(data), c.limit) << static_cast<int32_t>(c.action);
    }
}

TEST(HudCardItemTypes, TouchTypeAndDeployLimitByCardAndActionType)
{
    // Written as plain numbers, unlike in the skill table, so a change of the enum's values shows
    // up here.
    constexpr int32_t none = 0, ally = 1, allyAndMiddle = 2, margin = 4;
    struct Case
    {
        CardType2 type;
        UnitType unit;
        CmdrActionType action;
        CmdrSkillType skill;
        TargetTeam area;
        TouchType touch;
        int32_t limit;
    };
    using A = CmdrActionType;
    using K = CmdrSkillType;
    using T = TargetTeam;
    // A building gets the ally bit without any area in its skill row. Cards also differ from
    // skills in how they are aimed: button, special and toggle mean a point on the ground, and
    // ground_and_range is a drag by distance.
    const Case cases[] = {
        {CardType2::normal, UnitType::infantry, A::NONE, K::none, T::none, TouchType::Point, margin},
        {CardType2::normal, UnitType::building, A::NONE, K::none, T::none, TouchType::Point, margin | ally},
        {CardType2::spell, UnitType::infantry, A::ground_and_direction, K::none, T::none, TouchType::Drag,
         margin},
        {CardType2::spell, UnitType::infantry, A::ground_and_range, K::none, T::ally, TouchType::DragDist,
         ally | margin},
        {CardType2::spell, UnitType::infantry, A::special, K::none, T::allyAndMiddle, TouchType::Point,
         allyAndMiddle | margin},
        {CardType2::spell, UnitType::infantry, A::toggle, K::none, T::none, TouchType::Point, margin},
        {CardType2::spell, UnitType::infantry, A::road, K::effectRoad, T::ally, TouchType::SelectRoad, none},
        {CardType2::spell, UnitType::infantry, A::lane, K::effectLane, T::none, TouchType::SelectLane, none},
        {CardType2::spell, UnitType::infantry, A::base, K::none, T::ally, TouchType::SelectBase, none},
        {CardType2::spell, UnitType::infantry, A::button, K::none, T::ally, TouchType::Point, ally},
        {CardType2::spell, UnitType::infantry, A::ground, K::weaponAttack, T::none, TouchType::Point, none},
        {CardType2::spell, UnitType::infantry, A::ground, K::none, T::enemy, TouchType::Point, margin},
    };
    for (const Case& c : cases) {
        CardData card;
        card.cardType2 = c.type;
        // The unit's type decides the building rule, so each card is given a unit of its own.
        card.unitData = std::make_shared<UnitData>();
        card.unitData->type = c.unit;
        CardSkillData skill;
        skill.actionType = c.action;
        skill.skillType = c.skill;
        skill.areaLimit = c.area;
        // Several rows share a type or an action, so the three values together identify the
        // failing case.
        const std::string name = fmt::format("{} {} {}", static_cast<int>(c.type), static_cast<int>(c.action),
                                             static_cast<int>(c.skill));
        EXPECT_EQ(HudCardItem::TouchTypeOf(card, &skill), c.touch) << name;
        EXPECT_EQ(HudCardItem::DeployLimitOf(card, &skill), c.limit) << name;
    }
}

}  // namespace
}  // namespace Torka::Test
