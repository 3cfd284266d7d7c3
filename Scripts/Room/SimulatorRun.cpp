/*
 * Plays a whole battle by stepping a Host::World frame by frame and gathers trace, score, failures
 * and frame records into an Outcome. RunAIBattle and RunReplay set up the world, the scoped
 * headless state and the simulator, then hand over to Run, which loops until the battle finishes,
 * the tick limit is reached or the view closes. Run ends through FinishBattle and CollectOutcome
 * while the simulator can still be read, and then steps frames until it is gone. ReplayBytes turns
 * a collected Outcome into a replay blob.
 */
#include "Scripts/Room/SimulatorRun.h"

#include "Externals/OstrelLib/LRandom.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleDebug.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/ReplayWriter.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/ZetagoAI.h"
#include "Scripts/System/Torka.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Torka::SimulatorRun {

namespace {

// A category without a row, or with a null row, counts as Faction::none, so a scan over the decks
// goes on past such a deck.
Faction AIDeckFaction(const TorkaGameData& gameData, const AIDeckData& deck)
{
    const auto& categories = gameData.BattleDatasheet->CmdrCategoryData;
    const auto found = categories.find(deck.category);
    return found == categories.end() || !found->second ? Faction::none : found->second->faction;
}

// Installs the headless screens and the battle-time chat clock for one run, and puts the screens back.
class ScopedHeadless
{
public:
    // The shared screens are captured in the initializer list, before SetScreens replaces them, so
    // that the destructor can put them back.
    ScopedHeadless() : mPrevious(MatchUIHandler::SharedScreens())
    {
        MatchUIHandler::SetScreens(std::make_shared<HeadlessMatchScreens>());
        ZetagoAI::SetClock([] {
            // The simulator is looked up on each call because the clock is installed before one
            // starts; without one it reads 0. Integer division drops the rest: tick 37 gives 3.
            const Simulator* s = GetSimulator();
            return s ? s->CurrentTick() / 10 : 0;
        });
    }
    ScopedHeadless(const ScopedHeadless&) = delete;
    ScopedHeadless& operator=(const ScopedHeadless&) = delete;
    ~ScopedHeadless()
    {
        ZetagoAI::SetClock(nullptr);
        MatchUIHandler::SetScreens(mPrevious);
    }

private:
    std::shared_ptr<IMatchScreens> mPrevious;
};

}  // namespace

std::shared_ptr<TorkaGameData> LoadGameData(const std::filesystem::path& dataDir)
{
    return DatasheetCook::LoadGameData(dataDir);
}

std::shared_ptr<const AIDeckData> FindDeck(const TorkaGameData& gameData, const std::string& name,
                                           const std::shared_ptr<const AIDeckData>& opponentOf)
{
    const auto& decks = gameData.AIPredefinedDeckList;
    // A given name takes precedence: opponentOf is then ignored, and an unknown name throws
    // instead of falling back to a default.
    if (!name.empty()) {
        for (const auto& deck : decks)
            if (deck->name == name)
                return deck;
        throw std::runtime_error(fmt::format("no AI deck \"{}\" in AIPredefinedDeckList", name));
    }
    if (decks.empty())
        throw std::runtime_error("AIPredefinedDeckList holds no deck");
    if (!opponentOf)
        return decks.front();
    const Alliance opposing =
        BattleExtension::Opponent(BattleExtension::Alliance(AIDeckFaction(gameData, *opponentOf)));
    // The first match in list order wins, so reordering AIPredefinedDeckList changes the default
    // opponent.
    for (const auto& deck : decks)
        if (BattleExtension::Alliance(AIDeckFaction(gameData, *deck)) == opposing)
            return deck;
    throw std::runtime_error("AIPredefinedDeckList holds no deck of the opposing alliance");
}

void FinishBattle(Simulator& simulator, const std::function<void()>& frame, Outcome& outcome)
{
    if (!simulator.Finished())
        simulator.Stop(false);
    // The finish runs at the next tick; then the result 1.5 s later and the return to the lobby.
    while (simulator.GameStarted())
        frame();
    CollectOutcome(simulator, outcome);
}

