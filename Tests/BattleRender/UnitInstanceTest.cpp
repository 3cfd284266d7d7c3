// Unit views over hand-built actors: the fallback row and model, the damaged meshes of a main base (hit
// points only, never back), the shield mesh, the death of a mine and of a bunker, the soldier bones, the
// capture mesh, the goods effect names, and the renderer's guard of a failing report.
#include "Tests/Battle/ActorCompAccess.h"
#include "Tests/BattleRender/RenderFixture.h"

#include "Externals/OstrelLib/LComponent.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

// Hand-built actors go into a ClientBattleRenderer through the same reports a battle sends, and
// the UnitInstance it keeps for each actor is then read back. The constructor writes small model
// files and the table rows that name them, so a row leads from a unit id to an asset and on to a
// mesh that can be recognised by a child. A case makes an actor, reports OnActorCreated and then
// OnActorAppearStart, and only then looks at the view through UnitInstances. Later reports change
// hit points, shield, weapon or life, and the view has to answer with the right mesh.
class UnitInstanceTest : public RenderFixture
{
public:
    OstrelLib::LComponentContainer container{nullptr, true};
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();
    // Held by pointer because each actor keeps the raw address of its UnitData: the vector may
    // grow with the next actor, but the data does not move.
    std::vector<std::unique_ptr<UnitData>> units;

    // Every model also gets two soldier bones whose names differ in letter case, for the bone
    // scaling case. Among the listed files only Base has a shield mesh, and only Rifle has weapon
    // and skin variants.
    UnitInstanceTest()
    {
        // Each model names itself by a child, so a test sees which mesh is shown.
        for (const char* name : {"NotFound", "Base", "Base02", "Base03", "Base_Shield", "Base_Dead", "Mine",
                                 "Mine_Dead", "Bunker", "Bunker_Dead", "Rifle", "Rifle_SMG", "Rifle_S1"})
            Write(
                std::string("CH/") + name + ".json",
                std::string(R"({"name": ")") + name + R"(", "children": [{"name": "Is_)" + name +
                    R"("}, {"name": "Dummy_root", "children": [{"name": "dummy_sol01"}, {"name": "Dummy_SOL02"}]}]})");
        Row("Base", "Base");
        Row("Mine", "Mine").mine = true;
        Row("Bunker", "Bunker");
        Row("Rifle", "Rifle").soldierScale = 1.2f;
        auto death = std::make_shared<DeathCommonData>();
        death->remainTime = {2, 2, 2, 2, 2};
        death->fadeOut = 1;
        gameData->DeathCommonData = death;
        SetGameData(gameData);
        View();
    }
    // This body runs before the members are destroyed, so the tables are taken back while gameData
    // still exists and do not stay set after the case.
    ~UnitInstanceTest() override { SetGameData(nullptr); }

    // Returns the stored row so that the caller can adjust single fields, as the constructor does
    // with mine and soldierScale. A second call with the same id replaces the earlier row.
    UnitRenderData& Row(const std::string& id, const std::string& asset)
    {
        auto row = std::make_shared<UnitRenderData>();
        row->id = id;
        row->asset = asset;
        row->scale = 1;
        gameData->UnitRenderData[id] = row;
        return *row;
    }
    // Hit points and shield both start at their maximum, and a shield of 0 means the actor has
    // none. The id selects the render row, so an id without a row is a valid input here. The actor
    // is not yet known to a renderer: the case has to report it.
    ActorComp& Actor(const std::string& id, UnitType type, UnitFlag flags, int32_t maxHp, int32_t shield = 0)
    {
        auto& unit = *units.emplace_back(std::make_unique<UnitData>());
        unit.id = id;
        unit.type = type;
        ActorComp& actor = *container.Attach<ActorComp>();
        ActorCompAccess::UnitData(actor) = &unit;
        ActorCompAccess::UnitFlag(actor) = flags;
        ActorCompAccess::HP(actor) = ActorCompAccess::MaxHP(actor) = maxHp;
        ActorCompAccess::Shield(actor) = ActorCompAccess::MaxShield(actor) = shield;
        ActorCompAccess::Team(actor) = BattleTeam::blue;
        return actor;
    }
    // Looks for the marker child that the constructor put into the model of that name. A view
    // without a scene object shows nothing, so the answer is false and not a null access.
    static bool Shows(const UnitInstance& inst, const std::string& name)
    {
        return inst.Go() != nullptr && inst.Go()->Find("Is_" + name) != nullptr;
    }
};

