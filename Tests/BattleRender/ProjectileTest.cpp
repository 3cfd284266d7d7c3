// Projectiles and the renderer's weapon reports: the projectile template of a weapon and side, the flight
// along its curves, the salvo timing and firing-offset signs of ordinary shells, the direct shot aimed
// from its shooter, splash effects on the main base's view and the point and skill notices.
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/ParticleEmitter.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/Projectile.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Share/GameDataRender.h"

namespace Torka::Test {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

// All tests share one weapon, "Shell", whose data and effect row they change in place before they
// fire. Some create a projectile directly from the pool and call Init themselves. Others report a
// shot to the renderer, as the battle would, and look at its projectile list. Templates are
// written as JSON, and a dummy one is there from the start, so a weapon without an asset of its
// own can still fire.
class ProjectileTest : public UnitViewFixture
{
public:
    WeaponData weaponData;
    std::shared_ptr<WeaponInst> weapon;
    // A reference into the row held by gameData, so edits through fxRow are seen by the next
    // lookup. It is valid only while the entry exists: a test that erases "Shell" must not use
    // fxRow afterwards.
    WeaponFXData& fxRow = *(gameData->WeaponFXData["Shell"] = std::make_shared<WeaponFXData>());

    ProjectileTest()
    {
        weaponData.id = "Shell";
        weaponData.fxId = "Shell";
        // The attack interval in seconds, over which the salvo test spreads its shells.
        weaponData.atkSpeed = 1.5f;
        weaponData.infantry = weaponData.light = weaponData.heavy = weaponData.building =
            weaponData.object = {1};
        // The instance is given the address of weaponData, which is why weaponData is declared
        // before it.
        weapon = std::make_shared<WeaponInst>(WeaponType::main, &weaponData, 1);
        fxRow.id = "Shell";
        WriteProjectile("Projectile/DummyProjectile");
    }
    // A projectile template "FX/<path>" with a looping emitter and the given component fields.
    void WriteProjectile(const std::string& path, const std::string& fields = "")
    {
        // fields goes inside the Projectile component, after its type, so it must be empty or
        // begin with a comma.
        Write("FX/" + path + ".json", R"({"components": [{"type": "Projectile")" + fields +
                                          R"(}, {"type": "ParticleEmitter", "loop": true, "duration": 1,
                                          "emissionRate": 10, "lifetimeMin": 0.2, "lifetimeMax": 0.2}]})");
    }
    // Gives null if the template is missing or has no Projectile component. Callers that expect
    // one have to check before using it.
    Projectile* Create(bool isMyUnit = true)
    {
        return Projectile::Create(&renderer, renderer.Container(), weapon.get(), isMyUnit);
    }
    // The clip names in the order in which they were logged.
    std::vector<std::string> Cues() const
    {
        std::vector<std::string> out;
        for (const Host::SoundCue& c : world.CueLog())
            out.push_back(c.clip);
        return out;
    }
    ActorComp& Shooter(BattleTeam team, DVector2 pos = {})
    {
        ActorComp& actor = Actor("Tank", UnitType::heavy, UnitFlag::none, team);
        // The position is set before Show, so the view is built where the shooter stands. The view
        // itself matters too: a direct shot by an actor without one isn't drawn.
        ActorCompAccess::Pos(actor) = pos;
        Show(actor);
        return actor;
    }
};

TEST_F(ProjectileTest, TheTemplateIsTheWeaponsProjectileAssetForItsSideOrTheDummy)
{
    struct Case
    {
        const char* fxId;
        const char* asset;
        bool isMyUnit;
        const char* expected;
    };
    // Only the last two rows have all that a real asset needs: an fxId, a row for it and an asset
    // name. In these "[IFF]" becomes Blue for the player's own unit and Red otherwise.
    const Case cases[] = {
        {"", "Projectile/Shell_[IFF]", true, "Projectile/DummyProjectile"},         // no fxId
        {"Missing", "Projectile/Shell_[IFF]", true, "Projectile/DummyProjectile"},  // no row
        {"Shell", "", true, "Projectile/DummyProjectile"},                          // no asset
        {"Shell", "Projectile/Shell_[IFF]", true, "Projectile/Shell_Blue"},
        {"Shell", "Projectile/Shell_[IFF]", false, "Projectile/Shell_Red"},
    };
    for (const Case& c : cases) {
        weaponData.fxId = c.fxId;
        fxRow.projectileAsset = c.asset;
        EXPECT_EQ(Projectile::GetProjectileAsset(weapon.get(), c.isMyUnit), c.expected) << c.fxId << c.asset;
    }
}

