// The authored effects and clips: every fx id of the battle rows has its row, every effect path a
// template with an FXComp and an emitter, every clip drives parts its model has, every dead model dies
// by a Death clip; and the recorded 160 x 90 frame of a tank firing at another (muzzle flash and hit).
#include "Battle/ProjectFiles.h"
#include "Tests/Battle/ActorCompAccess.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/LComponent.h"
#include "Host/AssetStore.h"
#include "Host/ClipPlayer.h"
#include "Host/ImageCompare.h"
#include "Host/Lighting.h"
#include "Host/ParticleEmitter.h"
#include "Host/Rasterizer.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/Projectile.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitAnimation.h"
#include "Scripts/BattleRender/UnitEffect.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaGameDataProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace Torka::Test {
namespace {

// Checks the real data tables against the real assets. The fixture reads and processes the tables.
// The first test follows the ids from battle rows to effect rows, gathers the paths they name and
// loads each template. The second goes through the models and their dead variants with their
// clips. The last builds a small battle scene from the same data and compares the drawn picture
// with a recorded one.
class UnitFXDataTest : public ::testing::Test
{
public:
    Host::World world;
    std::shared_ptr<TorkaGameData> data;
    // The bundles and shader globals are static and would carry over from an earlier test, so they
    // are cleared first. The asset root must be set before anything is loaded, and the tables must
    // be read before they are processed.
    UnitFXDataTest()
    {
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::ShaderGlobals::Clear();
        Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
        RegisterRenderComponents();
        data = DatasheetCook::ReadTables(kDataDir);
        TorkaGameDataProcess::Process(*data);
    }
    // Gives the shared template, not a copy in a scene. It is const, so a test that wants to run
    // it must instantiate it first.
    static const Host::SceneObject* Load(const std::string& name)
    {
        return OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>(name);
    }
};

TEST_F(UnitFXDataTest, EveryFxIdHasItsRowAndEveryEffectPathItsTemplate)
{
    // These three are dereferenced without a further check below, so the test ends here if one is
    // missing.
    ASSERT_TRUE(data->BattleDatasheet && data->RenderCommonData && data->DeathCommonData);
    std::set<std::string> paths;
    // Projectiles are kept apart because they are checked for a different component. This one is
    // put in by hand, so it is loaded even if no weapon row names it.
    std::set<std::string> projectiles{"Projectile/DummyProjectile"};
    // An empty path means that the row has no such effect and isn't an error. The set keeps a path
    // used by many rows from being loaded more than once.
    auto add = [&](const std::string& p) {
        if (!p.empty())
            paths.insert(p);
    };
    for (const auto& [id, unit] : data->BattleDatasheet->UnitData) {
        const auto row = data->UnitFXData.find(unit->fxId);
        ASSERT_TRUE(row != data->UnitFXData.end()) << id << ": " << unit->fxId;
        add(row->second->spawn);
        add(row->second->landing);
        add(row->second->moving);
        // The death row is reached through the unit's effect row, not from the battle row. Each
        // lookup is asserted before use, because the next line dereferences the iterator.
        const auto death = data->DeathFXData.find(row->second->deathFxId);
        ASSERT_TRUE(death != data->DeathFXData.end()) << id;
        EXPECT_EQ(death->second->asset.size(), 4u) << id;  // one per kill type
        for (const std::string& a : death->second->asset)
            add(a);
    }
    for (const auto& [id, weapon] : data->BattleDatasheet->WeaponData) {
        const auto row = data->WeaponFXData.find(weapon->fxId);
        ASSERT_TRUE(row != data->WeaponFXData.end()) << id << ": " << weapon->fxId;
        for (const auto* list : {&row->second->muzzles, &row->second->prepares, &row->second->hit})
            for (const std::string& p : *list)
                add(p);
        add(row->second->splash);
        // The tag is resolved for both sides, so a tagged projectile path needs a template for
        // each. The muzzle, prepare and hit paths above are added just as they are written.
        if (!row->second->projectileAsset.empty())
            for (const bool mine : {true, false})
                projectiles.insert(UnitEffect::ReplaceIFF(row->second->projectileAsset, mine));
    }
    for (const auto& [id, effect] : data->BattleDatasheet->EffectData)
        if (!effect->fxId.empty() && effect->fxId != "Scorched_NO_REF_FXDATA") {
            const auto row = data->EffectFXData.find(effect->fxId);
            ASSERT_TRUE(row != data->EffectFXData.end()) << id;
            add(row->second->effect);
        }
    for (const char* p :
         {"Effect/FX_Burning_Smoke_Tank", "Effect/FX_Burning_Tower", "Effect/FX_Burning_TowerSide",
          "Effect/FX_Burning_Smoke_Building_L", "Effect/FX_Burning_Smoke_Building_M",
          "Effect/FX_Burning_Smoke_Building_S", "Death/FX_Death_Tower_Dust"})
        add(p);
    // Four factions with two sides each give eight paths, for example
    // "Misc/FX_Misc_BaseMount_US_L".
    for (const char* faction : {"US", "GE", "SU", "GO"})
        for (const char* side : {"_L", "_R"})
            add(std::string("Misc/FX_Misc_BaseMount_") + faction + side);
    add(data->DeathCommonData->shieldDeathEffect);
    for (const std::string& p : paths) {
        const Host::SceneObject* fx = Load("FX/" + p);
        ASSERT_NE(fx, nullptr) << p;
        EXPECT_NE(fx->GetComponent<FXComp>(), nullptr) << p;
        // The true argument also takes in inactive children, so an emitter that is switched off in
        // the template still counts.
        EXPECT_FALSE(fx->GetComponentsInChildren<Host::ParticleEmitter>(true).empty()) << p;
    }
    for (const std::string& p : projectiles) {
        const Host::SceneObject* projectile = Load("FX/" + p);
        ASSERT_NE(projectile, nullptr) << p;
        EXPECT_NE(projectile->GetComponent<Projectile>(), nullptr) << p;
        // Added only after the loop over the effect paths has finished. Projectiles would
        // otherwise be asked for an FXComp, yet they must be in the set for the sound check that
        // follows.
        paths.insert(p);
    }
    // Works in the opposite direction: a sound row whose path nothing names is reported. It has to
    // come last, when the set is complete.
    for (const auto& [path, sound] : data->ArtAssetSoundData)
        EXPECT_TRUE(paths.contains(path)) << path << " has a sound but no use";
}

TEST_F(UnitFXDataTest, ClipsDriveTheirModelsPartsAndDeadModelsDie)
{
    // Several units may share a model, and the set has each one examined once.
    std::set<std::string> assets;
    for (const auto& [id, row] : data->UnitRenderData)
        assets.insert(row->asset);
    // Each asset name stands for two models, the living one and the one with "_Dead" added, and
    // both must exist.
    for (const std::string& asset : assets)
        for (const std::string& name : {asset, asset + "_Dead"}) {
            const Host::SceneObject* model = Load("CH/" + name);
            ASSERT_NE(model, nullptr) << name;
            const auto* player = model->GetComponent<Host::ClipPlayer>();
            ASSERT_NE(player, nullptr) << name;
            for (const Host::Clip& clip : player->Clips) {
                EXPECT_GT(clip.length, 0) << name << " " << clip.name;
                // A curve names the part it moves by a path below the model. The search starts at
                // the model's root, so renaming a part in the model breaks the clips that drive
                // it.
                for (const Host::ClipCurve& c : clip.curves)
                    EXPECT_NE(model->Find(c.path), nullptr) << name << " " << clip.name << " " << c.path;
            }
            Host::World w;
            // The animation states need a player that can be changed, so they are built on a copy.
            // The world is made anew for each model and takes the copy with it at the end of the
            // turn.
            Host::SceneObject& copy = w.GetScene().Instantiate(*model, nullptr);
            UnitAnimation::State states(copy.GetComponent<Host::ClipPlayer>(), 2);
            if (name.ends_with("_Dead")) {
                EXPECT_TRUE(states.HaveState(UnitAnimation::AnimType::Death)) << name;
            } else if (asset != "Mine") {
                EXPECT_TRUE(states.HaveState(UnitAnimation::AnimType::Idle)) << name;
            }
        }
}

TEST_F(UnitFXDataTest, ATankFiringAtATankMatchesTheRecordedFrame)
{
    // The game data is global. It is set before the view and the renderer are made and taken away
    // again once the picture is drawn.
    SetGameData(data);
    // A fixed seed makes random choices in the effects repeat from run to run. An additional draw
    // ahead of the effects can change the picture.
    Torka::RenderServices::Random().Seed(3, 9);
    BattleSceneView view(world);
    ASSERT_NE(view.Show(1, 0, false), nullptr);
    ClientBattleRenderer renderer;
    renderer.SetFixedDeltaTime(0.05f);
    OstrelLib::LComponentContainer shooterParts{nullptr, true};
    OstrelLib::LComponentContainer targetParts{nullptr, true};
    // The actor belongs to the container it is attached to, so the containers must outlive the
    // returned references. Its fields are filled in before the renderer hears of it, so the view
    // is created from complete values.
    auto place = [&](OstrelLib::LComponentContainer& parts, const char* id, int32_t y, int32_t dir,
                     BattleTeam team) -> ActorComp& {
        ActorComp& actor = *parts.Attach<ActorComp>();
        ActorCompAccess::UnitData(actor) = data->BattleDatasheet->UnitData.at(id).get();
        ActorCompAccess::HP(actor) = ActorCompAccess::MaxHP(actor) = 100;
        ActorCompAccess::Team(actor) = team;
        ActorCompAccess::Pos(actor) = OstrelLib::DVector2(OstrelLib::fixfloat(0), OstrelLib::fixfloat(y));
        ActorCompAccess::Dir(actor) = OstrelLib::fixangle::degree(dir);
        renderer.OnActorCreated(&actor);
        renderer.OnActorAppearStart(&actor, OstrelLib::fixfloat::Zero, AppearMode::None);
        return actor;
    };
    // The tanks stand 8 units apart on one line, at y = -4 and y = 4, and face each other with
    // directions of 0 and 180 degrees.
    ActorComp& shooter = place(shooterParts, "US_Bulwark", -4, 0, BattleTeam::blue);
    ActorComp& target = place(targetParts, "GE_Baer", 4, 180, BattleTeam::red);
    // Half a second, in ten steps of 0.05 s, passes between the appearance and the shot.
    for (int i = 0; i < 10; ++i)
        world.Frame(0.05f);
    // The cast is unchecked and relies on the renderer having stored its UnitInstance on the actor
    // when the actor was created.
    auto* shooterView = static_cast<UnitInstance*>(shooter.RenderData());
    auto* targetView = static_cast<UnitInstance*>(target.RenderData());
    WeaponInst gun(WeaponType::main, data->BattleDatasheet->WeaponData.at("US_Bulwark_Gun").get(), 1);
    gun.turretIndex = 0;
    ASSERT_TRUE(shooterView->Effect()->PlayMuzzle(&gun).has_value());
    shooterView->Anim()->ExecuteAttack(&target, &gun);
    targetView->Effect()->PlayHitEffect(&shooter, &gun, false);
    // Two steps put the picture 0.1 s after the shot. Another number or length of steps shows the
    // effects at a different age and calls for a new recording.
    for (int i = 0; i < 2; ++i)
        world.Frame(0.05f);
    Host::RenderTarget frame(160, 90);
    view.Draw(frame);
    SetGameData(nullptr);
    const std::filesystem::path recorded = kTraceDir / "Frames" / "TankFiring.png";
    // With the variable set, the new picture replaces the recorded one before the comparison reads
    // it. Such a run therefore compares the frame with itself and says nothing about a change.
    if (std::getenv("TORKA_RECORD_FRAMES") != nullptr)
        Host::WritePng(recorded.string(), frame.ColorBuffer());
    const auto result = Host::ImageCompare::CompareAndReport(
        Host::ReadPng(recorded.string()), frame.ColorBuffer(),
        std::filesystem::path(::testing::TempDir()) / "torka-frames", "TankFiring");
    EXPECT_TRUE(result.match) << result.message;
}

}  // namespace
}  // namespace Torka::Test
