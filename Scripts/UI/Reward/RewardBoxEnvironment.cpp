/*
 * Runs one crate opening as a chain of coroutine steps over a 3D environment object. Init hides
 * the normal layers, builds the environment and its data node, opens the skip layer and perhaps
 * the strip, then starts ShowRewardDirection, which yields to one step after another and ends in
 * ShowResult. The steps pace themselves with Wait, AniLoop and WaitNextStep, which share the
 * static skip flags that OnSkipButton sets and ResetSkip clears. Scene objects and layers are held
 * through Host::Ref, since they can go while a step is suspended. Clear takes down what Init and
 * the steps set up.
 */
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/Camera.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/World.h"
#include "Scripts/BattleRender/CameraShaker.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/Render/CameraFovUtil.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardBoxListUI.h"
#include "Scripts/UI/Reward/RewardBoxResultUI.h"
#include "Scripts/UI/Reward/RewardBox_SkinUI.h"
#include "Scripts/UI/Reward/RewardBox_UnitUI.h"
#include "Scripts/UI/Reward/SkipUI.h"

#include <fmt/format.h>

namespace Torka {

namespace {

using Nimbra::NimbraTagFindExt::FindNimbraTag;

constexpr float PlainStartWait = 0.5f;
// Seconds between two frame events of AniLoop, and so the precision with which an effect meets its
// moment in a clip.
constexpr float AniStep = 0.1f;

// Empties the reference even when its object has already gone, so a second call finds nothing to
// destroy.
void DestroyAndReset(Host::Ref<Host::SceneObject>& object)
{
    if (Host::SceneObject* o = object.Get())
        OstrelLib::Engine::LExtenstionScene::Destroy(*o);
    object = {};
}

}  // namespace

bool RewardBoxEnvironment::mSkip = false;
bool RewardBoxEnvironment::mNextStep = false;
double RewardBoxEnvironment::mSkipReset = 0;

RewardBoxEnvironment::RewardBoxEnvironment() = default;

RewardBoxEnvironment::~RewardBoxEnvironment()
{
    // The routine refers to this object; the queue clears the show before it lets it go.
    mDirectionRoutine.Stop();
}

// LayerManager and LayerError serve the OpenLayer template, so the header needs neither the UI
// manager's accessor nor the logging header.
OstrelLib::Engine::LUILayerManager* RewardBoxEnvironment::LayerManager()
{
    return UIManager();
}

void RewardBoxEnvironment::LayerError(const std::string& what)
{
    OstrelLib::LDebug::Error("RewardBoxEnvironment: {0}", what);
}

void RewardBoxEnvironment::Init(std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult,
                                bool justAfterAnotherBox)
{
    LobbyShell::Record("RewardBoxEnvironment.Init: " +
                       std::to_string(rewardBoxTakeResult != nullptr ? rewardBoxTakeResult->UniqueId : 0) +
                       (justAfterAnotherBox ? " after another" : ""));
    OstrelLib::Engine::LUILayerManager* manager = LayerManager();
    // 1.
    if (manager != nullptr) {
        // Clear switches the normal layers on again, so each Init needs a Clear after it or the
        // lobby's layers stay hidden.
        manager->SetNormalLayerActive(false);
        // The depth stays unset without a UI camera, and Clear then leaves the camera alone.
        if (Host::Camera* camera = manager->UICamera())
            mUICameraDepth = camera->Depth;
    }
    // 2.
    mRewardBoxTakeResult = std::move(rewardBoxTakeResult);
    // A missing result and a SkinId of 0 or less both count as no skin.
    mHaveResultSkin = mRewardBoxTakeResult != nullptr && mRewardBoxTakeResult->SkinId > 0;
    // 3. Without the template the show still runs (goods, cards, result) on an empty object.
    Host::SceneObject* environment = OstrelLib::LUtil::Instantiate(EnvironmentTemplate);
    if (environment == nullptr) {
        OstrelLib::LDebug::Error("RewardBoxEnvironment: no template \"{0}\"", EnvironmentTemplate);
        environment = &Host::World::Current().GetScene().CreateObject("RewardBoxEnvironment");
    }
    mEnvironmentObj = environment;
    mFxObjs.clear();
    // 4.
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*environment, NimbraRoot());
    mDatayard = &node;
    // The action captures nothing: the skip flags are static, so a late press cannot reach a show
    // object that is gone.
    node.Set("Skip", Nimbra::NimbraValue::Function([] { OnSkipButton(); }));
    // 5.
    if (SkipUI* skip = OpenLayer<SkipUI>(SkipUI::TemplateName, SkipUIDepth)) {
        mSkipUI = skip;
        // The layer is linked to the show's node because that node holds the "Skip" action.
        Nimbra::NimbraDatayard::Link(skip->Owner(), &node);
    }
    // 6.
    if (justAfterAnotherBox || HavePendingRewardBox()) {
        // The condition above needs the result stored in step 2, since HavePendingRewardBox
        // compares the account's first pending crate with it.
        if (RewardBoxListUI* list = OpenLayer<RewardBoxListUI>("RewardBox_List", BoxListUIDepth)) {
            mRewardBoxListUI = list;
            list->Init(&node, mRewardBoxTakeResult);
        }
    }
    // 7.
    ResetSkip();
    // 8.
    mDirectionRoutine.Start(&node, ShowRewardDirection());
}