TEST_F(ProjectileTest, CreationTakesThePooledTemplateAndPlaysTheSoundOfTheReplacedName)
{
    fxRow.projectileAsset = "Projectile/Shell_[IFF]";
    WriteProjectile("Projectile/Shell_Red");
    auto sound = std::make_shared<ArtAssetSoundData>();
    // The sound is filed under the finished name with "Red", not under the pattern with "[IFF]",
    // which shows that the replacement comes before the sound lookup.
    sound->id = "Projectile/Shell_Red";
    sound->sound = "snd_shell";
    gameData->ArtAssetSoundData[sound->id] = sound;
    Projectile* projectile = Create(false);
    ASSERT_NE(projectile, nullptr);
    EXPECT_TRUE(projectile->Finished());  // until Init
    EXPECT_EQ(projectile->GetWeaponData(), &weaponData);
    EXPECT_EQ(Cues(), std::vector<std::string>{"snd_shell"});
    // A missing template, or one without the component, gives none.
    EXPECT_EQ(Create(true), nullptr);
    // Now the Blue template exists but has only an emitter, which is the second way for creation
    // to give null.
    Write("FX/Projectile/Shell_Blue.json", R"({"components": [{"type": "ParticleEmitter"}]})");
    EXPECT_EQ(Create(true), nullptr);
}

TEST_F(ProjectileTest, TheGroundPositionStaysOnThePathWhileTheHeightTakesTheRawDistance)
{
    // d = 1.2 t, h = d: at t = 1 the ground point is the destination and the height 1.2.
    WriteProjectile(
        "Projectile/DummyProjectile",
        R"(, "MoveDist": [[0, 0, 1.2, 1.2], [1, 1.2, 1.2, 1.2]], "MoveHeight": [[0, 0, 1, 1], [2, 2, 1, 1]])");
    // Each curve key is a time, a value and two slopes. As the slopes match the line between the
    // keys, both curves are straight and the results can be worked out by hand.
    Projectile* projectile = Create();
    ASSERT_NE(projectile, nullptr);
    projectile->Init(nullptr, {0, 0, 0}, {10, 0, 20}, 1.0f, fixangle());
    // The distance is 1.2 here. The ground point is held at 1, the destination, while the height
    // takes the full 1.2.
    const Host::Vector3 end = projectile->GetPos(1.0f);
    EXPECT_FLOAT_EQ(end.x, 10);
    EXPECT_FLOAT_EQ(end.y, 1.2f);
    EXPECT_FLOAT_EQ(end.z, 20);
    // The distance is 1.2 x 0.5 = 0.6, so x is 0.6 of 10 and the height is 0.6.
    const Host::Vector3 half = projectile->GetPos(0.5f);
    EXPECT_FLOAT_EQ(half.x, 6);
    EXPECT_FLOAT_EQ(half.y, 0.6f);
}

TEST_F(ProjectileTest, TheFrameThatReachesTheEndLeavesTheProjectileWhereItWasAndItThenReleasesItself)
{
    Projectile* projectile = Create();
    ASSERT_NE(projectile, nullptr);
    // Set to the length of the frames below, so each world frame moves the flight by 0.3 s.
    renderer.SetFixedDeltaTime(0.3f);
    projectile->Init(nullptr, {0, 0, 0}, {0, 0, 10}, 1.0f, fixangle());
    for (int i = 0; i < 3; ++i)
        world.Frame(0.3f);
    // Three frames make 0.9 s of a 1 s flight, hence 9 of the 10 units. The position is copied so
    // that it can be compared after the next frame.
    const Host::Vector3 before = projectile->GetTransform().LocalPosition();
    EXPECT_NEAR(before.z, 9, 1e-4);
    world.Frame(0.3f);  // t = 1.2
    EXPECT_TRUE(projectile->Finished());
    // The last frame doesn't move the projectile on to z = 10. It stays at 9.
    EXPECT_EQ(projectile->GetTransform().LocalPosition(), before);
}

TEST_F(ProjectileTest, AnAbsoluteFiringPositionOfARedShooterIsNegatedHeightIncluded)
{
    WriteProjectile("Projectile/DummyProjectile", R"(, "FiringPosType": "Absolute", "FiringPos": [1, 2, 3])");
    Projectile* projectile = Create();
    ASSERT_NE(projectile, nullptr);
    // "Absolute" leaves the shooter's position (5, 5, 5) out of the result.
    EXPECT_EQ(projectile->GetFiringPos(BattleTeam::blue, {5, 5, 5}, {}, fixangle()), Host::Vector3(1, 2, 3));
    EXPECT_EQ(projectile->GetFiringPos(BattleTeam::red, {5, 5, 5}, {}, fixangle()),
              Host::Vector3(-1, -2, -3));
}

TEST_F(ProjectileTest, ThreeShellsLeaveEvenlyOverTheAttackIntervalAndWithoutARowOneAtOnce)
{
    ActorComp& shooter = Shooter(BattleTeam::blue);
    const auto fire = [&] {
        renderer.OnActorFireProjectile(&shooter, DVector2(fixfloat(0), fixfloat(20)), fixfloat(5), fixangle(),
                                       weapon.get(), ProjectileStartLocation::None);
    };
    fxRow.projectileCount = 3;
    fire();
    // The first shell leaves within the call. The others follow 1.5 / 3 = 0.5 s apart, at 0.5 s
    // and 1.0 s, so nothing is added at 1.5 s. The counts also rely on no shell leaving the list
    // during the test.
    std::vector<std::size_t> counts{renderer.Projectiles().size()};
    for (int i = 0; i < 3; ++i) {
        Frames(1, 0.5f);  // at 0.5, 1.0 and 1.5 s
        counts.push_back(renderer.Projectiles().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 3}));
    // Without the row its count of 3 is gone too, and the next shot is a single shell: 3 + 1 = 4.
    // The two seconds after it show that no later shells were planned.
    gameData->WeaponFXData.erase("Shell");
    fire();
    EXPECT_EQ(renderer.Projectiles().size(), 4u);
    Frames(4, 0.5f);
    EXPECT_EQ(renderer.Projectiles().size(), 4u);
}

