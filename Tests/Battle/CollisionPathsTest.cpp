// The collision pass's near-pair search against the plain rule: the same crowded fields resolved once
// through the sweep and once with a marker unit beyond the fast range, which leaves every grid
// candidate to the exact tests. Positions must agree to the bit.
#include "FieldTestFixture.h"

#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/CollisionHandler.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/SpawnData.h"
#include "Tests/Battle/ActorCompAccess.h"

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

    ActorComp* Add(const UnitSetup& s)
    {
        ActorComp* actor = Make("Tank", 0, s.pos);
        Steer(actor, s.width, s.height, s.weight);
        actor->Bounds()->Update(s.pos, s.dir);
        ActorCompAccess::Dir(*actor) = s.dir;
        actor->MoveSteer()->mDir = s.dir;
        Field().AddActor(actor);
        actors.push_back(actor);
        return actor;
    }
    // Moves a unit during its own tick: after the grid's rebuild, before the collision pass.
    void MoveInTick(ActorComp* actor, DVector2 offset)
    {
        Script(actor).onTick = [actor, offset] {
            const DVector2 pos = actor->MoveSteer()->mPos + offset;
            actor->MoveSteer()->mPos = pos;
            ActorCompAccess::Pos(*actor) = pos;
            actor->Bounds()->Update(pos, actor->MoveSteer()->mDir);
        };
    }
    void MakeProducer(ActorComp* child, ActorComp* producer)
    {
        auto spawn = std::make_shared<SpawnData>(bm.GetPlayer(0), Unit("Tank"), 1, 1);
        spawn->Producer = producer;
        parties.push_back(std::make_unique<ActorParty>(spawn));
        ActorCompAccess::Party(*child) = parties.back().get();
    }
    void SetCenterBuilding() { bm.PathFinder().SetCenterBuilding(F(2), F(3)); }
    void Tick() { Field().Tick(); }

    std::vector<ActorComp*> actors;
    std::vector<std::unique_ptr<ActorParty>> parties;
};

using Scene = std::function<void(Arena&, Lcg&)>;

// Runs the scene in both arenas, the plain one with its marker beyond the fast range, and compares
// every unit after each tick.
void ExpectSamePaths(const Scene& scene, uint64_t seed, int32_t ticks)
{
    Arena sweep;
    Arena plain;
    // The marker stands far above the field (its own rectangle is empty, its cell the top row's), the
    // plain arena's beyond +-48.
    sweep.Add({P(0.3f, 40), F(1), F(1), SteerWeight::human, fixangle::zero});
    plain.Add({P(0.3f, 60), F(1), F(1), SteerWeight::human, fixangle::zero});
    Lcg a{seed};
    Lcg b{seed};
    scene(sweep, a);
    scene(plain, b);
    ASSERT_EQ(sweep.actors.size(), plain.actors.size());
    for (int32_t t = 0; t < ticks; ++t) {
        sweep.Tick();
        plain.Tick();
        for (std::size_t i = 1; i < sweep.actors.size(); ++i) {
            ASSERT_EQ(sweep.actors[i]->Pos(), plain.actors[i]->Pos())
                << "seed " << seed << " tick " << t << " unit " << i;
            ASSERT_EQ(sweep.actors[i]->MoveSteer()->CollidingRepulse(),
                      plain.actors[i]->MoveSteer()->CollidingRepulse());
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

TEST(CollisionPathsTest, SweepFindsExactlyThePairsOfThePlainRule)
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
        // The first iteration pushes a unit out of the fast range: the second falls back to every
        // candidate.
        {"pushed beyond the fast range",
         [](Arena& a, Lcg& r) {
             Crowd(a, r, 20);
             a.Add({P(0, 47), F(1), F(1), SteerWeight::building, fixangle::zero});
             a.Add({P(0, 47.7f), F(1), F(1), SteerWeight::human, fixangle::zero});
             a.Add({P(0.2f, 47.3f), F(1), F(1), SteerWeight::human, fixangle::zero});
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint64_t seed = 1; seed <= 6; ++seed)
            ExpectSamePaths(c.scene, seed, c.ticks);
    }
}

// The sweep's bounds over shapes of every size class, heading and steering type: the apart radius is
// the sum of the two partner terms either way round, and never exceeds the sum of the reaches.
TEST(CollisionPathsTest, ApartRadiusIsTheSumOfPartnerTermsWithinTheReaches)
{
    const std::pair<float, float> sizes[] = {{0.1f, 0.1f}, {0.9f, 0.6f}, {2, 0.5f},
                                             {3.5f, 3.5f}, {31, 1},      {40, 1}};
    const uint16_t dirs[] = {0, 0x1555, 0x2000, 0x9C40};
    const SteerType2 types[] = {SteerType2::human, SteerType2::vehicle, SteerType2::fixed,
                                SteerType2::rotateOnly};
    std::vector<CollisionHandler::ApartShape> shapes;
    for (const auto& [w, h] : sizes)
        for (uint16_t d : dirs)
            for (SteerType2 t : types) {
                UnitBounds bounds(F(w), F(h), 1);
                bounds.Update(P(1, -2), fixangle(d));
                MoveSteer steer(&bounds, t == SteerType2::human ? SteerWeight::human : SteerWeight::light);
                steer.ChangeSteerType(t);
                shapes.push_back(CollisionHandler::GetApartShape(steer));
            }
    for (const auto& a : shapes)
        for (const auto& b : shapes) {
            const int32_t r = CollisionHandler::GetApartRadius(a, b);
            ASSERT_EQ(r, CollisionHandler::GetPartnerTerm(a, b.Type) +
                             CollisionHandler::GetPartnerTerm(b, a.Type));
            ASSERT_EQ(r, CollisionHandler::GetApartRadius(b, a));
            ASSERT_LE(r, CollisionHandler::GetReach(a) + CollisionHandler::GetReach(b));
        }
}

}  // namespace
}  // namespace Torka