// Effects come from the pool and go back to it; they are destroyed only when there is no pool any
// more. The list is emptied either way, so a repeated call has no effect.
void RewardBoxEnvironment::ReleaseFx()
{
    const std::shared_ptr<ObjectPool>& pool = GetObjectPool();
    for (Host::Ref<Host::SceneObject>& fx : mFxObjs) {
        if (pool != nullptr)
            pool->ReleaseObject(fx.Get());
        else
            DestroyAndReset(fx);
    }
    mFxObjs.clear();
}

void RewardBoxEnvironment::Clear()
{
    // The effects were placed under the environment, so they go back to the pool before the
    // environment is destroyed below.
    ReleaseFx();
    DestroyAndReset(mFolderObj);
    DestroyAndReset(mRewardBoxObj);
    mRewardBoxAni = {};
    // Only the references are dropped here; the papers hang under the environment, which goes
    // further down.
    mBackPaperObjs.clear();
    // The routine first, so no step reacts to its layer closing under it.
    mDirectionRoutine.Stop();
    // Every layer the show opened, the newest first: the skip layer and the strip, and whatever layer a
    // step that was cut short left open (goods, card, skin, result).
    for (auto it = mOpenedLayers.rbegin(); it != mOpenedLayers.rend(); ++it)
        if (OstrelLib::Engine::LUILayerBase* layer = it->Get())
            layer->Close(true);
    mOpenedLayers.clear();
    mSkipUI = {};
    mRewardBoxListUI = {};
    mRewardBoxSkinUI = {};
    mRewardBoxUnitUI = {};
    // The environment goes after the layers because it carries the data node that the skip layer
    // and the strip were given.
    DestroyAndReset(mEnvironmentObj);
    mDatayard = {};
    if (OstrelLib::Engine::LUILayerManager* manager = LayerManager()) {
        // A draft choice raises the UI camera; a show cut short during one gives the depth back here.
        if (Host::Camera* camera = manager->UICamera(); camera != nullptr && mUICameraDepth)
            camera->Depth = *mUICameraDepth;
        manager->SetNormalLayerActive(true);
    }
    // Forgotten once given back, so a second Clear cannot put an old depth over one set since.
    mUICameraDepth.reset();
}

// The environment, the folder, the open layers, the skip flags and the routine all stay as they
// are; a caller that wants the skip state fresh has to call ResetSkip itself.
void RewardBoxEnvironment::ClearForReopen()
{
    ReleaseFx();
    DestroyAndReset(mRewardBoxObj);
    mRewardBoxAni = {};
}

// Without a result, an account or a first pending crate there is nothing to compare, and the
// answer is false.
bool RewardBoxEnvironment::HavePendingRewardBox() const
{
    if (mRewardBoxTakeResult == nullptr)
        return false;
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return false;
    const std::shared_ptr<RewardBoxTakeResult> first = account->FirstPendingBox();
    if (first == nullptr)
        return false;
    // With this crate first and alone in the pending list the answer is false; with a second crate
    // behind it the size is 2 and the answer is true. A different first crate is enough by itself,
    // whatever the size.
    return !first->IsSame(*mRewardBoxTakeResult) ||
           (account->PendingRewardBox.has_value() && account->PendingRewardBox->size() > 1);
}

