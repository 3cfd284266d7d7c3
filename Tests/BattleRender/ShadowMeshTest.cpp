// Merged unit shadows: the fade by height and by the marker's own fade, the atlas cells, the four shapes
// under a light from straight above and from the side, and markers joining and leaving the merged mesh.
#include "Tests/BattleRender/RenderFixture.h"

#include "Host/Drawable.h"
#include "Host/Rasterizer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/ShadowMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Torka::Test {
namespace {

using Type = ShadowMesh::Type;

class ShadowMeshTest : public RenderFixture
{
public:
    ShadowMeshMerger* merger = nullptr;

    ShadowMeshTest()
    {
        Write("Scene/Battle.json", R"({"children": [
            {"name": "Main Camera", "position": [0, 20, -30], "rotation": [40, 0, 0],
             "components": [{"type": "Camera", "FieldOfView": 40}]},
            {"name": "Widgets", "children": [{"name": "Camera"}, {"name": "UIPool"}]},
            {"name": "MergedShadow", "components": [{"type": "MeshDrawable", "Material": "Misc/Shadow"}]}]})");
        Write("Misc/Shadow.mat.json", R"({"shader": "Shadow", "queue": 2500})");
        // Straight from above; from above and behind the blue end (45 degrees).
        WriteBackground("BG/Battlefield01", "Above", "[90, 0, 0]");
        WriteBackground("BG/Battlefield01_1", "Behind", "[45, 0, 0]");
        View().Show(1, 0, false);
        merger = view->Scene().ShadowMerger().get();
        merger->SetShadowColor(Host::Color{0.2f, 0.4f, 0.6f, 1});
    }
    // A marker in the local XY plane laid flat on the ground (local z pointing down).
    ShadowMesh& Marker(Type type, Host::Vector3 pos, Host::Vector3 euler = {90, 0, 0},
                       Host::Vector3 scale = {1, 1, 1})
    {
        Host::SceneObject& obj = world.GetScene().CreateObject("Marker");
        obj.GetTransform().SetLocalPosition(pos);
        obj.GetTransform().SetLocalEulerAngles(euler);
        obj.GetTransform().SetLocalScale(scale);
        auto& marker = obj.AddComponent<ShadowMesh>();
        marker.ShadowType = type;
        return marker;
    }
    static void ExpectNear(Host::Vector3 a, Host::Vector3 b, const char* what)
    {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
};

