/*
 * Shows where a hand item is about to land and shares that aim through the battle room.
 * HudSpawnInfo follows the touch: it fills a title from the item, places it with a ghost model on
 * a marker, and passes visibility and unit to HudTeamPreview. HudTeamPreview limits how often
 * these aims are reported, and its Execute draws an aim handed to it, gliding between positions
 * and popping up on use. Both load their model through PreviewModel::ReplaceModel, on their own
 * fields. Clear, not the destructors, destroys the scene objects of either.
 */
#include "Scripts/UI/Hud/HudSpawnInfo.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/ClipPlayer.h"
#include "Host/Drawable.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/BattleRender/EntranceState.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudEffect.h"
#include "Scripts/UI/Hud/HudEntrances.h"
#include "Scripts/UI/Hud/HudParts.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Torka {

using HudParts::PartOf;
using HudParts::Rgb;
using OstrelLib::LMath;

namespace {

// The highest the title floats in the UI container.
constexpr float kTitleMaxY = 550;
// The alpha of the local ghost. The team preview sets its own alpha in SetModelAlphaScale.
constexpr float kGhostAlpha = 0.4f;

HudControl* HudControlOf(HudUI* hudUI)
{
    return hudUI != nullptr ? hudUI->Control() : nullptr;
}

Host::Transform* SpawnTmOf(Host::SceneObject* obj)
{
    return obj != nullptr ? &obj->GetTransform() : nullptr;
}

// A building stands on a marker as large as its footprint.
Host::Vector3 MarkerScale(const UnitData& unitData)
{
    // Other units keep the marker at its normal size. For a building, x takes the width and z the
    // height of the footprint, and y stays 1.
    if (unitData.type != UnitType::building)
        return {1, 1, 1};
    return {static_cast<float>(LMath::SafeCeil(unitData.moveWidth, 0.01f)), 1,
            static_cast<float>(LMath::SafeCeil(unitData.moveHeight, 0.01f))};
}

}  // namespace

// ---- HudSpawnInfo::PreviewModel ----

HudSpawnInfo::PreviewModel::PreviewModel(HudUI* hudUI)
    : PreviewModel(hudUI != nullptr
                       ? std::function<const BattlePlayer*()>([hudUI] { return hudUI->Player(); })
                       : nullptr,
                   hudUI != nullptr ? hudUI->HudObjContainer() : nullptr)
{
}

// The player is kept as a function and asked again at each UpdateModel, so the ghost uses the
// player and team current at that moment. An empty function makes a preview without a marker.
HudSpawnInfo::PreviewModel::PreviewModel(std::function<const BattlePlayer*()> player,
                                         Host::Transform* container)
    : mPlayer(std::move(player))
{
    if (!mPlayer)
        return;
    mTouchPosObj = OstrelLib::LUtil::Instantiate("UI/TouchPoint", container);
    mTouchPosTm = SpawnTmOf(mTouchPosObj);
}

HudSpawnInfo::PreviewModel::~PreviewModel() = default;

