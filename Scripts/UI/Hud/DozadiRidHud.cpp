/*
 * Assembles the tank-ace HUD and passes the battle's events, ticks and pointer input to its
 * components. CreateComponents must come first, since the other methods use the components it adds
 * without a null check. StartBattle then stores the renderer's player and machine, makes the
 * container for the battle's scene objects and begins the components; ClearBattle drops the
 * player, the machine and the container and finishes the components. Pointer input and frame
 * updates pass only while mGameStarted is set. Skill results and names are routed by player, so
 * that the skill component hears of the HUD's own player alone.
 */
#include "Scripts/UI/Hud/DozadiRidHud.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/ClipPlayer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/EntranceState.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaNimbra.h"
#include "Scripts/UI/Hud/DozadiRidCard.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidSkill.h"
#include "Scripts/UI/Hud/HudEffect.h"
#include "Scripts/UI/Hud/HudGauge.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/Hud/HudWidgets.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <stdexcept>

namespace Torka {

namespace {

}  // namespace

DozadiRidHud::DozadiRidHud() = default;

// A clone takes over the base's state only; the members of this class start from their defaults,
// so a clone needs its own CreateComponents.
DozadiRidHud::DozadiRidHud(const DozadiRidHud& other) : Cloneable(other) {}

DozadiRidHud::~DozadiRidHud() = default;

std::shared_ptr<IHud> DozadiRidHud::Make(Host::SceneObject& hudObject)
{
    DozadiRidHud& hud = hudObject.AddComponent<DozadiRidHud>();
    hud.CreateComponents();
    // The scene object owns the component, so the deleter does nothing: the pointer never frees
    // the HUD and must not be used once hudObject is destroyed.
    return std::shared_ptr<IHud>(&hud, [](IHud*) {});
}

void DozadiRidHud::CreateComponents()
{
    // 1. The host is in the service locator before the presentation sets up its HUD.
    mDozadiRid = GetClientDozadiRid();
    // 2. A client without a binding root (a headless screen) gets one of the HUD's own, so the keys still
    // bind.
    Nimbra::NimbraDatayard* root = NimbraRoot();
    if (root == nullptr) {
        Host::SceneObject& object = Owner().GetScene().CreateObject(Owner().Name() + "BindingRoot");
        TorkaNimbra::CreateNimbraRoot(object);
        // Remembered so that OnDestroy removes just the root made here and leaves a shared one
        // alone.
        mOwnBindingRoot = &object;
        root = object.GetComponent<Nimbra::NimbraDatayard>();
    }
    mDatayard = &Nimbra::NimbraDatayard::Install(Owner(), root);
    // 3. Each Init runs as its component is added and may use the ones before it.
    mHudComps = std::make_unique<HudComponentContainer>(this);
    HudComponentContainer& c = *mHudComps;
    // The control comes before HudUtil, so its Init cannot count on the util; it asks the HUD for
    // it at each use and copes with null.
    mDozadiRidControl = &c.Add<DozadiRidControl>();
    mSkill = &c.Add<DozadiRidSkill>();
    mCard = &c.Add<DozadiRidCard>();
    mIcon = &c.Add<HudIcon>();
    mUtil = &c.Add<HudUtil>();
    mEffect = &c.Add<HudEffect>();
    mMessageWidget = &c.Add<HudMessageWidget>();
    // 4. Notched screens: the top edge's widgets 70 lower, the bottom edge's 50 higher.
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

Host::Transform* DozadiRidHud::HudObjContainer() const
{
    Host::SceneObject* object = mHudObjContainer.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

DozadiRidManager* DozadiRidHud::Manager() const
{
    return mDozadiRid != nullptr ? mDozadiRid->Manager() : nullptr;
}

IDozadiRidControl* DozadiRidHud::ControlInterface()
{
    return mDozadiRidControl;
}

void DozadiRidHud::Show(bool show)
{
    Owner().SetActive(show);
    if (show)
        mUtil->ResetHudAnim();
}

void DozadiRidHud::StartBattle(ClientBattleRenderer* renderer)
{
    // 1.
    mGameStarted = true;
    SetEnabled(true);
    // 2.
    mRenderer = renderer;
    // Set before the components begin, because the touch control reads the player, the machine and
    // the container in its Begin. A null renderer leaves both pointers null.
    mPlayer = renderer != nullptr ? renderer->Player() : nullptr;
    mBM = mPlayer != nullptr ? &mPlayer->BM() : nullptr;
    // 3.
    if (Host::SceneObject* old = mHudObjContainer.Get())
        old->GetScene().Destroy(*old);
    Host::SceneObject& hudObj = Host::World::Current().GetScene().CreateObject("HudObj");
    mHudObjContainer = &hudObj;
    // 4. and 5.
    mHudComps->Begin();
    // The first round shows at once; SetCurrentRound later replaces it with the manager's number.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("CurrentRound", 1);
    // 6. The entrance marker, hidden.
    mEnterObj = nullptr;
    // Parented to the container, the marker goes away with it. If Instantiate gives null,
    // mEnterObj stays null and ShowEntrance and HideEntrance do nothing.
    if (Host::SceneObject* marker = OstrelLib::LUtil::Instantiate("UI/Entrance", &hudObj.GetTransform())) {
        marker->SetActive(false);
        mEnterObj = marker->GetComponent<EntranceState>();
        Host::Transform& tm = marker->GetTransform();
        tm.SetPosition(
            HudUtil::ToHostVector(MapConvert::ToWorld(OstrelLib::LVector2(EntranceFieldX, EntranceFieldY))));
        tm.SetRotation(Host::Quaternion());
        tm.SetLocalScale({1.5f, 1, 1});
    }
}

void DozadiRidHud::FinishBattle()
{
    // The player, the machine and the container are left in place here; ClearBattle is what drops
    // them.
    mDozadiRidControl->Deselect();
    YesNoPopupUI::FindAndCancel();
}

void DozadiRidHud::ClearBattle()
{
    mGameStarted = false;
    SetEnabled(false);
    mPlayer = nullptr;
    mBM = nullptr;
    if (Host::SceneObject* object = mHudObjContainer.Get())
        object->GetScene().Destroy(*object);
    mHudObjContainer = nullptr;
    mEnterObj = nullptr;
    // The components finish after the player and the machine are nulled, so a component's Finish
    // must not reach for them through the HUD.
    mHudComps->Finish();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->SetBackButtonHandler({});
}

void DozadiRidHud::Tick()
{
    mHudComps->Tick();
}

void DozadiRidHud::OnUpdate()
{
    if (!mGameStarted) {
        // Switches itself off between battles, so the idle HUD gets no more updates; StartBattle
        // enables it again.
        SetEnabled(false);
        return;
    }
    mHudComps->Update(GetWorld().DeltaTime());
}

void DozadiRidHud::OnDestroy()
{
    if (Host::SceneObject* object = mOwnBindingRoot.Get())
        object->GetScene().Destroy(*object);
    mOwnBindingRoot = nullptr;
}

void DozadiRidHud::PlayIntroAnim(bool fastEnter, std::function<void()> onFinish)
{
    mUtil->PlayHudAnim(true, std::move(onFinish), fastEnter);
}

void DozadiRidHud::PlayOutroAnim()
{
    mUtil->PlayHudAnim(false, {}, false);
}

void DozadiRidHud::OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool /*succeeded*/)
{
    // Only the HUD player's own result reaches the skill component; for another player just the
    // sound plays, whether the use succeeded or not, and a null player is ignored.
    if (player != nullptr && player == mPlayer) {
        mSkill->OnUseResult(skillId);
        return;
    }
    if (player != nullptr)
        HudSkill::PlaySkillSound(skillId);
}

void DozadiRidHud::ShowNotify(const std::string& msg, OstrelLib::LVector2 relavantTouchPos, float duration)
{
    mMessageWidget->ShowNotify(msg, relavantTouchPos, duration);
}

void DozadiRidHud::ShowPointAcquiredEffect(ActorComp* actor, CostType costType, int32_t /*point*/)
{
    mEffect->ShowPointAcquiredEffect(actor, costType);
}

void DozadiRidHud::ShowSkillName(BattlePlayer* player, const CmdrSkillData* skillData)
{
    if (player != nullptr && player == mPlayer)
        mSkill->ShowSkillName(skillData);
}

OstrelLib::Engine::LTickScaler* DozadiRidHud::GetPointTickScaler(CostType costType, BattleTeam ownerTeam)
{
    // Another team's points have no gauge on this HUD, so the caller has to expect null for them,
    // for other cost types, and for MP while there is no gauge.
    if (mPlayer == nullptr || mPlayer->Team() != ownerTeam)
        return nullptr;
    if (costType == CostType::CP)
        return mSkill->CPTickScaler();
    if (costType == CostType::MP) {
        HudGauge* gauge = mCard->MPGauge();
        return gauge != nullptr ? gauge->TickScaler() : nullptr;
    }
    return nullptr;
}

int32_t DozadiRidHud::GetChallengeStep()
{
    throw std::logic_error("DozadiRidHud.GetChallengeStep: not implemented in the tank-ace mode");
}

void DozadiRidHud::OnEffectLane(float duration, GridArea gridArea, BattleTeam battleTeam)
{
    mEffect->ShowEffectLane(duration, gridArea, battleTeam, HudObjContainer());
}

void DozadiRidHud::SetCurrentRound()
{
    const DozadiRidManager* manager = Manager();
    if (manager == nullptr)
        return;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("CurrentRound", manager->Round());
}

void DozadiRidHud::OnPress(bool down)
{
    if (!mGameStarted)
        return;
    if (down)
        mDozadiRidControl->OnTouchStart();
    else
        mDozadiRidControl->OnTouchFinish();
}

void DozadiRidHud::OnDrag(Host::Vector3 /*delta*/)
{
    if (mGameStarted)
        mDozadiRidControl->OnTouchMove();
}

void DozadiRidHud::ShowEntrance()
{
    EntranceState* marker = mEnterObj.Get();
    if (marker == nullptr)
        return;
    auto* arrow =
        OstrelLib::Engine::LExtenstionScene::FindChild<Host::ClipPlayer>(marker->Owner(), "Effect_Arrow_Ani");
    // While the clip plays, a repeated call returns here, so ShowEntrance can be called again and
    // again without restarting the arrow.
    if (arrow == nullptr || arrow->IsPlaying())
        return;
    if (Host::SceneObject* normal = marker->Owner().Find(marker->NormalObj))
        normal->SetActive(false);
    if (Host::SceneObject* selected = marker->Owner().Find(marker->SelectedObj))
        selected->SetActive(true);
    marker->Owner().SetActive(true);
    if (!arrow->Clips.empty())
        arrow->Play(arrow->Clips.front().name);
}

void DozadiRidHud::HideEntrance()
{
    // Only hides the object; the normal and selected parts keep the state ShowEntrance gave them.
    if (EntranceState* marker = mEnterObj.Get())
        marker->Owner().SetActive(false);
}

}  // namespace Torka
