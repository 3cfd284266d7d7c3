// The unit debug overlay: nothing without the switch or a selected actor, fans full and partial, timed
// shapes counted down in scaled time, the HP number shown on the gauges, units damaged in this tick in
// red, a selected squad's steering, cluster and weapon lines, and the recorded frame of the demo battle
// with the overlay on.
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/ImageCompare.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/UnitDebug.h"
#include "Scripts/BattleRender/UnitGaugeUI.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/System/DevCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace Torka::Test {
namespace {

using Segment = DebugLineDrawable::Segment;

constexpr float kWorldPerField = 0.6666667f;

OstrelLib::LVector2 FieldOf(const Host::Vector3& p)
{
    return {p.x / kWorldPerField, p.z / kWorldPerField};
}

float Distance(const OstrelLib::LVector2& a, const OstrelLib::LVector2& b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// Whether the batch holds a segment of that colour between the two field points.
bool HasLine(const std::vector<Segment>& batch, Host::Color color, const OstrelLib::LVector2& from,
             const OstrelLib::LVector2& to)
{
    for (const Segment& s : batch)
        if (s.color == color && Distance(FieldOf(s.from), from) < 1e-3f &&
            Distance(FieldOf(s.to), to) < 1e-3f)
            return true;
    return false;
}

// Whether the batch holds a segment of that colour starting on the circle of that radius around centre.
bool StartsOnCircle(const std::vector<Segment>& batch, Host::Color color, const OstrelLib::LVector2& centre,
                    float radius)
{
    for (const Segment& s : batch)
        if (s.color == color && std::abs(Distance(FieldOf(s.from), centre) - radius) < 2e-3f)
            return true;
    return false;
}

class UnitDebugTest : public UnitViewFixture
{
public:
    UnitDebugTest() { Write("Misc/DebugLineMat.mat.json", R"({"shader": "Unlit", "queue": 3100})"); }
    ~UnitDebugTest() override { DevCommand::SetDebugBattle(false); }
    UnitDebug& Debug() { return *renderer.GetUnitDebug(); }
    static void ExpectAt(Host::Vector3 p, float fieldX, float fieldY, const char* what)
    {
        EXPECT_NEAR(p.x, fieldX * 0.6666667f, 1e-4f) << what;
        EXPECT_NEAR(p.z, fieldY * 0.6666667f, 1e-4f) << what;
    }
};

TEST_F(UnitDebugTest, WithTheSwitchOffOnlySelectedActorsAreDrawn)
{
    ActorComp& tank = Actor("Tank", UnitType::heavy);
    Show(tank);
    Debug().Show();
    EXPECT_TRUE(Debug().Batch().empty());
    tank.DebugSelected = true;
    Debug().Show();
    // A diamond and the hit circle (36 steps): white, as the unit was not hit in this tick.
    ASSERT_GE(Debug().Batch().size(), 4u + 72u);
    for (const Segment& s : Debug().Batch())
        EXPECT_EQ(s.color, (Host::Color{1, 1, 1, 1}));
}

TEST_F(UnitDebugTest, AFanOfLimitZeroIsAFullCircleAndOfLimitThirtyAnArcWithBothEdges)
{
    Debug().BeginDraw();
    Debug().Fan({0, 0}, 0, 3, 0, 0, Host::Color{1, 0, 0, 1});
    // A full circle is a fan of limit 360: from -360 to 360 degrees in steps of ten.
    ASSERT_EQ(Debug().Batch().size(), 72u);
    ExpectAt(Debug().Batch().front().from, 0, 3, "it starts straight ahead");
    ExpectAt(Debug().Batch()[8].to, 3, 0, "a quarter on, at -270 degrees");
    ExpectAt(Debug().Batch().back().to, 0, 3, "and closes there");

    Debug().BeginDraw();
    Debug().Fan({1, 1}, 0, 3, 0, 30, Host::Color{1, 0, 0, 1});
    const auto& b = Debug().Batch();
    ASSERT_EQ(b.size(), 6u + 2u);  // six arc steps, then the edge at -30 first and the edge at 30 last
    const float s = 3 * std::sin(30 * 3.1415927f / 180), c = 3 * std::cos(30 * 3.1415927f / 180);
    ExpectAt(b[0].from, 1 - s, 1 + c, "the arc starts at -30 degrees");
    ExpectAt(b[1].from, 1 - s, 1 + c, "the edge at -30 degrees leaves the outer point");
    ExpectAt(b[1].to, 1, 1, "and ends at the centre");
    ExpectAt(b.back().from, 1 + s, 1 + c, "the edge at 30 degrees");
    Debug().EndDraw();
}

TEST_F(UnitDebugTest, ATimedShapeIsDrawnUntilItsTimeHasPassedWhileTheSwitchIsOn)
{
    auto splash = std::make_unique<UnitDebug::Splash>();
    splash->Radius = 1;
    splash->AngleLimit = 30;
    splash->RemainSec = 0.5f;
    Debug().AddWidget(std::move(splash));
    Debug().Show();  // switched off: not drawn, not counted down
    EXPECT_TRUE(Debug().Batch().empty());
    EXPECT_EQ(Debug().WidgetCount(), 1u);
    DevCommand::SetDebugBattle(true);
    world.SetTimeScale(2);
    std::vector<std::size_t> drawn;
    for (int i = 0; i < 4; ++i) {
        world.Frame(0.1f);  // 0.2 s of scaled time; the overlay is drawn at the frame's end
        drawn.push_back(Debug().Batch().size());
    }
    EXPECT_EQ(drawn, (std::vector<std::size_t>{8, 8, 8, 0}));
    EXPECT_EQ(Debug().WidgetCount(), 0u);
}

TEST(UnitDebugGaugeTest, TheOverlayShowsTheHpNumberWhateverTheTableSays)
{
    UnitGaugeShowData row;
    row.hp = UnitGaugeShowValue::none;
    UnitGaugeUI hidden(nullptr);
    hidden.Setup(UnitGaugeUI::Kind::Unit, true, UnitGaugeUI::BitsOf(row), 100);
    hidden.OnHpChanged(100, 90, true);
    EXPECT_FALSE(hidden.HpTextShown());
    hidden.ShowHpText(true);
    EXPECT_TRUE(hidden.HpTextShown());
    EXPECT_EQ(hidden.Shown() & UnitGaugeUI::HP, 0u);  // the table's flags stay as they were
    hidden.ShowHpText(false);
    EXPECT_FALSE(hidden.HpTextShown());

    row.hp = UnitGaugeShowValue::hit;
    UnitGaugeUI onHit(nullptr);
    onHit.Setup(UnitGaugeUI::Kind::Unit, true, UnitGaugeUI::BitsOf(row), 100);
    onHit.ShowHpText(false);
    EXPECT_FALSE(onHit.HpTextShown());
    onHit.OnHpChanged(100, 90, true);
    EXPECT_TRUE(onHit.HpTextShown());  // false gives the choice back to the flags
}

TEST(UnitDebugBattleTest, AUnitDamagedInThisTickIsRedAndTheOverlaidDemoFrameMatchesTheRecording)
{
    static const auto gameData = DatasheetCook::LoadGameData(kDataDir);
    SetGameData(gameData);
    DevCommand::SetDebugBattle(true);
    HeadlessBattle battle(ProjectData(), HeadlessMatch::Load(kDataDir / "demo_match.json", *ProjectData()));
    BattleFrames::Options o;
    o.Fps = 10;
    o.AssetRoot = kDataDir / "Assets";
    BattleFrames frames(battle, o);
    int32_t redChecked = 0;
    Host::RenderTarget picture(160, 90);
    frames.SetOnTickFrames([&](int32_t tick) {
        UnitDebug& debug = *frames.Renderer()->GetUnitDebug();
        for (const auto& inst : frames.Renderer()->UnitInstances()) {
            const ActorComp* actor = inst->Actor();
            if (actor == nullptr || actor->IsDead() ||
                actor->LastDamageTick() != battle.Machine().CurrentTick())
                continue;
            // The hit circle of that unit is red; the overlay was drawn at the end of the frame.
            const float x = static_cast<float>(actor->Pos().X) * 0.6666667f;
            const float z = static_cast<float>(actor->Pos().Y) * 0.6666667f;
            bool red = false;
            for (const Segment& s : debug.Batch())
                red |= s.color == Host::Color{1, 0, 0, 1} && std::abs(s.from.x - x) < 1.5f &&
                       std::abs(s.from.z - z) < 1.5f;
            EXPECT_TRUE(red) << "tick " << tick;
            ++redChecked;
        }
        if (tick == 300) {
            picture = frames.Draw(160, 90);
            // Every live unit's gauge shows its number, also where no hit has shown it yet.
            int32_t unhit = 0;
            for (const auto& inst : frames.Renderer()->UnitInstances()) {
                const UnitGaugeUI* gauge =
                    inst->Actor() != nullptr && !inst->Actor()->IsDead() && inst->PartyInst() != nullptr
                        ? inst->PartyInst()->Gauge()
                        : nullptr;
                if (gauge == nullptr)
                    continue;
                EXPECT_TRUE(gauge->HpTextShown()) << inst->Actor()->UnitData()->id;
                unhit += (gauge->Shown() & UnitGaugeUI::HP) == 0 ? 1 : 0;
            }
            EXPECT_GT(unhit, 0);
        }
    });
    battle.Start();
    while (battle.Machine().CurrentTick() < 300 && battle.Step()) {
    }
    DevCommand::SetDebugBattle(false);
    SetGameData(nullptr);
    EXPECT_GT(redChecked, 0);
    ExpectRecordedFrame(picture.ColorBuffer(), "demo_debug_tick300");
}

TEST(UnitDebugBattleTest, ASelectedSquadShowsItsSteeringClusterAndWeaponRanges)
{
    static const auto gameData = DatasheetCook::LoadGameData(kDataDir);
    SetGameData(gameData);
    HeadlessBattle battle(ProjectData(), HeadlessMatch::Load(kDataDir / "demo_match.json", *ProjectData()));
    BattleFrames::Options o;
    o.Fps = 10;
    o.AssetRoot = kDataDir / "Assets";
    o.Select = "US_Rifleman";  // an infantry squad; the switch stays off
    BattleFrames frames(battle, o);
    // Per kind of line: how many times an actor called for it, and how many of those the batch held.
    struct Count
    {
        int32_t due = 0, drawn = 0;
        void Add(bool found) { ++due, drawn += found ? 1 : 0; }
    };
    Count waypoint, blocker, cluster, innerCluster, range, range2;
    frames.SetOnTickFrames([&](int32_t) {
        const auto& batch = frames.Renderer()->GetUnitDebug()->Batch();
        for (const auto& inst : frames.Renderer()->UnitInstances()) {
            ActorComp* actor = inst->Actor();
            if (actor == nullptr || actor->IsDead() || !actor->DebugSelected)
                continue;
            const auto pos = static_cast<OstrelLib::LVector2>(actor->Pos());
            if (const MoveSteer* steer = actor->MoveComp() != nullptr ? actor->MoveComp()->Steer() : nullptr;
                steer != nullptr && steer->WaypointPos().IsMove()) {
                const auto to = static_cast<OstrelLib::LVector2>(steer->WaypointPos().Pos());
                waypoint.Add(HasLine(batch, UnitDebug::WaypointColor, pos, to));
            }
            // The search leaves the blocker list empty; a test lists the actor's own box as its blocker.
            if (MoveSteer* steer = actor->MoveComp() != nullptr ? actor->MoveComp()->Steer() : nullptr) {
                AIPathFinder::PathFindContext& context = steer->PathFindContext();
                if (context.DebugBlockers.empty()) {
                    context.DebugBlockers = {actor->Bounds()};
                    context.BasePos = OstrelLib::DVector2(OstrelLib::fixfloat(1), OstrelLib::fixfloat(-2));
                    context.LeftPos = OstrelLib::DVector2(OstrelLib::fixfloat(-1), OstrelLib::fixfloat(3));
                    context.RightPos = OstrelLib::DVector2(OstrelLib::fixfloat(3), OstrelLib::fixfloat(3));
                    context.PivotPos = OstrelLib::DVector2(OstrelLib::fixfloat(1), OstrelLib::fixfloat(5));
                } else {
                    const UnitBounds::Vertices v = actor->Bounds()->GetWorldVertices();
                    bool box = true;
                    for (std::size_t i = 0; i < v.size(); ++i)
                        box = box &&
                              HasLine(batch, UnitDebug::SteerColor, static_cast<OstrelLib::LVector2>(v[i]),
                                      static_cast<OstrelLib::LVector2>(v[(i + 1) % v.size()]));
                    blocker.Add(box && HasLine(batch, UnitDebug::SteerColor, {1, -2}, {-1, 3}) &&
                                HasLine(batch, UnitDebug::SteerColor, {1, -2}, {3, 3}) &&
                                StartsOnCircle(batch, UnitDebug::SteerColor, {1, 5}, 0.2f));
                }
            }
            if (const ActorParty* party = actor->Party(); party != nullptr && party->IsSquad()) {
                const auto centre = static_cast<OstrelLib::LVector2>(party->ClusterPos());
                cluster.Add(StartsOnCircle(batch, UnitDebug::PartyColor, centre, 4));
                innerCluster.Add(StartsOnCircle(batch, UnitDebug::PartyColor, centre, 0.3f));
            }
            if (const AttackComp* attack = actor->Get<AttackComp>();
                attack != nullptr && attack->WeaponData()) {
                const QueryActorParam& q = attack->QueryParam();
                range.Add(StartsOnCircle(batch, UnitDebug::AtkRangeColor, pos,
                                         static_cast<float>(q.RangeMax + q.ExtraRange)));
                range2.Add(StartsOnCircle(batch, UnitDebug::AtkRange2Color, pos,
                                          static_cast<float>(q.RangeMax + actor->HitRadius())));
            }
        }
    });
    battle.Start();
    while (battle.Machine().CurrentTick() < 300 && battle.Step()) {
    }
    SetGameData(nullptr);
    EXPECT_TRUE(frames.SelectFound());
    const std::pair<const char*, Count> counts[] = {
        {"waypoint line", waypoint},           {"blocker box and side lines", blocker},
        {"cluster circle", cluster},           {"cluster centre circle", innerCluster},
        {"range with the extra range", range}, {"range with the hit radius", range2}};
    for (const auto& [what, count] : counts) {
        EXPECT_GT(count.due, 0) << what;
        EXPECT_EQ(count.drawn, count.due) << what;
    }
}

}  // namespace
}  // namespace Torka::Test
