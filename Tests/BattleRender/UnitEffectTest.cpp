// Pooled effects and the unit effects: loop lifetimes and finish reports, restarts, placements on bones
// in turn and at hit points; "[IFF]" paths and their sounds, loops shared per path, the hit table, the
// main base's mount effects, the scorched visuals and the positions muzzles report.
#include "Tests/BattleRender/UnitViewFixture.h"

#include "Host/ParticleEmitter.h"
#include "Host/World.h"
#include "Scripts/Battle/Component/EffectCondition.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitMaterial.h"

namespace Torka::Test {
namespace {

// Drives pooled effect templates through one effect object, then through a unit's effect
// component, and last through the renderer's report of a change in hit points. Tests write their
// templates and table rows first, show a unit, trigger an effect and advance the world in frames
// of 0.1 s. Results are read from the pool's active count, the unit's effect lists, the sound log
// and the material colours. The pool, the world and the "Gun" row are shared within a test, so
// counts are taken as differences and steps that might overlap wait for earlier particles to die.
struct TestEffect : EffectInst
{
    explicit TestEffect(const EffectData* data) { mData = data; }
};

class UnitEffectTest : public UnitViewFixture
{
public:
    // The weapon below is built from this object's address, so this field must stay declared
    // before it: members are destroyed in reverse order, and the data then outlives the weapon.
    WeaponData weaponData;
    std::shared_ptr<WeaponInst> weapon;
    // A reference into the shared row that the table holds. Tests change the row in place through
    // it; putting another row under "Gun" would leave the reference on an object that the table no
    // longer keeps alive.
    WeaponFXData& fxRow = *(gameData->WeaponFXData["Gun"] = std::make_shared<WeaponFXData>());

    UnitEffectTest()
    {
        weaponData.id = "Gun";
        weaponData.fxId = "Gun";
        weaponData.infantry = weaponData.light = weaponData.heavy = weaponData.building =
            weaponData.object = {1};
        weapon = std::make_shared<WeaponInst>(WeaponType::main, &weaponData, 1);
        weapon->turretIndex = 0;
        fxRow.id = "Gun";
    }
    // Hands back null when the pool has no object for the path or the object has no FXComp.
    // Callers dereference the result at once, so a test must write the template under the same
    // path, without the "FX/" prefix, before it calls this.
    FXComp* Acquire(const std::string& path)
    {
        Host::SceneObject* obj = RenderServices::Pool()->AcquireObject("FX/" + path, nullptr);
        return obj != nullptr ? obj->GetComponent<FXComp>() : nullptr;
    }
    // Counts over the whole pool, including effects left from earlier steps of a test. That is why
    // callers compare with a value taken just before the action.
    int32_t ActiveFX() const { return RenderServices::Pool()->ObjPool().ActiveCount(); }
    // Copies the clip names in log order, so back() is the sound played last.
    std::vector<std::string> Cues() const
    {
        std::vector<std::string> out;
        for (const Host::SoundCue& c : world.CueLog())
            out.push_back(c.clip);
        return out;
    }
};

TEST_F(UnitEffectTest, ALoopStopsItselfAfterItsLifetimeAndReportsOnceItsParticlesAreGone)
{
    // The last argument adds JSON fields to the written template, which is why it begins with a
    // comma. The second template leaves the lifetime out and so serves as the loop without an end.
    WriteFX("Loop2", true, R"(, "LoopLifeTime": 2)");
    WriteFX("Loop0", true);
    FXComp& two = *Acquire("Loop2");
    FXComp& endless = *Acquire("Loop0");
    std::vector<std::pair<std::string, int>> reports;
    int frame = 0;
    // The callbacks capture the frame counter by reference, so each report carries the frame in
    // which it arrived, not the one in which the effect was attached.
    two.AttachTo(Host::Vector3(0, 0, 0), Host::Quaternion::Identity(),
                 [&](FXComp*) { reports.emplace_back("two", frame); });
    endless.AttachTo(Host::Vector3(0, 0, 0), Host::Quaternion::Identity(),
                     [&](FXComp*) { reports.emplace_back("endless", frame); });
    for (frame = 1; frame <= 30; ++frame) {
        Frames(1);
        // At 1.9 s the loop must still emit and at 2.1 s it must have stopped. Frame 20 itself is
        // left unchecked, because it falls on the boundary. With 0.5 s for the last particle, the
        // report comes at frame 20 + 5 = 25.
        if (frame == 19) {
            EXPECT_TRUE(two.RootParticle()->IsPlaying());
        }
        if (frame == 21) {
            EXPECT_FALSE(two.RootParticle()->IsPlaying());
        }
    }
    // Emitting ends at 2 s (frame 20); the last particle lives 0.5 s more.
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, int>>{{"two", 25}}));
    EXPECT_TRUE(endless.RootParticle()->IsPlaying());
    // An effect without a lifetime reports only after it is stopped from outside. The loop above
    // left the counter at 31, so that is the number this last report holds.
    endless.Stop(true);
    Frames(1);
    EXPECT_EQ(reports.back(), (std::pair<std::string, int>{"endless", 31}));
}

