// The main battle HUD over the crowded battle (Data/stress_match.json, over 100 actors), undrawn. One
// iteration is one battle tick with the client renderer bound (its tick hooks, the HUD's Tick among them)
// and the world frame that follows it, as the presentation runs its frames at 10 fps (every component's
// frame update, the HUD layer's among them). BM_TickOnly runs the same without the HUD layer (the
// presentation's recording stand-in takes the HUD's calls), so the difference is the HUD's own share.
// Both run a fixed count of ticks from tick 400, when the field is full, on to the battle's end and through
// a new battle set up outside the timing, so that every run measures the same ticks (the battle replays
// alike). BM_HudFrameAndTickCardDragged holds a card of the hand dragged over the field, the finger moving
// every frame, so that the touch controller places it anew each frame. BM_HudFrameAndTickSkillAimed gives
// the blue commander its mortar strike and holds it aimed over the enemy half, the finger moving every
// frame: the target area is queried each tick and the placement title follows the finger;
// BM_HudFrameAndTickSkillMarking does the same with the strike on an armoured unit, whose aid tags every
// enemy armour each frame and marks the one under the finger. BM_HudFrameAndTickAttachedGauges runs the
// HUD with its displays on (time, score, panels, a system message restarted every 2 s) and 150 UI gauges
// attached (HudIcon::AddAttachedUI) to anchors on the units, which the HUD moves with them each frame.
// Goal: the HUD's frame update plus a tick within
// 1 ms, 6 % of a 60 Hz frame.
#include "Bench/BenchData.h"

#include "Host/Camera.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

using namespace Torka;

constexpr int32_t kBusyFromTick = 400;
constexpr int64_t kTimedTicks = 2000;

// The stress battle shown in a world of its own, one world frame after each tick, with the main HUD
// layer installed or not; played to the busy middle.
class ShownBattle
{
public:
    // withSkill: the blue commander has the skill (none: the match's deck as it stands).
    explicit ShownBattle(bool withHud, std::string withSkill = {})
        : mWithHud(withHud), mSkill(std::move(withSkill))
    {
        static const bool loaded = [] {
            SetGameData(DatasheetCook::LoadGameData(Bench::DataDir()));
            Nimbra::RegisterTemplateComponents();
            return true;
        }();
        (void)loaded;
        Restart();
    }
    ~ShownBattle() { Clear(); }
    ShownBattle(const ShownBattle&) = delete;
    ShownBattle& operator=(const ShownBattle&) = delete;

    // A fresh battle, played to kBusyFromTick.
    void Restart()
    {
        Clear();
        HeadlessMatch match =
            HeadlessMatch::Load(Bench::DataDir() / "stress_match.json", *Bench::ProjectData());
        if (!mSkill.empty())
            match.Info.Players[0].DeckData->Skills.push_back(Bench::ProjectData()->CmdrSkillData.at(mSkill));
        mBattle = std::make_unique<HeadlessBattle>(Bench::ProjectData(), std::move(match));
        BattleFrames::Options options;
        options.Fps = 10;
        options.AssetRoot = Bench::DataDir() / "Assets";
        mFrames = std::make_unique<BattleFrames>(*mBattle, options);
        // The client makes the layer once in its world; the renderer's start of battle picks it
        // (HudContext::Setup) and starts it for the viewer. Without it, the main HUD is the recording
        // stand-in, under the UI root as HudContext makes it.
        if (mWithHud) {
            HudUI::Install();
        } else {
            HudContext::Hooks hooks;
            hooks.MainHud = [] {
                Host::SceneObject* widgets = Host::World::Current().GetScene().Find("Widgets");
                return std::make_shared<RecordingBattleHud>(
                    RecordingBattleHud::Kind::main, widgets != nullptr ? &widgets->GetTransform() : nullptr);
            };
            HudContext::SetHooks(std::move(hooks));
        }
        mBattle->Start();
        // Shown and brought in as the match screens do at the start of a battle.
        if (IHud* hud = HudContext::Current()) {
            hud->Show(true);
            hud->PlayIntroAnim(false, {});
        }
        while (mBattle->Machine().CurrentTick() < kBusyFromTick && mBattle->Step()) {
        }
    }