// Returns a new, parentless model that the caller has to destroy, or null when the game data, the
// unit's render row or the asset is not there.
Host::SceneObject* HudSpawnInfo::PreviewModel::LoadPreviewModel(const BattlePlayer* player,
                                                                const std::string& unitId, bool transparent)
{
    const auto& gameData = GetGameData();
    if (!gameData)
        return nullptr;
    const auto row = gameData->UnitRenderData.find(unitId);
    if (row == gameData->UnitRenderData.end() || !row->second)
        return nullptr;
    const UnitRenderData& render = *row->second;
    Host::SceneObject* model = OstrelLib::LUtil::Instantiate("CH/" + render.asset);
    if (model == nullptr)
        return nullptr;
    if (!render.additionalAsset.empty()) {
        Host::SceneObject* extra =
            OstrelLib::LUtil::Instantiate("CH/" + render.additionalAsset, &model->GetTransform());
        if (extra != nullptr && render.scale != 0) {
            // The extra asset is a child and inherits the model's scale, so that scale is divided
            // out. With scale 2 and scale2 3 the child gets 1.5, and 2 * 1.5 gives the intended 3.
            // A zero scale skips the division.
            const float s = render.scale2 / render.scale;
            extra->GetTransform().SetLocalScale({s, s, s});
        }
    }
    Host::Transform& tm = model->GetTransform();
    tm.SetLocalScale({render.scale, render.scale, render.scale});
    // Red units face the opposite way, turned by 180 degrees. Without a player the model is not
    // turned.
    const bool red = player != nullptr && player->Team() == BattleTeam::red;
    tm.SetLocalEulerAngles({0, red ? 180.0f : 0.0f, 0});
    if (transparent) {
        const Host::PropertyBlock block = UnitMaterial::MakePropertyBlock(true, true, kGhostAlpha);
        UnitMaterial::MakeTransparent(*model, &block, true);
    }
    if (auto* clip = model->GetComponent<Host::ClipPlayer>()) {
        // The ghost stands in its idle pose.
        if (clip->Play("Idle"))
            clip->Sample();
        clip->Stop();
    }
    return model;
}

// Shared by the local ghost and the team preview, which pass their own fields by reference. True
// means that a new model was loaded. False covers an unchanged unit, a cleared one and a failed
// load alike, so callers cannot tell these apart by the result.
bool HudSpawnInfo::PreviewModel::ReplaceModel(const BattlePlayer* player, const Torka::UnitData* unitData,
                                              bool transparent, const Torka::UnitData*& shownUnit,
                                              Host::SceneObject*& modelObj, Host::Transform*& modelTm,
                                              Host::SceneObject* touchPosObj, Host::Transform* touchPosTm)
{
    // Units are compared by address, so repeated calls with the same data row cost nothing.
    if (unitData == shownUnit)
        return false;
    HudUtil::DestroyAndClear(modelObj);
    modelTm = nullptr;
    // Recorded before loading, so a unit whose model fails to load is not tried again until
    // another unit comes in between.
    shownUnit = unitData;
    if (unitData == nullptr)
        return false;
    modelObj = LoadPreviewModel(player, unitData->id, transparent);
    modelTm = SpawnTmOf(modelObj);
    if (modelObj == nullptr)
        return false;
    if (touchPosTm != nullptr)
        touchPosTm->SetLocalScale(MarkerScale(*unitData));
    // The new model takes over the marker's state, so a swap during a visible preview stays
    // visible and one during a hidden preview stays hidden.
    modelObj->SetActive(touchPosObj != nullptr && touchPosObj->ActiveSelf());
    return true;
}

void HudSpawnInfo::PreviewModel::UpdateModel(const Torka::UnitData* unitData)
{
    ReplaceModel(mPlayer ? mPlayer() : nullptr, unitData, true, mUnitData, mModelObj, mModelTm, mTouchPosObj,
                 mTouchPosTm);
}

void HudSpawnInfo::PreviewModel::SetVisible(bool visible)
{
    if (mTouchPosObj != nullptr)
        mTouchPosObj->SetActive(visible);
    if (mModelObj != nullptr)
        mModelObj->SetActive(visible);
}

void HudSpawnInfo::PreviewModel::UpdatePos(Host::Vector3 worldPos)
{
    if (mTouchPosTm != nullptr)
        mTouchPosTm->SetLocalPosition(worldPos);
    if (mModelTm != nullptr)
        mModelTm->SetLocalPosition(worldPos);
}

// Forgetting the unit matters too: if it stayed, ReplaceModel would take the destroyed model for
// the current one.
void HudSpawnInfo::PreviewModel::Release()
{
    HudUtil::DestroyAndClear(mModelObj);
    HudUtil::DestroyAndClear(mTouchPosObj);
    mModelTm = nullptr;
    mTouchPosTm = nullptr;
    mUnitData = nullptr;
}

// The marker's active flag stands for the whole ghost, so this answers correctly even for an item
// without a model.
bool HudSpawnInfo::PreviewModel::Visible() const
{
    return mTouchPosObj != nullptr && mTouchPosObj->ActiveSelf();
}

