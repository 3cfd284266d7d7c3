/*
 * Shows the skin a crate gave: the unit's model turns before a lobby background while the skin's
 * gems are counted into the account total. ShowSkinMotion, a step of the opening show, opens the
 * layer, calls Init, waits in SkinPreviewDown and closes it again. The gems are already on the
 * account by then, so the count starts at the total less the skin's share. The layer can vanish
 * during a wait, so the count looks it up again after each one. ReleasePreview hands back model
 * and background, whether the layer is closed or destroyed.
 */
#include "Scripts/UI/Reward/RewardBox_SkinUI.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/AssetStore.h"
#include "Host/ClipPlayer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/ShadowMesh.h"
#include "Scripts/BattleRender/UnitMaterial.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/SkinInfoUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

constexpr const char* kSkinPaperFlipClip = "Reward_Paper_Flip";

int32_t AccountGem()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->TotalGem : 0;
}

// A card missing from the datasheet, or a missing datasheet, counts as not epic, so RemainCount
// keeps such a card in its number.
bool IsEpicCard(const std::string& cardId)
{
    const auto& data = GetGameData();
    const BattleDatasheet* sheet = data != nullptr ? data->BattleDatasheet.get() : nullptr;
    if (sheet == nullptr)
        return false;
    const auto card = sheet->CardData.find(cardId);
    return card != sheet->CardData.end() && card->second != nullptr &&
           card->second->rarity == CardRarity::epic;
}

// A template in a bundle or the built-in assets; asked without logging a miss (most units have no shield).
bool HasTemplate(const std::string& path)
{
    for (const auto& bundle : OstrelLib::Engine::LAssetBundle::Bundles())
        if (bundle != nullptr && bundle->Contains(path, Host::AssetType::Template))
            return true;
    return Host::AssetStore::BuiltIn().Contains(path, Host::AssetType::Template);
}

}  // namespace

RewardBox_SkinUI::RewardBox_SkinUI() = default;

// As only the base is copied, the copy owns no model or background and cannot release those of the
// original.
RewardBox_SkinUI::RewardBox_SkinUI(const RewardBox_SkinUI& other) : Cloneable(other) {}

RewardBox_SkinUI::~RewardBox_SkinUI() = default;

// A skin without a data row gives an empty image name.
std::string RewardBox_SkinUI::GetSkinImage(int32_t skinId)
{
    const std::shared_ptr<SkinData> row = LobbyUtil::FindSkin(skinId);
    return row != nullptr ? SkinInfoUI::SkinIconOf(row->asset) : std::string();
}

// Counts entries of Cards, not copies of a card. With 5 entries, 2 of them epic, the result is 5 -
// 2 + 1 = 4; the added 1 matches the one in TotalCount.
int32_t RewardBox_SkinUI::RemainCount(const RewardBoxTakeResult& rewardBoxTakeResult)
{
    const auto epic = std::count_if(rewardBoxTakeResult.Cards.begin(), rewardBoxTakeResult.Cards.end(),
                                    [](const auto& entry) { return IsEpicCard(entry.first); });
    return static_cast<int32_t>(rewardBoxTakeResult.Cards.size()) - static_cast<int32_t>(epic) + 1;
}

