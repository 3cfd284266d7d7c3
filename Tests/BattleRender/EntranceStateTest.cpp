// The entrance marker's fade and its place on a centre entrance, the pathway's bones along its curve,
// and the plane adjuster's ground patch joined as a fan around the body.
#include "Tests/BattleRender/RenderFixture.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/Drawable.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/BattleRender/EntranceState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

// Drives the entrance marker, the pathway and the ground patch through small JSON assets written
// for the test, then checks their state frame by frame. The constructor registers the component
// types and writes the marker and pathway assets, and Make loads one, instantiates it in the
// fixture's scene and returns the wanted component. Time moves only when a test calls world.Frame,
// so fades and mesh rebuilds are checked at exact steps. The expected numbers come from the field
// values in the JSON, so changing an asset means changing its checks too.
class EntranceStateTest : public RenderFixture
{
public:
    EntranceStateTest()
    {
        // The JSON assets name their components by these strings, so registration comes before any
        // asset is loaded.
        Host::AssetStore::RegisterComponent<EntranceState>("EntranceState");
        Host::AssetStore::RegisterComponent<PathwaySpline>("PathwaySpline");
        Host::AssetStore::RegisterComponent<PlaneAdj>("PlaneAdj");
        // HideAlpha is the floor the fade test expects, and the mesh on Normal gives DrawnAlpha a
        // drawable to read.
        Write("Misc/Entrance.json", R"({"components": [{"type": "EntranceState", "NormalObj": "Normal",
            "SelectedObj": "Selected", "HideAlpha": 0.3}],
            "children": [{"name": "Normal", "components": [{"type": "MeshDrawable", "Mesh": "Quad"}]},
                         {"name": "Selected", "active": false}]})");
        // The root's y of 0.1 is the lift expected of the head bone, and the five bones match the
        // five expected samples.
        Write("Misc/Pathway.json", R"({"position": [0, 0.1, 0], "components": [{"type": "PathwaySpline",
            "Bones": ["B0", "B1", "B2", "B3", "B4"], "ArrowLength": 1, "MaxTensionDist": 3, "MaxTension": 0.6}],
            "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}, {"name": "B3"}, {"name": "B4"}]})");
        View();
    }
    template <class T> T& Make(const std::string& asset)
    {
        const Host::SceneObject* t = OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>(asset);
        EXPECT_NE(t, nullptr) << asset;
        return *world.GetScene().Instantiate(*t).GetComponent<T>();
    }
    static float DrawnAlpha(const EntranceState& marker)
    {
        const auto* drawable =
            marker.Owner().GetTransform().Find("Normal")->Owner().GetComponent<Host::Drawable>();
        // A missing colour override gives -1, outside the alpha range, so it cannot pass for a
        // faded value.
        const Host::Color* c = drawable->GetPropertyBlock().FindColor("_Color");
        return c != nullptr ? c->a : -1;
    }
    static MapEntrance Entrance(int32_t x, int32_t y, MapItemType linkTo)
    {
        return MapEntrance(nullptr, DVector2(fixfloat(x), fixfloat(y)), linkTo, BattleTeam::blue, false);
    }
};