// ---- HudSpawnInfo ----

HudSpawnInfo::HudSpawnInfo(HudUI* hudUI, HudDeckItem* deckItem) : mHudUI(hudUI), mDeckItem(deckItem)
{
    if (mHudUI != nullptr)
        Init();
}

HudSpawnInfo::~HudSpawnInfo() = default;

void HudSpawnInfo::Init()
{
    mIsSelectTouchType = mDeckItem != nullptr && IsSelectTouchType(mDeckItem->GetTouchType());
    // The title floats 80 above the touched point, but sits right on it when a road, base or lane
    // is being chosen.
    SpawnInfoPosOffset = mIsSelectTouchType ? 0 : 80;
    HudIcon* icon = mHudUI->Icon();
    mItemObj = MakeTitle(icon != nullptr ? icon->mUIContainer : nullptr,
                         mDeckItem != nullptr ? mDeckItem->SpawnInfo() : DeckItemSpawnInfo{}, mTickScaler,
                         mPointMover);
    mItemTm = SpawnTmOf(mItemObj);
    mPreviewModel = std::make_unique<PreviewModel>(mHudUI);
    // Set to true so that SetVisible(false) sees a change. Otherwise it could return early and
    // leave the new title switched on.
    mVisible = true;
    SetVisible(false);
}

bool HudSpawnInfo::IsSelectTouchType(TouchType type)
{
    return type == TouchType::SelectRoad || type == TouchType::SelectBase || type == TouchType::SelectLane;
}

Host::Vector3 HudSpawnInfo::FieldToWorld(OstrelLib::LVector2 pos)
{
    return RenderUtil::FieldToWorld(pos);
}

// Colour and icon are taken from the item here, once. UpdateContent refreshes the name, level,
// points and description but not these two.
Host::SceneObject* HudSpawnInfo::MakeTitle(Host::Transform* container, const DeckItemSpawnInfo& info,
                                           OstrelLib::Engine::LTickScaler*& tickScaler,
                                           SmoothMove*& pointMover)
{
    Host::SceneObject* title = OstrelLib::LUtil::Instantiate("Widgets/SpawnTitle", container);
    // Cleared first, so a title without "MP_CP" hands back null instead of pointers to an earlier
    // title.
    tickScaler = nullptr;
    pointMover = nullptr;
    if (Host::SceneObject* point = title != nullptr ? title->Find("MP_CP") : nullptr) {
        tickScaler =
            &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LTickScaler>(*point);
        pointMover = &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<SmoothMove>(*point);
        tickScaler->SetBaseColor(info.PointColor);
    }
    if (auto* icon = PartOf<Host::Sprite>(title, "MP_CP/Icon"))
        icon->SpriteName = info.PointIcon;
    return title;
}

void HudSpawnInfo::UpdateContent()
{
    if (mDeckItem == nullptr || mItemObj == nullptr)
        return;
    const DeckItemSpawnInfo info = mDeckItem->SpawnInfo();
    UpdateNameLevel(info.Name, info.Level);
    UpdatePoint(info.CurrPoint, info.MaxPoint);
    UpdateDesc(info.Description);
}

void HudSpawnInfo::Tick()
{
    // A pending item keeps the content that SetPending wrote when the wait began.
    if (mVisible && !mPendingMode)
        UpdateContent();
}

// While the control has a marked unit, the title names that unit instead of the item.
void HudSpawnInfo::UpdateNameLevel(const std::string& name, int32_t level)
{
    const HudControl* control = HudControlOf(mHudUI);
    ShowNameLevel(mItemObj, control != nullptr ? control->MarkedUnit() : nullptr, mHudUI->Player(), name,
                  level, mMarkTargetElapsed);
}