// InitRenderData has to come before InitSkinPreview, which needs the render row and the scale it
// finds. The skin id is read before the result is moved into its member, since the parameter is
// empty afterwards.
void RewardBox_SkinUI::Init(Nimbra::NimbraDatayard* parent,
                            std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult)
{
    // 1.
    mSkinId = rewardBoxTakeResult != nullptr ? rewardBoxTakeResult->SkinId : 0;
    mFadeInTween = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::TweenAlpha>(*this, "FadeInTween");
    mRewardBoxTakeResult = std::move(rewardBoxTakeResult);
    // 2., 3.
    InitRenderData();
    InitSkinPreview();
    // 4.
    mRoutine.Start(this, RotateObject());
    // 5.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    // Has to be set before PublishGems below, which does nothing without a node.
    mDatayard = &node;
    mValueScaleTween = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::TweenScale>(*this, "ValueScaleTween");
    // 6.
    const int32_t skinGem = mRewardBoxTakeResult != nullptr ? mRewardBoxTakeResult->SkinGem : 0;
    TorkaString* strings = String();
    node.Set("UnitName", strings != nullptr ? strings->UnitName(mCardId) : mCardId);
    node.Set("HaveSkin", skinGem > 0);
    node.Set("Skin", GetSkinImage(mSkinId));
    // The starting point of the count: a balance of 120 that includes 20 skin gems is published as
    // TotalGem 100 and SkinGem 20.
    PublishGems(AccountGem() - skinGem, skinGem);
    const int32_t cards =
        mRewardBoxTakeResult != nullptr ? static_cast<int32_t>(mRewardBoxTakeResult->Cards.size()) : 0;
    // Without a take result both counts are 1.
    node.Set("RemainCount", mRewardBoxTakeResult != nullptr ? RemainCount(*mRewardBoxTakeResult) : 1);
    node.Set("TotalCount", cards + 1);
}

void RewardBox_SkinUI::InitRenderData()
{
    const std::shared_ptr<SkinData> skin = LobbyUtil::FindSkin(mSkinId);
    if (skin == nullptr) {
        OstrelLib::LDebug::Warn("SkinData has no row {}: the skin reveal shows no model", mSkinId);
        return;
    }
    // Stored before the render data is looked up, so Init can still name the unit when there is no
    // model to show.
    mCardId = skin->cardId;
    const auto& data = GetGameData();
    const auto found = data->UnitRenderData.find(mCardId);
    if (found == data->UnitRenderData.end() || found->second == nullptr) {
        OstrelLib::LDebug::Warn("UnitRenderData has no row \"{}\" (skin {}): the skin reveal shows no model",
                                mCardId, mSkinId);
        return;
    }
    mUnitRenderData = found->second;
    mPreviewScale = mUnitRenderData->scale * PreviewScaleFactor;
}

void RewardBox_SkinUI::InitSkinPreview()
{
    // The background is loaded even when no model can be built, so the reveal still has its scene.
    if (SceneData* scene = RenderServices::Scene())
        mSkinBg = scene->LoadLobbyBackground(SkinBgPath);
    // Without the render row there is no asset to build.
    if (mUnitRenderData == nullptr)
        return;
    const std::string asset = BattleUtil::GetUnitAsset(mSkinId, mUnitRenderData->asset);
    Host::SceneObject* bg = mSkinBg.Get();
    // The model hangs under the background when there is one; otherwise it is created without a
    // parent.
    Host::SceneObject* model = OstrelLib::LUtil::Instantiate(
        "CH/" + asset, bg != nullptr ? &bg->GetTransform() : nullptr, Host::Vector3(0, 0, 0),
        Host::Quaternion::AngleAxis(HolderAngle, Host::Vector3::Up()));
    mPreviewObject = model;
    if (model == nullptr)
        return;
    model->GetTransform().SetLocalScale(Host::Vector3(mPreviewScale, mPreviewScale, mPreviewScale));
    // The shield is attached before the loop below, so that shadows on the shield, a child of the
    // model, are set up along with the model's own.
    CreateShieldObject(asset);
    for (ShadowMesh* shadow : model->GetComponentsInChildren<ShadowMesh>(true))
        shadow->InitNonUnit();
}

void RewardBox_SkinUI::CreateShieldObject(const std::string& asset)
{
    Host::SceneObject* model = mPreviewObject.Get();
    const std::string path = "CH/" + asset + "_Shield";
    if (model == nullptr || !HasTemplate(path))
        return;
    // As a child of the model the shield turns and scales with it. The local scale of 1 set below
    // keeps it at the model's size, whatever scale its template has.
    Host::SceneObject* shield = OstrelLib::LUtil::Instantiate(
        path, &model->GetTransform(), Host::Vector3(0, 0, 0), Host::Quaternion::Identity());
    mShieldObject = shield;
    if (shield != nullptr)
        shield->GetTransform().SetLocalScale(Host::Vector3(1, 1, 1));
}

