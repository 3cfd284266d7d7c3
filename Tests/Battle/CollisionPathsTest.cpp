// The collision pass against the plain rule: the same crowded fields resolved once by the handler, which
// passes over pairs whose centres lie at least their apart radius apart, and once by the pass as the rule
// states it, every grid candidate tested. Positions and sums must agree to the bit.
#include "FieldTestFixture.h"

#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/CollisionHandler.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/SpawnData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using Test::F;
using Test::P;

// A small deterministic generator (64-bit LCG, high bits).
struct Lcg
{
    uint64_t state;
    int32_t Next(int32_t lo, int32_t hi)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + static_cast<int32_t>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
    }
};

DVector2 Raw(int32_t x, int32_t y)
{
    return DVector2(fixfloat::FromValue(x), fixfloat::FromValue(y));
}

// One field of steering units; the scene adds the same units in the same order to every arena.
class Arena : public Test::FieldTest
{
public:
    struct UnitSetup
    {
        DVector2 pos;
        fixfloat width;
        fixfloat height;
        SteerWeight weight;
        fixangle dir;
    };

    Arena() = default;
    void TestBody() override {}
    using Torka::Test::FieldTest::Field;

    ActorComp* Add(const UnitSetup& s)
    {
        ActorComp* actor = Make("Tank", 0, s.pos);
        Steer(actor, s.width, s.height, s.weight);
        actor->mBounds->Update(s.pos, s.dir);
        actor->mDir = s.dir;
        actor->mMoveSteer->mDir = s.dir;
        Field().AddActor(actor);
        actors.push_back(actor);
        return actor;
    }
    // Moves a unit during its own tick: after the grid's rebuild, before the collision pass.
    void MoveInTick(ActorComp* actor, DVector2 offset)
    {
        Script(actor).onTick = [actor, offset] {
            const DVector2 pos = actor->mMoveSteer->mPos + offset;
            actor->mMoveSteer->mPos = pos;
            actor->mPos = pos;
            actor->mBounds->Update(pos, actor->mMoveSteer->mDir);
        };
    }
    void MakeProducer(ActorComp* child, ActorComp* producer)
    {
        auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), Unit("Tank"), 1, 1);
        spawn->Producer = producer;
        parties.push_back(std::make_unique<ActorParty>(spawn));
        child->mParty = parties.back().get();
    }
    // The moves of MoveInTick once more, outside a tick.
    void MoveAgain()
    {
        for (ActorComp* actor : actors)
            if (Script(actor).onTick)
                Script(actor).onTick();
    }
    void SetCenterBuilding() { bm.PathFinder().SetCenterBuilding(F(2), F(3)); }
    void Tick() { Field().Tick(); }

    std::vector<ActorComp*> actors;
    std::vector<std::unique_ptr<ActorParty>> parties;
};

using Scene = std::function<void(Arena&, Lcg&)>;

// One actor produced the other (its party's spawn data names it).
bool Produced(const ActorComp* child, const ActorComp* producer)
{
    return child->mParty && child->mParty->mSpawnData && child->mParty->mSpawnData->Producer == producer;
}

// The pass as the rule states it: the field's candidate lists, then twice every steering against the
// central building (fixed, so circle against circle) and against each of its candidates but the producer
// pairs, each iteration's pushes applied at its end.
void PlainPass(Arena& arena)
{
    std::vector<ActorComp*> all;
    std::vector<ActorComp*> candidates;
    std::vector<int32_t> ends;
    arena.Field().GetColldingActors(all, candidates, ends);
    MoveSteer* center = arena.Field().CollisionHandler().CenterBound();
    for (int32_t i = 0; i < CollisionHandler::ResolveIteration; ++i) {
        std::size_t cursor = 0;
        for (std::size_t j = 0; j < all.size(); ++j) {
            MoveSteer* a = all[j]->mMoveSteer;
            if (center && a)
                CollisionHandler::ResolvePair(*a, *center);
            for (; cursor < static_cast<std::size_t>(ends[j]); ++cursor) {
                ActorComp* b = candidates[cursor];
                if (Produced(all[j], b) || Produced(b, all[j]) || !a || !b->mMoveSteer)
                    continue;
                CollisionHandler::ResolvePair(*a, *b->mMoveSteer);
            }
        }
        for (ActorComp* actor : all)
            if (actor->mMoveSteer)
                actor->mMoveSteer->ApplyRepulse(i == CollisionHandler::ResolveIteration - 1);
    }
}

