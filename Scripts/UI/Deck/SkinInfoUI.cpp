/*
 * Shows a card's unit as a turning 3D model, lets the player try its looks and applies an owned
 * one. Init lists the skin ids, loads a background and builds the model. RefreshSkinPreview swaps
 * the model and passes it to the touch component, which turns it on a drag and plays an attack on
 * a tap. Selection marks and skin ids share one index, where 0 is the unit's default look. The
 * background, the model and the loaded sounds are not part of the layer's own node, so both Close
 * and OnDestroy give them back.
 */
#include "Scripts/UI/Deck/SkinInfoUI.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Host/Camera.h"
#include "Host/ClipPlayer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/ShadowMesh.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/CommandRecords.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

constexpr std::string_view kSelectTag = "Skin_Select";
constexpr std::string_view kSelectSuffix = "_Select";
constexpr float kAttackFade = 0.1f;

// Builds the per-slot binding names: "HaveSkin" with index 2 gives "HaveSkin2".
std::string NumberedKey(const char* name, std::size_t index)
{
    return name + std::to_string(index);
}

// The new turn is multiplied from the left, so it is about the parent's up axis; a model that is
// itself tilted still spins upright.
void TurnAboutUp(Host::Transform& tm, float degrees)
{
    tm.SetLocalRotation(Host::Quaternion::AngleAxis(degrees, Host::Vector3::Up()) * tm.LocalRotation());
}

// Has to be repeated for each new model, because the shadows are components of the model's own
// children.
void MarkShadowsNonUnit(Host::SceneObject& model)
{
    for (ShadowMesh* shadow : model.GetComponentsInChildren<ShadowMesh>(true))
        shadow->InitNonUnit();
}

// Accepts null, so callers can pass a reference whose object is already gone.
void DestroyInWorld(Host::SceneObject* obj)
{
    if (obj != nullptr)
        Host::World::Current().GetScene().Destroy(*obj);
}

// The first effect of the unit, in its comma-separated list, that gives a shield.
bool HasShieldEffect(const UnitData& unit, const BattleDatasheet& sheet)
{
    std::string_view list = unit.effectIds;
    while (!list.empty()) {
        // Cuts one id off the front per pass: "a1, b2" gives "a1" and leaves " b2", whose blank is
        // trimmed below. Without a comma the rest is the last id and the list becomes empty, which
        // ends the loop.
        const std::size_t comma = list.find(',');
        std::string_view id = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        // The cast is needed because std::isspace is undefined for negative char values.
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.front())))
            id.remove_prefix(1);
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back())))
            id.remove_suffix(1);
        const auto found = sheet.EffectData.find(std::string(id));
        if (found != sheet.EffectData.end() && found->second != nullptr &&
            found->second->type == EffectType::shieldHp)
            return true;
    }
    return false;
}

// The card's row names its unit. When the row is missing or names none, the card id itself is
// tried as the unit id. Returns null if no such unit exists or the data is not loaded.
std::shared_ptr<UnitData> UnitOfCard(const std::string& cardId)
{
    const auto& gameData = GetGameData();
    const BattleDatasheet* sheet = gameData ? gameData->BattleDatasheet.get() : nullptr;
    if (sheet == nullptr)
        return nullptr;
    std::string unitId = cardId;
    if (const auto card = sheet->CardData.find(cardId); card != sheet->CardData.end() && card->second)
        if (!card->second->unit.empty())
            unitId = card->second->unit;
    const auto unit = sheet->UnitData.find(unitId);
    return unit != sheet->UnitData.end() ? unit->second : nullptr;
}

}  // namespace

// ---- SkinInfoUI

std::string SkinInfoUI::SkinIconOf(const std::string& asset)
{
    // Replaces the asset's first three characters by nothing and adds the icon suffix: "ab_Tank"
    // gives "Tank_Icon1". An asset shorter than three characters gives just "_Icon1", where substr
    // alone would throw.
    return (asset.size() >= 3 ? asset.substr(3) : std::string()) + "_Icon1";
}

