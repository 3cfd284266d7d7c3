// Bundle search order for the synchronous and the asynchronous load, the built-in fallback, and the
// object pool's reuse, numbering, events and containers.
#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LSceneObjectPool.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/Platform.h"
#include "Host/World.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace OstrelLib::Engine {
namespace {

// The bundle list, the built-in root and the device are static state, so the fixture sets them up
// for each test and puts them back afterwards. Each test gets its own folder with two built-in
// templates, Tank and Flag.
class BundleTest : public ::testing::Test
{
public:
    OstrelTest::TempFolder folder;
    Host::World world;
    std::vector<std::string> logs;
    // Declared after logs, which the callback writes to, so the vector exists before the first
    // message can arrive.
    LDebug::CallbackToken token = LDebug::AddLogCallback(
        [this](LDebug::LogLevel, const std::string& message) { logs.push_back(message); });

    BundleTest()
    {
        LAssetBundle::ClearBundles();
        Host::AssetStore::SetBuiltInRoot(folder.Path() / "BuiltIn");
        Write("BuiltIn/CH/Tank.json", R"({"name": "BuiltInTank"})");
        Write("BuiltIn/CH/Flag.json", R"({"name": "Flag", "position": [0, 2, 0]})");
    }
    ~BundleTest() override
    {
        // The callback holds this, so it must be removed before the fixture's members are
        // destroyed.
        LDebug::RemoveLogCallback(token);
        LAssetBundle::ClearBundles();
        Host::AssetStore::SetBuiltInRoot(std::filesystem::path(TORKA_SOURCE_DIR) / "Data/Assets");
        Host::Device::Reset();
    }
    // Creates the folders on the way. The stream is a temporary, so the file is closed and
    // complete when the statement ends and can be loaded at once.
    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories((folder.Path() / name).parent_path());
        std::ofstream(folder.Path() / name) << text;
    }
    std::string Bundle(const std::string& name) { return (folder.Path() / name).string(); }
};

TEST_F(BundleTest, LoadTakesTheFirstBundleWithTheTypeAndLoadAsyncTheFirstWithTheName)
{
    Write("First/CH/Tank.mat.json", R"({"shader": "Unit"})");  // the name, in another type
    Write("Second/CH/Tank.json", R"({"name": "SecondTank"})");
    LAssetBundle::AddBundleFile(Bundle("First"));
    LAssetBundle::AddBundleFile(Bundle("Second"));

    // First holds CH/Tank only as a material, so the synchronous load passes over it and finds the
    // template in Second.
    const Host::SceneObject* tank = LAssetBundle::Load<Host::SceneObject>("CH/Tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->Name(), "SecondTank");

    auto op = LAssetBundle::LoadAsync<Host::SceneObject>("CH/Tank");
    // The operation stays pending until the world has run a frame, even though its outcome here is
    // null.
    EXPECT_TRUE(op.keepWaiting());
    world.Frame(0.1f);
    // Done does not mean found: callers still have to check the asset for null.
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.asset(), nullptr);  // the first bundle holds the name, not as a template

    // A name that no bundle holds comes from the built-in resources both ways.
    EXPECT_EQ(LAssetBundle::Load<Host::SceneObject>("CH/Flag")->Name(), "Flag");
    auto flag = LAssetBundle::LoadAsync<Host::SceneObject>("CH/Flag");
    world.Frame(0.1f);
    ASSERT_NE(flag.asset(), nullptr);
    EXPECT_EQ(flag.asset()->Name(), "Flag");
}

TEST_F(BundleTest, WithoutBundlesBothLoadsUseTheBuiltInResources)
{
    EXPECT_EQ(LAssetBundle::Load<Host::SceneObject>("CH/Tank")->Name(), "BuiltInTank");
    auto op = LAssetBundle::LoadAsync<Host::SceneObject>("CH/Tank");
    world.Frame(0.1f);
    EXPECT_EQ(op.asset()->Name(), "BuiltInTank");
    EXPECT_EQ(LAssetBundle::Load<Host::SceneObject>("CH/Missing"), nullptr);
    // The whole log is compared, so the successful loads must have written nothing.
    EXPECT_EQ(logs, (std::vector<std::string>{"asset not found: CH/Missing (Template)"}));
}

TEST_F(BundleTest, RegistrationLogs)
{
    std::filesystem::create_directories(folder.Path() / "Shipped/main");
    Host::Device::SetStreamingAssetsPath(Bundle("Shipped"));
    LAssetBundle::AddBundleFile(Bundle("Nowhere"));
    LAssetBundle::AddStreamingAssetBundle("main");
    // A null bundle is ignored without a log line.
    LAssetBundle::AddBundleObject(nullptr);
    LAssetBundle::AddBundleObject(std::make_shared<Host::AssetStore>(Bundle("Pack"), "MainPack"));
    // AddStreamingAssetBundle writes its own line with the folder and then the AddBundleFile line
    // for the bundle. A store added as an object is logged by its name, not its path.
    EXPECT_EQ(logs,
              (std::vector<std::string>{"AddBundleFile bundle : False True",
                                        "LAssetBundle AddStreamingAssetBundle : " + Bundle("Shipped"),
                                        "AddBundleFile bundle : True True", "AddBundleObject : MainPack"}));
    // Four registrations were tried, and two bundles are in the list.
    EXPECT_EQ(LAssetBundle::Bundles().size(), 2u);
}

// Adds a pool with its own container object. The members are built in order: the base class
// supplies the world, the holder is created in it, and the pool then takes the holder's transform.
class PoolTest : public BundleTest
{
public:
    Host::SceneObject& holder = world.GetScene().CreateObject("Holder");
    Host::SceneObject& parent = world.GetScene().CreateObject("Parent");
    LSceneObjectPool pool{&holder.GetTransform()};
    std::vector<std::string> events;

