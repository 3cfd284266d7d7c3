#include "Scripts/Util/BattleScreen.h"

#include "Externals/OstrelLib/LRandom.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleDebug.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudUI.h"

#include <fmt/format.h>

namespace Torka {

namespace {

// The battle screen's match screens: its own step before the flow hides the HUD.
class ScreenMatchScreens : public HudMatchScreens
{
public:
    explicit ScreenMatchScreens(std::function<void()> beforeHide) : mBeforeHide(std::move(beforeHide)) {}
    void HideHud() override
    {
        mBeforeHide();
        HudMatchScreens::HideHud();
    }

private:
    std::function<void()> mBeforeHide;
};

}  // namespace

BattleScreen::BattleScreen(ScreenArgs args) : mArgs(std::move(args)) {}

BattleScreen::~BattleScreen()
{
    if (Simulator* simulator = LiveSimulator())
        simulator->SetOnTick({});
    Simulator::SetRendererFactory({});
    ZetagoAI::SetClock(nullptr);
    if (mRunner != nullptr)
        MatchUIHandler::SetScreens(mPreviousScreens);
}

Simulator* BattleScreen::LiveSimulator() const
{
    return mSimulator != nullptr && GetSimulator() == mSimulator ? mSimulator : nullptr;
}

void BattleScreen::Open(ScreenRunner& runner)
{
    const std::shared_ptr<TorkaGameData>& gameData = GameData();
    if (!gameData || !gameData->BattleDatasheet)
        throw ScreenError("battle: the client holds no battle tables");
    const auto red =
        SimulatorRun::FindDeck(*gameData, mArgs.Red, SimulatorRun::FindDeck(*gameData, {}, nullptr));

    mRunner = &runner;
    mPreviousScreens = MatchUIHandler::SharedScreens();
    // A battle stopped by the back key goes back to the lobby at once, and the simulator clears itself
    // there: its outcome is taken as the flow hides the HUD, while the simulator still holds it.
    MatchUIHandler::SetScreens(std::make_shared<ScreenMatchScreens>([this] {
        if (Simulator* simulator = LiveSimulator();
            simulator != nullptr && !mOutcome && simulator->Finished())
            Keep(*simulator);
    }));
    // The AIs' chat runs on battle time, as in every headless battle.
    ZetagoAI::SetClock([] {
        const Simulator* s = GetSimulator();
        return s ? s->CurrentTick() / 10 : 0;
    });
    BattleFrames::Options frames = mArgs.Frames;
    frames.Width = runner.Width();
    frames.Height = runner.Height();
    mFrames = std::make_unique<BattleFrames>(runner.World(), frames);
    // The battle's HUD is the main HUD layer, made once for the client on the UI root of the drawn scene.
    runner.InitUILayers();
    if (dynamic_cast<const HudUI*>(Hud()) == nullptr)
        HudUI::Install();
    Simulator::SetRendererFactory([this](BattleMachine& bm) { return mFrames->MakeRenderer(bm); });

    const auto seed = static_cast<uint64_t>(static_cast<int64_t>(mArgs.Seed.value_or(1)));
    OstrelLib::LRandom::Seed(seed, seed);
    mSimulator = Simulator::StartTraining(red);
    if (mSimulator == nullptr)
        throw ScreenError("battle: a local or online battle is already running");
    mSimulator->SetOnTick([this](int32_t tick) {
        if (const Simulator* s = LiveSimulator())
            mTrace += TickTrace(*s->BM(), tick, mArgs.Hashes);
    });
}

void BattleScreen::AfterFrame()
{
    if (mFrames)
        mFrames->AfterFrame();
}

void BattleScreen::Keep(Simulator& simulator)
{
    mOutcome.emplace();
    mOutcome->Text = mTrace;
    SimulatorRun::CollectOutcome(simulator, *mOutcome);
    // The dump after the battle shows it as it ended.
    mFinalValues = Values();
}

bool BattleScreen::Ended() const
{
    const Simulator* simulator = LiveSimulator();
    if (simulator == nullptr)
        return mSimulator != nullptr;
    return (simulator->Finished() && !simulator->GameStarted()) ||
           simulator->CurrentTick() >= HeadlessBattle::MaxTicks;
}

boost::json::object BattleScreen::Values() const
{
    boost::json::object values;
    const Simulator* simulator = LiveSimulator();
    const BattleMachine* bm = simulator != nullptr ? simulator->BM() : nullptr;
    if (bm == nullptr)
        return mFinalValues.empty() ? boost::json::object{{"battle", false}} : mFinalValues;
    values["battle"] = true;
    values["started"] = simulator->GameStarted();
    values["finished"] = bm->Finished();
    values["tick"] = bm->CurrentTick();
    values["blue"] = bm->PlayStatus().GetScore(BattleTeam::blue);
    values["red"] = bm->PlayStatus().GetScore(BattleTeam::red);
    values["training"] = simulator->IsTrainingMode();
    return values;
}

std::optional<Host::RenderTarget> BattleScreen::Draw(int32_t width, int32_t height)
{
    if (!mFrames)
        return std::nullopt;
    return mFrames->Draw(width, height);
}

SimulatorRun::Outcome BattleScreen::Finish()
{
    if (!mOutcome) {
        Simulator* simulator = LiveSimulator();
        if (simulator == nullptr || mRunner == nullptr)
            throw ScreenError("battle: the battle was not started");
        mOutcome.emplace();
        mOutcome->Text = mTrace;
        SimulatorRun::FinishBattle(
            *simulator, [this] { mRunner->Frame(); }, *mOutcome);
        mFinalValues = Values();
    }
    // The result shows 1.5 s after the finish, then the flow returns to the lobby and the simulator
    // clears itself.
    for (int32_t i = 0; i < 5 * ScreenRunner::FramesPerSecond && GetSimulator() != nullptr; ++i)
        mRunner->Frame();
    if (mFrames)
        mFrames->Finish();
    return *mOutcome;
}

}  // namespace Torka