SkinInfoUI::SkinInfoUI() = default;

// Only the base is copied: the model, background, routine and close action stay with the layer
// that owns them.
SkinInfoUI::SkinInfoUI(const SkinInfoUI& other) : Cloneable(other) {}

SkinInfoUI::~SkinInfoUI() = default;

// The object that turns: an empty placeholder or, once a look is loaded, the model itself. Null
// when neither exists.
Host::Transform* SkinInfoUI::Holder() const
{
    Host::SceneObject* holder = mHolder.Get();
    return holder != nullptr ? &holder->GetTransform() : nullptr;
}

SkinInfoUI* SkinInfoUI::Open(const std::string& cardId, DetailInfoUnitUI* detailInfoUnitUI,
                             UnitFaction faction, std::function<void()> onClose)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    SkinInfoUI* layer = manager != nullptr ? manager->AddLayer<SkinInfoUI>() : nullptr;
    if (layer != nullptr)
        layer->Init(cardId, detailInfoUnitUI, faction, std::move(onClose));
    return layer;
}

// The order matters: InitSkinList picks the current skin that the first RefreshSkinPreview loads,
// and the bindings at the end need the finished id list.
void SkinInfoUI::Init(const std::string& cardId, DetailInfoUnitUI* detailInfoUnitUI, UnitFaction faction,
                      std::function<void()> onClose)
{
    mDetailInfoUnitUI = detailInfoUnitUI;
    // The unit detail right below would cover the model: it is hidden while the popup is open.
    if (detailInfoUnitUI != nullptr)
        detailInfoUnitUI->SetLayerOcclusion(false);
    mCardId = cardId;
    const auto& gameData = GetGameData();
    if (gameData) {
        const auto found = gameData->UnitRenderData.find(cardId);
        if (found != gameData->UnitRenderData.end())
            mRenderData = found->second;
    }
    if (mRenderData == nullptr)
        OstrelLib::LDebug::Warn(
            "UnitRenderData has no row \"{}\": the skin popup shows the card without a model", cardId);
    mUnitFaction = faction;
    // Without a render row the scale counts as 1, so the preview factor alone sets the size.
    mPreviewScale = (mRenderData != nullptr ? mRenderData->scale : 1.0f) * PreviewScaleFactor;
    mOnClose = std::move(onClose);

    InitSkinList();

    // The preview: the background, then an empty holder turned to its resting angle, then the look.
    if (SceneData* scene = RenderServices::Scene())
        mBackground = scene->LoadLobbyBackground(BackgroundPath);
    Host::Scene& world = Host::World::Current().GetScene();
    Host::SceneObject& holder = world.CreateObject("SkinHolder", mBackground.Get());
    // The angle is kept in radians but AngleAxis takes degrees, hence the conversion; pi / 2 would
    // become 90.
    holder.GetTransform().SetLocalRotation(Host::Quaternion::AngleAxis(
        HolderAngleRad * 180.0f / std::numbers::pi_v<float>, Host::Vector3::Up()));
    mHolder = &holder;
    RefreshSkinPreview();
    if (Host::SceneObject* model = mPreviewObj.Get())
        MarkShadowsNonUnit(*model);
    if (Host::SceneObject* target = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "SkinPreview")) {
        // The component is added after the first RefreshSkinPreview, which could not reach it yet,
        // so the model is handed over here. Later looks arrive through RefreshPreview.
        SkinPreview& preview = target->AddComponent<SkinPreview>();
        mSkinPreview = &preview;
        preview.Init(this, mCardId, mPreviewObj.Get());
    }

    // The bindings.
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), NimbraRoot());
    mDatayard = &node;
    node.Set("Close", NimbraValue::Function([this] { Close(false); }));
    node.Set("OnUseButton", NimbraValue::Function([this] { OnUseButton(); }));
    node.Set("SkinSelect", NimbraValue::Function([this](const std::string& id) { OnSkinSelected(id); }));
    node.Set("OnTooltipButton", NimbraValue::Function([this] { OnTooltipButton(); }));
    node.Set("Skin_Image_S0", SkinIconOf(mRenderData != nullptr ? mRenderData->asset : std::string()));
    const SkinInven* inven =
        GetAccount() != nullptr ? GetAccount()->GetSkinInvenOrNull(mUnitFaction) : nullptr;
    // Slot 0, the default look, needs no purchase and has no new flag, so the loop starts at 1.
    for (std::size_t i = 1; i < mSkinIds.size(); ++i) {
        const int32_t id = mSkinIds[i];
        std::string asset;
        if (gameData)
            if (const auto row = gameData->SkinData.find(id); row != gameData->SkinData.end() && row->second)
                asset = row->second->asset;
        node.Set(NumberedKey("Skin_Image_S", i), SkinIconOf(asset));
        node.Set(NumberedKey("HaveSkin", i), true);
        // Without an inventory for the faction, each of these skins counts as not purchased.
        node.Set(NumberedKey("NotPurchased", i), inven == nullptr || !inven->Skins.contains(id));
        PublishNewFlag(i);
    }
}

