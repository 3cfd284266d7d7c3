/*
 * Animates a hand that drags from a HUD item to a point on the battlefield. Show finds the item,
 * converts both ends into the HUD container's space and starts an endless motion routine.
 * ShowClickOnTargetPos replaces that motion with a click at the end point, and another Show brings
 * the drag back. Fades and motion use separate routines, so the hand can keep moving while the
 * pointer fades out. The TutorialWidgets helpers obtain and return the display objects.
 */
#include "Scripts/UI/Tutorial/TutorialHandGuide.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

namespace TutorialWidgets {

// Without a pool the widget is instantiated directly. Release makes the same choice when the
// object goes back, so the pair relies on the pool being present, or absent, at both times.
Host::SceneObject* Acquire(std::string_view name, Host::Transform* parent)
{
    if (const std::shared_ptr<ObjectPool>& pool = GetObjectPool())
        return pool->AcquireUI(name, parent);
    return OstrelLib::LUtil::Instantiate("Widgets/" + std::string(name), parent);
}

void Release(Host::SceneObject* object)
{
    if (object == nullptr)
        return;
    if (const std::shared_ptr<ObjectPool>& pool = GetObjectPool())
        pool->ReleaseUI(object);
    else
        OstrelLib::Engine::LExtenstionScene::Destroy(*object);
}

HudUI* MainHud()
{
    // Gives null both when there is no HUD and when the current one is not a HudUI, so callers
    // test a single result.
    return dynamic_cast<HudUI*>(Hud());
}

}  // namespace TutorialWidgets

namespace {

// The text of a step's key followed by the faction's name, else of the key (the key itself without a
// string table).
std::string FactionText(const std::string& key)
{
    if (TorkaString* strings = String())
        return strings->GetForFaction(key);
    return key;
}

}  // namespace

TutorialHandGuide::~TutorialHandGuide()
{
    // Both routines work on this object's members and must not outlive it.
    mFadeRoutine.Stop();
    mAniRoutine.Stop();
}

void TutorialHandGuide::Init()
{
    HudUI* hud = TutorialWidgets::MainHud();
    HudIcon* icon = hud != nullptr ? hud->Icon() : nullptr;
    if (icon == nullptr || icon->UIContainer() == nullptr) {
        OstrelLib::LDebug::Warn("TutorialHandGuide: no battle HUD to show the hand pointer on");
        return;
    }
    mHud = hud;
    Host::SceneObject* obj = TutorialWidgets::Acquire("HandGuide", icon->UIContainer());
    if (obj == nullptr)
        return;
    mHandGuideObj = obj;
    mHandObj = obj->Find("Hand");
    mTooltipObj = obj->Find("Tooltip");
    if (!mHandObj)
        OstrelLib::LDebug::Warn("TutorialHandGuide: \"HandGuide\" has no \"Hand\"");
    obj->SetActive(false);
}

void TutorialHandGuide::Destroy()
{
    mFadeRoutine.Stop();
    mAniRoutine.Stop();
    TutorialWidgets::Release(mHandGuideObj.Get());
    mHandGuideObj = nullptr;
    mHandObj = nullptr;
    mTooltipObj = nullptr;
    mSelectBoxObj = nullptr;
    mIsClickAni = false;
}

