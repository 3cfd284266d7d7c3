// The battle field's per-tick work with 50, 100 and 200 actors spread over the field: the nearest-target
// query every attacking actor runs, and the whole field tick (grid rebuild, actor loop, removal of the
// dead, collision candidates).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Externals/OstrelLib/LComponent.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Tests/Battle/ActorCompAccess.h"

namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LFixRandom;
using namespace Torka;

// Fills in just the fields this benchmark sets. The record is shared-owned by the sheet, while
// actors take a plain pointer to it, so it must live as long as they do.
std::shared_ptr<UnitData> Unit(const char* id, UnitType type, SteerWeight weight)
{
    auto unit = std::make_shared<UnitData>();
    unit->id = id;
    unit->type = type;
    unit->hp = {100};
    // Both sides are equal, so the constructor below can build square bounds from moveWidth alone:
    // 0.5 for a Rifle, 2.0 for a Tank.
    unit->moveWidth = unit->moveHeight = type == UnitType::infantry ? 0.5f : 2.0f;
    unit->steerWeight2 = weight;
    return unit;
}

// A machine with two players and `count` actors at seeded random positions, half of each team, a third
// of them vehicles with steering.
class FieldWorld
{
public:
    explicit FieldWorld(int count)
    {
        auto sheet = std::make_shared<BattleDatasheet>();
        sheet->UnitData["Rifle"] = Unit("Rifle", UnitType::infantry, SteerWeight::none);
        sheet->UnitData["Tank"] = Unit("Tank", UnitType::heavy, SteerWeight::heavy);
        mBM = std::make_unique<BattleMachine>(sheet);
        MatchInfoData mid;
        mid.RandSeed = 1;
        mid.Players.resize(2);
        mBM->SetMatchInfo(mid);

        // A fixed seed of its own gives the same layout on each run of a build, which keeps
        // timings comparable.
        OstrelLib::LRandom::Inst rnd(7, 7);
        for (int i = 0; i < count; ++i) {
            auto container = std::make_unique<OstrelLib::LComponentContainer>();
            ActorComp* actor = container->Attach<ActorComp>();
            // The type cycles by three and the player by two, so both sides get tanks: actor 0 is
            // a Tank of player 0, actor 3 a Tank of player 1. With 50 actors, 17 are tanks.
            ActorCompAccess::UnitData(*actor) = sheet->UnitData.at(i % 3 == 0 ? "Tank" : "Rifle").get();
            ActorCompAccess::Player(*actor) = mBM->GetPlayer(i % 2);
            ActorCompAccess::Team(*actor) = actor->Player()->Team();
            ActorCompAccess::Pos(*actor) =
                DVector2(LFixRandom::RandFixFloat(rnd, fixfloat(-13), fixfloat(13)),
                         LFixRandom::RandFixFloat(rnd, fixfloat(-24), fixfloat(24)));
            ActorCompAccess::HP(*actor) = ActorCompAccess::MaxHP(*actor) = 100;
            const fixfloat size = fixfloat::FromFloat(actor->UnitData()->moveWidth);
            ActorCompAccess::Bounds(*actor) = std::make_unique<UnitBounds>(size, size, i + 1);
            // Needs the position written above; the bounds would otherwise be placed from an unset
            // one.
            actor->Bounds()->Update(actor->Pos(), OstrelLib::fixangle::zero);
            mSteers.push_back(std::make_unique<MoveSteer>(actor));
            ActorCompAccess::MoveSteer(*actor) = mSteers.back().get();
            mBM->Field().AddActor(actor);
            mActors.push_back(actor);
            // Moving the owner does not move the container, so the actor pointers already stored
            // stay valid.
            mContainers.push_back(std::move(container));
        }
        // Builds the grid once for all actors, since BM_QueryNearestActor never ticks the field
        // itself.
        mBM->Field().Tick();
    }

    BattleField& Field() { return mBM->Field(); }
    const std::vector<ActorComp*>& Actors() const { return mActors; }

private:
    // Members are destroyed in reverse order: steers first, then the containers with their actors,
    // and the machine last, after the actors its field was given.
    std::unique_ptr<BattleMachine> mBM;
    std::vector<std::unique_ptr<OstrelLib::LComponentContainer>> mContainers;
    std::vector<std::unique_ptr<MoveSteer>> mSteers;
    std::vector<ActorComp*> mActors;
};

void BM_QueryNearestActor(benchmark::State& state)
{
    FieldWorld world(static_cast<int>(state.range(0)));
    const auto& actors = world.Actors();
    std::size_t i = 0;
    for (auto _ : state) {
        ActorComp* shooter = actors[i];
        // Each iteration takes the next shooter and wraps at the end, so the time averages over
        // positions, teams and unit types instead of one actor's surroundings.
        i = i + 1 == actors.size() ? 0 : i + 1;
        benchmark::DoNotOptimize(world.Field().QueryNearestActor(
            shooter->Team() == BattleTeam::blue ? TargetFilter::red : TargetFilter::blue, UnitTypeBits::all,
            shooter, shooter->Pos(), fixfloat::Zero, fixfloat(6), QueryCondition::NotTargetable));
    }
}
BENCHMARK(BM_QueryNearestActor)->Arg(50)->Arg(100)->Arg(200);

// The world is built outside the timed loop and carried on between iterations, so each tick starts
// from the state the last one left.
void BM_FieldTick(benchmark::State& state)
{
    FieldWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Field().Tick();
        // Reading the sum is part of the measured time.
        benchmark::DoNotOptimize(world.Field().HPSum());
    }
}
BENCHMARK(BM_FieldTick)->Arg(50)->Arg(100)->Arg(200);

}  // namespace