void SkinInfoUI::InitSkinList()
{
    mSkinIds = {0};
    // The ids are sorted to give a fixed slot order behind the default look: rows 12 and 7 give 0,
    // 7, 12. The marks collected below are matched by position, so their hierarchy order has to
    // follow it.
    std::vector<int32_t> rows = SkinInven::GetCardSkins(mCardId);
    std::sort(rows.begin(), rows.end());
    mSkinIds.insert(mSkinIds.end(), rows.begin(), rows.end());

    mSkinSelects.clear();
    for (Nimbra::NimbraTag* tag : Owner().GetComponentsInChildren<Nimbra::NimbraTag>(true))
        if (tag->Name == kSelectTag) {
            // All marks start hidden; the one for the active skin is shown at the end.
            tag->Owner().SetActive(false);
            mSkinSelects.emplace_back(&tag->Owner());
        }

    const SkinInven* inven =
        GetAccount() != nullptr ? GetAccount()->GetSkinInvenOrNull(mUnitFaction) : nullptr;
    // Stays 0, the default look, when there is no inventory or no listed skin is active.
    std::size_t current = 0;
    if (inven != nullptr)
        for (std::size_t i = 0; i < mSkinIds.size(); ++i)
            if (inven->IsActiveSkin(mSkinIds[i])) {
                current = i;
                break;
            }
    mCurrentSkinId = mSkinIds[current];
    if (current < mSkinSelects.size())
        if (Host::SceneObject* mark = mSkinSelects[current].Get())
            mark->SetActive(true);
}

void SkinInfoUI::PublishNewFlag(std::size_t index)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // Does nothing before Init has installed the node, for an index outside the list, or for the
    // default look.
    if (node == nullptr || index >= mSkinIds.size() || index == 0)
        return;
    const SkinInven* inven =
        GetAccount() != nullptr ? GetAccount()->GetSkinInvenOrNull(mUnitFaction) : nullptr;
    node->Set(NumberedKey("IsNewSkin", index), inven != nullptr && inven->IsNewSkin(mSkinIds[index]));
}