TEST_F(UnitEffectTest, RestartingAnActiveEffectKeepsItsParticles)
{
    WriteFX("Puff", true);
    FXComp& fx = *Acquire("Puff");
    fx.AttachTo(Host::Vector3(0, 0, 0), Host::Quaternion::Identity(), nullptr);
    Frames(3);
    const int32_t before = fx.RootParticle()->ParticleCount();
    ASSERT_GT(before, 0);
    // Attaches again without returning the effect to the pool. The count is compared with no frame
    // in between, so equality means that the restart itself neither cleared nor added particles.
    fx.AttachTo(Host::Vector3(1, 0, 0), Host::Quaternion::Identity(), nullptr);
    EXPECT_EQ(fx.RootParticle()->ParticleCount(), before);
}

TEST_F(UnitEffectTest, ShotsCycleOverTheBarrelsAndAWorldPlacementFollowsNoBone)
{
    // The two bone names are given in one string, and their order in it is the order in which
    // shots use them.
    WriteFX("Muzzle", false, R"(, "AttachBone": "Barrel_L, Barrel_R")");
    UnitInstance& tank = Show(Actor("Tank", UnitType::heavy));
    Host::Transform* left = tank.Go()->GetTransform().Find("Bone_Top/Barrel_L");
    Host::Transform* right = tank.Go()->GetTransform().Find("Bone_Top/Barrel_R");
    std::vector<Host::Transform*> placed;
    // Each shot takes another instance from the pool, so the turn of the barrels can't be kept in
    // the effect object. It belongs to the unit's effect component, on which the reset below is
    // called.
    auto shots = [&](int n) {
        for (int i = 0; i < n; ++i) {
            FXComp& fx = *Acquire("Muzzle");
            fx.SetAssetPath("Muzzle");
            fx.AttachTo(*tank.Effect(), nullptr, 0);
            placed.push_back(fx.FollowTm());
        }
    };
    shots(4);
    // Four shots end on the right barrel and the next would be left anyway, so the fifth entry
    // agrees with the reset but doesn't depend on it.
    tank.Effect()->ResetMultiBoneSequence();
    shots(1);
    EXPECT_EQ(placed, (std::vector<Host::Transform*>{left, right, left, right, left}));

    FXComp& fx = *Acquire("Muzzle");
    fx.AttachTo(*tank.Effect(), nullptr, 0);
    // The same object goes from a bone to a fixed point. The tank is then moved and a frame run,
    // so a bone still being followed would pull the effect away from (5, 0, 5).
    fx.AttachTo(Host::Vector3(5, 0, 5), Host::Quaternion::Identity(), nullptr);
    tank.Tm()->SetLocalPosition(Host::Vector3(-3, 0, 0));
    Frames(1);
    EXPECT_EQ(fx.FollowTm(), nullptr);
    EXPECT_EQ(fx.GetTransform().Position(), (Host::Vector3{5, 0, 5}));
}

TEST_F(UnitEffectTest, AHitWithoutBoundsLandsAtTheCentreFacingTheAttacker)
{
    WriteFX("Hit", false, R"(, "HitSpread": 0)");
    ActorComp& target = Actor("Rifle", UnitType::infantry);
    // The actor stands at x = 3 in battle units, while the hit is expected at x = 2 in world
    // units. Don't compare the two spaces directly.
    ActorCompAccess::Pos(target) = OstrelLib::DVector2(OstrelLib::fixfloat(3), OstrelLib::fixfloat(0));
    FXComp& fx = *Acquire("Hit");
    // This draw is the reference for the check after the hit. The two match only if the generator
    // stands here where Seed(5, 7) puts it, so a setup step that draws a number beforehand would
    // break the comparison.
    const auto before = Torka::RenderServices::Random().RandUInt64();
    Torka::RenderServices::Random().Seed(5, 7);
    const Host::Vector3 at = fx.Hit(target, OstrelLib::LVector2(3, -6), nullptr);
    EXPECT_EQ(Torka::RenderServices::Random().RandUInt64(), before);  // no draw for a spread of 0
    EXPECT_NEAR(at.x, 2, 1e-5f);
    EXPECT_NEAR(at.z, 0, 1e-5f);
    // Facing back along the shot: toward -z in the world.
    EXPECT_NEAR(fx.GetTransform().Forward().z, -1, 1e-4f);
}