// Resolves data.value in a fixed order: as a card id, then as a skill id, then as a rarity name,
// where the first deck card of that rarity decides. The name "none" is refused, since it would
// otherwise match cards without a rarity. When nothing is found the pointer stays as it was.
void TutorialHandGuide::Show(const TutorialBattleData& data, OstrelLib::DVector2 fieldPos)
{
    HudUI* hud = TutorialWidgets::MainHud();
    if (hud == nullptr)
        return;
    Host::Transform* itemTm = hud->Card() != nullptr ? hud->Card()->GetCardTm(data.value) : nullptr;
    if (itemTm == nullptr && hud->Skill() != nullptr)
        itemTm = hud->Skill()->GetSkillTm(data.value);
    if (itemTm == nullptr && hud->Card() != nullptr && hud->Card()->PlayerCardDeck() != nullptr) {
        const auto rarity = OstrelLib::LEnum<CardRarity>::FromName(data.value);
        if (rarity.has_value() && *rarity != CardRarity::none) {
            for (const auto& card : hud->Card()->PlayerCardDeck()->Cards())
                if (card->Data().rarity == *rarity) {
                    itemTm = hud->Card()->GetCardTm(card->Id());
                    break;
                }
        }
    }
    if (itemTm == nullptr) {
        OstrelLib::LDebug::Warn("TutorialHandGuide: no hand card or skill for \"{}\"", data.value);
        return;
    }
    Show(itemTm->Position(), RenderUtil::FieldToWorld(fieldPos), data);
}

void TutorialHandGuide::Show(Host::Vector3 uiStartPos, Host::Vector3 worldTargetPos,
                             const TutorialBattleData& data)
{
    if (!mHandGuideObj)
        Init();
    Host::SceneObject* obj = mHandGuideObj.Get();
    HudUI* hud = dynamic_cast<HudUI*>(mHud.Get());
    if (obj == nullptr || hud == nullptr || hud->Icon() == nullptr)
        return;
    // 1.
    obj->SetActive(true);
    FadeInOut(Host::Panel::Find(*obj), true, {});
    // 2.
    if (Host::SceneObject* tooltip = mTooltipObj.Get()) {
        tooltip->SetActive(!data.string.empty());
        if (!data.string.empty()) {
            OstrelLib::Engine::LUILayerBase::SetLabel(tooltip, "Description_Label", FactionText(data.string));
            tooltip->GetTransform().SetLocalPosition(HudUtil::ToHostVector(data.tooltipOffset));
        }
    }
    // 3.
    const bool skill = data.type == TutorialType::skillUseGuide;
    if (Host::SceneObject* hand = mHandObj.Get()) {
        Host::SceneObject* box = hand->Find("SelectBox");
        Host::SceneObject* skillBox = hand->Find("SelectBox_Skill");
        if (box != nullptr)
            box->SetActive(!skill);
        if (skillBox != nullptr)
            skillBox->SetActive(skill);
        // Remembered for HandMotion, which has to offset the box that is in use.
        mSelectBoxObj = skill ? skillBox : box;
    }
    // 4.
    mHandOffset = HudUtil::ToHostVector(data.handOffset);
    // Both ends are brought into the same container space, so their difference can serve as a
    // local offset. With the root at a start of (100, -150) and an end of (40, 20), the hand
    // travels by (-60, 170) plus its own offset.
    mStartPos = hud->Icon()->UIToUIContainer(uiStartPos);
    mEndPos = hud->Icon()->WorldToUIContainer(worldTargetPos);
    // 5.
    obj->GetTransform().SetLocalPosition(mStartPos);
    // Started after the offset, both ends and the select box are set, because the routine reads
    // them from the members while it runs.
    mAniRoutine.Start(hud, HandMotion(skill));
    mIsClickAni = false;
}

// One cycle resets the hand, plays the press clip, slides to the target and plays the release
// clip. It repeats until the routine is stopped or a new cycle finds no hand.
Host::Routine TutorialHandGuide::HandMotion(bool skill)
{
    for (;;) {
        Host::SceneObject* hand = mHandObj.Get();
        if (hand == nullptr)
            co_return;
        hand->GetTransform().SetLocalPosition(mHandOffset);
        // The box is a child of the hand, so the opposite offset cancels the hand's and leaves the
        // box on the item at the start of the drag.
        if (Host::SceneObject* box = mSelectBoxObj.Get())
            box->GetTransform().SetLocalPosition(-mHandOffset);
        co_yield Host::Wait::Seconds(PlayHandClip(skill ? "Hand_Drag_Skill" : "Hand_Drag"));
        float elapsed = 0;
        while (elapsed < MoveSeconds) {
            elapsed += Host::World::Current().DeltaTime();
            // The clamp makes the last update land exactly on the target, even when a long frame
            // carries elapsed past MoveSeconds.
            const float t = std::clamp(elapsed / MoveSeconds, 0.0f, 1.0f);
            // Looked up again on each frame, as the hand may have been destroyed while the routine
            // was suspended.
            if (Host::SceneObject* moving = mHandObj.Get())
                moving->GetTransform().SetLocalPosition((mEndPos - mStartPos) * t + mHandOffset);
            co_yield nullptr;
        }
        co_yield Host::Wait::Seconds(PlayHandClip(skill ? "Hand_UnClick_Skill" : "Hand_UnClick"));
    }
}