// Loads the model of mCurrentSkinId in place of the present holder, then brings rotation, shield,
// shadows and the touch component over to it.
void SkinInfoUI::RefreshSkinPreview()
{
    const std::string baseAsset = mRenderData != nullptr ? mRenderData->asset : std::string();
    const std::string asset = BattleUtil::GetUnitAsset(mCurrentSkinId, baseAsset);
    Host::Transform* holder = Holder();
    // Read before the old holder is destroyed, so the new look faces the way the previous one did.
    const Host::Quaternion rotation =
        holder != nullptr ? holder->LocalRotation() : Host::Quaternion::Identity();
    Host::SceneObject* bg = mBackground.Get();
    Host::SceneObject* model = OstrelLib::LUtil::Instantiate(
        "CH/" + asset, bg != nullptr ? &bg->GetTransform() : nullptr, Host::Vector3(0, 0, 0), rotation);
    // A look without a model keeps the one shown.
    if (model == nullptr)
        return;
    if (mHolder.Get() != model)
        DestroyInWorld(mHolder.Get());
    // The model becomes the holder itself, so the rotation routine and drags act on it directly.
    mHolder = model;
    mPreviewObj = model;
    model->GetTransform().SetLocalScale(Host::Vector3(mPreviewScale, mPreviewScale, mPreviewScale));
    ObjectStart();

    mShieldObj = nullptr;
    const auto& gameData = GetGameData();
    const std::shared_ptr<UnitData> unit = UnitOfCard(mCardId);
    // The shield is created as a child of the model, so it turns with it and goes when the model
    // is destroyed.
    if (unit != nullptr && gameData && gameData->BattleDatasheet &&
        HasShieldEffect(*unit, *gameData->BattleDatasheet))
        mShieldObj = OstrelLib::LUtil::Instantiate("CH/" + asset + "_Shield", &model->GetTransform(),
                                                   Host::Vector3(0, 0, 0), Host::Quaternion::Identity());
    if (Host::SceneObject* shield = mShieldObj.Get())
        shield->GetTransform().SetLocalScale(Host::Vector3(1, 1, 1));

    MarkShadowsNonUnit(*model);
    if (SkinPreview* preview = mSkinPreview.Get())
        preview->RefreshPreview(model);
}

Host::Routine SkinInfoUI::Rotate()
{
    for (;;) {
        co_yield nullptr;
        // The holder is fetched anew each frame, since choosing a look replaces it. Scaling by the
        // frame time keeps the speed the same at any frame rate: at 0.02 s a frame, a speed of 50
        // turns it by 1 degree.
        if (Host::Transform* holder = Holder())
            TurnAboutUp(*holder, RotateSpeed * Host::World::Current().DeltaTime());
    }
}

void SkinInfoUI::ObjectStop()
{
    mRoutine.Stop();
}

void SkinInfoUI::ObjectStart()
{
    mRoutine.Start(this, Rotate());
}

// The sign is reversed, so a positive y, which comes from a touch moving towards larger x, turns
// the holder by a negative angle.
void SkinInfoUI::ObjectTurn(float y)
{
    if (Host::Transform* holder = Holder())
        TurnAboutUp(*holder, -Host::World::Current().DeltaTime() * y);
}

void SkinInfoUI::OnUpdate()
{
    LUILayerBase::OnUpdate();
    if (mBackground.Get() != nullptr)
        if (SceneData* scene = RenderServices::Scene())
            scene->UpdateScene();
    // The model can change with each selection, so the colour is applied every frame to whichever
    // one is current.
    if (Host::SceneObject* model = mPreviewObj.Get())
        UnitMaterial::ApplyTeamColor(*model, true, OstrelLib::LVector2(0, 0));
}

void SkinInfoUI::OnSkinSelected(const std::string& clickId)
{
    PlayUISound2();
    // A mark belongs to a button by name: click id "A" selects the mark named "A_Select". The loop
    // runs on after a match, because it also hides the other marks.
    const std::string name = clickId + std::string(kSelectSuffix);
    for (std::size_t i = 0; i < mSkinSelects.size(); ++i) {
        Host::SceneObject* mark = mSkinSelects[i].Get();
        if (mark == nullptr)
            continue;
        if (mark->Name() != name || i >= mSkinIds.size()) {
            mark->SetActive(false);
            continue;
        }
        mark->SetActive(true);
        mCurrentSkinId = mSkinIds[i];
        // The skin must be marked as seen before PublishNewFlag reads the inventory again, or its
        // new flag would stay lit.
        if (SkinInven* inven =
                GetAccount() != nullptr ? GetAccount()->GetSkinInvenOrNull(mUnitFaction) : nullptr)
            inven->SetOldSkin(mCurrentSkinId);
        PublishNewFlag(i);
        // DestroyPreview leaves a holder with the old model's turn, which RefreshSkinPreview
        // reads, so these calls must keep this order.
        ObjectStop();
        DestroyPreview();
        RefreshSkinPreview();
    }
}