// References whose object has already gone are left out, so the result can be shorter than the
// kept list.
std::vector<Host::SceneObject*> RewardBoxEnvironment::FxObjects() const
{
    std::vector<Host::SceneObject*> objects;
    for (const Host::Ref<Host::SceneObject>& fx : mFxObjs)
        if (Host::SceneObject* o = fx.Get())
            objects.push_back(o);
    return objects;
}

void RewardBoxEnvironment::SetSkinUI(RewardBox_SkinUI* skinUI)
{
    mRewardBoxSkinUI = skinUI;
}

// --- Skip state and timing ---

bool RewardBoxEnvironment::Skip()
{
    if (mSkip)
        return true;
    // The difference of the two clock values in double precision, narrowed only then: the game time is
    // too large for a float to tell 0.2 s apart.
    const float sinceReset = static_cast<float>(OstrelLib::LDateTime::PreciseNow() - mSkipReset);
    // A held touch sets no flag. Once it is released, later waits run in full again, whereas a
    // press of the skip button lasts until ResetSkip.
    return sinceReset > AutoNextStep && Host::TouchInput::CurrentTouch().down;
}

// Restarting the clock matters as much as clearing the flags: a touch still held from the step
// before counts again only after another AutoNextStep seconds.
void RewardBoxEnvironment::ResetSkip()
{
    mSkip = false;
    mNextStep = false;
    mSkipReset = OstrelLib::LDateTime::PreciseNow();
}

// The flags go from false/false to true/false on the first press and to true/true on the second;
// further presses change nothing until ResetSkip.
void RewardBoxEnvironment::OnSkipButton()
{
    if (!mSkip)
        mSkip = true;
    else
        mNextStep = true;
}

bool RewardBoxEnvironment::SkipFlag()
{
    return mSkip;
}

bool RewardBoxEnvironment::NextStepFlag()
{
    return mNextStep;
}

double RewardBoxEnvironment::SkipResetTime()
{
    return mSkipReset;
}

// The flags are not cleared here, before or after. If the next step was already asked for, the
// wait ends without yielding once, and the caller has to reset before a later step that should
// wait again.
Host::Routine RewardBoxEnvironment::WaitNextStep(bool autoSkip)
{
    mSkip = true;
    float elapsed = 0;
    while (true) {
        if (mNextStep)
            co_return;
        if (autoSkip) {
            // Time is counted from the start of this wait, not from the last reset. At 0.03 s a
            // frame the sum first exceeds 0.2 on the seventh pass (0.21), so a touch held over
            // from the previous step does not advance at once.
            elapsed += Host::World::Current().DeltaTime();
            if (elapsed > AutoNextStep && Host::TouchInput::CurrentTouch().down)
                co_return;
        }
        co_yield nullptr;
    }
}

// The skip state is read once, when the wait is made; a press during it takes effect at the next
// call. Short steps such as AniStep therefore keep skipping responsive.
std::optional<Host::Wait> RewardBoxEnvironment::Wait(float sec)
{
    if (Skip())
        return std::nullopt;
    return Host::Wait::Seconds(sec);
}

