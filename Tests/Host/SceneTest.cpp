// Lookups by path, name and component type.
#include "Host/World.h"

#include <gtest/gtest.h>

namespace Host {
namespace {

// The fixture builds one small tree: Root holds Panel and Hidden, and each of those holds an
// object named Label. The tests look objects up in it by path, by name and by component type, with
// parts switched off in between. Marker is an empty component that gives the type searches
// something to find.
class Marker : public Cloneable<Marker>
{
};

class SceneLookup : public ::testing::Test
{
protected:
    World world;
    Scene& scene = world.GetScene();
    // Members initialise in declaration order, so world comes first and a parent precedes its
    // children.
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& panel = scene.CreateObject("Panel", &root);
    SceneObject& label = scene.CreateObject("Label", &panel);
    SceneObject& hidden = scene.CreateObject("Hidden", &root);
    SceneObject& inner = scene.CreateObject("Label", &hidden);
};

TEST_F(SceneLookup, FindsBySlashPath)
{
    EXPECT_EQ(scene.Find("Root/Panel/Label"), &label);
    EXPECT_EQ(scene.Find("/Root/Panel"), &panel);
    EXPECT_EQ(scene.Find("Root"), &root);
    EXPECT_EQ(scene.Find("Root/Missing"), nullptr);
    // An empty path finds nothing from the scene, but the object itself when asked of an object.
    EXPECT_EQ(scene.Find(""), nullptr);
    EXPECT_EQ(root.Find("Panel/Label"), &label);
    EXPECT_EQ(root.Find(""), &root);
}

TEST_F(SceneLookup, NameSearchIsDepthFirstAndSeesInactiveObjects)
{
    panel.SetActive(false);
    EXPECT_EQ(scene.FindByName("Label"), &label);
    EXPECT_EQ(scene.FindByName("Hidden"), &hidden);
    EXPECT_EQ(scene.FindByName("None"), nullptr);
}

TEST_F(SceneLookup, ComponentSearchSkipsInactiveObjects)
{
    Marker& onLabel = label.AddComponent<Marker>();
    Marker& onInner = inner.AddComponent<Marker>();
    EXPECT_EQ(scene.FindComponents<Marker>(), (std::vector<Marker*>{&onLabel, &onInner}));
    // This hides inner too, although inner itself was not switched off; passing true below brings
    // it back.
    hidden.SetActive(false);
    EXPECT_EQ(scene.FindComponents<Marker>(), (std::vector<Marker*>{&onLabel}));
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{&onLabel, &onInner}));
}

TEST_F(SceneLookup, RemovedComponentsGoAtTheEndOfTheFrame)
{
    label.AddComponent<Marker>();
    label.AddComponent<Marker>();
    label.RemoveComponents<Marker>();
    // Removal is deferred, so both markers still count until Frame has run.
    EXPECT_EQ(label.GetComponents<Marker>().size(), 2u);
    world.Frame(0.125f);
    EXPECT_EQ(label.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(label.ComponentCount(), 0);
}

TEST(LayerTable, NamesLayers)
{
    World world;
    EXPECT_EQ(world.Layers().IndexOf("Default"), 0);
    world.Layers().SetName(8, "Unit");
    EXPECT_EQ(world.Layers().IndexOf("Unit"), 8);
    EXPECT_EQ(world.Layers().NameOf(8), "Unit");
    EXPECT_EQ(world.Layers().IndexOf("None"), -1);
    EXPECT_THROW(world.Layers().SetName(32, "x"), std::out_of_range);
}

}  // namespace
}  // namespace Host