    // One tick and the frame after it; false (nothing run) once the battle has ended.
    bool Step() { return mBattle->Step(); }

    IHud* Hud() const { return mFrames->Renderer()->Hud(); }

    // Presses the first card of the hand and drags it onto the field; false when no card is taken up.
    bool StartDrag()
    {
        auto* hud = dynamic_cast<HudUI*>(Hud());
        Host::Camera* ui = HudCoord::UICamera();
        if (hud == nullptr || ui == nullptr || hud->Card() == nullptr)
            return false;
        for (const auto& item : hud->Card()->Items()) {
            if (item->Slot() != 0 || item->CardTm() == nullptr)
                continue;
            const Host::Vector3 at = ui->WorldToScreenPoint(item->CardTm()->Position());
            Host::TouchInput::Reset();
            Host::TouchInput::Press(at.x, at.y);
            MoveDrag(0);
            return hud->Control()->SelectedItem() == item.get() && hud->Control()->Touching();
        }
        return false;
    }
    // Picks the commander's first skill and presses the field; false when it is not aimed.
    bool StartAim()
    {
        auto* hud = dynamic_cast<HudUI*>(Hud());
        if (hud == nullptr || hud->Skill() == nullptr || hud->Skill()->Items().empty())
            return false;
        HudSkillItem& item = *hud->Skill()->Items().front();
        hud->Control()->Select(item);
        Host::TouchInput::Reset();
        const Host::Vector3 p = FieldPoint(0, mAimY);
        Host::TouchInput::Press(p.x, p.y);
        return hud->Control()->SelectedItem() == &item && hud->Control()->Touching();
    }
    // The finger over the field, a step along a line across the own half (or the enemy's, aiming).
    void MoveDrag(int64_t step)
    {
        const Host::Vector3 p =
            FieldPoint(-8 + static_cast<float>(step % 17), mSkill.empty() ? -10.f : mAimY);
        Host::TouchInput::Move(p.x, p.y);
    }
    int32_t Actors() const { return static_cast<int32_t>(mFrames->Renderer()->UnitInstances().size()); }
    // count gauge widgets in the HUD's container, each following an anchor of its own set 2 above a unit
    // (the units taken in turn); false without the HUD or units.
    bool AttachGauges(int32_t count)
    {
        IHud* hud = Hud();
        HudIcon* icon = hud != nullptr ? hud->Icon() : nullptr;
        const auto& units = mFrames->Renderer()->UnitInstances();
        if (icon == nullptr || icon->UIContainer() == nullptr || units.empty())
            return false;
        Host::Scene& scene = Host::World::Current().GetScene();
        for (int32_t i = 0; i < count; ++i) {
            Host::SceneObject* unit = units[static_cast<std::size_t>(i) % units.size()]->Go();
            if (unit == nullptr)
                return false;
            Host::SceneObject& anchor = scene.CreateObject("GaugeAnchor", unit);
            anchor.GetTransform().SetLocalPosition({0, 2, 0});
            Host::SceneObject& gauge = scene.CreateObject("Gauge", &icon->UIContainer()->Owner());
            auto& sprite = gauge.AddComponent<Host::Sprite>();
            sprite.Width = 20;
            sprite.Height = 3;
            icon->AddAttachedUI({&anchor.GetTransform(), &gauge.GetTransform(), {}, {0, 8, 0}});
        }
        return icon->AttachedCount() == static_cast<std::size_t>(count);
    }

private:
    static Host::Vector3 FieldPoint(float x, float y)
    {
        Host::Camera* world = HudCoord::WorldCamera();
        if (world == nullptr)
            return {};
        const OstrelLib::LVector3 w = MapConvert::ToWorld(OstrelLib::LVector2(x, y));
        return world->WorldToScreenPoint({w.X, w.Y, w.Z});
    }

    void Clear()
    {
        // The world goes without telling its objects: the slots that hold the layer are emptied first.
        // HudContext still holds the last battle's HUD; the next battle's hooks replace it unread.
        SetHud(nullptr);
        HudContext::SetHooks({});
        mFrames.reset();
        mBattle.reset();
    }

