// Bloom over a picture: the sizes of its shrunk images, the bright cut's curve, bypassing the blur, and
// small pictures and a missing material left as they are.
#include "Tests/BattleRender/RenderFixture.h"

#include "Host/Camera.h"
#include "Host/Rasterizer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Scripts/BattleRender/TorkaPostProcess.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using Sizes = std::vector<std::pair<int32_t, int32_t>>;

// Each test gets a fresh bloom component on a camera of its own, next to the battle scene's main
// camera, and mostly calls OnRenderImage directly on a drawn picture.
class TorkaPostProcessTest : public RenderFixture
{
public:
    // Borrowed: the component belongs to the camera object in the fixture's world.
    TorkaPostProcess* bloom = nullptr;

    TorkaPostProcessTest()
    {
        Write("Misc/Bloom.mat.json", R"({"shader": "Torka/Bloom"})");
        // Loads the scene, so the camera below joins a world that is already set up.
        View();
        Host::SceneObject& camera = world.GetScene().CreateObject("Bloom Camera");
        camera.AddComponent<Host::Camera>();
        bloom = &camera.AddComponent<TorkaPostProcess>();
        // The material file is written and its name set before Init runs.
        bloom->Material = "Misc/Bloom";
        bloom->Init();
    }
    // A black picture with a white square in its middle.
    static Host::RenderTarget Picture(int32_t w, int32_t h)
    {
        Host::RenderTarget picture(w, h);
        picture.ClearColor(Host::Color{0, 0, 0, 1});
        // The square takes a quarter of each side: at 1920 x 1080 it covers x 720 to 1199 and y
        // 405 to 674.
        for (int32_t y = h / 2 - h / 8; y < h / 2 + h / 8; ++y)
            for (int32_t x = w / 2 - w / 8; x < w / 2 + w / 8; ++x)
                for (int32_t c = 0; c < 4; ++c)
                    picture.ColorBuffer().pixels[(static_cast<std::size_t>(y) * w + x) * 4 + c] = 255;
        return picture;
    }
    static int32_t Red(const Host::RenderTarget& t, int32_t x, int32_t y)
    {
        return t.ColorBuffer().pixels[(static_cast<std::size_t>(y) * t.Width() + x) * 4];
    }
};

TEST_F(TorkaPostProcessTest, AFullHdPictureBloomsThroughThreeShrunkImagesAndTwoBlurs)
{
    Host::RenderTarget picture = Picture(1920, 1080);
    bloom->OnRenderImage(picture);
    // Each side is divided by 4 and rounded down: 270, 67, 16. The last two entries are the blurs,
    // which keep the smallest size.
    EXPECT_EQ(bloom->LastImages(), (Sizes{{480, 270}, {120, 67}, {30, 16}, {30, 16}, {30, 16}}));
    // The bright square spreads its light onto the black around it.
    EXPECT_GT(Red(picture, 1920 / 2 - 1920 / 8 - 20, 540), 0);
    // The corner lies far outside the spread, so the bloom must not lift the whole picture.
    EXPECT_EQ(Red(picture, 10, 10), 0);
}

TEST_F(TorkaPostProcessTest, BypassingTheBlurCompositesTheBrightImageDirectly)
{
    bloom->BypassBlur = true;
    Host::RenderTarget picture = Picture(256, 192);
    bloom->OnRenderImage(picture);
    // Only the three shrunk images remain, with no blur entries after them.
    EXPECT_EQ(bloom->LastImages(), (Sizes{{64, 48}, {16, 12}, {4, 3}}));
}

TEST_F(TorkaPostProcessTest, TheBrightCutsSteepness)
{
    Host::RenderTarget picture = Picture(64, 64);
    bloom->BloomIntensity = 2;
    // The expected y is the adjusted steepness times BloomIntensity: 300 * 2 at steepness 1, and 1
    // * 2 at 0.
    for (const auto& [steepness, curve] : {std::pair{1.0f, 600.0f}, std::pair{0.0f, 2.0f}}) {
        bloom->BrightSteepness = steepness;
        bloom->OnRenderImage(picture);
        const Host::Vector4* value = bloom->Properties().FindVector("BloomCurve");
        ASSERT_NE(value, nullptr);
        EXPECT_FLOAT_EQ(value->x, 0.5f);
        EXPECT_FLOAT_EQ(value->y, curve) << steepness;
    }
    bloom->BrightSteepness = 0.5f;
    // The rise is far from linear: the value fits 1 + 299 * 0.5^5 = 10.34, where a straight line
    // would give 150.5.
    EXPECT_NEAR(bloom->AdjustedSteepness(), 10.34f, 0.01f);
}

TEST_F(TorkaPostProcessTest, ASmallPictureOrAMissingMaterialIsLeftAsItIs)
{
    // One cause at a time: a good material with a width of 63, then a large enough picture without
    // its material. Divided by 4 three times, 63 goes 15, 3, 0, while 64 still leaves 1.
    for (const bool material : {true, false}) {
        bloom->Material = material ? "Misc/Bloom" : "Misc/NoSuchBloom";
        bloom->Setup();
        Host::RenderTarget picture = Picture(material ? 63 : 256, 128);
        // A copy, since OnRenderImage works on the picture in place.
        const Host::Texture before = picture.ColorBuffer();
        bloom->OnRenderImage(picture);
        EXPECT_EQ(picture.ColorBuffer().pixels, before.pixels);
        EXPECT_TRUE(bloom->LastImages().empty());
    }
}

TEST_F(TorkaPostProcessTest, TheCameraHandsOverItsPicture)
{
    Host::RenderTarget target(128, 128);
    Host::Rasterizer::Render(world.GetScene(), *bloom->Owner().GetComponent<Host::Camera>(), target);
    // Nothing here calls OnRenderImage, so three shrunk images and two blurs show that Render ran
    // the effect on the camera's object.
    EXPECT_EQ(bloom->LastImages().size(), 5u);
}

}  // namespace
}  // namespace Torka::Test
