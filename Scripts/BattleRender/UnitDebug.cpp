/*
 * Collects coloured line segments for one frame and turns them into a single mesh of flat quads.
 * Show drives the frame: BeginDraw empties the batch, timed widgets and unit drawings add to it,
 * and EndDraw hands it to the drawable, which builds the mesh when CollectParts is called. The
 * shapes, from fans to unit boxes, are broken down into calls of Line, which moves field points
 * onto the ground. BeginDraw has to come before the drawing calls of a frame, since it drops what
 * was collected until then.
 */
#include "Scripts/BattleRender/UnitDebug.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/UnitGaugeUI.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/System/DevCommand.h"

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

// The world height is dropped, so lines lie at height 0 whatever the map conversion returns;
// CollectParts adds the small lift later.
Host::Vector3 FieldGround(const OstrelLib::LVector2& p)
{
    const OstrelLib::LVector3 w = MapConvert::ToWorld(p);
    return {w.X, 0, w.Z};
}

OstrelLib::LVector2 Along(const OstrelLib::LVector2& pos, float radius, float degree)
{
    const OstrelLib::LVector2 d = OstrelLib::LVector2::AngleVector(degree);
    return {pos.X + d.X * radius, pos.Y + d.Y * radius};
}

}  // namespace

// ---- DebugLineDrawable ----

void DebugLineDrawable::SetSegments(std::vector<Segment> segments)
{
    mSegments = std::move(segments);
}