TEST_F(EntranceStateTest, AnotherSelectionDimsTheMarkerWithinHalfASecondAndNoneBringsItBack)
{
    EntranceState& marker = Make<EntranceState>("Misc/Entrance");
    const MapEntrance mine = Entrance(0, -6, MapItemType::base);
    const MapEntrance other = Entrance(3, -6, MapItemType::side);
    marker.SetMapEntrance(&mine);
    EXPECT_TRUE(marker.Owner().ActiveSelf());
    // Lets the marker settle at full alpha first, so the dimming below starts from 1.
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(marker.Alpha(), 1);
    EXPECT_FALSE(marker.Enabled());  // the fade is over

    marker.SetSelected(&other);
    EXPECT_TRUE(marker.IsHidden());
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(marker.Alpha(), 0.5f);
    // Alpha falls by 2 a second: 1 to 0.5 in the first quarter second, and the second would reach
    // 0 but stops at HideAlpha, 0.3.
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(marker.Alpha(), 0.3f);
    EXPECT_FLOAT_EQ(DrawnAlpha(marker), 0.3f);
    EXPECT_FALSE(marker.Enabled());

    marker.SetSelected(nullptr);
    EXPECT_FALSE(marker.IsHidden());
    // Rising from 0.3 to 1 at the same rate takes 0.35 s, so 0.4 s is enough and the excess is
    // clamped at 1.
    world.Frame(0.4f);
    EXPECT_FLOAT_EQ(marker.Alpha(), 1);

    // No frame runs before the checks, so the swap of the two child objects must happen within the
    // call itself.
    marker.SetSelected(&mine);  // its own entrance: the selected marker shows
    EXPECT_TRUE(marker.IsSelected());
    EXPECT_FALSE(marker.Owner().GetTransform().Find("Normal")->Owner().ActiveSelf());
    EXPECT_TRUE(marker.Owner().GetTransform().Find("Selected")->Owner().ActiveSelf());

    marker.SetMapEntrance(nullptr);
    EXPECT_FALSE(marker.Owner().ActiveSelf());
    EXPECT_EQ(marker.Entrance(), nullptr);
}

TEST_F(EntranceStateTest, ACentreEntranceIsShiftedTowardsItsHalfOfTheField)
{
    struct Case
    {
        int32_t y;
        MapItemType linkTo;
        float dx, dz;
    };
    EntranceState& marker = Make<EntranceState>("Misc/Entrance");
    // A y of 0 counts as the upper half. The last case reuses the marker after shifted ones, so a
    // shift left over or added up would show.
    for (const Case& c :
         {Case{-3, MapItemType::center, -0.05f, -0.15f}, Case{3, MapItemType::center, 0.05f, 0.15f},
          Case{0, MapItemType::center, 0.05f, 0.15f}, Case{-3, MapItemType::side, 0, 0}}) {
        const MapEntrance e = Entrance(3, c.y, c.linkTo);
        marker.SetMapEntrance(&e);
        const Host::Vector3 p = marker.GetTransform().LocalPosition();
        // A field unit is two thirds of a world unit: the first case gives x = 2 - 0.05 = 1.95 and
        // z = -2 - 0.15 = -2.15.
        EXPECT_NEAR(p.x, 3 * 0.6666667f + c.dx, 1e-4f) << c.y;
        EXPECT_NEAR(p.z, static_cast<float>(c.y) * 0.6666667f + c.dz, 1e-4f) << c.y;
    }
}