TEST_F(UnitEffectTest, IffPathsFollowTheSideAndTheirSoundKeepsTheTag)
{
    EXPECT_EQ(UnitEffect::ReplaceIFF("Muzzle/FX_[IFF]_Flash", true), "Muzzle/FX_Blue_Flash");
    EXPECT_EQ(UnitEffect::ReplaceIFF("Muzzle/FX_[IFF]_Flash", false), "Muzzle/FX_Red_Flash");
    // Only the red template is written. The placement asserted further down therefore needs the
    // tag to have been resolved to Red before the pool was asked.
    WriteFX("Muzzle/FX_Red_Flash", false);
    auto sound = std::make_shared<ArtAssetSoundData>();
    sound->id = "Muzzle/FX_[IFF]_Flash";
    sound->sound = "snd_flash";
    // The sound row is keyed by the path with its tag still in it. One row thus serves both sides,
    // and the lookup must use the path from before the replacement.
    gameData->ArtAssetSoundData[sound->id] = sound;
    fxRow.muzzle = "Muzzle/FX_[IFF]_Flash";
    fxRow.muzzles = {fxRow.muzzle};
    UnitInstance& tank = Show(Actor("Tank", UnitType::heavy, UnitFlag::none, BattleTeam::red));
    const auto at = tank.Effect()->PlayMuzzle(weapon.get());
    ASSERT_TRUE(at.has_value());
    // The muzzle template isn't a loop, so a shot adds nothing to the list of running loops.
    EXPECT_EQ(tank.Effect()->LoopFXs().size(), 0u);
    EXPECT_EQ(Cues().back(), "snd_flash");
}

TEST_F(UnitEffectTest, MuzzlesReportNoPlaceWhenNothingWasPlaced)
{
    WriteFX("Muzzle/Flash", false);
    fxRow.muzzle = "Muzzle/Flash";
    fxRow.muzzles = {"Muzzle/Flash"};
    UnitInstance& tank = Show(Actor("Tank", UnitType::heavy));
    EXPECT_TRUE(tank.Effect()->PlayMuzzle(weapon.get()).has_value());
    EXPECT_FALSE(tank.Effect()->PlayMuzzle(nullptr).has_value());
    // With this flag the call returns no position although an effect does follow. An empty result
    // therefore doesn't mean that nothing will be shown.
    fxRow.pushInfantry = true;
    const int32_t before = ActiveFX();
    EXPECT_FALSE(tank.Effect()->PlayMuzzle(weapon.get()).has_value());
    Frames(2);
    // The earlier flash is already in the count taken before, and it must still be alive after 0.2
    // s for the sum to come out one higher.
    EXPECT_EQ(ActiveFX(), before + 1);  // started a frame later
    // Switched back so that skip mode is the only reason left for the next empty result. Skip mode
    // is likewise cleared before the effect component without a unit is tried.
    fxRow.pushInfantry = false;
    renderer.SetSkipMode(true);
    EXPECT_FALSE(tank.Effect()->PlayMuzzle(weapon.get()).has_value());
    renderer.SetSkipMode(false);
    UnitEffect modelless(nullptr);
    EXPECT_FALSE(modelless.PlayMuzzle(weapon.get()).has_value());
}

TEST_F(UnitEffectTest, TwoEffectsShareOneLoopAndEitherDetachStopsIt)
{
    WriteFX("Effect/Smoke", true);
    auto fx = std::make_shared<EffectFXData>();
    fx->id = "Smoke";
    fx->effect = "Effect/Smoke";
    // The path is found in two steps: the battle row's fxId names this row, and its effect field
    // names the template. Both must be in place before the attach.
    gameData->EffectFXData["Smoke"] = fx;
    EffectData data;
    data.id = "E_Smoke";
    data.fxId = "Smoke";
    TestEffect a(&data);
    TestEffect b(&data);
    UnitInstance& tank = Show(Actor("Tank", UnitType::heavy));
    tank.Effect()->OnEffectAttach(&a);
    tank.Effect()->OnEffectAttach(&b);
    // Two attached effects with the same path give one running loop, while the list checked below
    // keeps an entry for each effect.
    ASSERT_EQ(tank.Effect()->LoopFXs().size(), 1u);
    // Kept before the detach, because the unit's list drops the loop once its particles have died.
    FXComp* loop = tank.Effect()->LoopFXs().front();
    // The loop isn't counted per user: it stops when b leaves even though a is still attached. One
    // entry, for a, then remains in the effect list without a playing loop.
    tank.Effect()->OnEffectDetach(&b);
    EXPECT_FALSE(loop->RootParticle()->IsPlaying());
    EXPECT_EQ(tank.Effect()->EffectFXs().size(), 1u);
    Frames(10);
    EXPECT_TRUE(tank.Effect()->LoopFXs().empty());  // returned to the pool once its particles died
}