// markTargetElapsed belongs to the caller and carries the animation from call to call. It grows by
// one battle tick per call with a target, so extra calls speed the animation up, and it returns to
// 0 as soon as there is no target.
void HudSpawnInfo::ShowNameLevel(Host::SceneObject* itemObj, const ActorComp* target,
                                 const BattlePlayer* player, const std::string& name, int32_t level,
                                 float& markTargetElapsed)
{
    std::string shownName = name;
    int32_t shownLevel = level;
    Host::Color color{1, 1, 1, 1};
    float scale = 1;
    if (target != nullptr) {
        const std::string unitId = target->UnitData() != nullptr ? target->UnitData()->id : "";
        shownName = String() != nullptr ? String()->UnitName(unitId) : unitId;
        shownLevel = target->Level();
        markTargetElapsed += static_cast<float>(Const::TickDeltaTime);
        const bool ownTeam = player != nullptr && target->Team() == player->Team();
        const Host::Color base = ownTeam ? Rgb(0x40, 0xC4, 0xE7) : Rgb(0xFF, 0x4F, 0x51);
        // Towards white and back once a second.
        const float w = std::clamp(LMath::CosLerp(0, 0.5f, markTargetElapsed * 2), 0.0f, 1.0f);
        // Each channel moves by the share w toward 1: a channel of 0.25 with w at 0.5 becomes
        // 0.625.
        color = {base.r + (1 - base.r) * w, base.g + (1 - base.g) * w, base.b + (1 - base.b) * w,
                 base.a + (1 - base.a) * w};
        // The name grows from 1 toward 1.2 over the first 0.3 seconds of marking.
        scale = LMath::RatioToValue(markTargetElapsed, 0, 0.3f, 1, 1.2f);
    } else {
        markTargetElapsed = 0;
    }
    if (auto* label = PartOf<Host::Label>(itemObj, "Name")) {
        label->Text = shownName;
        label->SetColor(color);
        label->Owner().GetTransform().SetLocalScale({scale, scale, scale});
    }
    if (auto* label = PartOf<Host::Label>(itemObj, "Name/Level_Label")) {
        label->Text = fmt::format("{0} {1}", TableTextOrId("Unit.Info.Level"), shownLevel);
        label->SetColor(color);
    }
}

void HudSpawnInfo::UpdatePoint(int32_t point, int32_t maxPoint)
{
    ShowPoint(mItemObj, mTickScaler, mPointMover, point, maxPoint, mPendingMode, mPoint, mMaxPoint);
}

// shownPoint and shownMaxPoint hold what the label shows, with -1 for nothing yet. Since the
// clamped point is at least 0, the first call after a reset gets past the early return.
void HudSpawnInfo::ShowPoint(Host::SceneObject* itemObj, OstrelLib::Engine::LTickScaler* tickScaler,
                             SmoothMove* pointMover, int32_t point, int32_t maxPoint, bool pending,
                             int32_t& shownPoint, int32_t& shownMaxPoint)
{
    // Points beyond the cost are cut to it: 7 against a cost of 5 shows as "5 / 5", and 3 shows as
    // "3 / 5".
    point = std::max(0, std::min(point, maxPoint));
    if (point == shownPoint) {
        // A pending item goes on even with unchanged numbers, because the points still have to be
        // faded out below.
        if (maxPoint == shownMaxPoint && !pending)
            return;
    } else if (shownPoint != -1 && tickScaler != nullptr) {
        // Only a change from a number already shown triggers the scaler. The first number after a
        // reset appears without it.
        tickScaler->Tick();
    }
    shownPoint = point;
    shownMaxPoint = maxPoint;
    if (auto* label = PartOf<Host::Label>(itemObj, "MP_CP/Point"))
        label->Text = fmt::format("{0} / {1}", point, maxPoint);
    // Shown only while the item cannot be afforded yet.
    if (pointMover != nullptr)
        pointMover->AlphaTo(point < maxPoint && !pending ? 1.0f : 0.0f, 0.3f, nullptr);
}

void HudSpawnInfo::UpdateDesc(const std::string& desc)
{
    ShowDesc(mItemObj, desc);
}