// Builds the scene in two arenas and, after each field tick and the scripted moves, runs one more pass in
// each: the handler's in one, the plain one in the other. Every unit must stand at the same place
// afterwards. Counts the units the plain pass moved.
void ExpectSamePaths(const Scene& scene, uint64_t seed, int32_t ticks, int32_t& pushed)
{
    Arena handler;
    Arena plain;
    Lcg a{seed};
    Lcg b{seed};
    scene(handler, a);
    scene(plain, b);
    ASSERT_EQ(handler.actors.size(), plain.actors.size());
    for (int32_t t = 0; t < ticks; ++t) {
        // A field tick, then the scripted moves once more: pairs overlap again, away from their cells.
        for (Arena* arena : {&handler, &plain}) {
            arena->Tick();
            arena->MoveAgain();
        }
        std::vector<DVector2> before;
        for (const ActorComp* actor : plain.actors)
            before.push_back(actor->Pos());
        handler.Field().CollisionHandler().ResolveCollision();
        PlainPass(plain);
        for (std::size_t i = 0; i < handler.actors.size(); ++i) {
            ASSERT_EQ(handler.actors[i]->Pos(), plain.actors[i]->Pos())
                << "seed " << seed << " tick " << t << " unit " << i;
            pushed += plain.actors[i]->Pos() != before[i] ? 1 : 0;
        }
    }
}

// Units of every steering weight in a few tight clusters, sizes 0.2..4, any heading; some move inside
// their tick, so that their recorded cells and rectangles differ from where they collide.
void Crowd(Arena& arena, Lcg& rng, int32_t count)
{
    const SteerWeight weights[] = {SteerWeight::human,   SteerWeight::human,  SteerWeight::human,
                                   SteerWeight::light,   SteerWeight::middle, SteerWeight::heavy,
                                   SteerWeight::building};
    const int32_t clusters[][2] = {{-9, -16}, {0, 0}, {4, 12}, {10, 19}};
    for (int32_t i = 0; i < count; ++i) {
        const auto& c = clusters[rng.Next(0, 3)];
        const DVector2 pos =
            Raw((c[0] << 16) + rng.Next(-3 << 16, 3 << 16), (c[1] << 16) + rng.Next(-3 << 16, 3 << 16));
        const SteerWeight weight = weights[rng.Next(0, 6)];
        const bool human = weight == SteerWeight::human;
        const fixfloat w = fixfloat::FromValue(rng.Next(human ? 13107 : 26214, human ? 78643 : 262144));
        const fixfloat h = fixfloat::FromValue(rng.Next(human ? 13107 : 26214, human ? 78643 : 262144));
        ActorComp* actor =
            arena.Add({pos, w, h, weight, fixangle(static_cast<uint16_t>(rng.Next(0, 65535)))});
        if (rng.Next(0, 5) == 0)
            arena.MoveInTick(actor, Raw(rng.Next(-300000, 300000), rng.Next(-300000, 300000)));
    }
}

TEST(CollisionPathsTest, PassEqualsThePlainRule)
{
    const struct
    {
        const char* name;
        Scene scene;
        int32_t ticks;
    } cases[] = {
        {"crowd over two groups", [](Arena& a, Lcg& r) { Crowd(a, r, 110); }, 3},
        {"crowd around the central building",
         [](Arena& a, Lcg& r) {
             a.SetCenterBuilding();
             Crowd(a, r, 60);
         },
         2},
        {"producers and a box beyond the bounded sizes",
         [](Arena& a, Lcg& r) {
             Crowd(a, r, 50);
             a.MakeProducer(a.actors[5], a.actors[6]);
             a.MakeProducer(a.actors[8], a.actors[7]);
             a.Add({P(0, -2), F(40), F(1), SteerWeight::light, fixangle::zero});
             a.Add({P(1, -2), F(34), F(2), SteerWeight::human, fixangle::zero});
         },
         2},
        // Units beyond +-48 lie in the edge cells: candidates of the units there, left to the exact tests.
        {"units beyond the fast range",
         [](Arena& a, Lcg& r) {
             Crowd(a, r, 40);
             a.Add({P(0.3f, 60), F(1), F(1), SteerWeight::human, fixangle::zero});
             a.Add({P(-60, 10), F(2), F(1), SteerWeight::light, fixangle::zero});
             a.Add({P(12, -70), F(1), F(3), SteerWeight::heavy, fixangle::zero});
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t pushed = 0;
        for (uint64_t seed = 1; seed <= 6; ++seed)
            ExpectSamePaths(c.scene, seed, c.ticks, pushed);
        EXPECT_GT(pushed, 20);  // the scene collides
    }
}

}  // namespace
}  // namespace Torka