TEST_F(EntranceStateTest, AShortPathPutsTheBodyOnTheFirstTenthAndTheHeadAtTheEnd)
{
    PathwaySpline& path = Make<PathwaySpline>("Misc/Pathway");
    // The path is 0.6 long, shorter than the ArrowLength of 1, with the control point halfway so
    // the curve is straight.
    path.Set(Host::Vector3(0, 0, 0), Host::Vector3(0, 0, 0.6f), Host::Vector3(0, 0, 0.3f));
    // Four samples split the first tenth into equal thirds and the fifth jumps to the end of the
    // curve.
    const std::vector<float> expected = {0, 0.1f / 3, 0.2f / 3, 0.1f, 1};
    ASSERT_EQ(path.SamplePoints().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(path.SamplePoints()[i], expected[i], 1e-6f) << i;
    // The head sits at the end, lifted by the component's own offset; the bone's y axis runs along the path.
    const Host::Transform& head = *path.GetTransform().Find("B4");
    EXPECT_NEAR(head.Position().z, 0.6f, 1e-5f);
    EXPECT_NEAR(head.Position().y, 0.1f, 1e-5f);
    EXPECT_NEAR(head.Up().z, 1, 1e-4f);
    EXPECT_NEAR(head.Forward().y, 1, 1e-4f);
}

TEST_F(EntranceStateTest, ATouchOnTheEntranceItselfKeepsTheControlPointAtTheStart)
{
    PathwaySpline& path = Make<PathwaySpline>("Misc/Pathway");
    const Host::Vector3 start(1, 0, 2);
    // The touch is only 0.0005 away, yet the control point must lie within 0.0001 of the start.
    path.Set(start, start + Host::Vector3(0.0005f, 0, 0), 90);
    EXPECT_NEAR(path.SamplePoints()[3], 0.1f, 1e-6f);  // b stays 0.1
    EXPECT_NEAR((path.LastControl() - start).Magnitude(), 0, 1e-4f);
    // Farther away the control point leaves along the entrance's direction: 90 degrees is +x.
    path.Set(start, start + Host::Vector3(0, 0, 4), 90);
    // The touch lies along z but the pull must lie along x: the angle gives the direction, while
    // the distance gives the length, 4 * 0.6 = 2.4.
    const Host::Vector3 pull = path.LastControl() - start;
    EXPECT_NEAR(pull.z, 0, 1e-5f);
    EXPECT_NEAR(pull.x, 4 * 0.6f, 1e-4f);  // 4 units is past 3 tiles: the full tension
}

TEST_F(EntranceStateTest, ThePlaneAdjustersPatchIsAFanAroundTheBodysCentre)
{
    Write("Misc/Figure.json", R"({"children": [
        {"name": "Bip001 Spine", "position": [0, 1, 0]},
        {"name": "Bip001 L Foot", "position": [-0.2, 0.1, 0]},
        {"name": "Bip001 R Foot", "position": [0.2, 0.1, 0]},
        {"name": "Patch", "components": [{"type": "MeshDrawable"}, {"type": "PlaneAdj", "BodySize": 0.3,
                                          "FootSize": 0.1}]}]})");
    const Host::SceneObject* t = OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>("Misc/Figure");
    ASSERT_NE(t, nullptr);
    Host::SceneObject& figure = world.GetScene().Instantiate(*t);
    PlaneAdj& patch = *figure.GetTransform().Find("Patch")->Owner().GetComponent<PlaneAdj>();
    // The patch's mesh is read only after a frame has run.
    world.Frame(0.1f);
    const Host::Mesh* mesh = patch.CurrentMesh();
    ASSERT_NE(mesh, nullptr);
    // Stops here on a wrong size, since the checks below index up to slot 11.
    ASSERT_EQ(mesh->positions.size(), 12u);
    ASSERT_EQ(mesh->uv0.size(), 12u);
    EXPECT_EQ(mesh->uv0[0], (Host::TexCoord{0.5f, 0.5f}));
    EXPECT_EQ(mesh->uv0[11], (Host::TexCoord{0, 0}));
    // Slot 0 is the body's point on the ground, slot 2 a corner of the left foot.
    EXPECT_NEAR(mesh->positions[0].x, 0, 1e-5f);
    EXPECT_NEAR(mesh->positions[0].y, 0.01f, 1e-5f);
    // The left foot's x of -0.2 less the FootSize of 0.1 gives -0.3, and its z of 0 plus 0.1 gives
    // 0.1.
    EXPECT_NEAR(mesh->positions[2].x, -0.3f, 1e-5f);
    EXPECT_NEAR(mesh->positions[2].z, 0.1f, 1e-5f);
    // Eight triangles share slot 0 and walk the rim from 1 to 8, the last closing back on 1. Slots
    // 9 to 11 are in no triangle.
    const std::vector<int32_t> fan = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7, 0, 7, 8, 0, 8, 1};
    ASSERT_EQ(mesh->subMeshes.size(), 1u);
    EXPECT_EQ(mesh->subMeshes[0], fan);
    const Host::Mesh* first = mesh;
    world.Frame(0.1f);
    EXPECT_NE(patch.CurrentMesh(), first);  // the pair alternates
    // The drawable must be given the new mesh at each swap, or it would go on drawing the previous
    // frame's patch.
    EXPECT_EQ(
        figure.GetTransform().Find("Patch")->Owner().GetComponent<Host::MeshDrawable>()->SharedMesh().get(),
        patch.CurrentMesh());
}

}  // namespace
}  // namespace Torka::Test