// The returned length is what HandMotion waits for. A missing hand, player or clip gives 0, so the
// motion goes on without that pause.
float TutorialHandGuide::PlayHandClip(std::string_view clip) const
{
    Host::SceneObject* hand = mHandObj.Get();
    Host::ClipPlayer* player = hand != nullptr ? hand->GetComponent<Host::ClipPlayer>() : nullptr;
    if (player == nullptr || !player->Play(clip))
        return 0;
    const Host::ClipState* state = player->GetState(clip);
    return state != nullptr ? state->Length() : 0;
}

void TutorialHandGuide::ShowClickOnTargetPos()
{
    if (Host::SceneObject* tooltip = mTooltipObj.Get())
        FadeInOut(Host::Panel::Find(*tooltip), false, {});
    // Stopped before the hand is placed; a running drag would move it off the target again on its
    // next update.
    mAniRoutine.Stop();
    if (Host::SceneObject* hand = mHandObj.Get())
        hand->GetTransform().SetLocalPosition((mEndPos - mStartPos) + mHandOffset);
    PlayHandClip("Hand_Click");
    mIsClickAni = true;
}

void TutorialHandGuide::Hide()
{
    Host::SceneObject* obj = mHandGuideObj.Get();
    if (obj == nullptr)
        return;
    FadeInOut(Host::Panel::Find(*obj), false, [this] {
        // Runs only once the fade has ended, so the hand does not freeze or vanish while still
        // visible. The object is kept for the next Show.
        mAniRoutine.Stop();
        if (Host::SceneObject* pointer = mHandGuideObj.Get())
            pointer->SetActive(false);
    });
}

// Fades the panels that GetPanels lists for the owner together, holding them by reference so that
// one destroyed midway is skipped. A null panel leaves the list empty, but onFinish still runs,
// which Hide needs to deactivate the pointer.
void TutorialHandGuide::FadeInOut(Host::Panel* panel, bool visible, std::function<void()> onFinish)
{
    std::vector<Host::Ref<Host::Panel>> panels;
    if (panel != nullptr)
        for (Host::Panel* p : Host::Panel::GetPanels(panel->Owner()))
            panels.emplace_back(p);
    const auto apply = [panels](float alpha) {
        for (const Host::Ref<Host::Panel>& p : panels)
            if (Host::Panel* live = p.Get())
                live->Alpha = alpha;
    };
    // Starts from a fixed value and not from the current alpha: fading in during a half-finished
    // fade-out begins at 0 again.
    const float from = visible ? 0.0f : 1.0f;
    const float to = visible ? 1.0f : 0.0f;
    // Without an active host no routine can carry the fade, so the end value is set and onFinish
    // runs before this call returns. The old fade is stopped first so that it cannot overwrite
    // that value.
    if (mRoutineHost == nullptr || !mRoutineHost->ActiveAndEnabled()) {
        mFadeRoutine.Stop();
        apply(to);
        if (onFinish)
            onFinish();
        return;
    }
    mFadeRoutine.FloatLerp(mRoutineHost, from, to, FadeSeconds, apply, std::move(onFinish));
}

}  // namespace Torka
