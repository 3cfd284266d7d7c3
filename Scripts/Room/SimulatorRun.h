// Running the local simulator headless: a host world stepped at a fixed frame time, the headless match
// screens, and the battle's trace as `torka battle` prints it. The AI-versus-AI battle, the simulator's
// replay mode, the tests and the benchmark run through it.
#pragma once

#include "Scripts/Battle/HeadlessBattle.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class World;
}

namespace Torka {

class ReplayData;
class Simulator;
struct AIDeckData;
struct TorkaGameData;

namespace SimulatorRun {

// The frame time of headless runs: 1/16 s, exact in binary, so battle time adds up the same everywhere.
constexpr float FrameTime = 0.0625f;

// The tables of `dataDir`/Datasheet as a client holds them (cooked, applied, processed).
std::shared_ptr<TorkaGameData> LoadGameData(const std::filesystem::path& dataDir);

// The AI deck of that name, or (empty name) the default: the first row for blue, and for red the first
// row of a faction of the opposing alliance. DataFileError-like std::runtime_error for an unknown name.
std::shared_ptr<const AIDeckData> FindDeck(const TorkaGameData& gameData, const std::string& name,
                                           const std::shared_ptr<const AIDeckData>& opponentOf);

// What shows a run's world (the presentation's frame writer): made once the world exists and before the
// battle starts, told after every frame, finished before the world ends.
class IRunView
{
public:
    virtual ~IRunView() = default;
    virtual void AfterFrame() = 0;
    virtual void Finish() {}
    // The person watching closed the view: the run stops where it stands, the battle unfinished.
    virtual bool Closed() const { return false; }
};
using RunViewFactory = std::function<std::unique_ptr<IRunView>(Host::World&)>;

struct Outcome
{
    std::string Text;  // the trace lines (with hashes) and the result line
    HeadlessResult Result;
    std::vector<std::string> Failures;  // "tick T: ..." for every tick that failed
    std::vector<uint8_t> FrameRecords;
    MatchInfoData MatchInfo;
    std::string Log;                  // the battle log
    std::optional<int32_t> ClosedAt;  // the tick at which the view was closed (no result then)
};

// Steps the world until the simulator's battle has ended (or MaxTicks), then one more 2 s so that the
// result and the return to the lobby run. `onTick` sees the simulator after each tick.
// `digests`: after each tenth tick's hash line, a line "TICK DIGEST" (16 hexadecimal digits).
// `view`: told after every frame.
Outcome Run(Simulator& simulator, bool hashes, const std::function<void(Simulator&, int32_t)>& onTick = {},
            bool digests = false, IRunView* view = nullptr);

// Ends the battle (stopped when it has not finished), stepping frames until the finish has run, and takes
// its result, failed ticks, frame records, match and log into outcome; the result line ends its text. The
// simulator's tick hook is cleared.
void FinishBattle(Simulator& simulator, const std::function<void()>& frame, Outcome& outcome);
// The finished battle's result, failed ticks, frame records, match and log into outcome, the result line
// after its text; the simulator's tick hook is cleared.
void CollectOutcome(Simulator& simulator, Outcome& outcome);

// An AI battle from the shared generator seeded with `seed` (the battle seed is drawn from it), in a
// world of its own; chat time is battle time. `show`: what shows that world (none: nothing is drawn).
Outcome RunAIBattle(std::shared_ptr<const AIDeckData> blue, std::shared_ptr<const AIDeckData> red,
                    uint64_t seed, bool hashes, bool digests = false, const RunViewFactory& show = {});
// A replay through the simulator's replay mode (from the blue side).
Outcome RunReplay(std::shared_ptr<const ReplayData> replay, bool hashes);

// The replay blob of an outcome.
std::vector<uint8_t> ReplayBytes(const Outcome& outcome, const BattleDatasheet& sheet);

}  // namespace SimulatorRun
}  // namespace Torka
