// The mesh builder's quads and its hand-over to a mesh, and the crater decal's grid and fade.
#include "Tests/BattleRender/RenderFixture.h"

#include "Host/Drawable.h"
#include "Host/SceneObject.h"
#include "Scripts/BattleRender/Crater.h"
#include "Scripts/BattleRender/MeshBuilder.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

// The quad 0, 1, 2, 3 becomes the triangles 0 1 2 and 2 1 3, which share the edge from 1 to 2 and
// wind the same way round.
TEST(MeshBuilderTest, AQuadIsTwoTrianglesSharingItsDiagonalAndTheMeshGetsEveryList)
{
    MeshBuilder builder(true, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(builder.AddVertex(Host::Vector3(static_cast<float>(i), 0, 0), Host::TexCoord{0.5f, 1},
                                    OstrelLib::LColor32{255, 0, 0, 51}),
                  i);
    builder.AddQuad(0, 1, 2, 3);
    EXPECT_EQ(builder.Indices(), (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
    Host::Mesh mesh;
    // Old data in a channel the builder doesn't fill; the hand-over must empty it, as one leftover
    // entry would not match four vertices.
    mesh.uv1 = {{1, 1}};
    builder.ApplyToMesh(mesh);
    EXPECT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.uv0.size(), 4u);
    EXPECT_TRUE(mesh.uv1.empty());
    // Colour bytes become fractions of 255: the alpha 51 / 255 is 0.2.
    EXPECT_EQ(mesh.colors[0], (Host::Color{1, 0, 0, 0.2f}));
    ASSERT_EQ(mesh.subMeshes.size(), 1u);
    EXPECT_EQ(mesh.subMeshes[0].size(), 6u);
    builder.ApplyToMesh2(mesh);
    EXPECT_TRUE(mesh.subMeshes.empty());
    builder.Clear();
    EXPECT_EQ(builder.VertexCount(), 0);
    MeshBuilder plain(false, false);
    // With both flags off, a vertex that brings a texture coordinate is refused with an exception
    // instead of losing it silently.
    EXPECT_THROW(plain.AddVertex(Host::Vector3(), Host::TexCoord{}), std::exception);
}

class CraterTest : public RenderFixture
{
public:
    CraterTest()
    {
        Write("Misc/Crater.json", R"({"name": "Crater", "components": [{"type": "MeshDrawable"}]})");
        View();
    }
    // An image count of one leaves image 5 as the only choice, which keeps the expected texture
    // coordinates fixed.
    static CraterRenderData Row(float lifetime, float fadeout)
    {
        CraterRenderData row;
        row.type = "Big";
        row.imageStart = 5;
        row.imageCount = 1;
        row.radius = 1.5f;
        row.lifetime = lifetime;
        row.fadeout = fadeout;
        return row;
    }
};

TEST_F(CraterTest, ARadiusOfOneAndAHalfFieldUnitsIsASevenBySevenGrid)
{
    Crater crater(nullptr, Row(2, 1), Host::Vector3(3, 0, 1), false);
    ASSERT_NE(crater.Go(), nullptr);
    EXPECT_EQ(crater.Builder().VertexCount(), 49);
    EXPECT_EQ(crater.Builder().TriangleIndex(), 36 * 6);
    // The first row is the far edge (+z), its first vertex the left one (-x); image 5 is cell (1, 1).
    const Host::Vector3 first = crater.Builder().Verts().front();
    EXPECT_FLOAT_EQ(first.x, 2);
    EXPECT_FLOAT_EQ(first.z, 2);
    const Host::TexCoord uv = crater.Builder().UVs()->front();
    EXPECT_FLOAT_EQ(uv.u, 0.25f);
    EXPECT_FLOAT_EQ(uv.v, 0.5f);
    // The calls add up their times. At 2.5 the decal is half way through the fade of 1 that
    // follows its lifetime of 2, hence alpha 0.5; another 0.5 reaches 3, and the result turns true
    // to report its end.
    EXPECT_FALSE(crater.UpdateLifetime(2.5f));
    EXPECT_FLOAT_EQ(crater.Alpha(), 0.5f);
    EXPECT_TRUE(crater.UpdateLifetime(0.5f));
    crater.Release();
    EXPECT_EQ(crater.Go(), nullptr);
}

// A lifetime of zero means no expiry, not an immediate one.
TEST_F(CraterTest, ADecalWithoutLifetimeOrFadeNeverFades)
{
    Crater crater(nullptr, Row(0, 0), Host::Vector3(), true);
    EXPECT_FALSE(crater.UpdateLifetime(1000));
    EXPECT_FLOAT_EQ(crater.Alpha(), 1);
    // The top side samples its cell turned by half a turn.
    EXPECT_FLOAT_EQ(crater.Builder().UVs()->front().u, 0.5f);
    // The cell spans 0.25 to 0.5 both ways, so the half turn takes the first vertex from (0.25,
    // 0.5) to the opposite corner (0.5, 0.25).
    EXPECT_FLOAT_EQ(crater.Builder().UVs()->front().v, 0.25f);
}

}  // namespace
}  // namespace Torka::Test