// The name and the callbacks are taken by value because they must live in the coroutine's frame: a
// reference to a caller's temporary would dangle after the first suspension.
Host::Routine RewardBoxEnvironment::AniLoop(Host::ClipPlayer* ani, std::string name,
                                            std::function<void(float)> frameEvent,
                                            std::function<void()> onFinished)
{
    // The player can be destroyed during a wait, so it is held as a reference and both it and its
    // clip state are fetched anew on each pass.
    const Host::Ref<Host::ClipPlayer> player = ani;
    if (Host::ClipState* state = ani != nullptr ? ani->GetState(name) : nullptr)
        state->time = 0;
    float elapsed = 0;
    while (true) {
        Host::ClipPlayer* p = player.Get();
        Host::ClipState* state = p != nullptr ? p->GetState(name) : nullptr;
        // A missing player or clip ends the loop before the first event, and onFinished still
        // runs, so a caller waiting for it is not stuck. A clip 0.25 s long gets events at 0, 0.1
        // and 0.2.
        if (state == nullptr || elapsed >= state->Length())
            break;
        // The event comes before the skip check, so the one for time 0 is delivered even when
        // skipping is already on.
        if (frameEvent)
            frameEvent(elapsed);
        const std::optional<Host::Wait> wait = Wait(AniStep);
        if (!wait)
            break;
        co_yield *wait;
        // The nominal step is added, not the measured time, so after slow frames elapsed can lag
        // behind the clip's real position.
        elapsed += AniStep;
    }
    SkipAni(player.Get(), name);
    if (onFinished)
        onFinished();
}

void RewardBoxEnvironment::PlayAni(Host::ClipPlayer* animation, const std::string& clip, float time)
{
    if (animation == nullptr)
        return;
    // An unknown clip has no state to rewind, but Play is still called with its name.
    if (Host::ClipState* state = animation->GetState(clip))
        state->time = time;
    animation->Play(clip);
}

void RewardBoxEnvironment::SkipAni(Host::ClipPlayer* animation, const std::string& clip)
{
    if (animation == nullptr)
        return;
    // Moves the clip's time to its end without stopping or starting it, so the last pose is what
    // remains of a skipped clip.
    if (Host::ClipState* state = animation->GetState(clip))
        state->time = state->Length();
}

void RewardBoxEnvironment::PlayBoxShakeAni()
{
    if (Host::ClipPlayer* ani = mRewardBoxAni.Get())
        PlayAni(ani, ReOpenClip, 0);
}

void RewardBoxEnvironment::OnClickPaperMotion()
{
    Host::SceneObject* environment = mEnvironmentObj.Get();
    if (environment == nullptr)
        return;
    // The back papers pulse together through the tween on their common anchor. A tag or tween that
    // is not found is passed over.
    for (const char* tag : {"FrontPaper", "BackPaperAnchor"})
        if (auto* tween = FindNimbraTag<Host::TweenScale>(*environment, tag))
            OstrelLib::LUtil::PingPongTweenOnce(*tween);
}

// --- Steps ---

Host::Routine RewardBoxEnvironment::ShowRewardDirection()
{
    // 1. Skipping does not shorten this wait.
    co_yield Host::Wait::Seconds(PlainStartWait);
    // 2.
    if (RewardBoxListUI* list = mRewardBoxListUI.Get()) {
        // The callback looks the strip up again because its layer may have closed during the
        // motion. The reference is then emptied so that ListUI no longer reports it.
        co_yield list->ShowMotion([this] {
            if (RewardBoxListUI* shown = mRewardBoxListUI.Get())
                shown->Close(false);
            mRewardBoxListUI = {};
        });
    }
    // 3.
    co_yield ShowBoxMotion();
    // 4.
    if (const std::shared_ptr<RewardBoxTakeResult> result = mRewardBoxTakeResult) {
        // Both medal counts need the lobby's current faction. Without it they are left out, and
        // gold and gems are still shown.
        const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
        const std::shared_ptr<AccountFaction> faction = lobby != nullptr ? lobby->CurrentFactData() : nullptr;
        if (faction != nullptr) {
            const int32_t medals =
                faction->ChallengeInfo != nullptr ? faction->ChallengeInfo->ChallengeMedal : 0;
            co_yield ShowGoodsMotion(EGoodsType::ChallengeMedal, result->ChallengeMedal, medals);
            // The corps total comes with the crate's result, while the challenge total above is
            // read from the faction.
            if (!faction->CorpsId.empty())
                co_yield ShowGoodsMotion(EGoodsType::CorpsMedal, result->CorpsMedal, result->TotalCorpsMedal);
        }
        const std::shared_ptr<Account> account = GetAccount();
        // The part in TotalOverGold is kept out of the displayed total: with TotalGold 1200 and
        // TotalOverGold 200 the count-up is given 1000. Without an account the crate's own amount
        // serves as the total.
        const int32_t gold = account != nullptr ? account->TotalGold - result->TotalOverGold : result->Gold;
        co_yield ShowGoodsMotion(EGoodsType::Gold, result->Gold, gold);
        // Gems in SkinGem are held back in the same way: a TotalGem of 500 with a SkinGem of 50
        // gives 450 here.
        const int32_t gem = account != nullptr ? account->TotalGem - result->SkinGem : result->Gem;
        co_yield ShowGoodsMotion(EGoodsType::Gem, result->Gem, gem);
    }
    // 5.
    co_yield ShowCardMotion();
    // 6.
    ShowResult();
}

