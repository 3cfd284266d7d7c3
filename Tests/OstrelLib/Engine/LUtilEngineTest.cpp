// Making objects from templates by path, scene listings, and the ping-pong tween.
#include "Externals/OstrelLib/Engine/LUtilEngine.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace OstrelLib::LUtil {
namespace {

// Members are built in declaration order, so parent can take its object from the world declared
// above it. The destructor body runs before any member is destroyed, so the built-in root stops
// pointing at the temporary folder while that folder object still exists.
class EngineOps : public ::testing::Test
{
public:
    OstrelTest::TempFolder folder;
    Host::World world;
    Host::SceneObject& parent = world.GetScene().CreateObject("Parent");

    EngineOps()
    {
        Engine::LAssetBundle::ClearBundles();
        std::filesystem::create_directories(folder.Path() / "CH");
        // The stream is a temporary, so it is closed and its text flushed at the end of this
        // statement, before a test body can load the template.
        std::ofstream(folder.Path() / "CH" / "Tank.json")
            << R"({"name": "Tank", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [{"name": "Turret"}]})";
        Host::AssetStore::SetBuiltInRoot(folder.Path());
        // A parent pose that is neither at the origin nor unrotated makes a mix-up of local and
        // world pose show up in the numbers.
        parent.GetTransform().SetPosition({10, 0, 0});
        parent.GetTransform().SetEulerAngles({0, 180, 0});
    }
    ~EngineOps() override
    {
        Host::AssetStore::SetBuiltInRoot(std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Assets");
    }
};

void ExpectNear(Host::Vector3 a, Host::Vector3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(EngineOps, InstantiateKeepsTheLocalPoseUnderTheParent)
{
    Host::SceneObject* tank = Instantiate("CH/Tank", &parent.GetTransform());
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->Parent(), &parent);
    EXPECT_EQ(tank->GetTransform().LocalPosition(), (Host::Vector3{1, 2, 3}));
    ExpectNear(tank->GetTransform().LocalEulerAngles(), {0, 90, 0});
    EXPECT_NE(tank->Find("Turret"), nullptr);
    EXPECT_TRUE(tank->ActiveInHierarchy());
    // A path without a template gives null in the parented and the plain form alike, so callers
    // have to test the result.
    EXPECT_EQ(Instantiate("CH/Missing", &parent.GetTransform()), nullptr);
    EXPECT_EQ(Instantiate("CH/Missing"), nullptr);
}

TEST_F(EngineOps, FourArgumentFormKeepsTheGivenPoseAsLocal)
{
    const Host::Quaternion turn = Host::Quaternion::Euler(0, 45, 0);
    Host::SceneObject* tank = Instantiate("CH/Tank", &parent.GetTransform(), {4, 5, 6}, turn);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->GetTransform().LocalPosition(), (Host::Vector3{4, 5, 6}));
    ExpectNear(tank->GetTransform().LocalEulerAngles(), {0, 45, 0});
    // The half turn about Y negates x and z: (4, 5, 6) becomes (-4, 5, -6), and adding the
    // parent's (10, 0, 0) gives (6, 5, -6).
    ExpectNear(tank->GetTransform().Position(), {6, 5, -6});  // below a parent turned half round at x 10
    EXPECT_EQ(Instantiate("CH/Missing", &parent.GetTransform(), {}, {}), nullptr);
}

TEST_F(EngineOps, RootsAndActiveComponentsLeaveHiddenAndInactiveObjectsOut)
{
    Instantiate("CH/Tank");  // loads the template into the store's hidden holder
    class Marker : public Host::Cloneable<Marker>
    {
    };
    parent.AddComponent<Marker>();
    Host::SceneObject& off = world.GetScene().CreateObject("Off");
    off.AddComponent<Marker>();
    off.SetActive(false);
    std::vector<std::string> names;
    for (Host::SceneObject* root : GetRootObjects())
        names.push_back(root->Name());
    // The inactive Off still counts as a root. The template's holder does not appear, and the
    // names come in the order in which the objects were made.
    EXPECT_EQ(names, (std::vector<std::string>{"Parent", "Tank", "Off"}));
    EXPECT_EQ(GetAllActiveComponents<Marker>().size(), 1u);
}

TEST_F(EngineOps, PingPongTweenOnce)
{
    auto& tween = parent.AddComponent<Host::TweenColor>();
    tween.SetDuration(0.5f);
    tween.to = Host::Color{0, 0, 0, 1};
    // The tween starts disabled, so PingPongTweenOnce itself has to set it going.
    tween.SetEnabled(false);
    tween.AddOnFinished([] { FAIL() << "an earlier callback stays"; });
    std::vector<std::string> calls;
    // Both callbacks note the frame they run in, which checks their order and their timing
    // together.
    PingPongTweenOnce(
        tween, [&] { calls.push_back("middle@" + std::to_string(world.FrameCount())); },
        [&] { calls.push_back("finish@" + std::to_string(world.FrameCount())); });
    // At 0.125 s a frame the 0.5 s tween needs four frames forward and four back. The two frames
    // after that would reveal a callback that runs again.
    for (int i = 0; i < 10; ++i)
        world.Frame(0.125f);  // a quarter of the tween a frame
    EXPECT_EQ(calls, (std::vector<std::string>{"middle@4", "finish@8"}));
    EXPECT_FALSE(tween.Enabled());
    // A factor of 0 means the tween has come back to its start, not stopped at the far end.
    EXPECT_EQ(tween.TweenFactor(), 0.0f);
    EXPECT_EQ(tween.FinishedCount(), 1u);  // the closure stays installed
}

}  // namespace
}  // namespace OstrelLib::LUtil