TEST_F(UnitInstanceTest, AUnitWithoutRenderRowShowsTheNotFoundModel)
{
    // No row is added for Nobody, nor for NotFound itself, so the row that RenderData returns must
    // come from the fallback and not from the tables.
    ClientBattleRenderer renderer;
    ActorComp& actor = Actor("Nobody", UnitType::infantry, UnitFlag::none, 10);
    renderer.OnActorCreated(&actor);
    renderer.OnActorAppearStart(&actor, OstrelLib::fixfloat::One, AppearMode::None);
    const UnitInstance& inst = *renderer.UnitInstances().at(0);
    EXPECT_EQ(inst.RenderData().id, "NotFound");
    EXPECT_TRUE(Shows(inst, "NotFound"));
    EXPECT_FLOAT_EQ(inst.Tm()->LocalScale().x, 1.0f);
    EXPECT_EQ(inst.Tm()->Parent(), renderer.Container());
}

TEST_F(UnitInstanceTest, MainBaseStepsItsDamagedMeshesByHitPointsOnlyAndNeverBack)
{
    struct Step
    {
        int32_t toHp;
        const char* shown;
    };
    ClientBattleRenderer renderer;
    ActorComp& base =
        Actor("Base", UnitType::building, UnitFlag::baseBuilding | UnitFlag::mainBuilding, 300, 100);
    renderer.OnActorCreated(&base);
    renderer.OnActorAppearStart(&base, OstrelLib::fixfloat::One, AppearMode::None);
    const UnitInstance& inst = *renderer.UnitInstances().at(0);
    ASSERT_NE(inst.ShieldObj(), nullptr);
    // The shield falls from full to nothing while the base is unhurt: the mesh stays intact, and the
    // shield mesh goes once.
    renderer.OnActorShieldChanged(&base, 100, 50, nullptr, nullptr, true);
    // The shield report alone must lead to the removal; no frame is run between this call and the
    // check.
    renderer.OnActorShieldChanged(&base, 50, 0, nullptr, nullptr, true);
    EXPECT_EQ(inst.ShieldObj(), nullptr);
    EXPECT_TRUE(Shows(inst, "Base"));
    // A report from 0 to 0 finds no shield object any more. It must neither fail nor advance the
    // damage step, although the shield is at nothing.
    renderer.OnActorShieldChanged(&base, 0, 0, nullptr, nullptr, true);
    EXPECT_EQ(inst.MeshStep(), 0);

    int32_t hp = 300;
    // With a maximum of 300 the limits lie at 200 and 100: 250 keeps the intact mesh, 199 shows
    // the second and 99 the third. The last step heals from 0 to 300 and still expects Base03,
    // which shows that a step once reached is kept.
    for (const Step& s : {Step{250, "Base"}, Step{199, "Base02"}, Step{99, "Base03"}, Step{0, "Base03"},
                          Step{300, "Base03"}}) {
        renderer.OnActorHpChanged(&base, hp, s.toHp, nullptr, nullptr, false);
        hp = s.toHp;
        EXPECT_TRUE(Shows(inst, s.shown)) << s.toHp;
    }
    // The renderer catches what a report throws, so without this check a failing report could pass
    // unnoticed.
    EXPECT_FALSE(renderer.ExceptionOccurred());
}

// The developer skin test: the asset name with the suffix; a model that does not exist keeps the shown one.
TEST_F(UnitInstanceTest, TheSkinTestShowsTheAssetWithItsSuffixAndKeepsTheModelWithoutOne)
{
    ClientBattleRenderer renderer;
    ActorComp& rifle = Actor("Rifle", UnitType::infantry, UnitFlag::none, 10);
    renderer.OnActorCreated(&rifle);
    renderer.OnActorAppearStart(&rifle, OstrelLib::fixfloat::One, AppearMode::None);
    UnitInstance& inst = *renderer.UnitInstances().at(0);
    const struct
    {
        const char* suffix;
        bool changed;
        const char* shown;
    } steps[] = {{"_S1", true, "Rifle_S1"}, {"_S5", false, "Rifle_S1"}, {"", true, "Rifle"}};
    // All steps run on one view, so their order matters: _S5 has no model file and must leave the
    // Rifle_S1 of the step before it in place.
    for (const auto& step : steps) {
        EXPECT_EQ(inst.SkinTest(step.suffix), step.changed) << step.suffix;
        EXPECT_TRUE(Shows(inst, step.shown)) << step.suffix;
    }
}

// The lower limits belong to the better step: of 300, exactly 200 is still step 0 and 199 is step
// 1, exactly 100 is step 1 and 99 is step 2. Only unhurt gives -1, and 0 hit points stay at step
// 2.
TEST(UnitInstanceNamesTest, DamagedMeshStepsAtThirdsOfTheMaximum)
{
    for (const auto& [hp, step] : std::vector<std::pair<int32_t, int32_t>>{
             {300, -1}, {250, 0}, {200, 0}, {199, 1}, {100, 1}, {99, 2}, {1, 2}, {0, 2}})
        EXPECT_EQ(UnitInstance::DamagedMeshStep(hp, 300), step) << hp;
}