// Follows the result's key to its RewardBoxList row, the row's grade to BoxGradeData, and the
// grade to the asset name that picks the template. A gap anywhere returns false, and ShowBoxMotion
// then leaves out the crate's sound and clips while the goods and cards go on.
bool RewardBoxEnvironment::GenerateBox()
{
    Host::SceneObject* environment = mEnvironmentObj.Get();
    Host::SceneObject* anchor =
        environment != nullptr ? FindNimbraTag(*environment, "RewardBoxAnchor") : nullptr;
    if (anchor == nullptr) {
        OstrelLib::LDebug::Warn("RewardBoxEnvironment: no \"RewardBoxAnchor\" in \"{0}\"",
                                EnvironmentTemplate);
        return false;
    }
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    const std::string key = mRewardBoxTakeResult != nullptr ? mRewardBoxTakeResult->Key : std::string();
    if (data == nullptr)
        return false;
    const auto row = data->RewardBoxList.find(key);
    if (row == data->RewardBoxList.end() || row->second == nullptr) {
        OstrelLib::LDebug::Warn("RewardBoxEnvironment: no RewardBoxList row \"{0}\"", key);
        return false;
    }
    const auto grade = data->BoxGradeData.find(row->second->grade);
    if (grade == data->BoxGradeData.end() || grade->second == nullptr) {
        OstrelLib::LDebug::Warn("RewardBoxEnvironment: no BoxGradeData row \"{0}\" (crate \"{1}\")",
                                row->second->grade, key);
        return false;
    }
    mBoxGradeData = grade->second;
    mBoxAsset = RewardBoxUI::BoxAssetOf(*grade->second, row->second.get());
    // The asset name goes into both the template path and the open clip: "Wood" would give
    // "UI/Reward/RewardBox_Wood" and "RewardBox_Wood_Open". fmt::runtime is needed because the
    // pattern is a plain pointer, not a literal checked at compile time.
    const std::string path = fmt::format(fmt::runtime(BoxTemplate), mBoxAsset);
    Host::SceneObject* box = OstrelLib::LUtil::Instantiate(path, &anchor->GetTransform());
    if (box == nullptr) {
        OstrelLib::LDebug::Warn("RewardBoxEnvironment: no crate template \"{0}\"", path);
        return false;
    }
    // Stored before the animation check, so a crate without an animation is still removed by
    // Clear.
    mRewardBoxObj = box;
    Nimbra::NimbraDatayard::Link(*box, mDatayard.Get());
    Host::ClipPlayer* ani = box->GetComponent<Host::ClipPlayer>();
    if (ani == nullptr) {
        OstrelLib::LDebug::Warn("RewardBoxEnvironment: the crate \"{0}\" has no animation", path);
        return false;
    }
    mRewardBoxAni = ani;
    return true;
}

Host::Routine RewardBoxEnvironment::ShowBoxMotion()
{
    // 1.
    if (!GenerateBox())
        co_return;
    // 2.
    LobbyUtil::PlayUISound("boxOpen #" + mBoxGradeData->grade);
    // 3.
    co_yield ShowBoxAniWithFx(DropClip, DropFx, [this] { ShakeDropCamera(); });
    // 4.
    co_yield ShowBoxAniWithFx(fmt::format(fmt::runtime(OpenClip), mBoxAsset), OpenFx, {});
}

