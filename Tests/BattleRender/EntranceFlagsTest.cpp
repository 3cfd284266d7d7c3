// Side-entrance flags and their obstacles, and the camera shake of deaths: which entrances get flags, the
// obstacle kept once per blocked entrance (also across an owner change), the shake's target team, a
// second shake around the same rest position, and the offsets at vibrate 0.
#include "Tests/Battle/BattleTestFixture.h"
#include "Tests/BattleRender/RenderFixture.h"

#include "Host/Camera.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/EntranceFlags.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/Share/TorkaGameData.h"

#include <cmath>

namespace Torka::Test {
namespace {

using OstrelLib::fixfloat;

// Writes a clip as JSON with a name and a length in seconds but no curves: enough to ask which
// clip plays, while nothing moves.
std::string Clip(const std::string& name, float length = 1)
{
    return R"({"name": ")" + name + R"(", "length": )" + std::to_string(length) + R"(, "curves": []})";
}

// Sets up a match with a client renderer attached, so tests drive entrances through the renderer's
// callbacks or the entrance's own methods and then look at the resulting flags and obstacles.
class EntranceFlagsTest : public RenderFixture
{
public:
    // Members are initialised in the order of declaration: the machine below takes this sheet, so
    // the sheet has to come first.
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    BattleMachine bm{sheet};
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();
    std::unique_ptr<ClientBattleRenderer> renderer;
    // Held by pointer, so references returned by Entrance stay valid when the vector grows.
    std::vector<std::unique_ptr<MapEntrance>> entrances;