void HudSpawnInfo::ShowDesc(Host::SceneObject* itemObj, const std::string& desc)
{
    if (auto* label = PartOf<Host::Label>(itemObj, "Description")) {
        label->Text = desc;
        // An empty description switches its whole object off rather than leaving an empty line
        // active.
        label->Owner().SetActive(!desc.empty());
    }
}

// Title and ghost can differ. The ghost is also hidden while a unit is marked, and for items that
// choose a road, base or lane.
void HudSpawnInfo::SetVisible(bool visible, bool /*becausePending*/)
{
    const HudControl* control = HudControlOf(mHudUI);
    const bool marked = control != nullptr && control->MarkedUnit() != nullptr;
    const bool ghostVisible = visible && !marked && !mIsSelectTouchType;
    const bool ghostShown = mPreviewModel != nullptr && mPreviewModel->Visible();
    // Comparing visible alone would miss a unit becoming marked during a drag: visible stays true,
    // yet the ghost has to go.
    if (visible == mVisible && ghostVisible == ghostShown)
        return;
    mVisible = visible;
    if (mItemObj != nullptr)
        mItemObj->SetActive(visible);
    if (mPreviewModel != nullptr)
        mPreviewModel->SetVisible(ghostVisible);
    // Hiding also ends pending mode and forgets the shown points, so the next showing starts
    // fresh.
    if (!visible)
        ResetStatus();
}

void HudSpawnInfo::SetPending(bool pending)
{
    // Set before UpdateContent, because ShowPoint reads it and fades the points out for a pending
    // item.
    mPendingMode = pending;
    if (pending) {
        UpdateContent();
        SetVisible(true);
        ShowCostConsumeEffect();
    } else {
        SetVisible(false);
    }
}

void HudSpawnInfo::OnTouchStart()
{
    UpdateContent();
    // The model has to be swapped before UpdateTouchPos, which shows and places whatever model is
    // loaded. An item without a unit passes null, which removes the ghost of an earlier one.
    if (mPreviewModel != nullptr && mDeckItem != nullptr)
        mPreviewModel->UpdateModel(mDeckItem->DeployUnit());
    UpdateTouchPos();
}

void HudSpawnInfo::OnTouchMove()
{
    UpdateTouchPos();
}

void HudSpawnInfo::OnTouchFinish()
{
    const HudControl* control = HudControlOf(mHudUI);
    if (control == nullptr)
        return;
    // A drag with its start point set waits for its direction.
    if (control->GetTouchDragState() == TouchDragState::NeedSecond)
        return;
    SetVisible(false);
    // Withdraws the reported aim as well, not just the local title and ghost.
    if (HudTeamPreview* preview = control->TeamPreview())
        preview->Hide();
}

void HudSpawnInfo::UpdateTouchPos()
{
    const HudControl* control = HudControlOf(mHudUI);
    if (control == nullptr)
        return;
    // Dragging off the field hides title and ghost through the same path as the end of a touch,
    // and coming back shows them again.
    SetVisible(control->PosIsWithinField());
    const Host::Vector3 world = RenderUtil::FieldToWorld(control->AdjustedPos());
    PlaceTitle(mItemTm, mHudUI->Icon(), world, SpawnInfoPosOffset);
    if (mPreviewModel != nullptr)
        mPreviewModel->UpdatePos(world);
    // Comes after SetVisible because it passes on the mVisible set there. Off the field the
    // preview thus receives no unit.
    if (HudTeamPreview* preview = control->TeamPreview())
        preview->Send(mVisible, mPreviewModel != nullptr ? mPreviewModel->GetUnitData() : nullptr);
}

// The offset is added in UI space, after the conversion, and then capped: y 500 with offset 80
// would be 580 and becomes 550.
void HudSpawnInfo::PlaceTitle(Host::Transform* itemTm, const HudIcon* icon, Host::Vector3 world,
                              int32_t offset)
{
    if (itemTm == nullptr || icon == nullptr || icon->mUIContainer == nullptr)
        return;
    const Host::Vector3 ui = HudCoord::WorldToTransform(*icon->mUIContainer, world);
    itemTm->SetLocalPosition({ui.x, std::min(ui.y + static_cast<float>(offset), kTitleMaxY), ui.z});
}