// Text and Failures are appended to and the other results overwritten, so the trace gathered so
// far stays ahead of the result line.
void CollectOutcome(Simulator& simulator, Outcome& outcome)
{
    BattleMachine& bm = *simulator.BM();
    outcome.Result.Blue = bm.PlayStatus().GetScore(BattleTeam::blue);
    outcome.Result.Red = bm.PlayStatus().GetScore(BattleTeam::red);
    outcome.Result.Winner = bm.PlayStatus().GetWinningTeam();
    outcome.Result.Ticks = bm.CurrentTick();
    for (const auto& failure : bm.TickFailures())
        outcome.Failures.push_back(
            fmt::format("tick {}: the tick failed: {} ({})", failure.Tick, failure.Message, failure.Type));
    outcome.FrameRecords = simulator.FrameRecords();
    outcome.MatchInfo = simulator.MatchInfo();
    outcome.Log = bm.Debug().GetAllMsg();
    outcome.Text += outcome.Result.ToString() + "\n";
    // The hook set by Run captures that function's locals by reference, so it must be gone before
    // Run returns.
    simulator.SetOnTick({});
}

Outcome Run(Simulator& simulator, bool hashes, const std::function<void(Simulator&, int32_t)>& onTick,
            bool digests, IRunView* view)
{
    const auto frame = [view](Host::World& world) {
        world.Frame(FrameTime);
        if (view)
            view->AfterFrame();
    };
    Outcome outcome;
    BattleMachine& bm = *simulator.BM();
    simulator.SetOnTick([&](int32_t tick) {
        outcome.Text += TickTrace(bm, tick, hashes, digests);
        if (onTick)
            onTick(simulator, tick);
    });
    Host::World& world = Host::World::Current();
    while (!simulator.Finished() && simulator.CurrentTick() < HeadlessBattle::MaxTicks) {
        frame(world);
        if (view && view->Closed()) {
            // The battle is stopped and cleared away unshown; its result is not taken.
            outcome.ClosedAt = simulator.CurrentTick();
            // FinishBattle needs somewhere to collect into, so the result goes into a throwaway,
            // while the returned outcome keeps its trace text and ClosedAt. The frame callback
            // here leaves out the view.
            Outcome discarded;
            FinishBattle(
                simulator, [&world] { world.Frame(FrameTime); }, discarded);
            for (int32_t i = 0; i < 32 && GetSimulator(); ++i)
                world.Frame(FrameTime);
            view->Finish();
            return outcome;
        }
    }
    FinishBattle(
        simulator, [&] { frame(world); }, outcome);
    // 32 frames of 1/16 s make 2 s, cut short once GetSimulator returns null. The simulator
    // reference must not be used from here on.
    for (int32_t i = 0; i < 32 && GetSimulator(); ++i)
        frame(world);
    if (view)
        view->Finish();
    return outcome;
}

Outcome RunAIBattle(std::shared_ptr<const AIDeckData> blue, std::shared_ptr<const AIDeckData> red,
                    uint64_t seed, bool hashes, bool digests, const RunViewFactory& show)
{
    // Locals are destroyed in reverse order: the view goes first, then the previous screens
    // return, and the world ends last.
    Host::World world;
    ScopedHeadless headless;
    const std::unique_ptr<IRunView> view = show ? show(world) : nullptr;
    // Seeded after the view is made, so numbers the factory may draw from the shared generator
    // cannot change the battle.
    OstrelLib::LRandom::Seed(seed, seed);
    Simulator* simulator = Simulator::StartAIBattle(std::move(blue), std::move(red));
    if (!simulator)
        throw std::runtime_error("a simulator is already running");
    return Run(*simulator, hashes, {}, digests, view.get());
}

Outcome RunReplay(std::shared_ptr<const ReplayData> replay, bool hashes)
{
    Host::World world;
    ScopedHeadless headless;
    Simulator* simulator = Simulator::StartReplay(std::move(replay), 0, ReplayViewType::ReplayNormal, {});
    if (!simulator)
        throw std::runtime_error("a simulator is already running");
    return Run(*simulator, hashes);
}

std::vector<uint8_t> ReplayBytes(const Outcome& outcome, const BattleDatasheet& sheet)
{
    // Needs an outcome filled by CollectOutcome; one returned for a closed view has no frame
    // records and a default match.
    ReplayWriter writer(sheet, outcome.MatchInfo, sheet.Hash,
                        BattleModeHelper::GetModeHash(outcome.MatchInfo));
    ReplayResult block;
    block.Score1 = outcome.Result.Blue;
    block.Score2 = outcome.Result.Red;
    // Each tick counts as 100 here, so 600 ticks are written as 60000.
    block.BattleFinishTime = outcome.Result.Ticks * 100;
    writer.SetResult(block);
    writer.AddRecords(outcome.FrameRecords);
    return writer.ToBytes();
}

}  // namespace Torka::SimulatorRun