TEST_F(UnitEffectTest, TheHitTableChoosesByUnitTypeAndBounce)
{
    for (const char* n : {"H0", "H1", "H2", "H3", "H4"})
        WriteFX(std::string("Hit/") + n, false);
    struct Case
    {
        UnitType type;
        bool bounced;
        int hitCount;  // 5 or 4 entries
        const char* shown;
    };
    // Entries 0 and 1 belong to infantry and light units, 2 and 3 to heavy units without and with
    // a bounce, and 4 to buildings and objects. A bounce on a light unit still gives entry 1, and
    // on an object entry 4. With a table of four entries, index 4 doesn't exist and a building
    // shows nothing.
    for (const Case& c :
         {Case{UnitType::heavy, true, 5, "Hit/H3"}, Case{UnitType::heavy, false, 5, "Hit/H2"},
          Case{UnitType::light, true, 5, "Hit/H1"}, Case{UnitType::infantry, false, 5, "Hit/H0"},
          Case{UnitType::building, false, 5, "Hit/H4"}, Case{UnitType::object, true, 5, "Hit/H4"},
          Case{UnitType::building, false, 4, nullptr}}) {
        // The table is filled anew for each case and then cut to length, so a shortened table
        // can't carry over if cases are reordered.
        fxRow.hit = {"Hit/H0", "Hit/H1", "Hit/H2", "Hit/H3", "Hit/H4"};
        fxRow.hit.resize(static_cast<std::size_t>(c.hitCount));
        ActorComp& attacker = Actor("Rifle", UnitType::infantry);
        UnitInstance& hit = Show(Actor("Tank", c.type));
        const int32_t before = ActiveFX();
        hit.Effect()->PlayHitEffect(&attacker, weapon.get(), c.bounced);
        if (c.shown == nullptr) {
            EXPECT_EQ(ActiveFX(), before);
            continue;
        }
        ASSERT_EQ(ActiveFX(), before + 1);
        bool found = false;
        // The count only says that one effect started; this search says which. It goes through the
        // whole scene, so inactive objects must be left out.
        for (FXComp* fx : world.GetScene().FindComponents<FXComp>())
            found = found || (fx->IsActive() && fx->AssetPath() == c.shown);
        EXPECT_TRUE(found) << c.shown;
        // One second lets the effect end before the next case. Two cases in a row expect entry 4,
        // and a survivor of the first could satisfy the search of the second.
        Frames(10);
    }
}

TEST_F(UnitEffectTest, TheMainBasesMountEffectsStopAlsoInSkipModeAndLeaveWhenTheyEndEarly)
{
    WriteFX("Misc/FX_Misc_BaseMount_US_L", true);
    WriteFX("Misc/FX_Misc_BaseMount_US_R", false);
    UnitInstance& base =
        Show(Actor("US_Base", UnitType::building, UnitFlag::baseBuilding | UnitFlag::mainBuilding));
    base.Effect()->PlayBaseMountEffect();
    ASSERT_EQ(base.Effect()->BaseMountFXs().size(), 2u);
    Frames(20);  // the right one is not a loop: it ends and leaves the list
    EXPECT_EQ(base.Effect()->BaseMountFXs().size(), 1u);
    // The left mount is a loop and still runs at this point. In skip mode the death adds no effect
    // of its own, so the count falls by exactly that loop, and it does so without a frame passing.
    renderer.SetSkipMode(true);
    const int32_t before = ActiveFX();
    base.Effect()->PlayDeathEffect(nullptr, 0);
    EXPECT_TRUE(base.Effect()->BaseMountFXs().empty());
    EXPECT_EQ(ActiveFX(), before - 1);
}