// Starts the clip itself, since AniLoop only follows it, and fires the effect once at the first
// event past its eventTime. With an eventTime of 0.25 the events at 0, 0.1 and 0.2 pass and the
// one at 0.3 shows it.
Host::Routine RewardBoxEnvironment::ShowBoxAniWithFx(std::string boxAniName, std::string fxName,
                                                     std::function<void()> executeWithFx)
{
    // Without its row the effect shows at the first step.
    float eventTime = -1;
    if (const std::shared_ptr<TorkaGameData>& data = GetGameData()) {
        if (const auto row = data->RewardBoxFxData.find(fxName);
            row != data->RewardBoxFxData.end() && row->second != nullptr)
            eventTime = row->second->eventTime;
        else
            OstrelLib::LDebug::Warn("RewardBoxEnvironment: no RewardBoxFxData row \"{0}\"", fxName);
    }
    Host::ClipPlayer* ani = mRewardBoxAni.Get();
    PlayAni(ani, boxAniName, 0);
    bool shown = false;
    // The callback captures locals by reference. That holds because this coroutine's frame stays
    // alive, suspended, until the nested loop has ended.
    co_yield AniLoop(ani, boxAniName,
                     [&](float elapsed) {
                         if (elapsed > eventTime && !shown) {
                             // Set before the effect is shown, so later events and the check after
                             // the loop do not show it twice.
                             shown = true;
                             ShowFx(fxName);
                             if (executeWithFx)
                                 executeWithFx();
                         }
                     },
                     {});
    // Played out or skipped before its moment: the effect still shows, without the action.
    if (!shown)
        ShowFx(fxName);
}

void RewardBoxEnvironment::ShowFx(const std::string& fxName)
{
    Host::SceneObject* environment = mEnvironmentObj.Get();
    const std::shared_ptr<ObjectPool>& pool = GetObjectPool();
    if (environment == nullptr || pool == nullptr)
        return;
    Host::SceneObject* anchor = FindNimbraTag(*environment, "RewardBoxFxAnchor");
    // Without the anchor the effect is placed under the environment itself rather than dropped.
    Host::SceneObject* fx =
        pool->AcquireObject(FxFolder + fxName, &(anchor != nullptr ? anchor : environment)->GetTransform());
    if (fx == nullptr) {
        OstrelLib::LDebug::Warn("RewardBoxEnvironment: no effect \"{0}{1}\"", FxFolder, fxName);
        return;
    }
    CameraFovUtil::AdjustScale(fx->GetTransform());
    // Each effect taken must be listed here, as ReleaseFx returns only listed ones to the pool.
    mFxObjs.emplace_back(fx);
}

void RewardBoxEnvironment::ShakeDropCamera()
{
    Host::SceneObject* environment = mEnvironmentObj.Get();
    Host::SceneObject* camera =
        environment != nullptr ? FindNimbraTag(*environment, "BgCameraAnchor") : nullptr;
    if (camera == nullptr)
        return;
    // The shaker is added on the first drop and reused when the same camera shakes again.
    auto& shaker = OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<CameraShaker>(*camera);
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr)
        return;
    // Strength, duration and vibrato come from the data row; without the row the crate lands with
    // no shake.
    const auto row = data->CameraShakeData.find(CameraShakeType::rewardBoxDrop);
    if (row == data->CameraShakeData.end() || row->second == nullptr)
        return;
    shaker.Shake(&camera->GetTransform(), 0, row->second->power, row->second->duration,
                 static_cast<float>(row->second->vibrato), 0);
}

void RewardBoxEnvironment::ShowResult()
{
    // The cards in the order they were revealed; when the card step ended before sorting them, the crate's
    // cards as the server sent them.
    if (mRewardBoxTakeResult != nullptr && !mSortedCards.empty())
        mRewardBoxTakeResult->Cards = mSortedCards;
    // The result screen gets the result after its cards were reordered above, so it lists them as
    // they were revealed.
    if (RewardBoxResultUI* result = OpenLayer<RewardBoxResultUI>("", ResultUIDepth)) {
        result->Init(mDatayard.Get(), mRewardBoxTakeResult, mSelectDraftCards);
        return;
    }
    // Without a result screen nothing would end the chain of crates.
    OstrelLib::LDebug::Error("RewardBoxEnvironment: the crate result screen could not open");
    RewardBoxResultUI::FinishReward(mRewardBoxTakeResult, false);
}

}  // namespace Torka
