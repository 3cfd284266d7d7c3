// The rasteriser on tiny scenes: depth order, the blend modes, the transparent queue's order, a triangle
// crossing the near plane, texture sampling, the panels' order, the camera's conversions and the image
// comparison.
#include "Host/Rasterizer.h"
#include "Host/Camera.h"
#include "Host/Drawable.h"
#include "Host/ExpectColor.h"
#include "Host/ImageCompare.h"
#include "Host/Lighting.h"
#include "Host/Scene.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace Host {
namespace {

std::shared_ptr<Mesh> QuadMesh(float half)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}};
    mesh->uv0 = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}};
    return mesh;
}

std::shared_ptr<Material> Flat(Color color, int32_t queue = 2000, float src = 1, float dst = 0)
{
    auto m = std::make_shared<Material>("Unlit");
    m->SetColor("_Color", color);
    m->SetRenderQueue(queue);
    m->SetFloat("_SrcBlend", src);
    m->SetFloat("_DstBlend", dst);
    m->SetTexture("_MainTex", "");
    return m;
}

// A world with an orthographic camera at the origin looking along +Z, two units high.
class TinyScene
{
public:
    World world;
    Scene& scene = world.GetScene();
    Camera* camera = nullptr;

    TinyScene()
    {
        ShaderGlobals::Clear();
        SceneObject& cam = scene.CreateObject("Camera");
        camera = &cam.AddComponent<Camera>();
        camera->Orthographic = true;
        camera->OrthographicSize = 1;
        camera->NearClipPlane = 0.1f;
        camera->FarClipPlane = 100;
        camera->BackgroundColor = {0.2f, 0.4f, 0.6f, 1};
    }
    MeshDrawable& Quad(const char* name, float z, std::shared_ptr<Material> material, float half = 0.5f)
    {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition({0, 0, z});
        auto& d = o.AddComponent<MeshDrawable>();
        d.SetSharedMesh(QuadMesh(half));
        // "_MainTex" stands for a white texture here.
        PropertyBlock block;
        block.SetTexture("_MainTex", Texture::Solid(1, 1, Color{1, 1, 1, 1}));
        d.SetPropertyBlock(block);
        d.SetSharedMaterial(std::move(material));
        return d;
    }
    static Color At(const RenderTarget& rt, int32_t x, int32_t y) { return rt.ColorBuffer().GetPixel(x, y); }
};

class RasterizerTest : public ::testing::Test, public TinyScene
{
};

TEST_F(RasterizerTest, TheNearerOpaqueSurfaceWinsWhateverTheDrawOrder)
{
    for (bool nearFirst : {false, true}) {
        TinyScene fixture;  // a fresh scene per order
        auto red = Flat({1, 0, 0, 1});
        auto green = Flat({0, 1, 0, 1});
        if (nearFirst) {
            fixture.Quad("Near", 3, green);
            fixture.Quad("Far", 5, red, 0.8f);
        } else {
            fixture.Quad("Far", 5, red, 0.8f);
            fixture.Quad("Near", 3, green);
        }
        RenderTarget rt(20, 20);
        Rasterizer::Render(fixture.scene, *fixture.camera, rt);
        ExpectColor(At(rt, 10, 10), {0, 1, 0, 1}, nearFirst ? "near first" : "far first");
        ExpectColor(At(rt, 2, 10), {1, 0, 0, 1}, "the far quad around the near one");
        ExpectColor(At(rt, 0, 0), {0.2f, 0.4f, 0.6f, 1}, "the clear colour");
    }
}

TEST_F(RasterizerTest, BlendFactorsMixTheSourceWithWhatIsDrawn)
{
    struct Case
    {
        const char* name;
        float src, dst;
        Color expected;  // over the clear colour (0.2, 0.4, 0.6)
    };
    const Case cases[] = {
        {"opaque 1/0", 1, 0, {1, 0.5f, 0, 1}},
        {"alpha 5/10", 5, 10, {0.6f, 0.45f, 0.3f, 1}},
        {"additive 1/1", 1, 1, {1, 0.9f, 0.6f, 1}},
    };
    for (const Case& c : cases) {
        TinyScene fixture;
        fixture.Quad("Q", 3, Flat({1, 0.5f, 0, 0.5f}, 3000, c.src, c.dst));
        RenderTarget rt(8, 8);
        Rasterizer::Render(fixture.scene, *fixture.camera, rt);
        ExpectColor(At(rt, 4, 4), c.expected, c.name);
    }
}