// The model goes; the holder becomes an empty object at the model's turn, so the next look keeps it.
void SkinInfoUI::DestroyPreview()
{
    // With no model there is nothing to replace, so a repeated call changes nothing and creates no
    // extra holder.
    Host::SceneObject* model = mPreviewObj.Get();
    if (model == nullptr)
        return;
    Host::SceneObject* bg = mBackground.Get();
    Host::SceneObject& holder = Host::World::Current().GetScene().CreateObject("SkinHolder", bg);
    holder.GetTransform().SetLocalRotation(model->GetTransform().LocalRotation());
    mHolder = &holder;
    DestroyInWorld(model);
    mPreviewObj = nullptr;
    mShieldObj = nullptr;
}

void SkinInfoUI::OnTooltipButton()
{
    Nimbra::NimbraDatayard* root = NimbraRoot();
    // The active widget of the root's context serves as the tooltip's anchor; without a root,
    // context or widget the anchor is null.
    Nimbra::NimbraWidget* widget =
        root != nullptr && root->Context() ? root->Context()->ActiveWidget() : nullptr;
    mActiveTooltip = widget != nullptr ? &widget->Owner() : nullptr;
    Tooltip::ShowGuideTooltip(mActiveTooltip.Get(), nullptr, std::nullopt, "Tooltip_Guide_Skin");
}

void SkinInfoUI::OnUseButton()
{
    const SkinInven* inven =
        GetAccount() != nullptr ? GetAccount()->GetSkinInvenOrNull(mUnitFaction) : nullptr;
    // Id 0, the default look, can be used without owning anything. For a skin not owned the popup
    // stays open, so the player can pick another.
    if (mCurrentSkinId != 0 && (inven == nullptr || !inven->HaveSkin(mCurrentSkinId))) {
        LobbyUtil::ShowNotify(TextOrId("System.Message.LockSkin"), true);
        return;
    }
    // Activation comes before Close, which refreshes the card icons and so should find the new
    // skin in the inventory.
    ActivateSkin();
    Close(false);
}

// The local inventory changes at once, without waiting for the server's answer; no reply handler
// is passed. The request is filled and sent even when the account has no inventory here.
void SkinInfoUI::ActivateSkin()
{
    if (SkinInven* inven = GetAccount() != nullptr ? GetAccount()->GetSkinInvenOrNull(mUnitFaction) : nullptr)
        inven->ActivateSkin(mCardId, mCurrentSkinId);
    C_ActivateSkin request;
    request.Faction = mUnitFaction;
    request.CardId = mCardId;
    request.SkinId = mCurrentSkinId;
    if (ServerComm* comm = GetServerComm())
        comm->Send<S_ApplySkin>("ActivateSkin", request, {});
}

// Updates the tiles of this card in the deck tab, the tile being placed and the unit detail, so
// they match the active skin. Layers that are not open are skipped.
void SkinInfoUI::RefreshSkinIcons()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        if (LobbyUI* lobby = manager->GetLayer<LobbyUI>())
            if (DeckUI* deck = lobby->GetTab<DeckUI>()) {
                for (const auto& [id, card] : deck->AllCards())
                    if (card != nullptr && card->ItemData().OrgCardId() == mCardId)
                        card->RefreshSkinIcon();
                if (CardItemObj* placed = deck->PlaceCard();
                    placed != nullptr && placed->ItemData().OrgCardId() == mCardId)
                    placed->RefreshSkinIcon();
            }
    if (DetailInfoUnitUI* detail = mDetailInfoUnitUI.Get())
        detail->RefreshSkinIcon();
}

