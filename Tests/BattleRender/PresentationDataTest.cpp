// The authored sounds, flags, obstacle, parachute, alarm markers, target area and command rows: every
// name resolves to its row or template, each template carries the clips and components its code looks
// for, and each faction's flag flies a cloth of its own design.
#include "Battle/ProjectFiles.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Host/AssetStore.h"
#include "Host/AssetTypes.h"
#include "Host/ClipPlayer.h"
#include "Host/Drawable.h"
#include "Host/Lighting.h"
#include "Host/Mixer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/BattleRender/AnimState.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/SplashAlarm.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/Share/TorkaGameDataProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace Torka::Test {
namespace {

// Each test begins with empty asset caches and freshly read, processed tables, then resolves the
// authored names through Load, the one way these tests reach a template. HasClip and IsFX build on
// Load and answer false for a missing template, so a wrong name shows up as a failed expectation.
// The table tests walk the rows of data and check them against BattleDatasheet or against the
// templates.
class PresentationDataTest : public ::testing::Test
{
public:
    Host::World world;
    std::shared_ptr<TorkaGameData> data;
    PresentationDataTest()
    {
        // Bundles and shader globals are reached through static calls, so they outlive a fixture.
        // Clearing them first keeps one test's assets out of the next.
        OstrelLib::Engine::LAssetBundle::ClearBundles();
        Host::ShaderGlobals::Clear();
        Host::AssetStore::SetBuiltInRoot(kDataDir / "Assets");
        RegisterRenderComponents();
        data = DatasheetCook::ReadTables(kDataDir);
        // Process changes the tables in place, so the tests check the processed rows and not the
        // raw ones just read.
        TorkaGameDataProcess::Process(*data);
    }
    static const Host::SceneObject* Load(const std::string& name)
    {
        return OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>(name);
    }
    // A null object or one without a ClipPlayer gives false, so the result of Load can be passed
    // straight in. Only the end of the name is compared: "Appear" matches
    // "OB_CzechHedgehog_Appear".
    static bool HasClip(const Host::SceneObject* go, const std::string& suffix)
    {
        const auto* anim = go != nullptr ? go->GetComponent<Host::ClipPlayer>() : nullptr;
        return anim != nullptr && std::ranges::any_of(anim->Clips, [&](const Host::Clip& c) {
                   return std::string_view(c.name).ends_with(suffix);
               });
    }
    // The path is relative to "FX/", as the command rows store it. The FXComp is looked for on the
    // template's own object.
    static bool IsFX(const std::string& path)
    {
        return Load("FX/" + path) && Load("FX/" + path)->GetComponent<FXComp>();
    }
};

TEST_F(PresentationDataTest, SoundRowsNameUnitsAndTheSoundFileReads)
{
    const auto& units = data->BattleDatasheet->UnitData;
    // Equal sizes, together with the containment check in the loop, make the match work both ways:
    // a unit without a sound row breaks the count, a row for an unknown unit breaks the lookup.
    EXPECT_EQ(data->UnitSound.size(), units.size());
    for (const auto& [id, row] : data->UnitSound) {
        EXPECT_EQ(row->id, id);
        EXPECT_TRUE(units.contains(id)) << id;
    }
    const auto defs =
        Host::SoundDefinitions::Parse(ReadText(kDataDir / "Assets/Sound/Sounds.json"), "Sounds.json");
    for (const char* loop : {"snd_march", "snd_engine_light", "snd_engine_heavy"}) {
        // Fatal, because at() below would throw on a missing name. Only the first definition of
        // each loop is checked for its fade.
        ASSERT_TRUE(defs.sounds.contains(loop)) << loop;
        EXPECT_GT(defs.sounds.at(loop).front().fadeOut, 0.2f) << loop;
    }
}

TEST_F(PresentationDataTest, FlagsObstacleParachuteAndMarkersCarryWhatTheCodeLooksFor)
{
    for (const std::string f : {"US", "GE", "SU", "GO"}) {
        // For "US" this is "CH/US/US_Flag_Road".
        const Host::SceneObject* flag = Load("CH/" + f + "/" + f + "_Flag_Road");
        ASSERT_NE(flag, nullptr) << f;
        for (const char* clip : {"Idle", "Appear", "Death"})
            EXPECT_TRUE(HasClip(flag, clip)) << f << " " << clip;
        // The banner is a cloth in the faction's design, not a plain block.
        const Host::Transform* banner = flag->GetTransform().Find("Pole/Cloth/Banner");
        ASSERT_NE(banner, nullptr) << f;
        const auto* drawable = banner->Owner().GetComponent<Host::MeshDrawable>();
        ASSERT_NE(drawable, nullptr) << f;
        // The drawable holds its mesh by name, so the mesh has to be loaded as an asset of its own
        // before its colours can be read.
        const auto mesh = OstrelLib::Engine::LAssetBundle::Load<Host::Mesh>(drawable->Mesh);
        ASSERT_TRUE(mesh) << f << ": " << drawable->Mesh;
        // The set keeps distinct vertex colours, compared exactly and without alpha. A mesh
        // painted in one colour ends with one entry however many vertices it has, and fails the
        // minimum of two.
        std::set<std::tuple<float, float, float>> colours;
        for (const auto& c : mesh->colors)
            colours.emplace(c.r, c.g, c.b);
        EXPECT_GE(colours.size(), 2u) << f << ": " << drawable->Mesh;
    }
    const Host::SceneObject* obstacle = Load("CH/OB/OB_CzechHedgehog");
    EXPECT_TRUE(HasClip(obstacle, "OB_CzechHedgehog_Appear"));
    EXPECT_TRUE(HasClip(obstacle, "OB_CzechHedgehog_Death"));
    EXPECT_TRUE(HasClip(Load("CH/Parachute"), "Landing"));
    for (const char* marker : {"UI/SplashAlarm_Red", "UI/SplashAlarm_DashLine_Red"}) {
        const Host::SceneObject* m = Load(marker);
        ASSERT_NE(m, nullptr) << marker;
        // SplashAlarm and AnimCurve must sit on the marker's own object, while the drawable may be
        // on a child.
        EXPECT_NE(m->GetComponent<SplashAlarm>(), nullptr) << marker;
        EXPECT_NE(m->GetComponent<AnimCurve>(), nullptr) << marker;
        EXPECT_FALSE(m->GetComponentsInChildren<Host::Drawable>(true).empty()) << marker;
    }
    EXPECT_NE(Load("UI/TargetArea"), nullptr);
    for (const char* fx :
         {"Misc/FX_Misc_SetBuilding_Dust_XL", "Misc/Flag/FX_UI_Flag_Blue", "Misc/Flag/FX_UI_Flag_Red"})
        EXPECT_TRUE(IsFX(fx)) << fx;
}

TEST_F(PresentationDataTest, CommandAlarmShakeAndFlightRowsResolve)
{
    const auto& sheet = *data->BattleDatasheet;
    // An empty table would let the loop below pass without checking a row.
    ASSERT_FALSE(data->CommandVFXData.empty());
    for (const auto& [key, row] : data->CommandVFXData) {
        EXPECT_EQ(key, row->KeySelect());
        // The row's type picks the table for its sourceId. Whatever is neither "skill" nor "card"
        // is looked up among the units.
        const bool known = row->type == "skill"  ? sheet.CmdrSkillData.contains(row->sourceId)
                           : row->type == "card" ? sheet.CardData.contains(row->sourceId)
                                                 : sheet.UnitData.contains(row->sourceId);
        EXPECT_TRUE(known) << key;
        EXPECT_TRUE(row->airplaneAsset.empty() || IsFX(row->airplaneAsset)) << key;
        // weaponSign is a stem shared by both sides: if it is set, the templates with "_Blue" and
        // "_Red" added must both exist. Empty means no sign and is accepted, as for the other two
        // assets.
        EXPECT_TRUE(row->weaponSign.empty() ||
                    (IsFX(row->weaponSign + "_Blue") && IsFX(row->weaponSign + "_Red")))
            << key;
        EXPECT_TRUE(row->effect.empty() || IsFX(row->effect)) << key;
    }
    ASSERT_FALSE(data->SplashAlarmData.empty());
    for (const auto& [id, row] : data->SplashAlarmData)
        EXPECT_TRUE(sheet.WeaponData.contains(id)) << id;
    // A new shake kind is covered only once it is added to this list.
    for (CameraShakeType kind :
         {CameraShakeType::smallShort, CameraShakeType::smallLong, CameraShakeType::normalShort,
          CameraShakeType::bigShort, CameraShakeType::destroySide, CameraShakeType::rewardBoxDrop})
        EXPECT_TRUE(data->CameraShakeData.contains(kind)) << static_cast<int>(kind);
    EXPECT_EQ(data->CameraShakeData.at(CameraShakeType::destroySide)->targetTeam, TargetTeam::ally);
    for (const auto& [id, row] : data->DeathFlyingData) {
        // Gravity must be strictly positive, but a minimum may equal its maximum, which gives a
        // fixed value. Unlike the two tables above, this one may be empty.
        EXPECT_GT(row->gravity, 0) << id;
        EXPECT_LE(row->powerMin, row->powerMax) << id;
        EXPECT_LE(row->angleMin, row->angleMax) << id;
        EXPECT_LE(row->rotateCountMin, row->rotateCountMax) << id;
    }
}

}  // namespace
}  // namespace Torka::Test
