// Fades of a drawn object: the delay leaves alpha alone, the curve runs over the duration, and alpha is
// back at 1 after the finish action; "_AlphaMod" is used when the material has it.
#include "Scripts/Render/RenderUtil.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Host/Drawable.h"
#include "Host/Scene.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Torka {
namespace {

// Runs fades on a mesh and reads the alpha back from the drawable's property block, not from the
// material. A fade waits for its delay, follows the curve over its duration, calls the finish
// action and only then puts alpha back to 1. The component passed as host goes with each fade, and
// time advances only through world.Frame, so the frames run decide which stage is seen.
TEST(RenderUtilTest, FadeWaitsForTheDelayFollowsTheCurveAndResetsAlphaAfterFinishing)
{
    for (const char* property : {"_Alpha", "_AlphaMod"}) {
        Host::World world;
        Host::SceneObject& root = world.GetScene().CreateObject("Root");
        Host::SceneObject& model = world.GetScene().CreateObject("Model", &root);
        auto& drawable = model.AddComponent<Host::MeshDrawable>();
        auto material = std::make_shared<Host::Material>("Unit");
        // Having this property on the material is what makes the fade write "_AlphaMod" instead of
        // "_Alpha".
        if (std::string(property) == "_AlphaMod")
            material->SetFloat("_AlphaMod", 1);
        drawable.SetSharedMaterial(material);
        auto& host = root.AddComponent<OstrelLib::Engine::LEmptyComponent>();
        auto alpha = [&]() -> float {
            const float* a = drawable.GetPropertyBlock().FindFloat(property);
            return a != nullptr ? *a : -1.0f;  // -1: never written
        };
        // Neither a curve value nor the -1 for "never written", so a finish action that didn't run
        // can't pass for one that did.
        float alphaAtFinish = -2;
        RenderUtil::Fade(root, host, 1.0f, 0.5f, Host::Curve::Linear(0, 0.8f, 1, 0.2f),
                         [&] { alphaAtFinish = alpha(); });
        // 0.9 s in all, still inside the delay of 1 s.
        for (int i = 0; i < 9; ++i)
            world.Frame(0.1f);
        EXPECT_EQ(alpha(), -1.0f) << property << ": untouched during the delay";
        // Two more frames reach about 1.1 s, early in the 0.5 s fade, where alpha lies between the
        // curve's ends of 0.8 and 0.2.
        world.Frame(0.1f);
        world.Frame(0.1f);
        EXPECT_GT(alpha(), 0.2f) << property << ": on the curve";
        EXPECT_LT(alpha(), 0.8f) << property;
        for (int i = 0; i < 4; ++i)
            world.Frame(0.1f);
        EXPECT_FLOAT_EQ(alphaAtFinish, 0.2f) << property << ": the curve's end when onFinish runs";
        EXPECT_EQ(alpha(), 1.0f) << property << ": back to 1 afterwards";
        EXPECT_FALSE(drawable.GetPropertyBlock().HasProperty(std::string(property) == "_Alpha" ? "_AlphaMod"
                                                                                               : "_Alpha"));
    }
}

TEST(RenderUtilTest, FadeInAndFadeoutRunStraightLines)
{
    Host::World world;
    Host::SceneObject& model = world.GetScene().CreateObject("Model");
    auto& drawable = model.AddComponent<Host::MeshDrawable>();
    auto& host = model.AddComponent<OstrelLib::Engine::LEmptyComponent>();
    std::vector<float> seen;
    // The value is taken inside the finish action because alpha returns to 1 right after it; read
    // later, a fade to 0 would look like no fade.
    RenderUtil::Fadeout(model, host, 0, 1,
                        [&] { seen.push_back(drawable.GetPropertyBlock().GetFloat("_Alpha")); });
    world.Frame(0.5f);
    seen.push_back(drawable.GetPropertyBlock().GetFloat("_Alpha"));
    world.Frame(0.5f);
    // An extra frame past the duration of 1 s, so the first fade is over before the next one
    // starts on the same object.
    world.Frame(0.5f);
    RenderUtil::FadeIn(model, host, 0, 1,
                       [&] { seen.push_back(drawable.GetPropertyBlock().GetFloat("_Alpha")); });
    world.Frame(0.5f);
    world.Frame(0.5f);
    world.Frame(0.5f);
    // One value from halfway through the fade-out, then one from each finish action; a missing or
    // repeated call changes the count.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.5f, 1e-4f);
    EXPECT_NEAR(seen[1], 0.0f, 1e-4f);
    EXPECT_NEAR(seen[2], 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Torka
