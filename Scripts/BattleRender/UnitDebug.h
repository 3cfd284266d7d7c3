// The developer overlay of the simulation, drawn at the end of every frame as lines on the ground: unit
// boxes and hit circles, movement targets and steering waypoints, path-finding blockers, squad clusters,
// attack targets and weapon range fans, the central building and timed debug shapes; the gauges show
// their HP numbers. Most of it only while DevCommand::DebugBattle is on; the lines of selected actors
// (DebugSelected) always.
// The lines of a frame are one batch shown by the drawable of the scene object "UnitDebugLines".
#pragma once

#include "Externals/OstrelLib/LVector.h"
#include "Host/Drawable.h"
#include "Host/HostMath.h"
#include "Host/Material.h"

#include <array>
#include <memory>
#include <vector>

namespace Torka {

class ActorComp;
class ClientBattleRenderer;
class UnitBounds;

// One frame's line segments drawn as thin quads lying on the ground.
class DebugLineDrawable : public Host::Cloneable<DebugLineDrawable, Host::Drawable>
{
public:
    struct Segment
    {
        Host::Vector3 from, to;
        Host::Color color;
    };
    static constexpr float Width = 0.04f;  // world units
    static constexpr float Lift = 0.03f;   // above the ground, so that the depth test keeps the lines

    void SetSegments(std::vector<Segment> segments);
    const std::vector<Segment>& Segments() const { return mSegments; }
    void CollectParts(std::vector<Part>& out) const override;

private:
    std::vector<Segment> mSegments;
    mutable std::shared_ptr<Host::Mesh> mMesh = std::make_shared<Host::Mesh>();
};

class UnitDebug
{
public:
    static constexpr int32_t DrawAngleUnit = 10;
    static constexpr Host::Color MovePosColor{0, 1, 0, 1};
    static constexpr Host::Color ViewRangeColor{0, 0.7f, 0, 1};
    static constexpr Host::Color AtkTargetColor{1, 0, 0, 1};
    static constexpr Host::Color AtkRangeColor{0.5f, 0, 0, 1};
    static constexpr Host::Color AtkRange2Color{0.7f, 0, 0, 1};
    static constexpr Host::Color WaypointColor{1, 1, 0, 1};
    static constexpr Host::Color SteerColor{1, 1, 0, 1};
    static constexpr Host::Color PartyColor{1, 0, 1, 1};

    class WidgetBase
    {
    public:
        virtual ~WidgetBase() = default;
        virtual void Draw(UnitDebug& /*debug*/) {}
        Host::Color Color{1, 1, 1, 1};
        float RemainSec = 0;
    };
    class Splash : public WidgetBase
    {
    public:
        void Draw(UnitDebug& debug) override;
        OstrelLib::LVector2 Pos;
        float Radius = 0;
        float AngleCenter = 0;
        float AngleLimit = 0;
    };
    class Lines : public WidgetBase
    {
    public:
        void Draw(UnitDebug& debug) override;
        std::vector<OstrelLib::LVector2> Points;
    };

    explicit UnitDebug(ClientBattleRenderer* renderer);
    ~UnitDebug();

    void Show();
    void BeginDraw();
    void EndDraw();

    void Line(const OstrelLib::DVector2& from, const OstrelLib::DVector2& to, Host::Color c);
    void Line(const OstrelLib::LVector2& from, const OstrelLib::LVector2& to, Host::Color c);
    void Circle(const OstrelLib::LVector2& pos, float radiusMin, float radiusMax, Host::Color c);
    // From angleCenter - angleLimit to angleCenter + angleLimit (degrees) in steps of at most 10 degrees;
    // limit 0 draws the full circle.
    void Fan(const OstrelLib::LVector2& pos, float radiusMin, float radiusMax, float angleCenter,
             float angleLimit, Host::Color c);
    void Diamond(const OstrelLib::LVector2& pos, float size, Host::Color c);
    void DrawCenterBuilding();
    void DrawActorLines(ActorComp* actor);
    void DrawUnitSize(ActorComp* actor);
    void DrawUnitBounds(const UnitBounds& bounds, Host::Color color);
    void DrawBaseVoronoiLines();
    void AddLines(std::vector<OstrelLib::LVector2> points, Host::Color color, float showSeconds);
    void AddWidget(std::unique_ptr<WidgetBase> widget) { mWidgets.push_back(std::move(widget)); }

    ClientBattleRenderer* Renderer() const { return mRenderer; }
    // The segments of the batch under way, or of the last one after EndDraw.
    const std::vector<DebugLineDrawable::Segment>& Batch() const { return mBatch; }
    std::size_t WidgetCount() const { return mWidgets.size(); }

private:
    DebugLineDrawable* Drawable();

    std::shared_ptr<const Host::Material> mLineMat;
    ClientBattleRenderer* mRenderer = nullptr;
    std::vector<std::unique_ptr<WidgetBase>> mWidgets;
    std::vector<DebugLineDrawable::Segment> mBatch;
    Host::Ref<DebugLineDrawable> mDrawable;
};

}  // namespace Torka