TEST_F(ShadowMeshTest, AMarkerJoinsAFrameAfterItIsEnabledFadesInOverASecondAndLeavesWhenDisabled)
{
    ShadowMesh& marker = Marker(Type::Simple, {0, 0, 0});
    marker.InitNonUnit();
    EXPECT_FALSE(merger->IsRegistered(&marker));
    world.Frame(0.5f);
    ASSERT_TRUE(merger->IsRegistered(&marker));
    merger->UpdateShadows();  // the fade advances only while registered: half of it in 0.5 s
    EXPECT_FLOAT_EQ(marker.CurrAlpha(), 0.5f);
    ASSERT_NE(merger->Mesh(), nullptr);
    EXPECT_EQ(merger->Mesh()->positions.size(), 4u);
    EXPECT_EQ(merger->Mesh()->subMeshes.at(0), (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
    // The scene's "MergedShadow" draws the merged mesh: its two triangles.
    const auto* drawable = world.GetScene().Find("MergedShadow")->GetComponent<Host::MeshDrawable>();
    EXPECT_EQ(drawable->SharedMesh().get(), merger->Mesh());
    Host::RenderTarget target(64, 36);
    const int64_t withShadow = View().Draw(target).triangles;
    world.Frame(0.75f);
    merger->UpdateShadows();
    EXPECT_FLOAT_EQ(marker.CurrAlpha(), 1);

    marker.Owner().SetActive(false);
    EXPECT_FALSE(merger->IsRegistered(&marker));
    merger->UpdateShadows();
    EXPECT_TRUE(merger->Mesh()->positions.empty());
    EXPECT_EQ(View().Draw(target).triangles, withShadow - 2);
    // Enabled again it starts over from a fully transparent shadow.
    marker.Owner().SetActive(true);
    world.Frame(0.1f);
    EXPECT_TRUE(merger->IsRegistered(&marker));
    EXPECT_FLOAT_EQ(marker.CurrAlpha(), 0);
    merger->Clean();
    EXPECT_FALSE(merger->IsRegistered(&marker));
    EXPECT_TRUE(merger->Mesh()->positions.empty());
}

TEST_F(ShadowMeshTest, TheShadowFadesWithHeightAndIsClearForAUnitMarkerWithoutAView)
{
    struct Case
    {
        float height;
        bool nonUnit;
        int32_t alpha;  // of 255, the background colour's alpha being 1
    };
    for (const Case& c : {Case{0, true, 255}, Case{1.5f, true, 128}, Case{-1.5f, true, 128}, Case{3, true, 0},
                          Case{4.5f, true, 0}, Case{0, false, 0}}) {
        ShadowMesh& marker = Marker(Type::Simple, {0, c.height, 0});
        if (c.nonUnit)
            marker.InitNonUnit();
        world.Frame(1);
        merger->UpdateShadows();
        const OstrelLib::LColor32 color = merger->CalcShadowColor(marker);
        EXPECT_NEAR(color.a, c.alpha, 1) << c.height << " " << c.nonUnit;
        EXPECT_EQ(color.r, 51);
        EXPECT_EQ(color.g, 102);
        EXPECT_EQ(color.b, 153);
        world.GetScene().Destroy(marker.Owner());
        world.Frame(0.1f);
    }
}

TEST_F(ShadowMeshTest, AtlasImagesCountRowsFromTheTop)
{
    merger->BuildUV(17);
    const auto& uv = merger->TempUV();
    EXPECT_FLOAT_EQ(uv[0].u, 0.0625f);
    EXPECT_FLOAT_EQ(uv[0].v, 0.9375f);
    EXPECT_FLOAT_EQ(uv[1].u, 0.125f);
    EXPECT_FLOAT_EQ(uv[1].v, 0.9375f);
    EXPECT_FLOAT_EQ(uv[2].u, 0.0625f);
    EXPECT_FLOAT_EQ(uv[2].v, 0.875f);
    EXPECT_FLOAT_EQ(uv[3].u, 0.125f);
    EXPECT_FLOAT_EQ(uv[3].v, 0.875f);
    merger->BuildUV(255);
    EXPECT_FLOAT_EQ(merger->TempUV()[3].u, 1);
    EXPECT_FLOAT_EQ(merger->TempUV()[3].v, 0);
}

TEST_F(ShadowMeshTest, UnderALightFromAboveTheShapesFallStraightDown)
{
    // The infantry shadow has no area: every corner on the anchor's ground point.
    ShadowMesh& soldier = Marker(Type::Infantry, {2, 0.5f, 3}, {0, 0, 0});
    soldier.Height = 4;
    soldier.Offset = 0.2f;
    merger->BuildInfantryShadow(soldier);
    for (std::size_t k = 0; k < 4; ++k)
        ExpectNear(merger->TempPos()[k], {2, 0, 3}, "infantry");
    // The tank's square [-1, 1]^2 of its local plane, dropped to the ground: local y runs along world z.
    ShadowMesh& tank = Marker(Type::TankBody, {1, 0.3f, 2});
    tank.Height = 2;
    tank.Offset = 0.5f;
    merger->BuildTankShadow(tank);
    ExpectNear(merger->TempPos()[0], {0, 0, 1}, "tank 0");
    ExpectNear(merger->TempPos()[1], {2, 0, 1}, "tank 1");
    ExpectNear(merger->TempPos()[2], {0, 0, 3}, "tank 2");
    ExpectNear(merger->TempPos()[3], {2, 0, 3}, "tank 3");
    // The simple square at a height lands right below itself.
    ShadowMesh& house = Marker(Type::Simple, {0, 2, 0}, {90, 0, 0}, {2, 1, 1});
    merger->BuildSimpleShadow(house);
    ExpectNear(merger->TempPos()[0], {-2, 0, -1}, "simple 0");
    ExpectNear(merger->TempPos()[3], {2, 0, 1}, "simple 3");
}

TEST_F(ShadowMeshTest, UnderALightFromBehindShadowsStretchForward)
{
    View().Show(1, 1, false);  // the light towards (0, 0.707, -0.707): shadows fall towards +z
    ShadowMesh& house = Marker(Type::Simple, {0, 2, 0});
    merger->BuildSimpleShadow(house);
    ExpectNear(merger->TempPos()[0], {-1, 0, 1}, "simple: shifted by its height");
    ExpectNear(merger->TempPos()[3], {1, 0, 3}, "simple 3");
    // The tank square grows by Height x the light's local offset on the far side, shifted by Offset times it.
    ShadowMesh& tank = Marker(Type::TankBody, {0, 0, 0});
    tank.Height = 2;
    tank.Offset = 0.5f;
    merger->BuildTankShadow(tank);
    const float sy = 2 * std::sqrt(0.5f);
    ExpectNear(merger->TempPos()[0], {-1, 0, -1 + sy * 0.5f}, "tank 0");
    ExpectNear(merger->TempPos()[3], {1, 0, 1 + sy + sy * 0.5f}, "tank 3");
    // The soldier: from its raised ground point to its top's, a figure's width wide.
    ShadowMesh& soldier = Marker(Type::Infantry, {0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    soldier.Height = 2;
    merger->BuildInfantryShadow(soldier);
    ExpectNear(merger->TempPos()[0], {-0.5f, 0, 1.5f}, "infantry top left");
    ExpectNear(merger->TempPos()[1], {0.5f, 0, 1.5f}, "infantry top right");
    ExpectNear(merger->TempPos()[2], {-0.5f, 0, -0.5f}, "infantry foot left");
    ExpectNear(merger->TempPos()[3], {0.5f, 0, -0.5f}, "infantry foot right");
}

TEST_F(ShadowMeshTest, TheNinePartPatchMovesItsFarSideAndAnUnknownShapeDrawsNothing)
{
    View().Show(1, 1, false);
    ShadowMesh& tank = Marker(Type::TankBody2, {0, 0, 0});
    tank.InitNonUnit();
    tank.ShadowImageIndex = 17;
    ShadowMesh& odd = Marker(static_cast<Type>(7), {5, 0, 5});
    odd.InitNonUnit();
    world.Frame(1);
    merger->UpdateShadows();
    const MeshBuilder& b = merger->Builder();
    ASSERT_EQ(b.VertexCount(), 16);
    EXPECT_EQ(b.Indices().size(), 18u * 3u);
    // -L in the marker's frame is (0, 0.707) across its plane: the corner is 9 (upper left); the ring
    // points 6 to 12 (= 0) move by it, and its neighbours 8 and 10 only across their own edges.
    const float d = std::sqrt(0.5f);
    ExpectNear(b.Verts()[9], {-1.1f, 0, 1.1f + d}, "9 moves");
    ExpectNear(b.Verts()[6], {1.1f, 0, 1.1f + d}, "6 moves");
    ExpectNear(b.Verts()[0], {-1.1f, 0, -1.1f + d}, "0 moves: the ring wraps");
    ExpectNear(b.Verts()[8], {-1, 0, 1.1f + d}, "8 moves across the top edge");
    ExpectNear(b.Verts()[10], {-1.1f, 0, 1}, "10 keeps its place along the left edge");
    ExpectNear(b.Verts()[3], {1.1f, 0, -1.1f}, "3 stays");
    ExpectNear(b.Verts()[12], {-1, 0, -1}, "the inner square stays");
    // The atlas cell of image 17 cut at a quarter of its side.
    EXPECT_FLOAT_EQ(b.UVs()->at(0).u, 0.0625f);
    EXPECT_FLOAT_EQ(b.UVs()->at(13).u, 0.0625f + 3.0f / 64);
    EXPECT_FLOAT_EQ(b.UVs()->at(13).v, 0.9375f - 1.0f / 64);
    EXPECT_EQ(std::vector<int32_t>(b.Indices().begin(), b.Indices().begin() + 6),
              (std::vector<int32_t>{0, 1, 11, 11, 1, 12}));
}

}  // namespace
}  // namespace Torka::Test