TEST_F(ProjectileTest, BlueShootsNormalFromTheLeftOfItsOffsetAndRedKeepsIt)
{
    WriteProjectile("Projectile/DummyProjectile", R"(, "FiringPos": [0.4, 0, 0])");
    struct Case
    {
        BattleTeam team;
        ProjectileStartLocation loc;
        float x;
    };
    // The sign depends on side and start location together: Normal mirrors the offset for blue,
    // Reverse mirrors it for red, and None leaves it as authored.
    for (const Case c : {Case{BattleTeam::blue, ProjectileStartLocation::Normal, -0.4f},
                         Case{BattleTeam::red, ProjectileStartLocation::Normal, 0.4f},
                         Case{BattleTeam::blue, ProjectileStartLocation::Reverse, 0.4f},
                         Case{BattleTeam::red, ProjectileStartLocation::Reverse, -0.4f},
                         Case{BattleTeam::blue, ProjectileStartLocation::None, 0.4f}}) {
        ActorComp& shooter = Shooter(c.team);
        renderer.OnActorFireProjectile(&shooter, DVector2(), fixfloat(5), fixangle(), weapon.get(), c.loc);
        ASSERT_FALSE(renderer.Projectiles().empty());
        // back() is the shot just fired, as those of the earlier cases may still be in the list.
        EXPECT_FLOAT_EQ(renderer.Projectiles().back()->FiringPos.x, c.x);
    }
}

// The shot itself is the battle's (DirectProjectileHit); the renderer only draws it, and only when seen.
TEST_F(ProjectileTest, ADirectShotAimsFromItsShooterAndIsDrawnOnlyWhenSeen)
{
    ActorComp& shooter = Shooter(BattleTeam::blue, DVector2(fixfloat(3), fixfloat(6)));
    // The zero vector passed here isn't where the shot goes. The destination is worked out from
    // the shooter: its z of 6 plus 150 is 156, and 156 x 2/3 = 104, while x is 3 x 2/3 = 2.
    renderer.OnActorFireDirectProjectile(&shooter, DVector2(), fixfloat::One, fixangle(), weapon.get());
    ASSERT_EQ(renderer.Projectiles().size(), 1u);
    // 150 field units ahead of the shooter: world (3, 0, 156) x 2/3.
    const Host::Vector3 dest = renderer.Projectiles().front()->DestPos();
    EXPECT_NEAR(dest.x, 2, 1e-4);
    EXPECT_NEAR(dest.z, 104, 0.01);

    // A shot reported in skip mode is dropped and not kept for later, so switching the mode off
    // again adds nothing.
    renderer.SetSkipMode(true);
    renderer.OnActorFireDirectProjectile(&shooter, DVector2(), fixfloat::One, fixangle(), weapon.get());
    renderer.SetSkipMode(false);
    // Created without Show, so this actor has no view and its shot isn't drawn. The list still
    // holds only the first one.
    ActorComp& unseen = Actor("Tank", UnitType::heavy);
    renderer.OnActorFireDirectProjectile(&unseen, DVector2(), fixfloat::One, fixangle(), weapon.get());
    EXPECT_EQ(renderer.Projectiles().size(), 1u);
}

TEST_F(ProjectileTest, PointsAndSkillVisualsReachTheHudOnlyWhenThereIsSomethingToShow)
{
    // The fixture doesn't start the battle, and the HUD is needed here.
    renderer.OnBattleStart();
    auto* hud = dynamic_cast<RecordingBattleHud*>(renderer.Hud());
    ASSERT_NE(hud, nullptr);
    // Drops what the battle start may have recorded, so the comparison below sees only the calls
    // of this test.
    hud->Calls.Clear();
    ActorComp& actor = Actor("Rifle", UnitType::infantry);
    // Zero and negative changes must stay silent. Of the six reports only the two with 4 reach the
    // HUD, in the order they were made, and the first carries the actor's key.
    for (const int32_t delta : {0, -3, 4}) {
        renderer.OnPointAcquired(&actor, CostType::MP, delta);
        renderer.OnPointAcquiredFromUI(CostType::CP, delta);
    }
    EXPECT_EQ(hud->Calls,
              (std::vector<std::string>{fmt::format("ShowPointAcquiredEffect {} MP 4", actor.FieldKey),
                                        "ShowPointAcquiredEffectFromUI CP 4"}));
}

}  // namespace
}  // namespace Torka::Test