TEST_F(UnitInstanceTest, AMineIsReleasedAtOnceABunkerStaysAndSkipModeKeepsTheLivingMesh)
{
    ClientBattleRenderer renderer;
    ActorComp& mine = Actor("Mine", UnitType::object, UnitFlag::none, 10);
    ActorComp& bunker = Actor("Bunker", UnitType::building, UnitFlag::baseBuilding, 100);
    for (ActorComp* a : {&mine, &bunker}) {
        renderer.OnActorCreated(a);
        renderer.OnActorAppearStart(a, OstrelLib::fixfloat::One, AppearMode::None);
    }
    // The index is only good until the mine's view is erased, when the bunker moves to place 0.
    // The view object itself stays where it is, so its address is taken now.
    UnitInstance* bunkerView = renderer.UnitInstances().at(1).get();
    renderer.OnActorDestroyed(&mine, nullptr);
    ASSERT_EQ(renderer.UnitInstances().size(), 1u);
    // The actor outlives its view, so its link to the view has to be cleared or it would point to
    // a released object.
    EXPECT_EQ(mine.RenderData(), nullptr);

    // Must be set before the death is reported, since it is that report which would otherwise
    // bring in Bunker_Dead.
    renderer.SetSkipMode(true);
    renderer.OnActorDestroyed(&bunker, nullptr);
    EXPECT_EQ(bunker.RenderData(), nullptr);
    ASSERT_EQ(renderer.UnitInstances().size(), 1u);
    EXPECT_TRUE(Shows(*bunkerView, "Bunker"));
    // 200 frames of 0.1 s make 20 s, well beyond the 2 s of remain time and 1 s of fading in the
    // table, so a view that was going to be released would be gone by now.
    for (int i = 0; i < 200; ++i)
        world.Frame(0.1f);
    EXPECT_EQ(renderer.UnitInstances().size(), 1u);
    // A later report about the dead bunker reaches nobody.
    renderer.OnActorHpChanged(&bunker, 0, 0, nullptr, nullptr, false);
    EXPECT_FALSE(renderer.ExceptionOccurred());
}

TEST_F(UnitInstanceTest, SoldierBonesScaleInAnyLetterCaseAndACapturedWeaponSwapsTheMesh)
{
    ClientBattleRenderer renderer;
    ActorComp& rifle = Actor("Rifle", UnitType::infantry, UnitFlag::none, 10);
    renderer.OnActorCreated(&rifle);
    renderer.OnActorAppearStart(&rifle, OstrelLib::fixfloat::One, AppearMode::None);
    const UnitInstance& inst = *renderer.UnitInstances().at(0);
    for (const char* bone : {"Dummy_root/dummy_sol01", "Dummy_root/Dummy_SOL02"})
        EXPECT_FLOAT_EQ(inst.Go()->Find(bone)->GetTransform().LocalScale().y, 1.2f) << bone;
    // A capture without a weapon kind must leave the mesh alone; the next one, with SMG, selects
    // the asset name followed by _SMG.
    renderer.OnActorCaptureWeapon(&rifle, WeaponKind::none);
    EXPECT_TRUE(Shows(inst, "Rifle"));
    renderer.OnActorCaptureWeapon(&rifle, WeaponKind::SMG);
    EXPECT_TRUE(Shows(inst, "Rifle_SMG"));
}

// The first argument chooses between the Base and the Bunker effect, and the event mode chooses
// its Gold or Gem variant.
TEST(UnitInstanceNamesTest, GoodsEffectNames)
{
    EXPECT_EQ(UnitInstance::GoodsEffectName(true, EventModeType::goldRush), "FX/Misc/FX_Misc_Base_Gold");
    EXPECT_EQ(UnitInstance::GoodsEffectName(false, EventModeType::gemRush), "FX/Misc/FX_Misc_Bunker_Gem");
    EXPECT_EQ(UnitInstance::GoodsEffectName(true, EventModeType::none), "");
}

TEST_F(UnitInstanceTest, AFailingReportMarksTheRendererAndTheNextOneStillRuns)
{
    ClientBattleRenderer renderer;
    int ran = 0;
    renderer.ProcessException("Test", [] { throw std::runtime_error("boom"); });
    renderer.ProcessException("Test", [&] { ++ran; });
    // The mark stays after a later report has run well, so one check at the end of a case covers
    // all reports before it.
    EXPECT_TRUE(renderer.ExceptionOccurred());
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace Torka::Test