TEST_F(UnitEffectTest, ScorchedInfantryLosesItsColourAndAScorchedMainBaseStoresNothing)
{
    EffectData data;
    data.id = "E_Burn";
    // This id has no row in the effect table and none is added here: the unit's effect component
    // handles the name as a special case.
    data.fxId = "Scorched_NO_REF_FXDATA";
    TestEffect burn(&data);
    UnitInstance& soldier = Show(Actor("Rifle", UnitType::infantry));
    soldier.Effect()->OnEffectAttach(&burn);
    Frames(5);
    EXPECT_NE(soldier.Material()->LoopColor(), (Host::Color{0, 0, 0, 1}));
    soldier.Effect()->OnEffectDetach(&burn);
    // Opaque black is the value without a tint. It must be back directly after the detach, and the
    // five further frames show that nothing goes on driving the colour.
    EXPECT_EQ(soldier.Material()->LoopColor(), (Host::Color{0, 0, 0, 1}));
    Frames(5);
    EXPECT_EQ(soldier.Material()->LoopColor(), (Host::Color{0, 0, 0, 1}));

    WriteFX("Effect/FX_Burning_Tower", true);
    UnitInstance& base =
        Show(Actor("Base", UnitType::building, UnitFlag::baseBuilding | UnitFlag::mainBuilding));
    const int32_t before = ActiveFX();
    base.Effect()->OnEffectAttach(&burn);
    // The tower fire becomes active in the pool, but the unit keeps no entry for it. The detach
    // below therefore finds nothing to stop, and the count stays where it was.
    EXPECT_EQ(ActiveFX(), before + 1);
    EXPECT_TRUE(base.Effect()->EffectFXs().empty());
    base.Effect()->OnEffectDetach(&burn);
    EXPECT_EQ(ActiveFX(), before + 1);
}

}  // namespace
}  // namespace Torka::Test

namespace Torka::Test {
namespace {

TEST_F(UnitEffectTest, AWeaponHitThroughTheRendererPlaysOneHitEffectAndFlickersForTheRowsTime)
{
    WriteFX("Hit/Body", false);
    // All five entries are the same, so the result doesn't depend on which one the unit type
    // selects.
    fxRow.hit = {"Hit/Body", "Hit/Body", "Hit/Body", "Hit/Body", "Hit/Body"};
    auto flicker = std::make_shared<UnitFlickeringData>();
    flicker->type = FlickeringType::enemyDamage;  // the renderer has no viewer: every unit is an enemy's
    flicker->color = "FF3020";
    flicker->speed = 0.25f;
    gameData->UnitFlickeringData[FlickeringType::enemyDamage] = flicker;
    // The row's hex string read as channels: FF is 1, 30 is 48/255 and 20 is 32/255.
    const Host::Color red{1, 0x30 / 255.0f, 0x20 / 255.0f, 1};
    const Host::Color none{0, 0, 0, 1};
    struct Case
    {
        const char* name;
        int32_t toHp;
        bool withWeapon;
        bool isPlayHitEffect;
        int32_t effects;
        bool flickers;
    };
    for (const Case& c : {Case{"a hit", 60, true, true, 1, true},
                          Case{"a hit that kills shows no flicker", 0, true, true, 1, false},
                          Case{"a hit told not to show", 60, true, false, 0, false},
                          Case{"a loss without weapon", 60, false, true, 0, false},
                          Case{"a heal", 100, true, true, 0, false}}) {
        SCOPED_TRACE(c.name);
        ActorComp& attacker = Actor("Rifle", UnitType::infantry, UnitFlag::none, BattleTeam::red);
        ActorComp& target = Actor("Tank", UnitType::heavy);
        UnitInstance& view = Show(target);
        // The target value 100 marks the heal, which starts from 80. The other cases are losses
        // from 100.
        const int32_t fromHp = c.toHp == 100 ? 80 : 100;
        // The actor already holds its new hit points when the renderer is told, so the call
        // reports a change that has taken place.
        ActorCompAccess::HP(target) = c.toHp;
        const int32_t before = ActiveFX();
        renderer.OnActorHpChanged(&target, fromHp, c.toHp, &attacker, c.withWeapon ? weapon.get() : nullptr,
                                  c.isPlayHitEffect);
        EXPECT_EQ(ActiveFX(), before + c.effects);
        EXPECT_EQ(view.Material()->OverlayColor(), c.flickers ? red : none);
        Frames(2);  // 0.2 s: still within the row's 0.25 s
        EXPECT_EQ(view.Material()->OverlayColor(), c.flickers ? red : none);
        // The third frame brings the time to 0.3 s, past the 0.25 s of the row, so the colour must
        // be gone.
        Frames(1);
        EXPECT_EQ(view.Material()->OverlayColor(), none);
        // Lets the hit effect run out before the next case takes its count of active effects.
        Frames(10);
    }
    EXPECT_FALSE(renderer.ExceptionOccurred());
}

}  // namespace
}  // namespace Torka::Test