void SkinInfoUI::ReleaseBackground()
{
    Host::SceneObject* bg = mBackground.Get();
    // The reference is cleared first, so a second call, as when OnDestroy follows Close, returns
    // early.
    mBackground = nullptr;
    if (bg == nullptr)
        return;
    if (SceneData* scene = RenderServices::Scene())
        scene->ClearLobbyBackground(bg);
}

void SkinInfoUI::Close(bool immediate)
{
    if (IsClosing())
        return;
    PlayUISound2();
    if (SkinPreview* preview = mSkinPreview.Get())
        preview->ReleaseSound();
    ObjectStop();
    // DestroyPreview leaves an empty holder behind, so the holder is removed right after it. The
    // background, under which both were created, goes last.
    DestroyPreview();
    DestroyInWorld(mHolder.Get());
    mHolder = nullptr;
    ReleaseBackground();
    RefreshSkinIcons();
    if (DetailInfoUnitUI* detail = mDetailInfoUnitUI.Get())
        detail->SetLayerOcclusion(true);
    // The action is moved into a local before the call, so it runs from its own copy and not from
    // the member.
    if (std::function<void()> onClose = std::move(mOnClose))
        onClose();
    LUILayerBase::Close(immediate);
}

void SkinInfoUI::OnBackButton()
{
    LUILayerBase::OnBackButton();
    ObjectStop();
}

// A popup torn down without closing (the world going) still gives its background and sounds back.
void SkinInfoUI::OnDestroy()
{
    // After a normal Close the steps below find nothing left: the model, holder and background
    // references are null and the sound name is empty.
    mRoutine.Stop();
    if (SkinPreview* preview = mSkinPreview.Get())
        preview->ReleaseSound();
    DestroyPreview();
    DestroyInWorld(mHolder.Get());
    mHolder = nullptr;
    ReleaseBackground();
    LUILayerBase::OnDestroy();
}

// ---- SkinPreview

SkinPreview::SkinPreview() = default;

SkinPreview::SkinPreview(const SkinPreview& other) : Cloneable(other) {}

SkinPreview::~SkinPreview() = default;

// Press and drag are both bound to this component's object, and OnPress tells a tap from a drag by
// mIsDragging. The card id has to be set before RefreshPreview, which uses it to look up the
// animation mapping.
void SkinPreview::Init(SkinInfoUI* skinInfoUI, const std::string& cardId, Host::SceneObject* previewObject)
{
    mSkinInfoUI = skinInfoUI;
    mCardId = cardId;
    OstrelLib::Engine::LClickable::SetPressAction(Owner(), "", [this](bool down) { OnPress(down); });
    OstrelLib::Engine::LClickable::SetDragAction(
        Owner(), "", [this] { OnDragStart(); }, [this](OstrelLib::LVector2) { OnDrag(); },
        [this] { OnDragEnd(); });
    RefreshPreview(previewObject);

    const auto& gameData = GetGameData();
    mUnitData = UnitOfCard(cardId);
    // The muzzle effects are reached in steps, from unit to weapon to effect row. A missing link
    // leaves mMuzzles empty, and an attack then shows no muzzle effect.
    if (gameData && gameData->BattleDatasheet && mUnitData != nullptr)
        mWeaponData = BattleUtil::GetWeaponData(*gameData->BattleDatasheet, mUnitData->weapon);
    if (gameData && mWeaponData != nullptr) {
        const auto fx = gameData->WeaponFXData.find(mWeaponData->fxId);
        if (fx != gameData->WeaponFXData.end() && fx->second != nullptr) {
            mWeaponFXData = fx->second;
            mMuzzles = mWeaponFXData->muzzles;
        }
    }
    if (gameData) {
        const auto sound = gameData->UnitSound.find(cardId);
        if (sound != gameData->UnitSound.end())
            mSoundData = sound->second;
    }
}