void HudSpawnInfo::ShowCostConsumeEffect()
{
    if (mDeckItem != nullptr)
        ShowCostEffect(mHudUI != nullptr ? mHudUI->Effect() : nullptr, mItemObj, mDeckItem->SpawnInfo());
}

void HudSpawnInfo::ShowCostEffect(HudEffect* effect, Host::SceneObject* itemObj,
                                  const DeckItemSpawnInfo& info)
{
    // The effect is attached inside the title, so without a title nothing is played.
    Host::SceneObject* parent = itemObj != nullptr ? itemObj->Find("Effect") : nullptr;
    if (effect != nullptr && parent != nullptr)
        effect->ShowVariationEffect(&parent->GetTransform(), info, false, {});
}

void HudSpawnInfo::HidePoint(SmoothMove* pointMover)
{
    if (pointMover != nullptr) {
        // A fade still running could raise the alpha again after it is set to 0, so it is ended
        // first.
        pointMover->Stop();
        pointMover->SetAlpha(0);
    }
}

// Sets the fields and objects directly instead of calling SetVisible, which itself ends here when
// hiding.
void HudSpawnInfo::ResetStatus()
{
    mPoint = -1;
    mMaxPoint = -1;
    mVisible = false;
    if (mItemObj != nullptr)
        mItemObj->SetActive(false);
    if (mPreviewModel != nullptr)
        mPreviewModel->SetVisible(false);
    HidePoint(mPointMover);
    mPendingMode = false;
}

// The model and marker are destroyed through Release. The preview object itself stays, with
// nothing left to show.
void HudSpawnInfo::Clear()
{
    HudUtil::DestroyAndClear(mItemObj);
    mItemTm = nullptr;
    mTickScaler = nullptr;
    mPointMover = nullptr;
    if (mPreviewModel != nullptr)
        mPreviewModel->Release();
}

// ---- HudTeamPreview ----

HudTeamPreview::HudTeamPreview(HudUI* hudUI) : mHudUI(hudUI)
{
    // Without a HUD no objects are made. The methods check the pointers they use, so the preview
    // then stays invisible.
    if (mHudUI == nullptr)
        return;
    mTouchPosObj = OstrelLib::LUtil::Instantiate("UI/TouchPoint", mHudUI->HudObjContainer());
    mTouchPosTm = SpawnTmOf(mTouchPosObj);
    mPathwayObj = OstrelLib::LUtil::Instantiate("UI/EnterPathway", mHudUI->HudObjContainer());
    if (Host::SceneObject* plane = mPathwayObj != nullptr ? mPathwayObj->Find("Spline/Plane001") : nullptr)
        if (auto* drawable = plane->GetComponent<Host::Drawable>())
            drawable->Material = "UI/Materials/AimLineBlue";
    SetVisible(false);
}

HudTeamPreview::~HudTeamPreview() = default;

void HudTeamPreview::Update(float deltaTime)
{
    LerpVisiblePreview(deltaTime);
    TrySendPreview(deltaTime);
}

// Called for each touch move, but only the first call after None starts the timer. Later ones just
// replace the unit, so a steady drag cannot keep pushing the report back.
void HudTeamPreview::Send(bool visible, const UnitData* unitData)
{
    mSendUnit = visible ? unitData : nullptr;
    if (mSendState == SendState::None) {
        mSendState = SendState::Delaying;
        mSendRemainTime = PacketSendInterval;
    }
}

// Repeats Show once per PacketSendInterval until Hide or UseItem sets the state to None. The
// position is read when the report goes out, so moves in between are merged into the latest one.
void HudTeamPreview::TrySendPreview(float deltaTime)
{
    if (mSendState == SendState::None)
        return;
    mSendRemainTime -= deltaTime;
    if (mSendRemainTime >= 0)
        return;
    mSendRemainTime = PacketSendInterval;
    SendPreviewNow(TeamPreviewCmd::Show);
    mSendState = SendState::Sent;
}