    bool mWithHud;
    std::string mSkill;
    float mAimY = 10;
    std::unique_ptr<HeadlessBattle> mBattle;
    std::unique_ptr<BattleFrames> mFrames;
};

enum class Touch
{
    None,
    CardDragged,
    SkillAimed,
    Gauges,  // no touch: the displays on and gauges attached
};

constexpr int32_t kAttachedGauges = 150;

// skill: the commander's skill held aimed with Touch::SkillAimed.
void RunShown(benchmark::State& state, bool withHud, Touch touch = Touch::None, const std::string& skill = {})
{
    ShownBattle shown(withHud, skill);
    const auto start = [&] {
        return touch == Touch::CardDragged  ? shown.StartDrag()
               : touch == Touch::SkillAimed ? shown.StartAim()
               : touch == Touch::Gauges     ? shown.AttachGauges(kAttachedGauges)
                                            : true;
    };
    if (!start()) {
        state.SkipWithError("the card or skill could not be taken up");
        return;
    }
    if (const auto* hud = dynamic_cast<HudUI*>(shown.Hud());
        withHud && (hud == nullptr || !hud->GameStarted() || !hud->Owner().ActiveInHierarchy())) {
        state.SkipWithError("the battle's HUD is not the main HUD layer, shown and started");
        return;
    }
    int64_t actorTicks = 0;
    int64_t ticks = 0;
    int64_t battles = 1;
    for (auto _ : state) {
        if (!shown.Step()) {
            state.PauseTiming();
            shown.Restart();
            start();
            ++battles;
            state.ResumeTiming();
            shown.Step();
        }
        if (touch == Touch::CardDragged || touch == Touch::SkillAimed)
            shown.MoveDrag(ticks);
        // A system message every 2 s, a score change every 4 s.
        if (touch == Touch::Gauges && ticks % 20 == 0) {
            if (IHud* hud = shown.Hud()) {
                hud->ShowSystemMessage("Bench", nullptr, false, 0);
                if (ticks % 40 == 0)
                    hud->SetScore(BattleTeam::blue, static_cast<int32_t>(ticks / 40 % 3 + 1));
            }
        }
        actorTicks += shown.Actors();
        ++ticks;
    }
    state.counters["actors"] = ticks > 0 ? static_cast<double>(actorTicks) / static_cast<double>(ticks) : 0.0;
    state.counters["battles"] = static_cast<double>(battles);
}

void BM_HudFrameAndTick(benchmark::State& state)
{
    RunShown(state, true);
}
BENCHMARK(BM_HudFrameAndTick)->Iterations(kTimedTicks)->Unit(benchmark::kMicrosecond);

void BM_HudFrameAndTickCardDragged(benchmark::State& state)
{
    RunShown(state, true, Touch::CardDragged);
}
BENCHMARK(BM_HudFrameAndTickCardDragged)->Iterations(kTimedTicks)->Unit(benchmark::kMicrosecond);

void BM_HudFrameAndTickSkillAimed(benchmark::State& state)
{
    RunShown(state, true, Touch::SkillAimed, "US_Hartley_A_Mortar");
}
BENCHMARK(BM_HudFrameAndTickSkillAimed)->Iterations(kTimedTicks)->Unit(benchmark::kMicrosecond);

void BM_HudFrameAndTickSkillMarking(benchmark::State& state)
{
    RunShown(state, true, Touch::SkillAimed, "US_Hartley_A_Marksman");
}
BENCHMARK(BM_HudFrameAndTickSkillMarking)->Iterations(kTimedTicks)->Unit(benchmark::kMicrosecond);

void BM_HudFrameAndTickAttachedGauges(benchmark::State& state)
{
    RunShown(state, true, Touch::Gauges);
}
BENCHMARK(BM_HudFrameAndTickAttachedGauges)->Iterations(kTimedTicks)->Unit(benchmark::kMicrosecond);

void BM_TickOnly(benchmark::State& state)
{
    RunShown(state, false);
}
BENCHMARK(BM_TickOnly)->Iterations(kTimedTicks)->Unit(benchmark::kMicrosecond);

}  // namespace