    // The order matters: templates and game data are ready before the view and renderer are built,
    // and the match info is set before player 0 is fetched from the machine.
    EntranceFlagsTest()
    {
        // For "US" this writes CH/US/US_Flag_Road.json with the clips US_Flag_Idle, US_Flag_Appear
        // and US_Flag_Death.
        for (const char* f : {"US", "GE"})
            Write(std::string("CH/") + f + "/" + f + "_Flag_Road.json",
                  std::string(R"({"name": "Flag", "components": [{"type": "ClipPlayer", "Clips": [)") +
                      Clip(std::string(f) + "_Flag_Idle") + "," + Clip(std::string(f) + "_Flag_Appear") +
                      "," + Clip(std::string(f) + "_Flag_Death") + "]}]}");
        Write("CH/OB/OB_CzechHedgehog.json",
              std::string(R"({"name": "Obstacle", "components": [{"type": "ClipPlayer", "Clips": [)") +
                  Clip("OB_CzechHedgehog_Appear") + "," + Clip("OB_CzechHedgehog_Death") + "]}]}");
        SetGameData(gameData);
        View();
        bm.SetMatchInfo(MakeMatch(*sheet));
        renderer = std::make_unique<ClientBattleRenderer>(&bm);
        renderer->SetPlayer(bm.GetPlayer(0));
        bm.SetRenderer(renderer.get());
    }
    // The machine lets go of the renderer first, and the renderer is then destroyed while the
    // machine, the entrances and the game data still exist.
    ~EntranceFlagsTest() override
    {
        bm.SetRenderer(nullptr);
        renderer.reset();
        SetGameData(nullptr);
    }
    // Every entrance stands at field (3, 6). The index is taken after the insertion, so it starts
    // at 1 and is unique within a test; obstacles are looked up by it.
    MapEntrance& Entrance(MapItemType linkTo, BattleTeam team = BattleTeam::blue)
    {
        auto& e = *entrances.emplace_back(std::make_unique<MapEntrance>(
            &bm, OstrelLib::DVector2(fixfloat(3), fixfloat(6)), linkTo, team, false));
        e.Index = static_cast<int32_t>(entrances.size());
        return e;
    }
    EntranceFlags& Flags() { return *renderer->GetEntranceFlags(); }
    // An object without a clip player counts as not playing.
    static bool Playing(Host::SceneObject* go, const std::string& clip)
    {
        Host::ClipPlayer* anim = go->GetComponent<Host::ClipPlayer>();
        return anim != nullptr && anim->IsPlaying(clip);
    }
    // With the default step a count reads as tenths of a second: 4 frames are 0.4 s.
    void Frames(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            world.Frame(dt);
    }
};

TEST_F(EntranceFlagsTest, OnlySideEntrancesGetFlags)
{
    EXPECT_EQ(EntranceFlags::FlagTemplate(&bm, BattleTeam::blue), "CH/US/US_Flag_Road");
    EXPECT_EQ(EntranceFlags::FlagTemplate(&bm, BattleTeam::red), "CH/GE/GE_Flag_Road");
    for (MapItemType kind : {MapItemType::side, MapItemType::center, MapItemType::back, MapItemType::none}) {
        MapEntrance& e = Entrance(kind);
        renderer->OnMapEntrancePlace(&e);
        Host::SceneObject* flag = Flags().FlagOf(&e);
        EXPECT_EQ(flag != nullptr, kind == MapItemType::side) << static_cast<int>(kind);
        if (flag != nullptr) {
            EXPECT_TRUE(Playing(flag, "US_Flag_Idle"));
            const Host::Vector3 p = flag->GetTransform().Position();
            EXPECT_NEAR(p.x, 2.0f, 1e-5f);  // field (3, 6) x 2/3
            EXPECT_NEAR(p.z, 4.0f, 1e-5f);
        }
    }
    // Counted over all four placed entrances, so a flag stored for another kind would show here
    // too.
    EXPECT_EQ(Flags().FlagCount(), 1u);
    EXPECT_FALSE(renderer->ExceptionOccurred());
}

TEST_F(EntranceFlagsTest, BlockingTwiceKeepsOneObstacleAndReplaysTheFlagsFall)
{
    MapEntrance& e = Entrance(MapItemType::side);
    renderer->OnMapEntrancePlace(&e);
    Host::SceneObject* flag = Flags().FlagOf(&e);
    ASSERT_NE(flag, nullptr);
    // Only the entrance is told; the obstacle and the flag's fall have to come about through the
    // renderer set on the machine.
    e.Block(fixfloat(10));
    Host::SceneObject* obstacle = Flags().ObstacleOf(e.Index);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->GetTransform().Parent(), &flag->GetTransform());
    EXPECT_TRUE(Playing(obstacle, "OB_CzechHedgehog_Appear"));
    EXPECT_TRUE(Playing(flag, "US_Flag_Death"));
    // Put back to idle by hand, so that the fall found after the second Block was started by that
    // call and is not left over from the first.
    flag->GetComponent<Host::ClipPlayer>()->Play("US_Flag_Idle");
    e.Block(fixfloat(10));
    EXPECT_EQ(Flags().ObstacleOf(e.Index), obstacle);
    // The same pointer alone would not rule out a second obstacle hanging unregistered under the
    // flag; the child count does.
    EXPECT_EQ(flag->GetTransform().ChildCount(), 1);
    EXPECT_TRUE(Playing(flag, "US_Flag_Death"));
    // Unblocked: the obstacle collapses and is put away after 0.45 s.
    e.Unblock();
    EXPECT_TRUE(Playing(obstacle, "OB_CzechHedgehog_Death"));
    EXPECT_TRUE(Playing(flag, "US_Flag_Appear"));
    // 0.4 s is just before the 0.45 s limit; two more frames make 0.6 s.
    Frames(4);
    EXPECT_EQ(Flags().ObstacleOf(e.Index), obstacle);
    Frames(2);
    EXPECT_EQ(Flags().ObstacleOf(e.Index), nullptr);
}

TEST_F(EntranceFlagsTest, AnOwnerChangeMovesTheObstacleOfABlockedEntranceToTheNewFlag)
{
    MapEntrance& e = Entrance(MapItemType::side);
    renderer->OnMapEntrancePlace(&e);
    // A Ref reads as null once its object is destroyed, which the checks at the end rely on; a raw
    // pointer would dangle.
    Host::Ref<Host::SceneObject> oldFlag = Flags().FlagOf(&e);
    e.Block(fixfloat(10));
    Host::Ref<Host::SceneObject> oldObstacle = Flags().ObstacleOf(e.Index);
    // The callback receives only the entrance, so the new owner must already be set on it.
    e.Team = BattleTeam::red;
    renderer->OnMapEntranceOwnerChanged(&e);
    ASSERT_NE(oldFlag.Get(), nullptr);
    EXPECT_TRUE(Playing(oldFlag.Get(), "US_Flag_Death"));
    Host::SceneObject* flag = Flags().FlagOf(&e);
    ASSERT_NE(flag, nullptr);
    EXPECT_NE(flag, oldFlag.Get());
    EXPECT_FALSE(flag->ActiveSelf());  // rises after the old one has fallen
    // This is a new obstacle, not the old one reparented: the old one is gone after the frames
    // below, while this one still plays its collapse.
    Host::SceneObject* obstacle = Flags().ObstacleOf(e.Index);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->GetTransform().Parent(), &flag->GetTransform());
    // 1.1 s outlasts the 1 s fall clip, after which the old flag is gone and the new one is shown.
    Frames(11);
    EXPECT_EQ(oldFlag.Get(), nullptr);
    EXPECT_EQ(oldObstacle.Get(), nullptr);
    EXPECT_TRUE(flag->ActiveSelf());
    e.Unblock();
    EXPECT_TRUE(Playing(obstacle, "OB_CzechHedgehog_Death"));
    EXPECT_FALSE(renderer->ExceptionOccurred());
}

// Adds table rows and access to the main camera; the game data is already set, so a row added
// during a test is found by the next shake.
class CameraShakeTest : public EntranceFlagsTest
{
public:
    Host::Transform& Camera() { return RenderServices::Scene()->MainCamera()->Owner().GetTransform(); }
    // Replaces an existing row of the same type, which lets one test run through several target
    // teams.
    void Row(CameraShakeType type, TargetTeam team, float duration, float power, int32_t vibrato)
    {
        auto row = std::make_shared<CameraShakeData>();
        row->cameraShakeId = type;
        row->duration = duration;
        row->power = power;
        row->vibrato = vibrato;
        row->targetTeam = team;
        gameData->CameraShakeData[type] = row;
    }
};