// Rebuilds the mesh in place on each call with segments, which is why the mesh is mutable in a
// const method. The part carries a raw pointer to it, so this drawable must outlive the use of the
// parts.
void DebugLineDrawable::CollectParts(std::vector<Part>& out) const
{
    if (mSegments.empty())
        return;
    Host::Mesh& m = *mMesh;
    m.positions.clear();
    m.colors.clear();
    m.subMeshes.assign(1, {});
    for (const Segment& s : mSegments) {
        Host::Vector3 d = s.to - s.from;
        d.y = 0;
        const float len = d.Magnitude();
        // The half-width offset is perpendicular to the segment on the ground. A direction of (3,
        // 0, 4) has length 5, so side is (-0.8, 0, 0.6) times 0.02. A zero-length segment can't be
        // normalised; it takes the x axis and ends as a quad without area.
        const Host::Vector3 side = len > 0 ? Host::Vector3(-d.z / len, 0, d.x / len) * (Width * 0.5f)
                                           : Host::Vector3(Width * 0.5f, 0, 0);
        const Host::Vector3 lift(0, Lift, 0);
        // Vertices are not shared between segments: the second one starts at 4 and gets the
        // triangles 4, 5, 6 and 6, 5, 7.
        const auto first = static_cast<int32_t>(m.positions.size());
        for (const Host::Vector3 p : {s.from - side, s.from + side, s.to - side, s.to + side}) {
            m.positions.push_back(p + lift);
            m.colors.push_back(s.color);
        }
        m.subMeshes[0].insert(m.subMeshes[0].end(),
                              {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
    out.push_back({mMesh.get(), Host::Matrix4x4::Identity(), nullptr, Host::Color{1, 1, 1, 1}});
}

// ---- widgets ----

void UnitDebug::Splash::Draw(UnitDebug& debug)
{
    debug.Fan(Pos, 0, Radius, AngleCenter, AngleLimit, Color);
}

void UnitDebug::Lines::Draw(UnitDebug& debug)
{
    // Comparing i + 1 avoids size() - 1, which would wrap around for an empty list; fewer than two
    // points draw nothing.
    for (std::size_t i = 0; i + 1 < Points.size(); ++i)
        debug.Line(Points[i], Points[i + 1], Color);
}

// ---- UnitDebug ----

UnitDebug::UnitDebug(ClientBattleRenderer* renderer)
    : mLineMat(OstrelLib::Engine::LAssetBundle::Load<Host::Material>("Misc/DebugLineMat")),
      mRenderer(renderer)
{
}

// The scene object was made by Drawable and lives in the scene, so without this step the last
// lines would stay there.
UnitDebug::~UnitDebug()
{
    if (DebugLineDrawable* d = mDrawable.Get())
        d->Owner().GetWorld().GetScene().Destroy(d->Owner());
}

// Creates the scene object on first need. Without the material there is no drawable, and EndDraw
// then shows nothing.
DebugLineDrawable* UnitDebug::Drawable()
{
    if (DebugLineDrawable* d = mDrawable.Get())
        return d;
    if (!mLineMat)
        return nullptr;
    Host::SceneObject& obj = Host::World::Current().GetScene().CreateObject("UnitDebugLines");
    DebugLineDrawable& d = obj.AddComponent<DebugLineDrawable>();
    d.SetSharedMaterial(mLineMat);
    mDrawable = &d;
    return &d;
}

void UnitDebug::BeginDraw()
{
    mBatch.clear();
}

void UnitDebug::EndDraw()
{
    // Once a drawable exists, an empty batch is still handed over, because that is what wipes the
    // lines of the previous frame.
    if (mBatch.empty() && !mDrawable.Get())
        return;  // nothing drawn yet: no object needed
    if (DebugLineDrawable* d = Drawable())
        d->SetSegments(mBatch);
}

void UnitDebug::Line(const OstrelLib::DVector2& from, const OstrelLib::DVector2& to, Host::Color c)
{
    Line(static_cast<OstrelLib::LVector2>(from), static_cast<OstrelLib::LVector2>(to), c);
}

void UnitDebug::Line(const OstrelLib::LVector2& from, const OstrelLib::LVector2& to, Host::Color c)
{
    mBatch.push_back({FieldGround(from), FieldGround(to), c});
}

void UnitDebug::Circle(const OstrelLib::LVector2& pos, float radiusMin, float radiusMax, Host::Color c)
{
    Fan(pos, radiusMin, radiusMax, 0, 0, c);
}

void UnitDebug::Fan(const OstrelLib::LVector2& pos, float radiusMin, float radiusMax, float angleCenter,
                    float angleLimit, Host::Color c)
{
    const bool full = angleLimit == 0;
    if (full)
        angleLimit = 360;
    // The limit is the half angle: 25 degrees gives k = 3 and six steps of 8.33 degrees from -25
    // to 25. A negative limit gives a k of 0 or less and draws nothing.
    const auto k = static_cast<int32_t>(std::ceil(angleLimit / static_cast<float>(DrawAngleUnit)));
    if (k <= 0)
        return;
    const float fk = static_cast<float>(k);
    for (int32_t i = 0; i < 2 * k; ++i) {
        const float a1 = angleLimit * static_cast<float>(i - k) / fk + angleCenter;
        const float a2 = angleLimit * static_cast<float>(i - k + 1) / fk + angleCenter;
        Line(Along(pos, radiusMax, a1), Along(pos, radiusMax, a2), c);
        if (radiusMin > 0)
            Line(Along(pos, radiusMin, a1), Along(pos, radiusMin, a2), c);
        // The first and last steps also draw the straight sides of the fan. With a radiusMin of 0
        // they run to the centre and the inner arc is left out.
        if (!full && i == 0)
            Line(Along(pos, radiusMax, a1), Along(pos, radiusMin, a1), c);
        if (!full && i == 2 * k - 1)
            Line(Along(pos, radiusMax, a2), Along(pos, radiusMin, a2), c);
    }
}

void UnitDebug::Diamond(const OstrelLib::LVector2& pos, float size, Host::Color c)
{
    const OstrelLib::LVector2 p[4] = {
        {pos.X + size, pos.Y}, {pos.X, pos.Y + size}, {pos.X - size, pos.Y}, {pos.X, pos.Y - size}};
    for (int i = 0; i < 4; ++i)
        Line(p[i], p[(i + 1) % 4], c);
}

void UnitDebug::DrawUnitBounds(const UnitBounds& bounds, Host::Color color)
{
    const UnitBounds::Vertices v = bounds.GetWorldVertices();
    for (std::size_t i = 0; i < v.size(); ++i)
        Line(v[i], v[(i + 1) % v.size()], color);
}

void UnitDebug::DrawCenterBuilding()
{
    BattleMachine* bm = mRenderer != nullptr ? mRenderer->BM() : nullptr;
    if (bm == nullptr)
        return;
    // The block size is halved to get corners around the field's origin: 6 by 4 gives corners at 3
    // and 2 on either side, and a circle of radius 2.
    const OstrelLib::LVector2 v = bm->MapDesign().GetMapDesignItemVector(MapItemType::block);
    const float a = v.X / 2, b = v.Y / 2;
    const Host::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    const OstrelLib::LVector2 r[4] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
    for (int i = 0; i < 4; ++i)
        Line(r[i], r[(i + 1) % 4], yellow);
    Circle({0, 0}, 0, std::min(a, b), Host::Color{1, 1, 1, 1});
}

// The squad cluster sits inside the movement branch, so an actor without a MoveComp shows its
// attack lines alone.
void UnitDebug::DrawActorLines(ActorComp* actor)
{
    const OstrelLib::LVector2 pos = actor->Pos();
    if (MoveComp* move = actor->MoveComp()) {
        const MovingPos& target = move->TargetPos();
        if (!target.IsEmpty() && !target.IsStop())
            Line(pos, static_cast<OstrelLib::LVector2>(target.Pos()), MovePosColor);
        if (MoveSteer* steer = move->Steer()) {
            const MovingPos& waypoint = steer->WaypointPos();
            if (!waypoint.IsEmpty() && !waypoint.IsStop())
                Line(pos, static_cast<OstrelLib::LVector2>(waypoint.Pos()), WaypointColor);
            const AIPathFinder::PathFindContext& context = steer->PathFindContext();
            if (!context.DebugBlockers.empty()) {
                for (const UnitBounds* blocker : context.DebugBlockers)
                    if (blocker != nullptr)
                        DrawUnitBounds(*blocker, SteerColor);
                Line(context.BasePos, context.LeftPos, SteerColor);
                Line(context.BasePos, context.RightPos, SteerColor);
                Circle(static_cast<OstrelLib::LVector2>(context.PivotPos), 0, 0.2f, SteerColor);
            }
        }
        if (const ActorParty* party = actor->Party(); party != nullptr && party->IsSquad()) {
            const auto cluster = static_cast<OstrelLib::LVector2>(party->ClusterPos());
            Circle(cluster, 0, static_cast<float>(ActorParty::ClusterRadius), PartyColor);
            Circle(cluster, 0, 0.3f, PartyColor);
        }
    }
    if (const AttackComp* attack = actor->Get<AttackComp>()) {
        if (const ActorComp* target = attack->Target()) {
            BattleMachine* bm = mRenderer != nullptr ? mRenderer->BM() : nullptr;
            // The target line turns white in the very tick of an attack and is red otherwise;
            // without a battle machine it stays red.
            const bool attacked = bm != nullptr && bm->CurrentTick() == actor->LastAttackTick();
            Line(pos, static_cast<OstrelLib::LVector2>(target->Pos()),
                 attacked ? Host::Color{1, 1, 1, 1} : AtkTargetColor);
        }
        // The weapon's target query: its range with the extra range, and with the unit's hit radius.
        if (attack->WeaponData() != nullptr) {
            const QueryActorParam& query = attack->QueryParam();
            const auto rangeMin = static_cast<float>(query.RangeMin);
            const float center = static_cast<float>(query.AngleCenter.DegreeF());
            const float limit = static_cast<float>(query.AngleLimit.DegreeF());
            // Both fans share the inner radius and the angles and differ in the outer edge alone.
            // With a RangeMax of 5, an ExtraRange of 1 and a hit radius of 0.5 they end at 6 and
            // 5.5.
            Fan(pos, rangeMin, static_cast<float>(query.RangeMax + query.ExtraRange), center, limit,
                AtkRangeColor);
            Fan(pos, rangeMin, static_cast<float>(query.RangeMax + actor->HitRadius()), center, limit,
                AtkRange2Color);
        }
    }
}

void UnitDebug::DrawUnitSize(ActorComp* actor)
{
    BattleMachine* bm = mRenderer != nullptr ? mRenderer->BM() : nullptr;
    const bool hit = bm != nullptr && bm->CurrentTick() == actor->LastDamageTick();
    const float g = hit ? 0.0f : 1.0f;
    const Host::Color c{1, g, g, 1};
    if (const UnitBounds* bounds = actor->Bounds())
        DrawUnitBounds(*bounds, c);
    const OstrelLib::LVector2 pos = actor->Pos();
    Diamond(pos, 0.2f, c);
    Circle(pos, 0, static_cast<float>(actor->HitRadius()),
           hit ? Host::Color{1, 0, 0, 1} : Host::Color{1, 1, 1, 1});
}

void UnitDebug::DrawBaseVoronoiLines()
{
    BattleMachine* bm = mRenderer != nullptr ? mRenderer->BM() : nullptr;
    if (bm == nullptr)
        return;
    using OstrelLib::DVector2;
    using OstrelLib::fixfloat;
    const fixfloat s = mRenderer->TopSideView() ? fixfloat::One : -fixfloat::One;
    const DVector2 base = bm->MapDesign().GetMapDesignItemVector(MapItemType::base) * s;
    const DVector2 side = bm->MapDesign().GetMapDesignItemVector(MapItemType::side) * s;
    const DVector2 mirror(-side.X, side.Y);
    const fixfloat two(2);
    // Each line is a perpendicular bisector, running through the midpoint of the base and one side
    // point, so its points are equally far from both. It reaches 5 units one way and 30 the other.
    const DVector2 m1 = (base + side) / two;
    const DVector2 e1 = (side - base).Right().SafeNormal(DVector2());
    const DVector2 m2 = (base + mirror) / two;
    // The sign is flipped so that, for a base on X = 0, this direction is the mirror image of e1
    // and the long ends match.
    const DVector2 e2 = -(mirror - base).Right().SafeNormal(DVector2());
    const Host::Color red{1, 0, 0, 1};
    Line(m1 - e1 * 5, m1 + e1 * 30, red);
    Line(m2 - e2 * 5, m2 + e2 * 30, red);
}

void UnitDebug::AddLines(std::vector<OstrelLib::LVector2> points, Host::Color color, float showSeconds)
{
    auto lines = std::make_unique<Lines>();
    lines->Points = std::move(points);
    lines->Color = color;
    lines->RemainSec = showSeconds;
    mWidgets.push_back(std::move(lines));
}

void UnitDebug::Show()
{
    BeginDraw();
    const bool on = DevCommand::DebugBattle();
    if (on) {
        const float dt = Host::World::Current().DeltaTime();
        // Going from the back keeps the indices still to be visited valid when a widget is erased.
        for (std::size_t i = mWidgets.size(); i-- > 0;) {
            mWidgets[i]->Draw(*this);
            // Time is taken off after drawing, so even a widget of 0 seconds is seen once. With
            // 0.05 seconds left and frames of 0.02 it is drawn three times. While the switch is
            // off the time stands still.
            mWidgets[i]->RemainSec -= dt;
            if (mWidgets[i]->RemainSec <= 0)
                mWidgets.erase(mWidgets.begin() + static_cast<std::ptrdiff_t>(i));
        }
        DrawCenterBuilding();
    }
    if (mRenderer != nullptr)
        for (const auto& inst : mRenderer->UnitInstances()) {
            ActorComp* actor = inst->Actor();
            if (actor == nullptr || actor->IsDead())
                continue;
            if (actor->DebugSelected)
                DrawActorLines(actor);
            if (on || actor->DebugSelected)
                DrawUnitSize(actor);
            if (on)
                if (UnitGaugeUI* gauge = inst->PartyInst() != nullptr ? inst->PartyInst()->Gauge() : nullptr)
                    gauge->ShowHpText(true);
        }
    EndDraw();
}

}  // namespace Torka