TEST_F(RasterizerTest, TransparentSurfacesBlendBackToFrontAndWriteNoDepth)
{
    // Listed near first: the queue still draws the far one first, then the near one over it.
    Quad("Near", 3, Flat({1, 0, 0, 0.5f}, 3000, 5, 10));
    Quad("Far", 5, Flat({0, 0, 1, 0.5f}, 3000, 5, 10));
    // An opaque quad behind both, listed last: drawn first, and not hidden by depth from them.
    Quad("Back", 8, Flat({0, 1, 0, 1}), 0.9f);
    RenderTarget rt(8, 8);
    Rasterizer::Render(scene, *camera, rt);
    // green, then blue at half, then red at half: (0.5, 0.25, 0.25)
    ExpectColor(At(rt, 4, 4), {0.5f, 0.25f, 0.25f, 1}, "far then near over the opaque one");
}

// Two texels, the left one clear: what an alpha-blended surface leaves where it shows nothing.
std::shared_ptr<const Texture> ClearThenOpaque(Color opaque)
{
    auto t = std::make_shared<Texture>();
    t->width = 2;
    t->height = 1;
    t->pixels = {255, 255, 255, 0, 0, 0, 0, 0};
    t->pixels[4] = static_cast<uint8_t>(opaque.r * 255);
    t->pixels[5] = static_cast<uint8_t>(opaque.g * 255);
    t->pixels[6] = static_cast<uint8_t>(opaque.b * 255);
    t->pixels[7] = 255;
    return t;
}

TEST_F(RasterizerTest, AClearTexelLeavesThePictureAsItIsButStillWritesDepthInTheOpaqueQueue)
{
    // Alpha-blended in the opaque queue: it writes depth, so the red quad behind, drawn after it, stays
    // hidden on the clear half as well.
    MeshDrawable& front = Quad("Front", 3, Flat({1, 1, 1, 1}, 2000, 5, 10));
    PropertyBlock block;
    block.SetTexture("_MainTex", ClearThenOpaque({0, 1, 0, 1}));
    front.SetPropertyBlock(block);
    Quad("Behind", 5, Flat({1, 0, 0, 1}), 0.5f);
    RenderTarget rt(8, 8);
    Rasterizer::Render(scene, *camera, rt);
    const uint8_t* clear = &rt.ColorBuffer().pixels[(3 * 8 + 2) * 4];
    const uint8_t expectedClear[4] = {51, 102, 153, 255};  // the clear colour (0.2, 0.4, 0.6), untouched
    EXPECT_TRUE(std::equal(clear, clear + 4, expectedClear)) << "the clear half";
    ExpectColor(At(rt, 5, 3), {0, 1, 0, 1}, "the opaque half");
}

// A widget that shows one coloured quad (a white texel tinted by its colour).
class ColorQuad : public Cloneable<ColorQuad, Widget>
{
public:
    void CollectQuads(std::vector<Drawable::Part>& out) const override
    {
        out.push_back({mQuad.get(), GetTransform().LocalToWorldMatrix(), mWhite, WidgetColor});
    }

private:
    std::shared_ptr<Mesh> mQuad = QuadMesh(0.5f);
    std::shared_ptr<const Texture> mWhite = Texture::Solid(1, 1, Color{1, 1, 1, 1});
};