void HudTeamPreview::Hide()
{
    // While still Delaying, nothing has been reported yet, so there is nothing to take back and a
    // short touch sends no message at all.
    if (mSendState == SendState::Sent)
        SendPreviewNow(TeamPreviewCmd::Hide);
    mSendState = SendState::None;
}

void HudTeamPreview::UseItem(const UnitData* unitData)
{
    if (unitData == nullptr)
        return;
    mSendUnit = unitData;
    // Stops the timer, so that no late Show follows the Use and brings the preview back.
    mSendState = SendState::None;
    SendPreviewNow(TeamPreviewCmd::Use);
}

void HudTeamPreview::SendPreviewNow(TeamPreviewCmd cmd)
{
    ClientBattleRoom* room = nullptr;
    // A sink replaces the battle room entirely. With neither of them the report is dropped.
    if (!mReportSink) {
        ClientRoom* hub = Torka::Room();
        room = hub != nullptr ? hub->BattleRoom() : nullptr;
        if (room == nullptr)
            return;
    }
    int32_t unitIndex = -1;
    OstrelLib::DVector2 pos;
    int32_t entranceIndex = -1;
    // Hide carries no aim: both indices stay -1 and the position keeps its default.
    if (cmd != TeamPreviewCmd::Hide) {
        const HudControl* control = HudControlOf(mHudUI);
        if (control != nullptr)
            pos = OstrelLib::DVector2(control->AdjustedPos());
        unitIndex = mSendUnit != nullptr ? mSendUnit->_index : -1;
        const HudEntrances* entrances = control != nullptr ? control->Entrances() : nullptr;
        const MapEntrance* shown = entrances != nullptr ? entrances->PathwayEntrance() : nullptr;
        // The entrance goes out with Show alone. A Use report leaves it at -1.
        if (cmd == TeamPreviewCmd::Show && shown != nullptr)
            entranceIndex = shown->Index;
    }
    if (mReportSink)
        mReportSink(cmd, unitIndex, pos, entranceIndex);
    else
        room->SendTeamPreview(cmd, unitIndex, pos, entranceIndex);
}

// Show keeps the preview standing and lets it glide to new positions. Use jumps to the place,
// plays the pop-up once and then hides. Hide ends both.
void HudTeamPreview::Execute(TeamPreviewCmd cmd, const UnitData* unitData, OstrelLib::DVector2 pos,
                             MapEntrance* entrance)
{
    if (cmd == TeamPreviewCmd::Hide) {
        SetVisible(false);
        mPopupRoutine.Stop();
        return;
    }
    if (cmd != TeamPreviewCmd::Show && cmd != TeamPreviewCmd::Use)
        return;
    // Read before SetVisible changes it, because a preview that has just appeared must jump to its
    // place while a visible one glides.
    const bool wasVisible = mVisible;
    if (unitData != nullptr)
        UpdateModel(unitData);
    // Set before SetVisible, which shows the pathway only when there is an entrance.
    mEntrance = entrance;
    mDestPos = RenderUtil::FieldToWorld(pos);
    SetVisible(unitData != nullptr);
    if (cmd == TeamPreviewCmd::Use) {
        UpdatePos(mDestPos);
        Host::Component* behaviour = mHudUI != nullptr ? mHudUI->Behaviour() : nullptr;
        // The pop-up runs from 0 to 1 over UseItemDuration, growing and fading the model, and its
        // end callback hides the preview.
        if (behaviour != nullptr)
            mPopupRoutine.FloatLerp(
                behaviour, 0, 1, UseItemDuration, [this](float t) { SetModelAlphaScale(t); },
                [this] { SetVisible(false); });
        return;
    }
    if (!wasVisible)
        UpdatePos(mDestPos);
    // Undoes what an interrupted pop-up did to the model, since the same unit keeps its model and
    // ReplaceModel would not reset it.
    SetModelAlphaScale(0);
    mPopupRoutine.Stop();
}

