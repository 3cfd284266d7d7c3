/*
 * Builds the battle scene inside a host world and publishes it to the presentation. The
 * constructor registers the component types, copies the template's children into the world, adds a
 * root with SceneData, and installs that data and a new pool in RenderServices, where the
 * renderers find them. Types are registered before the template is loaded, and the cameras are
 * looked up once the copies exist.
 */
#include "Scripts/BattleRender/BattleSceneView.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/AssetStore.h"
#include "Scripts/BattleRender/Background.h"
#include "Scripts/BattleRender/DamageText.h"
#include "Scripts/BattleRender/EntranceState.h"
#include "Scripts/BattleRender/GroundRTT.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/ShadowMesh.h"
#include "Scripts/BattleRender/TorkaPostProcess.h"
#include "Scripts/BattleRender/UnitViewComponents.h"
#include "Scripts/Render/RQ2Material.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"

namespace Torka {

// Each string is the name by which templates refer to the component, so it must stay as the assets
// spell it even if the class is renamed.
void RegisterRenderComponents()
{
    // The floating labels' templates bind their texts.
    Nimbra::RegisterTemplateComponents();
    Host::AssetStore::RegisterComponent<Background>("Background");
    RegisterUnitViewComponents();
    Host::AssetStore::RegisterComponent<DamageText>("DamageText");
    Host::AssetStore::RegisterComponent<UpgradeText>("UpgradeText");
    Host::AssetStore::RegisterComponent<TorkaPostProcess>("TorkaPostProcess");
    Host::AssetStore::RegisterComponent<CraterSource>("CraterSource");
    Host::AssetStore::RegisterComponent<TrackTrailSource>("TrackTrailSource");
    TorkaPostProcess::RegisterShader();
    ShadowMeshMerger::RegisterShader();
    Host::AssetStore::RegisterComponent<EntranceState>("EntranceState");
    Host::AssetStore::RegisterComponent<PathwaySpline>("PathwaySpline");
    Host::AssetStore::RegisterComponent<PlaneAdj>("PlaneAdj");
    Host::AssetStore::RegisterComponent<RQ2Material>("RQ2Material");
    RegisterRewardBoxUI();
}

BattleSceneView::BattleSceneView(Host::World& world) : mWorld(world)
{
    RegisterRenderComponents();
    const Host::SceneObject* scene = OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>("Scene/Battle");
    if (scene == nullptr)
        throw OstrelLib::InvalidOperationError("the scene template Scene/Battle is missing");
    Host::Scene& s = world.GetScene();
    // The children become roots, not the template itself, so paths such as "Widgets/Camera" start
    // at them.
    for (int32_t i = 0; i < scene->ChildCount(); ++i) {
        Host::SceneObject& copy = s.Instantiate(scene->GetChild(i), nullptr);
        // Set explicitly so that the lookups by path below do not depend on how Instantiate names
        // a copy.
        copy.SetName(scene->GetChild(i).Name());
    }
    Host::SceneObject& root = s.CreateObject("Root");
    mSceneData = &root.AddComponent<SceneData>();
    mPool = std::make_shared<ObjectPool>();
    RenderServices::Install(mPool.get(), mSceneData);
    Host::SceneObject* main = s.Find("Main Camera");
    Host::SceneObject* ui = s.Find("Widgets/Camera");
    // A camera that is not found is passed on as null rather than refused.
    mSceneData->Init(main != nullptr ? main->GetComponent<Host::Camera>() : nullptr,
                     ui != nullptr ? ui->GetComponent<Host::Camera>() : nullptr);
    mSceneData->InitRuntime();
}

BattleSceneView::~BattleSceneView()
{
    // A newer view may have installed its own pool by now; the comparison keeps the end of this
    // view from cutting off the newer one's services.
    if (RenderServices::Pool() == mPool.get())
        RenderServices::Install(nullptr, nullptr);
}

Background* BattleSceneView::Show(int32_t mapIndex, int32_t variation, bool topSide)
{
    return mSceneData->SetupBackground(mapIndex, variation, topSide);
}

Host::Rasterizer::Stats BattleSceneView::Draw(Host::RenderTarget& target) const
{
    return Host::Rasterizer::RenderAll(mWorld.GetScene(), target);
}

}  // namespace Torka