TEST_F(RasterizerTest, PanelsDrawInTheirDepthOrderEachWithItsOwnWidgets)
{
    // The outer panel (depth 5) holds a red widget; the inner panel below it (depth 1) a larger green
    // one of a higher widget depth. The inner panel draws first, so red covers green at the centre.
    SceneObject& outer = scene.CreateObject("Outer");
    outer.AddComponent<Panel>().Depth = 5;
    SceneObject& red = scene.CreateObject("Red", &outer);
    red.GetTransform().SetLocalPosition({0, 0, 3});
    ColorQuad& redQuad = red.AddComponent<ColorQuad>();
    redQuad.SetColor({1, 0, 0, 1});
    SceneObject& inner = scene.CreateObject("Inner", &outer);
    inner.AddComponent<Panel>().Depth = 1;
    SceneObject& green = scene.CreateObject("Green", &inner);
    green.GetTransform().SetLocalPosition({0, 0, 3});
    green.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    ColorQuad& greenQuad = green.AddComponent<ColorQuad>();
    greenQuad.SetColor({0, 1, 0, 1});
    greenQuad.Depth = 10;
    RenderTarget rt(8, 8);
    Rasterizer::RenderAll(scene, rt);
    ExpectColor(At(rt, 4, 4), {1, 0, 0, 1}, "the outer panel's widget over the inner one's");
    ExpectColor(At(rt, 1, 4), {0, 1, 0, 1}, "the inner panel's widget around it");
    ExpectColor(At(rt, 0, 0), {0.2f, 0.4f, 0.6f, 1}, "the clear colour");
}

TEST_F(RasterizerTest, AModelInAPanelOnItsLayerDrawsOverThePanelsWidgetsAnotherLayersUnder)
{
    // A panel's full-size blue widget; below the panel a red quad on the panel's layer (a 3D model in the
    // UI) and, on another layer, a green one: the red draws with its panel, over the widget, the green
    // with the cameras, under it.
    SceneObject& panelObj = scene.CreateObject("Panel");
    panelObj.AddComponent<Panel>();
    SceneObject& back = scene.CreateObject("Back", &panelObj);
    back.GetTransform().SetLocalPosition({0, 0, 3});
    back.GetTransform().SetLocalScale({2, 2, 1});
    back.AddComponent<ColorQuad>().SetColor({0, 0, 1, 1});
    const auto quad = [&](const char* name, float x, int32_t layer, Color color) {
        SceneObject& obj = scene.CreateObject(name, &panelObj);
        obj.SetLayer(layer);
        obj.GetTransform().SetLocalPosition({x, 0, 5});
        auto& d = obj.AddComponent<MeshDrawable>();
        d.SetSharedMesh(QuadMesh(0.25f));
        d.SetSharedMaterial(Flat(color));
        PropertyBlock block;
        block.SetTexture("_MainTex", Texture::Solid(1, 1, Color{1, 1, 1, 1}));
        d.SetPropertyBlock(block);
    };
    quad("Model", -0.5f, 0, {1, 0, 0, 1});
    quad("Behind", 0.5f, 1, {0, 1, 0, 1});
    RenderTarget rt(8, 8);
    Rasterizer::RenderAll(scene, rt);
    ExpectColor(At(rt, 2, 4), {1, 0, 0, 1}, "the panel's model over its widget");
    ExpectColor(At(rt, 6, 4), {0, 0, 1, 1}, "the other layer's quad under the widget");
}

TEST_F(RasterizerTest, ATriangleCrossingTheNearPlaneIsClippedNotLost)
{
    camera->Orthographic = false;
    camera->FieldOfView = 90;
    camera->NearClipPlane = 1;
    camera->GetTransform().SetPosition({0, 1, 0});
    // A ground plane from behind the camera to far ahead, level, below the eye.
    SceneObject& ground = scene.CreateObject("Ground");
    auto& d = ground.AddComponent<MeshDrawable>();
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{-50, 0, -10}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -10}};
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}};
    d.SetSharedMesh(mesh);
    auto material = Flat({0.5f, 0.25f, 0, 1});
    d.SetSharedMaterial(material);
    PropertyBlock block;
    block.SetTexture("_MainTex", Texture::Solid(1, 1, Color{1, 1, 1, 1}));
    d.SetPropertyBlock(block);
    RenderTarget rt(32, 32);
    const auto stats = Rasterizer::Render(scene, *camera, rt);
    EXPECT_GT(stats.triangles, 2) << "clipping splits the crossing triangles";
    ExpectColor(At(rt, 16, 31), {0.5f, 0.25f, 0, 1}, "the ground right below the view");
    ExpectColor(At(rt, 16, 0), {0.2f, 0.4f, 0.6f, 1}, "the sky above the horizon");
    // The horizon of a level view sits at the middle row.
    ExpectColor(At(rt, 16, 17), {0.5f, 0.25f, 0, 1}, "just below the horizon");
    ExpectColor(At(rt, 16, 14), {0.2f, 0.4f, 0.6f, 1}, "just above the horizon");
}

