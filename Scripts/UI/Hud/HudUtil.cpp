/*
 * Runs the clips that bring the whole HUD in and out, swaps the pooled mask that marks the
 * placeable ground, and serves small requests for unit tags, medals and sounds. Init collects the
 * clip players and the two clip names that ResetHudAnim and PlayHudAnim work from, so it has to
 * come before them. The mask is borrowed from the object pool and goes back on the next
 * ShowDeployLimitMask, which Finish calls with no limit. The tooltip reaches the battle through
 * the HUD's renderer, while the static helpers keep no state of their own.
 */
#include "Scripts/UI/Hud/HudUtil.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/BattleRender/UnitGaugeUI.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <fmt/format.h>

namespace Torka {

void HudUtil::Init()
{
    InitAnim();
    Finish();
}

void HudUtil::Begin()
{
    mPlayer = mHud != nullptr ? mHud->Player() : nullptr;
}

void HudUtil::Finish()
{
    ShowDeployLimitMask(static_cast<int32_t>(DeployLimit::None));
}

void HudUtil::InitAnim()
{
    // Cleared before the null check, so a repeated Init or a missing HUD object leaves no pointers
    // or names of earlier nodes.
    mAnimNodes.clear();
    mIntroAnim.clear();
    mOutroAnim.clear();
    if (mHudObj == nullptr)
        return;
    for (Nimbra::NimbraTag* tag : mHudObj->GetComponentsInChildren<Nimbra::NimbraTag>(true))
        if (tag->Name == "AnimNodes")
            if (Host::ClipPlayer* player = tag->Owner().GetComponent<Host::ClipPlayer>())
                mAnimNodes.push_back(player);
    if (mAnimNodes.empty())
        return;
    // The first node alone decides the names: its clip 0 is the intro, clip 1 the outro. Other
    // nodes are asked for clips of these same names. With a single clip the outro name stays
    // empty, and NodeClipState never adds a clip for an empty name.
    const std::vector<Host::Clip>& clips = mAnimNodes.front()->Clips;
    if (!clips.empty())
        mIntroAnim = clips[0].name;
    if (clips.size() > 1)
        mOutroAnim = clips[1].name;
}

namespace {

// The node's state of the clip; the template's clips become states only when the node is first
// active, so an inactive node gets them here.
Host::ClipState* NodeClipState(Host::ClipPlayer& node, const std::string& clip)
{
    // An existing state wins, so the same clip is not added to the node twice.
    if (Host::ClipState* state = node.GetState(clip))
        return state;
    // The state gets its own shared copy of the clip and does not point into the node's Clips
    // vector.
    for (const Host::Clip& c : node.Clips)
        if (c.name == clip && !clip.empty())
            return &node.AddClip(std::make_shared<const Host::Clip>(c));
    return nullptr;
}

}  // namespace

void HudUtil::ResetHudAnim()
{
    for (Host::ClipPlayer* node : mAnimNodes) {
        // The state is enabled at full weight and time 0 before Sample, so that the sampled pose
        // is the intro's first frame; Stop follows so that the clip does not run on from there.
        if (Host::ClipState* state = NodeClipState(*node, mIntroAnim)) {
            state->enabled = true;
            state->weight = 1;
            state->time = 0;
            node->Sample();
        }
        node->Stop();
    }
}

void HudUtil::PlayHudAnim(bool intro, std::function<void()> onFinished, bool skipToLast)
{
    const std::string& clip = intro ? mIntroAnim : mOutroAnim;
    float delay = 0;
    for (Host::ClipPlayer* node : mAnimNodes) {
        Host::ClipState* state = NodeClipState(*node, clip);
        if (state == nullptr) {
            if (onFinished)
                onFinished();
            return;
        }
        node->Play(clip);
        // Overwritten on each pass, so the callback waits for the last node in the list and not
        // the longest clip: lengths of 0.8 and 0.5 s give a delay of 0.5 s.
        delay = state->Length();
    }
    if (skipToLast) {
        // The clips are already playing here. Each is moved to its end and sampled at once, so the
        // final pose is in place before the callback runs.
        for (Host::ClipPlayer* node : mAnimNodes) {
            if (Host::ClipState* state = node->GetState(clip))
                state->SetNormalizedTime(1);
            node->Sample();
        }
        if (onFinished)
            onFinished();
        return;
    }
    // With no nodes at all the delay is 0, and the callback still goes through DelayedCall and not
    // directly.
    if (onFinished)
        OstrelLib::Engine::LExtenstionScene::DelayedCall(mHud != nullptr ? mHud->Behaviour() : nullptr, delay,
                                                         std::move(onFinished));
}

void HudUtil::ShowDeployLimitMask(int32_t limit)
{
    ObjectPool* pool = RenderServices::Pool();
    if (mDeployLimitMask != nullptr && pool != nullptr)
        pool->ReleaseObject(mDeployLimitMask);
    mDeployLimitMask = nullptr;
    const auto has = [limit](DeployLimit bit) { return (limit & static_cast<int32_t>(bit)) != 0; };
    // The order of the tests decides when several bits are set: AllyOnly together with Margin
    // gives Placement_MaskHalf.
    const char* templ = has(DeployLimit::AllyOnly)        ? "Placement_MaskHalf"
                        : has(DeployLimit::AllyAndMiddle) ? "Placement_Mask_1"
                        : has(DeployLimit::Margin)        ? "Placement_Mask"
                                                          : nullptr;
    if (templ == nullptr || pool == nullptr)
        return;
    mDeployLimitMask = pool->AcquireObject(std::string("UI/FX/Misc/") + templ, nullptr);
    if (mDeployLimitMask == nullptr)
        return;
    const SceneData* scene = RenderServices::Scene();
    // A view from the top side gets the mask turned by half a circle; without scene data it keeps
    // the normal direction.
    const bool topSide = scene != nullptr && scene->TopSideView();
    mDeployLimitMask->GetTransform().SetLocalEulerAngles(Host::Vector3(-90, topSide ? 180.0f : 0.0f, 0));
}

namespace {
// How far from the touch a unit's tag is found.
const OstrelLib::fixfloat kUnitTagRange = OstrelLib::fixfloat::FromFloat(1.5f);
}  // namespace

// True means that a unit was hit, even when the conditions further down show no tag for it. False
// is left for a missing battle machine or a touch with no unit in range.
bool HudUtil::ToggleUnitInfoTooltip()
{
    ClientBattleRenderer* renderer = mHud != nullptr ? mHud->Renderer() : nullptr;
    BattleMachine* bm = renderer != nullptr ? renderer->BM() : nullptr;
    // A machine can only come from a set mHud, which is why mHud is used below without another
    // check.
    if (bm == nullptr)
        return false;
    const OstrelLib::LVector2 field = HudCoord::ScreenToField(Host::TouchInput::CurrentTouch().pos);
    ActorComp* actor = bm->Field().QueryNearestActor(TargetFilter::all, UnitTypeBits::all, nullptr,
                                                     OstrelLib::DVector2(field), OstrelLib::fixfloat::Zero,
                                                     kUnitTagRange, QueryCondition::None);
    if (actor == nullptr)
        return false;
    // The tag: of a unit shown with its squad's gauge, not of the player's team nor a base building, and
    // with a card of its id.
    UnitInstance* view = ClientBattleRenderer::ViewOf(actor);
    UnitGaugeUI* gauge = view != nullptr ? view->PartyGauge() : nullptr;
    const BattlePlayer* player = mHud->Player();
    const UnitData* unit = actor->UnitData();
    if (gauge == nullptr || gauge->GaugeRoot() == nullptr || unit == nullptr || actor->IsBaseBuilding() ||
        (player != nullptr && actor->Team() == player->Team()))
        return true;
    const auto& cards = bm->Datasheet().CardData;
    // The card is looked up by the unit's own id, so a unit without a card of that id counts as
    // hit but has no key point to show.
    const auto card = cards.find(unit->id);
    if (card == cards.end() || card->second == nullptr)
        return true;
    // Without the client's string tables the keys stand for the texts.
    TorkaString* strings = String();
    const std::string& keyPoint = card->second->keyPoint;
    Tooltip::ShowTagTooltip(gauge->GaugeRoot(), strings != nullptr ? strings->KeyPoint(keyPoint) : keyPoint,
                            true, strings != nullptr ? strings->UnitName(unit->id) : unit->id);
    return true;
}

bool HudUtil::WithinBattleArea(Host::Vector3 touchPos)
{
    const OstrelLib::LVector2 field = HudCoord::ScreenToField(touchPos);
    return field.X > -13 && field.X < 13 && field.Y > -24 && field.Y < 24;
}

void HudUtil::ObjSwing(Host::Tween* tweenObj, bool isFull)
{
    if (tweenObj == nullptr)
        return;
    // The tween's enabled flag is the memory of the last state. Calls that repeat the same isFull
    // fall through both branches, so a running swing is not restarted each time.
    if (!tweenObj->Enabled() && isFull) {
        tweenObj->SetTweenFactor(0);
        tweenObj->PlayForward();
    } else if (tweenObj->Enabled() && !isFull) {
        tweenObj->SetTweenFactor(1);
        tweenObj->GetTransform().SetLocalRotation(Host::Quaternion());
    }
    tweenObj->SetEnabled(isFull);
}

Host::SceneObject* HudUtil::ShowMedalAni(int32_t score, Host::SceneObject& parentObj, bool isResult)
{
    if (Host::SceneObject* old = Nimbra::NimbraTagFindExt::FindNimbraTag(parentObj, "Medal_Hud"))
        OstrelLib::Engine::LExtenstionScene::Destroy(*old);
    Host::SceneObject* medal = OstrelLib::LUtil::Instantiate("UI/Icon/Medal_Hud", &parentObj.GetTransform());
    if (medal == nullptr)
        return nullptr;
    // Child i stands for medal i + 1: a score of 2 activates children 0 and 1 and leaves child 2
    // hidden.
    for (int32_t i = 0; i < medal->ChildCount(); ++i) {
        const int32_t n = i + 1;
        Host::SceneObject& object = medal->GetChild(i);
        object.SetActive(score >= n);
        if (isResult)
            continue;
        Host::ClipPlayer* player = object.GetComponent<Host::ClipPlayer>();
        if (player == nullptr)
            continue;
        const std::string clip = fmt::format("Medal_GetBattle0{}", n);
        Host::ClipState* state = NodeClipState(*player, clip);
        if (state == nullptr)
            continue;
        player->Play(clip);
        // Medals earned earlier jump to the end of their clip, so only the newest is seen to move.
        // With a score of 2, medal 1 is already at rest while medal 2 plays.
        if (n < score) {
            state->SetNormalizedTime(1);
            player->Sample();
        }
    }
    if (isResult) {
        if (Host::ClipPlayer* player = medal->GetComponent<Host::ClipPlayer>()) {
            // Called for its effect: it makes sure the node has a state of this clip before Play
            // asks for it by name.
            NodeClipState(*player, "Medal_Result");
            player->Play("Medal_Result");
        }
        auto& behaviour =
            OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LEmptyComponent>(
                *medal);
        // One sound per medal, at most three, each at its own moment of the result display: a
        // score of 2 sounds at 0.76 s and 1.1 s.
        const float delays[] = {0.76f, 1.1f, 1.43f};
        for (int32_t i = 0; i < 3 && score >= i + 1; ++i)
            OstrelLib::Engine::LExtenstionScene::DelayedCall(
                &behaviour, delays[i], [] { LobbyUtil::PlayUISound("battleResultMedal"); });
    }
    return medal;
}

void HudUtil::PlaySpellCardSound(const CardData& card)
{
    if (card.cardType2 != CardType2::spell)
        return;
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return;
    const auto row = gameData->CardSkillSoundData.find(card.cardSkillId);
    if (row != gameData->CardSkillSoundData.end() && row->second != nullptr && !row->second->sound.empty())
        SoundGroup::PlaySound(row->second->sound);
}

Host::Vector3 HudUtil::ToHostVector(const OstrelLib::LVector3& v)
{
    return {v.X, v.Y, v.Z};
}

void HudUtil::DestroyAndClear(Host::SceneObject*& obj)
{
    // The object is destroyed through the scene it belongs to. The pointer is taken by reference,
    // so the caller's own variable becomes null and a second call does nothing.
    if (obj != nullptr)
        obj->GetScene().Destroy(*obj);
    obj = nullptr;
}

}  // namespace Torka
