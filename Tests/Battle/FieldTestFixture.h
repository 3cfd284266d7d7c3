// A battle machine with two players whose field the tests fill with hand-made actors: each a component
// container holding an actor component and a script component that runs a test's code in the actor's
// tick.
#pragma once

#include "BattleTestFixture.h"

#include "Externals/OstrelLib/LComponent.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/Share/TorkaServices.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Torka::Test {

// Runs a test's code when its actor ticks.
class ScriptComp : public OstrelLib::LComponent
{
public:
    std::function<void()> onTick;
    void Tick(float) override
    {
        if (onTick)
            onTick();
    }
};

// Collects what the field reports through the crash-report hook while it lives.
class ExceptionRecorder
{
public:
    std::vector<std::string> lines;
    ExceptionRecorder()
    {
        mPrevious = SetExceptionReporter([this](const std::string& prefix, const std::exception& e) {
            lines.push_back(prefix + e.what());
        });
    }
    ~ExceptionRecorder() { SetExceptionReporter(mPrevious); }

private:
    ExceptionReporter mPrevious;
};

class FieldTest : public ::testing::Test
{
protected:
    std::shared_ptr<BattleDatasheet> sheet;
    BattleMachine bm;
    std::vector<std::unique_ptr<OstrelLib::LComponentContainer>> containers;
    std::vector<std::unique_ptr<MoveSteer>> steers;
    int32_t boundsSerial = 1000;

    explicit FieldTest(std::shared_ptr<BattleDatasheet> datasheet = MakeFieldDatasheet(),
                       std::shared_ptr<const TorkaGameData> gameData = nullptr)
        : sheet(std::move(datasheet)), bm(sheet, std::move(gameData))
    {
        bm.SetMatchInfo(MakeMatch(*sheet));
    }

    static std::shared_ptr<BattleDatasheet> MakeFieldDatasheet()
    {
        auto s = MakeDatasheet();
        for (auto [id, type] :
             {std::pair{"Tank", UnitType::heavy}, std::pair{"Jeep", UnitType::light},
              std::pair{"Bunker", UnitType::building}, std::pair{"Crate", UnitType::object}})
            s->UnitData[id] = MakeUnit(id, type, 500);
        return s;
    }

    BattleField& Field() { return bm.Field(); }
    const UnitData* Unit(const std::string& id) { return sheet->UnitData.at(id).get(); }

    // An actor of player `player` (0 blue, 1 red) at pos with `hp` of `hp` (full), not yet on the field.
    ActorComp* Make(const std::string& unitId, int32_t player, OstrelLib::DVector2 pos, int32_t hp = 100)
    {
        auto container = std::make_unique<OstrelLib::LComponentContainer>();
        ActorComp* actor = container->Attach<ActorComp>();
        container->Attach<ScriptComp>();
        ActorCompAccess::UnitData(*actor) = Unit(unitId);
        ActorCompAccess::Player(*actor) = bm.GetPlayer(player);
        ActorCompAccess::Team(*actor) = actor->Player()->Team();
        ActorCompAccess::Pos(*actor) = pos;
        ActorCompAccess::HP(*actor) = ActorCompAccess::MaxHP(*actor) = hp;
        containers.push_back(std::move(container));
        return actor;
    }
    ActorComp* Add(const std::string& unitId, int32_t player, OstrelLib::DVector2 pos, int32_t hp = 100)
    {
        ActorComp* actor = Make(unitId, player, pos, hp);
        Field().AddActor(actor);
        return actor;
    }
    // Gives the actor a box of that size at its position and a steering of that weight.
    void Steer(ActorComp* actor, OstrelLib::fixfloat width, OstrelLib::fixfloat height,
               SteerWeight weight = SteerWeight::light)
    {
        ActorCompAccess::Bounds(*actor) = std::make_unique<UnitBounds>(width, height, ++boundsSerial);
        actor->Bounds()->Update(actor->Pos(), OstrelLib::fixangle::zero);
        steers.push_back(std::make_unique<MoveSteer>(actor));
        steers.back()->mSteerWeight = weight;
        steers.back()->mSteerType = MoveSteer::GetSteerType(weight, false);
        ActorCompAccess::MoveSteer(*actor) = steers.back().get();
    }
    static ScriptComp& Script(ActorComp* actor) { return *actor->Container()->Get<ScriptComp>(); }
    static int32_t Slot(const ActorComp* actor) { return actor->FieldKey & 0xFF; }
    static int32_t Group(const ActorComp* actor) { return (actor->FieldKey >> 8) & 0xFF; }
};

inline OstrelLib::DVector2 P(float x, float y)
{
    return OstrelLib::DVector2(OstrelLib::fixfloat::FromFloat(x), OstrelLib::fixfloat::FromFloat(y));
}

inline OstrelLib::fixfloat F(float f)
{
    return OstrelLib::fixfloat::FromFloat(f);
}

// The vector within rawTolerance raw units of (x, y) on both axes.
inline void ExpectNear(const OstrelLib::DVector2& actual, float x, float y, int32_t rawTolerance = 64)
{
    EXPECT_NEAR(actual.X.RawValue(), x * 65536.0, rawTolerance) << actual.ToString();
    EXPECT_NEAR(actual.Y.RawValue(), y * 65536.0, rawTolerance) << actual.ToString();
}

}  // namespace Torka::Test