TEST_F(RasterizerTest, RigidPartsFollowTheirBonesBelowTheRootBone)
{
    SceneObject& model = scene.CreateObject("Model");
    SceneObject& root = scene.CreateObject("Root", &model);
    SceneObject& turret = scene.CreateObject("Turret", &root);
    turret.GetTransform().SetLocalPosition({0, 2, 0});
    auto& parts = model.AddComponent<RigidPartsDrawable>();
    parts.RootBone = "Root";
    parts.Parts = {{"", "Box"}, {"Turret", "Box"}, {"Missing", "Box"}};
    std::vector<Drawable::Part> listed;
    parts.CollectParts(listed);
    ASSERT_EQ(listed.size(), 2u) << "a bone that is not there draws nothing";
    EXPECT_EQ(listed[1].localToWorld.GetPosition(), (Vector3{0, 2, 0}));
    root.GetTransform().SetLocalPosition({5, 0, 0});
    const Bounds b = parts.WorldBounds();
    EXPECT_EQ(b.Min(), (Vector3{4.5f, -0.5f, -0.5f}));
    EXPECT_EQ(b.Max(), (Vector3{5.5f, 2.5f, 0.5f}));
}

TEST(TextureTest, SamplingWeighsTheTexelCentres)
{
    // Two texels in a row: black at the left, white at the right; v does not matter.
    Texture t;
    t.width = 2;
    t.height = 1;
    t.pixels = {0, 0, 0, 255, 255, 255, 255, 255};
    struct Case
    {
        float u;
        float bilinear;
        float point;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},     // clamped at the edge
        {0.25f, 0.0f, 0.0f},    // the left texel's centre
        {0.375f, 0.25f, 0.0f},  // a quarter of the way to the right centre
        {0.5f, 0.5f, 1.0f},     // between the centres
        {0.75f, 1.0f, 1.0f},    // the right texel's centre
        {1.5f, 1.0f, 1.0f},     // outside: clamped
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(t.SampleBilinear(c.u, 0.5f).r, c.bilinear, 1.0f / 255.0f) << "u " << c.u;
        EXPECT_EQ(t.SamplePoint(c.u, 0.5f).r, c.point) << "u " << c.u;
        EXPECT_EQ(t.SampleBilinear(c.u, 0.5f).a, 1.0f);
    }
    // Rows count from the top, v from the bottom.
    Texture column;
    column.width = 1;
    column.height = 2;
    column.pixels = {255, 0, 0, 255, 0, 0, 255, 255};  // red on top, blue below
    EXPECT_EQ(column.SamplePoint(0.5f, 0.9f).r, 1.0f);
    EXPECT_EQ(column.SamplePoint(0.5f, 0.1f).b, 1.0f);
}

TEST_F(RasterizerTest, CameraConvertsBetweenScreenAndWorldAndFindsTheGround)
{
    camera->Orthographic = false;
    camera->FieldOfView = 60;
    camera->SetPixelSize(200, 100);
    camera->GetTransform().SetPosition({0, 10, -10});
    camera->GetTransform().SetRotation(Quaternion::Euler(45, 0, 0));
    const Vector3 world{1, 0, 2};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
    EXPECT_NEAR(back.z, world.z, 1e-3f);
    // Looking down at 45 degrees from (0, 10, -10), the centre of the screen meets the ground at the
    // origin; a point above the horizon never does.
    const auto centre = camera->ScreenPointToGround({100, 50, 0});
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 0, 1e-3f);
    EXPECT_NEAR(centre->z, 0, 1e-3f);
    camera->GetTransform().SetRotation(Quaternion::Euler(-10, 0, 0));
    EXPECT_FALSE(camera->ScreenPointToGround({100, 50, 0}).has_value());
}