    // The handlers store the object's name at the moment of the event, so the order and the
    // numbering can be checked together.
    PoolTest()
    {
        pool.OnAcquire.Add(
            [this](Host::SceneObject* o, PoolEntry&) { events.push_back("acquire " + o->Name()); });
        pool.OnRelease.Add(
            [this](Host::SceneObject* o, PoolEntry&) { events.push_back("release " + o->Name()); });
    }
};

TEST_F(PoolTest, ReuseIsLastInFirstOutAndNamesCountFrom100)
{
    Host::SceneObject* a = pool.Acquire("CH/Tank", &parent.GetTransform());
    Host::SceneObject* b = pool.Acquire("CH/Tank", &parent.GetTransform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "BuiltInTank_100");
    EXPECT_EQ(b->Name(), "BuiltInTank_101");
    EXPECT_EQ(a->Parent(), &parent);
    // A released object is deactivated and moved under the pool's container, ready for reuse.
    pool.Release(a);
    EXPECT_EQ(a->Parent(), &holder);
    EXPECT_FALSE(a->ActiveSelf());
    pool.Release(b);
    // The object released last comes back first. Reused objects keep the names they got when they
    // were made, so no number is used up here.
    EXPECT_EQ(pool.Acquire("CH/Tank", nullptr), b);
    EXPECT_EQ(pool.Acquire("CH/Tank", nullptr), a);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"acquire BuiltInTank_100", "acquire BuiltInTank_101",
                                                "release BuiltInTank_100", "release BuiltInTank_101",
                                                "acquire BuiltInTank_101", "acquire BuiltInTank_100"}));
}

TEST_F(PoolTest, ForeignAndDoubleReleasesDoNothing)
{
    Host::SceneObject& foreign = world.GetScene().CreateObject("Foreign", &parent);
    Host::SceneObject* a = pool.Acquire("CH/Tank", nullptr);
    // The pool did not hand out this object, so it must neither move nor deactivate it, and no
    // event is raised.
    pool.Release(&foreign);
    pool.Release(a);
    // Parking the same object twice would let the next two Acquire calls return one object to two
    // users. The checks at the end rule that out.
    pool.Release(a);
    EXPECT_EQ(foreign.Parent(), &parent);
    EXPECT_TRUE(foreign.ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"acquire BuiltInTank_100", "release BuiltInTank_100"}));
    EXPECT_EQ(pool.Acquire("CH/Tank", nullptr), a);
    EXPECT_NE(pool.Acquire("CH/Tank", nullptr), a);  // one parked copy only
}

TEST_F(PoolTest, DestroyAllObjectsDestroysBothKindsAndNumberingGoesOn)
{
    const Host::SceneObject& tmpl = *LAssetBundle::Load<Host::SceneObject>("CH/Flag");
    // The test keeps Refs because the objects are about to be destroyed, and a Ref turns false
    // when that happens. One copy is parked and the other still handed out, so both kinds are
    // covered.
    Host::Ref<Host::SceneObject> parked = pool.Acquire(tmpl, nullptr);
    Host::Ref<Host::SceneObject> out = pool.Acquire(tmpl, nullptr);
    pool.Release(parked.Get());
    pool.DestroyAllObjects();
    // The objects are gone only once a frame has run, so the Refs are checked after it.
    world.Frame(0.1f);
    EXPECT_FALSE(parked);
    EXPECT_FALSE(out);
    // The copies made before were 100 and 101. The counter is not reset with the pool's contents.
    EXPECT_EQ(pool.Acquire(tmpl, nullptr)->Name(), "Flag_102");
    EXPECT_EQ(events.back(), "acquire Flag_102");
}

TEST_F(PoolTest, TemplatesByIdAndPath)
{
    pool.SetTemplate(7, "CH/Flag");
    // The failed call leaves the first entry in place: id 7 still gives a Flag below.
    EXPECT_THROW(pool.SetTemplate(7, "CH/Tank"), DuplicateKeyError);
    EXPECT_EQ(pool.Acquire(7, nullptr)->Name(), "Flag_100");
    // An id without a template gives null and does not throw.
    EXPECT_EQ(pool.Acquire(8, nullptr), nullptr);
    EXPECT_EQ(pool.Acquire("CH/Missing", nullptr), nullptr);
    Write("BuiltIn/CH/Late.json", R"({"name": "Late"})");
    Host::AssetStore::SetBuiltInRoot(folder.Path() / "BuiltIn");  // a fresh store sees the new file
    EXPECT_EQ(pool.Acquire("CH/Missing", nullptr), nullptr);      // the path got no entry: loaded again
    // The failed calls used up no number: Flag took 100, so this copy gets 101, although it comes
    // from a different template.
    EXPECT_EQ(pool.Acquire("CH/Late", nullptr)->Name(), "Late_101");
}

// Uses the plain bundle fixture, because the pool in PoolTest is given a container. Without one
// the pool makes its own root object and parks released copies there.
TEST_F(BundleTest, PoolWithoutContainerMakesSceneObjectPool)
{
    LSceneObjectPool pool;
    EXPECT_EQ(pool.Container().Owner().Name(), "SceneObjectPool");
    EXPECT_EQ(pool.Container().Owner().Parent(), nullptr);
    Host::SceneObject* a = pool.Acquire("CH/Tank", nullptr);
    pool.Release(a);
    EXPECT_EQ(a->Parent(), &pool.Container().Owner());
}

}  // namespace
}  // namespace OstrelLib::Engine