// Moves at constant speed, not by a share of the rest: with 5 left and a step of 1, k is 0.2 and
// the model advances exactly 1.
void HudTeamPreview::LerpVisiblePreview(float deltaTime)
{
    if (!mVisible || mModelTm == nullptr)
        return;
    const Host::Vector3 from = mModelTm->LocalPosition();
    const Host::Vector3 d{mDestPos.x - from.x, mDestPos.y - from.y, mDestPos.z - from.z};
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const float step = PositionLerpSpeed * deltaTime;
    // Snapping within one step prevents overshooting, and it also catches a distance of 0 before
    // the division below.
    if (dist <= step || dist <= 0) {
        UpdatePos(mDestPos);
        return;
    }
    const float k = step / dist;
    UpdatePos({from.x + d.x * k, from.y + d.y * k, from.z + d.z * k});
}

void HudTeamPreview::UpdatePos(Host::Vector3 pos)
{
    if (mTouchPosTm != nullptr)
        mTouchPosTm->SetLocalPosition(pos);
    if (mModelTm != nullptr)
        mModelTm->SetLocalPosition(pos);
    // The pathway is redrawn with each move, from the entrance and its direction to the current
    // position, so its end follows the gliding model.
    if (mEntrance == nullptr || mPathwayObj == nullptr)
        return;
    Host::SceneObject* spline = mPathwayObj->Find("Spline");
    if (auto* pathway = spline != nullptr ? spline->GetComponent<PathwaySpline>() : nullptr)
        pathway->Set(RenderUtil::FieldToWorld(mEntrance->Pos), pos,
                     static_cast<float>(mEntrance->Dir.Degree()));
}

// Takes t from 0 to 1: scale goes from 1 to 1.4 and alpha from 0.5 to 0, so t 0.5 gives 1.2 and
// 0.25. Multiplying mOrgScale rather than the current scale keeps repeated calls from adding up.
void HudTeamPreview::SetModelAlphaScale(float t)
{
    if (mModelObj == nullptr)
        return;
    const float s = LMath::Lerp(1, 1.4f, t);
    mModelTm->SetLocalScale({mOrgScale.x * s, mOrgScale.y * s, mOrgScale.z * s});
    const Host::PropertyBlock block = UnitMaterial::MakePropertyBlock(true, false, LMath::Lerp(0.5f, 0, t));
    UnitMaterial::MakeTransparent(*mModelObj, &block, true);
}

void HudTeamPreview::SetVisible(bool visible)
{
    mVisible = visible;
    if (mTouchPosObj != nullptr)
        mTouchPosObj->SetActive(visible);
    if (mModelObj != nullptr)
        mModelObj->SetActive(visible);
    if (mPathwayObj != nullptr)
        mPathwayObj->SetActive(visible && mEntrance != nullptr);
}

void HudTeamPreview::UpdateModel(const UnitData* unitData)
{
    // Ended before the swap, so a pop-up begun for the old model does not go on with the new one
    // and hide it.
    mPopupRoutine.Stop();
    // Loaded opaque: its alpha comes with the pop-up.
    if (HudSpawnInfo::PreviewModel::ReplaceModel(mHudUI != nullptr ? mHudUI->Player() : nullptr, unitData,
                                                 false, mUnitData, mModelObj, mModelTm, mTouchPosObj,
                                                 mTouchPosTm))
        mOrgScale = mModelTm->LocalScale();
}

void HudTeamPreview::Clear()
{
    // Stopped before the objects are destroyed, as its callbacks work on the model and the
    // visibility.
    mPopupRoutine.Stop();
    HudUtil::DestroyAndClear(mModelObj);
    HudUtil::DestroyAndClear(mPathwayObj);
    HudUtil::DestroyAndClear(mTouchPosObj);
    mModelTm = nullptr;
    mTouchPosTm = nullptr;
    mUnitData = nullptr;
    mEntrance = nullptr;
    mVisible = false;
}

}  // namespace Torka