// Runs until mRoutine is stopped. The turn is speed times frame time, so it does not depend on the
// frame rate: a speed of 30 and a frame of 0.02 s give a step of 0.6.
Host::Routine RewardBox_SkinUI::RotateObject()
{
    for (;;) {
        co_yield nullptr;
        if (Host::SceneObject* model = mPreviewObject.Get()) {
            Host::Transform& tm = model->GetTransform();
            tm.SetLocalRotation(Host::Quaternion::AngleAxis(mRotateSpeed * Host::World::Current().DeltaTime(),
                                                            Host::Vector3::Up()) *
                                tm.LocalRotation());
        }
    }
}

void RewardBox_SkinUI::OnUpdate()
{
    LUILayerBase::OnUpdate();
    // The scene is updated here only while this layer holds a background; the team colour is
    // applied to the model again every frame.
    if (mSkinBg.Get() != nullptr)
        if (SceneData* scene = RenderServices::Scene())
            scene->UpdateScene();
    if (Host::SceneObject* model = mPreviewObject.Get())
        UnitMaterial::ApplyTeamColor(*model, true, OstrelLib::LVector2(0, 0));
}

void RewardBox_SkinUI::PublishGems(int32_t totalGem, int32_t skinGem)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("SkinGem", skinGem);
        node->Set("TotalGem", totalGem);
    }
}

// Hands over to a function that holds a handle, because a member coroutine would keep using `this`
// after the layer had gone.
Host::Routine RewardBox_SkinUI::ShowGemAnimation()
{
    return GemAnimation(this);
}

// On a Ref: the layer may close (the back key, the show's Clear) while the count runs.
Host::Routine RewardBox_SkinUI::GemAnimation(Host::Ref<RewardBox_SkinUI> self)
{
    RewardBox_SkinUI* layer = self.Get();
    if (layer == nullptr)
        co_return;
    // 1.
    const int32_t skinGem = layer->mRewardBoxTakeResult != nullptr ? layer->mRewardBoxTakeResult->SkinGem : 0;
    // With 120 gems on the account and 20 from the skin, `shown` runs from 100 to 120 while
    // `remaining` runs from 20 to 0.
    const int32_t target = AccountGem();
    int32_t shown = target - skinGem;
    int32_t remaining = skinGem;
    // Raised before the first wait, so that SkinPreviewDown sees the count as running from the
    // start.
    layer->mIsPlay = true;
    // 2.
    co_yield Host::Wait::Seconds(PreviewSec);
    if ((layer = self.Get()) == nullptr)
        co_return;
    // 3.
    if (Host::TweenScale* tween = layer->mValueScaleTween.Get()) {
        tween->SetTweenFactor(0);
        tween->PlayForward();
    }
    // 4. The last step stops on the exact amounts, so a count that is not a multiple of the step never
    // shows a negative remainder.
    for (;;) {
        // The inner max turns a negative amount into a step of 0, which ends the loop at once. If
        // GemStep were 3, 7 gems would go in steps of 3, 3 and 1.
        const int32_t step = std::min(GemStep, std::max(remaining, 0));
        shown += step;
        remaining -= step;
        layer->PublishGems(shown, remaining);
        if (remaining <= 0)
            break;
        // One step per frame, so the length of the count depends on the amount and the frame rate.
        co_yield nullptr;
        if ((layer = self.Get()) == nullptr)
            co_return;
    }
    // 5.
    layer->PublishGems(AccountGem(), 0);
    // Cleared only when the count ends with the layer alive. A waiter must therefore also accept a
    // layer that has gone, as SkinPreviewDown does.
    layer->mIsPlay = false;
    if (Host::TweenScale* tween = layer->mValueScaleTween.Get())
        tween->SetEnabled(false);
}

