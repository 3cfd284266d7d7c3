// The render queue of effects inside a UI panel: the panel's start plus the offset, on materials of
// their own (the shared one keeps its queue), for every emitter below an object with one, else the
// object's own drawable; nothing outside a panel.
#include "Scripts/Render/RQ2Material.h"

#include "Host/Drawable.h"
#include "Host/Material.h"
#include "Host/ParticleEmitter.h"
#include "Host/Scene.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace Torka {
namespace {

// Places effects and plain drawables inside and outside a panel, runs a frame and checks the
// render queue of the material each one ends up with. RQ2Material looks for a panel above its
// object, gives the drawables it picks materials of their own and sets these to the panel's start
// plus the offset, again on later frames. The picked set depends on the object itself: with an
// emitter on it, the emitters below are included; without one, only its own drawable.
TEST(RQ2MaterialTest, EffectsInsideAPanelTakeItsStartQueuePlusTheOffsetOnMaterialsOfTheirOwn)
{
    Host::World world;
    Host::SceneObject& panelObj = world.GetScene().CreateObject("Panel");
    auto& panel = panelObj.AddComponent<Host::Panel>();
    panel.StartingRenderQueue = 3100;
    Host::SceneObject& fx = world.GetScene().CreateObject("Fx", &panelObj);
    Host::SceneObject& sparks = world.GetScene().CreateObject("Sparks", &fx);
    auto shared = std::make_shared<Host::Material>("Particle");
    // Differs from the 3102 expected inside the panel, so a queue written to the shared material
    // would show.
    shared->SetRenderQueue(3000);
    auto& top = fx.AddComponent<Host::ParticleEmitter>();
    auto& below = sparks.AddComponent<Host::ParticleEmitter>();
    top.SetSharedMaterial(shared);
    below.SetSharedMaterial(shared);
    auto& order = fx.AddComponent<RQ2Material>();
    order.RenderQueueOffset = 2;

    Host::SceneObject& outside = world.GetScene().CreateObject("Outside");
    // Uses the same shared material and the same offset, so the missing panel is the only reason
    // it is left alone.
    auto& lone = outside.AddComponent<Host::MeshDrawable>();
    lone.SetSharedMaterial(shared);
    outside.AddComponent<RQ2Material>().RenderQueueOffset = 2;

    world.Frame(0.1f);
    ASSERT_EQ(order.Materials().size(), 2u) << "both emitters";
    EXPECT_EQ(top.SharedMaterial()->RenderQueue(), 3102);
    EXPECT_EQ(below.SharedMaterial()->RenderQueue(), 3102);
    EXPECT_EQ(shared->RenderQueue(), 3000) << "the shared material is left alone";
    EXPECT_EQ(lone.SharedMaterial(), shared) << "nothing without a panel";

    // The start changes after the materials were made, and the next frame must carry it over: 3200
    // + 2 = 3202.
    panel.StartingRenderQueue = 3200;
    world.Frame(0.1f);
    EXPECT_EQ(top.SharedMaterial()->RenderQueue(), 3202) << "kept in step every frame";
}

TEST(RQ2MaterialTest, WithoutAnEmitterTheObjectsOwnDrawableIsTaken)
{
    Host::World world;
    Host::SceneObject& panelObj = world.GetScene().CreateObject("Panel");
    panelObj.AddComponent<Host::Panel>();
    Host::SceneObject& quad = world.GetScene().CreateObject("Quad", &panelObj);
    auto& mesh = quad.AddComponent<Host::MeshDrawable>();
    mesh.SetSharedMaterial(std::make_shared<Host::Material>("Unlit"));
    Host::SceneObject& child = world.GetScene().CreateObject("Child", &quad);
    // This emitter is below an object that has only a mesh, so it must keep the very material it
    // was given.
    auto& childEmitter = child.AddComponent<Host::ParticleEmitter>();
    auto childMaterial = std::make_shared<Host::Material>("Particle");
    childEmitter.SetSharedMaterial(childMaterial);
    auto& order = quad.AddComponent<RQ2Material>();
    order.RenderQueueOffset = -1;

    world.Frame(0.1f);
    ASSERT_EQ(order.Materials().size(), 1u);
    // The panel's start was not set here; an offset of -1 from its default of 3000 gives 2999.
    EXPECT_EQ(mesh.SharedMaterial()->RenderQueue(), 2999);
    EXPECT_EQ(childEmitter.SharedMaterial(), childMaterial) << "emitters below count only under an emitter";
}

}  // namespace
}  // namespace Torka