void SkinPreview::RefreshPreview(Host::SceneObject* previewObject)
{
    // The previous model's sounds are released before the name is overwritten below; otherwise
    // they would stay loaded.
    ReleaseSound();
    mPreviewObject = previewObject;
    // A new look starts its attack cycle from the beginning.
    mAttackStep = 0;
    mAnim = previewObject != nullptr ? previewObject->GetComponent<Host::ClipPlayer>() : nullptr;
    // Built even when the model has no clip player, so the calls below have a state to work on.
    // The card's remapping must be in place before the attack states are looked up.
    mAnimState = std::make_unique<UnitAnimation::State>(mAnim, 0);
    if (const auto& gameData = GetGameData()) {
        const auto row = gameData->AnimationMapping.find(mCardId);
        if (row != gameData->AnimationMapping.end())
            mAnimState->Remapping(row->second.get());
    }
    // These pointers come from the state object just replaced, so they are fetched again for each
    // look.
    mAttackStart = mAnimState->GetState(AnimType::Attack_Start, 0);
    mAttackReload = mAnimState->GetState(AnimType::Attack_Reload, 0);
    mAttackShot = mAnimState->GetState(AnimType::Attack_Shot, 0);
    if (mAnim != nullptr && !mAnim->PlayOnCreate.empty())
        mAnim->Play(mAnim->PlayOnCreate);
    if (SoundGroup* group = previewObject != nullptr ? previewObject->GetComponent<SoundGroup>() : nullptr)
        mLoadedSound = group->Load();
}

// By the group's name: the model that carried it may be gone already.
void SkinPreview::ReleaseSound()
{
    if (!mLoadedSound.empty())
        SoundGroup::ReleaseSoundGroup(mLoadedSound);
    // Clearing the name makes a second release do nothing.
    mLoadedSound.clear();
}

// Prefers the scene's UI camera and falls back to the UI manager's. Without either, the raw screen
// position is returned, so the result is then in screen units.
OstrelLib::LVector2 SkinPreview::TouchPos() const
{
    Host::Vector3 p = Host::TouchInput::CurrentTouch().pos;
    const SceneData* scene = RenderServices::Scene();
    const Host::Camera* camera = scene != nullptr ? scene->UICamera() : nullptr;
    if (camera == nullptr)
        if (const OstrelLib::Engine::LUILayerManager* manager = UIManager())
            camera = manager->UICamera();
    if (camera != nullptr)
        p = camera->ScreenToWorldPoint(p);
    return {p.x, p.y};
}

void SkinPreview::OnDragStart()
{
    if (mSkinInfoUI != nullptr)
        mSkinInfoUI->ObjectStop();
    // The first OnDrag measures from here, so the model does not jump by the distance from an
    // earlier drag.
    mPrevPos = TouchPos();
}

void SkinPreview::OnDrag()
{
    mIsDragging = true;
    mCurrPos = TouchPos();
    // Only the horizontal movement since the last call counts: going from x 1.0 to 1.2 passes 0.2
    // times DragTurnFactor, which ObjectTurn then scales by the frame time.
    if (mSkinInfoUI != nullptr)
        mSkinInfoUI->ObjectTurn((mCurrPos.X - mPrevPos.X) * DragTurnFactor);
    mPrevPos = mCurrPos;
}

void SkinPreview::OnDragEnd()
{
    if (mSkinInfoUI != nullptr)
        mSkinInfoUI->ObjectStart();
}

void SkinPreview::OnPress(bool down)
{
    if (down) {
        if (mSkinInfoUI != nullptr)
            mSkinInfoUI->ObjectStop();
        // A timer left from an earlier tap would start the rotation again under the finger.
        mStopTimer.Stop();
        return;
    }
    // A release without a drag is a tap: it plays the attack, and the timer gets the model turning
    // again after StopTimerSec. After a drag, OnDragEnd restarts the rotation instead.
    if (!mIsDragging) {
        PlayAttack();
        mStopTimer.Start(this, StopTimer());
    }
    mIsDragging = false;
}

Host::Routine SkinPreview::StopTimer()
{
    for (;;) {
        co_yield Host::Wait::Seconds(StopTimerSec);
        if (mSkinInfoUI != nullptr)
            mSkinInfoUI->ObjectStart();
    }
}