// Can be called twice, from Close and then OnDestroy: the handles are cleared, so the second call
// finds nothing to do. The model goes before the background it hangs under, and the shield goes
// with the model.
void RewardBox_SkinUI::ReleasePreview()
{
    if (Host::SceneObject* model = mPreviewObject.Get())
        Host::World::Current().GetScene().Destroy(*model);
    mPreviewObject = nullptr;
    mShieldObject = nullptr;
    Host::SceneObject* bg = mSkinBg.Get();
    mSkinBg = nullptr;
    if (bg != nullptr)
        if (SceneData* scene = RenderServices::Scene())
            scene->ClearLobbyBackground(bg);
}

void RewardBox_SkinUI::Close(bool immediate)
{
    if (IsClosing())
        return;
    // The rotation stops before the model it turns is destroyed.
    mRoutine.Stop();
    ReleasePreview();
    if (Host::TweenAlpha* fade = mFadeInTween.Get())
        fade->PlayForward();
    LUILayerBase::Close(immediate);
}

// Covers a layer destroyed without Close. After a Close there is nothing left to release.
void RewardBox_SkinUI::OnDestroy()
{
    mRoutine.Stop();
    ReleasePreview();
    LUILayerBase::OnDestroy();
}

// ---- The show's skin step

Host::Routine RewardBoxEnvironment::ShowSkinMotion()
{
    // 1.
    RewardBox_SkinUI* skinUI = OpenLayer<RewardBox_SkinUI>(RewardBox_SkinUI::TemplateName, GoodsUIDepth);
    // Stored in the show so that SkinPreviewDown, which takes no argument, can find the layer.
    SetSkinUI(skinUI);
    if (skinUI != nullptr)
        skinUI->Init(Datayard(), TakeResult());
    const RewardBoxTakeResult* result = TakeResult().get();
    const int32_t skinId = result != nullptr ? result->SkinId : 0;
    const std::shared_ptr<SkinData> row = LobbyUtil::FindSkin(skinId);
    LobbyShell::Record(fmt::format("skin {} card={} gem={}", skinId,
                                   row != nullptr ? row->cardId : std::string(),
                                   result != nullptr ? result->SkinGem : 0));
    // 2.
    PlayBoxShakeAni();
    LobbyUtil::PlayUISound("nextPaper");
    OnClickPaperMotion();
    if (Host::SceneObject* environment = EnvironmentObj())
        PlayAni(Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ClipPlayer>(*environment, "FrontPaper"),
                kSkinPaperFlipClip, 0);
    // 3.
    co_yield SkinPreviewDown();
    // 4.
    if (RewardBox_SkinUI* layer = SkinUI())
        layer->Close(true);
    // Cleared even when the layer had already gone, so no later step picks up the old handle.
    SetSkinUI(nullptr);
}

Host::Routine RewardBoxEnvironment::SkinPreviewDown()
{
    // 1.
    LobbyUtil::PlayUISound("boxAppearElite");
    // 2. Plain waits: skipping shortens neither.
    const RewardBoxTakeResult* result = TakeResult().get();
    Host::Ref<RewardBox_SkinUI> skinUI = SkinUI();
    // Without gems, a result or a layer there is nothing to count, so the step just waits
    // PreviewSec, the same pause that the count makes before its first step.
    if (result == nullptr || result->SkinGem <= 0 || skinUI.Get() == nullptr) {
        co_yield Host::Wait::Seconds(RewardBox_SkinUI::PreviewSec);
    } else {
        co_yield skinUI.Get()->ShowGemAnimation();
        // Goes on waiting only if the count is still marked as running. The condition also ends
        // when the layer disappears, since nobody would then clear the mark.
        if (skinUI.Get() != nullptr && skinUI.Get()->IsPlay())
            co_yield Host::Wait::Until(
                [skinUI] { return skinUI.Get() == nullptr || !skinUI.Get()->IsPlay(); });
    }
    // 3.
    co_yield WaitNextStep(true);
    // 4.
    ResetSkip();
}

}  // namespace Torka