TEST_F(CameraShakeTest, ATargetTeamPicksWhoseEventsShake)
{
    struct Case
    {
        TargetTeam team;
        bool isPlayer;
        bool shakes;
    };
    // ally shakes for the player's own events and enemy for the others'. The last three are tried
    // with one value of isPlayer each; allyAndMiddle, unlike ally, also shakes for an event that
    // is not the player's.
    const Case cases[] = {{TargetTeam::ally, true, true},          {TargetTeam::ally, false, false},
                          {TargetTeam::enemy, true, false},        {TargetTeam::enemy, false, true},
                          {TargetTeam::both, false, true},         {TargetTeam::none, true, true},
                          {TargetTeam::allyAndMiddle, false, true}};
    const Host::Vector3 rest = Camera().Position();
    for (const Case& c : cases) {
        Row(CameraShakeType::destroySide, c.team, 1, 2, 10);
        CameraShaker::Do(c.isPlayer, CameraShakeType::destroySide);
        Frames(1);
        const Host::Vector3 p = Camera().Position();
        EXPECT_EQ(p.x != rest.x, c.shakes) << static_cast<int>(c.team) << " " << c.isPlayer;
        EXPECT_EQ(p.y, rest.y);  // table shakes move along the right axis only
        // 1.3 s in all, past the 1 s duration, so the camera is back at rest and the next case
        // starts from the same position.
        Frames(12);
        EXPECT_EQ(Camera().Position().x, rest.x);
    }
    // Neither call may move the camera: one type stands for no shake, the other has no entry in
    // the table.
    CameraShaker::Do(true, CameraShakeType::NONE);
    CameraShaker::Do(true, CameraShakeType::bigShort);  // no row
    Frames(1);
    EXPECT_EQ(Camera().Position().x, rest.x);
}

TEST_F(CameraShakeTest, ASecondShakeRestartsAroundTheSameRestPosition)
{
    Host::Transform& cam = Camera();
    const Host::Vector3 rest = cam.Position();
    auto& shaker = cam.Owner().AddComponent<CameraShaker>();
    shaker.Shake(&cam, 1, 1, 1, 20, 0);
    // Half-way through the first shake, so the camera can be off its rest position when the second
    // begins.
    Frames(5);
    EXPECT_TRUE(shaker.IsActive());
    shaker.Shake(&cam, 1, 1, 1, 20, 0);
    EXPECT_EQ(shaker.Elapsed(), 0.0f);
    // If the restart took the displaced position as its rest, overlapping shakes would make the
    // camera drift for good.
    EXPECT_EQ(shaker.OrgPos().x, rest.x);
    EXPECT_EQ(shaker.OrgPos().y, rest.y);
    EXPECT_EQ(shaker.OrgPos().z, rest.z);
    // 0.9 s after the restart the shake still runs, 1.4 s after the first began, so the full
    // duration counts anew; two more frames end it.
    Frames(9);
    EXPECT_TRUE(shaker.IsActive());
    Frames(2);
    EXPECT_FALSE(shaker.IsActive());
    EXPECT_FALSE(shaker.Enabled());
    EXPECT_EQ(cam.Position().x, rest.x);
    EXPECT_EQ(cam.Position().y, rest.y);
}

TEST_F(CameraShakeTest, AtVibrateZeroTheOffsetsKeepTheirStartingValuesTimesTheFall)
{
    Host::Transform& cam = Camera();
    const Host::Vector3 rest = cam.Position();
    const Host::Vector3 right = cam.Right();
    const Host::Vector3 up = cam.Up();
    auto& shaker = cam.Owner().AddComponent<CameraShaker>();
    // The 2 scales the offset along the camera's right axis and the 3 the one along its up axis,
    // over 1 s.
    shaker.Shake(&cam, 2, 3, 1, 0, 0);
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        // The fall is the square of the time left: 0.81, 0.64 and 0.49 for the three frames.
        const double fall = std::pow(1 - 0.1 * frame, 2);
        // At vibrate 0 the angles do not advance, so only the fall changes from frame to frame. In
        // frame 1, x is about 1.286 x 0.81 x 2 = 2.083.
        const double x = (std::cos(13.0) + 0.5 * std::sin(-4.0)) * fall * 2;
        const double y = (std::cos(19.0) + 0.5 * std::sin(9.0)) * fall * 3;
        const Host::Vector3 p = cam.Position();
        // The offsets lie along the camera's own axes, so for a tilted camera one world coordinate
        // can receive a share of both.
        EXPECT_NEAR(p.x, rest.x + right.x * x + up.x * y, 1e-4) << frame;
        EXPECT_NEAR(p.y, rest.y + right.y * x + up.y * y, 1e-4) << frame;
        EXPECT_NEAR(p.z, rest.z + right.z * x + up.z * y, 1e-4) << frame;
    }
}

}  // namespace
}  // namespace Torka::Test