bool SkinPreview::IsAttackPlaying() const
{
    if (mAnim == nullptr)
        return false;
    // States the model does not have are null and are skipped.
    for (const AnimState::StateInfo* si : {mAttackStart, mAttackShot, mAttackReload})
        if (si != nullptr && mAnim->IsPlaying(si->State->Name()))
            return true;
    return false;
}

// Plays one part of the attack per tap. With start and reload clips the taps run through start,
// shot and reload, then begin again; without both, each tap is a complete shot.
void SkinPreview::PlayAttack()
{
    // Units with either of these two weapons show no attack at all: no clip, muzzle effect or
    // sound.
    if (mUnitData != nullptr &&
        (mUnitData->weapon == "GO_Lig_Wurfrahmen40" || mUnitData->weapon == "GO_Lig_Wurfrahmen40_CM"))
        return;
    if (mAnimState == nullptr)
        return;
    if (mAttackStart == nullptr || mAttackReload == nullptr) {
        // The running clip is stopped first, so a quick second tap restarts the shot.
        if (mAnim != nullptr && mAnim->IsPlaying())
            mAnim->Stop();
        mAnimState->PlayClip(mAttackShot, 1, kAttackFade, 0);
        PlayMuzzle();
        PlaySound();
        return;
    }
    // A tap during a running part is ignored and does not advance the step, so no part of the
    // cycle is skipped.
    if (IsAttackPlaying())
        return;
    switch (mAttackStep) {
    case 0:
        mAnimState->PlayClip(mAttackStart, 1, kAttackFade, 0);
        break;
    case 1:
        mAnimState->PlayClip(mAttackShot, 1, kAttackFade, 0);
        // Muzzle effect and sound belong to the shot alone; the start and reload steps play just
        // their clip.
        PlayMuzzle();
        PlaySound();
        break;
    default:
        mAnimState->PlayClip(mAttackReload, 1, kAttackFade, 0);
        break;
    }
    // Counts 0, 1, 2 and back to 0, matching the three cases above.
    mAttackStep = (mAttackStep + 1) % 3;
}

void SkinPreview::PlayMuzzle()
{
    mLastMuzzles.clear();
    ObjectPool* pool = RenderServices::Pool();
    Host::SceneObject* model = mPreviewObject.Get();
    for (auto it = mMuzzles.rbegin(); it != mMuzzles.rend(); ++it) {
        std::string path = *it;
        constexpr std::string_view tag = "[IFF]";
        // Puts "Blue" in place of each tag: "Flash_[IFF]_A" becomes "Flash_Blue_A", loaded as
        // "FX/Flash_Blue_A". The search goes on from the replaced spot, and since the new text
        // does not contain the tag, the loop ends.
        for (std::size_t at = path.find(tag); at != std::string::npos; at = path.find(tag, at))
            path.replace(at, tag.size(), "Blue");
        mLastMuzzles.push_back(path);
        Host::SceneObject* obj = pool != nullptr ? pool->AcquireObject("FX/" + path, nullptr) : nullptr;
        if (obj == nullptr)
            continue;
        FXComp* fx = obj->GetComponent<FXComp>();
        if (fx == nullptr || model == nullptr) {
            // An object exists here only if the pool does, so the pool needs no check of its own.
            // One without an effect component, or with no model to attach to, goes straight back.
            pool->ReleaseObject(obj);
            continue;
        }
        fx->SetAssetPath(path);
        // The effect follows the model, and its object is destroyed when it reports its end.
        fx->AttachTo(*model, [](FXComp* done) {
            if (done != nullptr)
                DestroyInWorld(&done->Owner());
        });
    }
}

void SkinPreview::PlaySound()
{
    // Without a sound row for the card the shot stays silent.
    if (mSoundData != nullptr)
        SoundGroup::PlaySound(mSoundData->weapon);
}

}  // namespace Torka