TEST(ImageCompareTest, MatchesWithinTheToleranceOnEnoughPixelsAndReportsAMismatch)
{
    Texture expected;
    expected.width = 100;
    expected.height = 10;
    expected.pixels.assign(100 * 10 * 4, 100);
    struct Case
    {
        const char* name;
        int pixels;  // how many pixels differ
        int by;      // and by how much in the red channel
        bool match;
    };
    const Case cases[] = {
        {"identical", 0, 0, true},
        {"all off by the tolerance", 1000, 8, true},
        {"all off by one more", 1000, 9, false},
        {"0.5 % far off", 5, 100, true},
        {"0.6 % far off", 6, 100, false},
    };
    for (const Case& c : cases) {
        OstrelTest::TempFolder out;
        Texture actual = expected;
        for (int i = 0; i < c.pixels; ++i)
            actual.pixels[static_cast<std::size_t>(i) * 4] = static_cast<uint8_t>(100 + c.by);
        const auto r = ImageCompare::CompareAndReport(expected, actual, out.Path(), "frame");
        EXPECT_EQ(r.match, c.match) << c.name << ": " << r.message;
        EXPECT_EQ(std::filesystem::exists(out.Path() / "frame.actual.png"), !c.match) << c.name;
        EXPECT_EQ(std::filesystem::exists(out.Path() / "frame.diff.png"), !c.match) << c.name;
    }
    Texture other = expected;
    other.width = 10;
    other.height = 100;
    EXPECT_FALSE(ImageCompare::Compare(expected, other).match);
    EXPECT_EQ(ImageCompare::Compare(expected, other).message, "size 10x100 where 100x10 was recorded");
}

}  // namespace
}  // namespace Host

namespace Host {
namespace {

TEST(LabelMarkupTest, ColourTagsSplitTheTextIntoRunsAndTheirMarkersAreDropped)
{
    const Color tint{0.5f, 0.5f, 0.5f, 0.8f};
    const Color blue{0x12 / 255.0f, 0x6F / 255.0f, 0xB0 / 255.0f, 0.8f};
    const Color red{1, 0, 0, 0.8f};
    struct Case
    {
        const char* text;
        std::vector<Label::Run> runs;
    };
    const Case cases[] = {
        {"120", {{"120", tint}}},
        {"120 [c][126FB0]+12[-][/c]", {{"120 ", tint}, {"+12", blue}}},
        {"[FF0000]a[126fb0]b[-]c[-]d", {{"a", red}, {"b", blue}, {"c", red}, {"d", tint}}},
        // Not markup: kept as written; an extra "[-]" pops nothing.
        {"[1] [12345G] x[-]", {{"[1] [12345G] x", tint}}},
        {"[c][/c]", {}},
        {"Mode:[u]Fast[/u]", {{"Mode:Fast", tint}}},
    };
    for (const Case& c : cases) {
        const auto runs = Label::ParseMarkup(c.text, tint);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            EXPECT_EQ(runs[i].color, c.runs[i].color) << c.text;
        }
    }
}

TEST(LabelMarkupTest, EscapedTextShowsAsWritten)
{
    const Color tint{1, 1, 1, 1};
    for (const char* text : {"[FF0000]Red[-]", "[c]x[/c]", "a[]b", "[[]", "plain"}) {
        const auto runs = Label::ParseMarkup(Label::EscapeMarkup(text), tint);
        ASSERT_EQ(runs.size(), 1u) << text;
        EXPECT_EQ(runs[0].text, text);
        EXPECT_EQ(runs[0].color, tint) << text;
    }
}

TEST(LabelMarkupTest, EachColourIsDrawnWithItsOwnGlyphs)
{
    World world;
    Label& label = world.GetScene().CreateObject("Label").AddComponent<Label>();
    label.Text = "12 [126FB0]+3[-]";
    std::vector<Drawable::Part> parts;
    label.CollectQuads(parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].mesh->positions.size(), 3u * 4u);  // "12 "
    EXPECT_EQ(parts[1].mesh->positions.size(), 2u * 4u);  // "+3"
    EXPECT_EQ(parts[1].tint, (Color{0x12 / 255.0f, 0x6F / 255.0f, 0xB0 / 255.0f, 1}));
}

}  // namespace
}  // namespace Host
