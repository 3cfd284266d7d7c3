/*
 * Carries the commander-skill hand through a battle: Begin builds an item for each active skill,
 * Tick refreshes the items and the CP gauge, and Finish takes them down. A use goes from the item
 * to the hand, which checks slot, tutorial, cost and skill, sends the command, then reserves the
 * cost and marks the item pending. OnUseResult undoes both later, and OnUseSkillNetworkFail leads
 * into it. The hand owns the items while the deck widget holds raw pointers to them, so the two
 * must be emptied and refilled together. Init has to come first, because Begin, Update, Tick and
 * Finish use the deck widget without a null check.
 */
#include "Scripts/UI/Hud/HudSkill.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Hud/CardEventHandler.h"
#include "Scripts/UI/Hud/HudEffect.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudParts.h"
#include "Scripts/UI/Hud/HudSpawnInfo.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tutorial/TutorialBattle.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

using HudParts::PartOf;
using HudParts::ShowChild;
using OstrelLib::fixfloat;

namespace {

// Bounds both the anchors the deck widget looks up and the deck indexes the hand accepts.
constexpr int32_t kActiveSkillSlots = 2;

// Deck indexes 0 and 1 pass; a negative index or one from 2 up is no slot of this hand.
bool InSkillHand(int32_t slot)
{
    return slot >= 0 && slot < kActiveSkillSlots;
}

}  // namespace

// ---- HudSkillItem ----

HudSkillItem::HudSkillItem(HudUI* hudUI, CmdrSkillInst* skillInst) : HudSkillButton(skillInst), mHudUI(hudUI)
{
    // Runs in this class's constructor body, where a virtual call such as GaugeRatio already
    // resolves to HudSkillItem.
    Init();
}

// Defined here because the header only forward-declares HudSpawnInfo, and unique_ptr needs the
// complete type to delete it.
HudSkillItem::~HudSkillItem() = default;

void HudSkillItem::Init()
{
    CreateButton();
    SetupSkillContent();
    UpdateSkillContent(mHudUI != nullptr);
    // The touch handler sits on the button's object, so it can be attached only once CreateButton
    // has run; without an object mEventHandler is left alone, and the touch methods test it for
    // null.
    if (mItemObj != nullptr) {
        mEventHandler = &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<CardEventHandler>(*mItemObj);
        // Skill buttons do not rise when selected.
        mEventHandler->Init(mHudUI, this, 0);
        mEventHandler->SetColliderEnable(true);
    }
    SetSelection(false);
    // A button-type skill is used without being placed and gets no title, which is why each later
    // use of mSpawnInfo is guarded.
    if (mSkillData != nullptr && !BattleExtension::IsButtonType(*mSkillData))
        mSpawnInfo = std::make_unique<HudSpawnInfo>(mHudUI, this);
    mPending = false;
    if (mSpawnInfo != nullptr && mHudUI != nullptr)
        mSpawnInfo->SetVisible(false);
}

// Looked up through the HUD on each call. Without a HUD there is no owner, so IsSelectable and Use
// return false and SpawnInfo reports 0 CP.
HudSkill* HudSkillItem::Owner() const
{
    return mHudUI != nullptr ? mHudUI->Skill() : nullptr;
}

void HudSkillItem::Tick()
{
    // Comes before the content update, so a newly copied skill is already shown in the same tick.
    UpdateCopySkill();
    UpdateSkillContent(mHudUI != nullptr);
    if (mSpawnInfo != nullptr)
        mSpawnInfo->Tick();
}

void HudSkillItem::SetPending(bool pending)
{
    // While set, IsSelectable refuses the item, so a skill cannot be picked again before the
    // result of its last use is in. The title gets the same flag, which Deselect reads.
    mPending = pending;
    if (mSpawnInfo != nullptr)
        mSpawnInfo->SetPending(pending);
}

void HudSkillItem::Deselect()
{
    SetSelection(false);
    // A title whose use still waits for its result stays visible after the deselect.
    if (mSpawnInfo != nullptr && !mSpawnInfo->IsPending())
        mSpawnInfo->SetVisible(false);
}

// The hand calls this before it drops an item, since the defaulted destructor of this class does
// not call DestroyButton itself.
void HudSkillItem::Clear()
{
    DestroyButton();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->Clear();
}

bool HudSkillItem::IsSelectable()
{
    // Refuses before the hand is asked, so a pending or masked button causes neither a notice nor
    // a log line.
    if (mPending || mUntouchableMask)
        return false;
    HudSkill* owner = Owner();
    return owner != nullptr && owner->IsSelectable(*this);
}

bool HudSkillItem::Use()
{
    HudSkill* owner = Owner();
    if (owner == nullptr || !owner->Use(*this))
        return false;
    // Only an accepted use of a button-type skill shows the effect here, at the button itself.
    // SpawnInfo is read after the hand has reserved the cost, so the CP it carries is already
    // reduced.
    if (mSkillData != nullptr && BattleExtension::IsButtonType(*mSkillData) && mHudUI != nullptr &&
        mHudUI->Effect() != nullptr)
        mHudUI->Effect()->ShowVariationEffect(SkillTm(), SpawnInfo(), false, {});
    return true;
}

std::string HudSkillItem::ItemId() const
{
    return SkillInst() != nullptr ? SkillInst()->Id() : std::string();
}

void HudSkillItem::OnTouchStart()
{
    if (mEventHandler != nullptr)
        mEventHandler->SetDragPos();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->OnTouchStart();
}

void HudSkillItem::OnTouchMove()
{
    if (mEventHandler != nullptr)
        mEventHandler->SetDragPos();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->UpdateTouchPos();
}

void HudSkillItem::OnTouchFinish()
{
    if (mEventHandler != nullptr)
        mEventHandler->SetDragEnd();
    if (mSpawnInfo != nullptr)
        mSpawnInfo->OnTouchFinish();
}

DeckItemSpawnInfo HudSkillItem::SpawnInfo() const
{
    const BattlePlayer* player = mHudUI != nullptr ? mHudUI->Player() : nullptr;
    const HudSkill* owner = Owner();
    const HudControl* control = mHudUI != nullptr ? mHudUI->Control() : nullptr;
    // The cast cuts the fraction of the CP: 4.9 points are passed on as 4. Each missing part has a
    // fallback, so this also works without a HUD or a player.
    return SkillSpawnInfo(player != nullptr ? player->UserLevel() : 0,
                          owner != nullptr ? static_cast<int32_t>(owner->GetDeducedCP()) : 0,
                          control != nullptr ? control->GetTouchDragState() : TouchDragState::Invalid,
                          mSpawnInfo != nullptr && mSpawnInfo->IsPending());
}

// Takes the longest of three waits (CP refill, the skill's own cooldown, the global cooldown) and
// divides it by that wait's own full length. With cost 4, 1 CP and a duration of 10 per point, the
// wait is 30 of 40, or 0.75; an own cooldown with 35 of 50 left is longer and gives 0.7 instead.
float HudSkillItem::CalcGaugeRatio(int32_t costCp, const CmdrSkillInst& skill)
{
    // Returns ahead of the wait computation, so a spent one-shot skill shows no waiting cover.
    if (skill.IsOneShotUsed())
        return 0;
    // A running toggle replaces the waits: with 0.25 of its time left the cover is 0.75, growing
    // as the time runs out. A zero ratio falls through to the waits.
    if (const fixfloat toggle = skill.ToggleRemainRatio(); toggle != fixfloat::Zero)
        return static_cast<float>(fixfloat(1) - toggle);
    const PointCooltime* cpPool = skill.Parent().CP();
    // Without a pool both CP and duration are zero, which makes the CP wait zero and leaves the
    // cooldowns to decide.
    const fixfloat cp =
        cpPool != nullptr ? fixfloat::FromFloat(static_cast<float>(cpPool->PointF())) : fixfloat::Zero;
    const fixfloat cpDuration = cpPool != nullptr ? cpPool->Duration() : fixfloat::Zero;
    // Clamped at zero, so CP beyond the cost cannot make the wait negative.
    fixfloat wait = std::max(fixfloat(costCp) - cp, fixfloat::Zero) * cpDuration;
    fixfloat total = fixfloat(costCp) * cpDuration;
    // Wait and total change together, because the ratio is right only when both come from the same
    // source. On equal waits the CP pair is kept.
    if (wait < skill.Cooldown().RemainForActive()) {
        wait = skill.Cooldown().RemainForActive();
        total = skill.Cooldown().Duration();
    }
    const TimeLimit& global = skill.Parent().GlobalCooldown();
    if (wait < global.Remain()) {
        wait = global.Remain();
        total = global.Duration();
    }
    // The zero test keeps the division defined when none of the waits has a length.
    return total == fixfloat::Zero ? 1.0f : static_cast<float>(wait / total);
}

// Dereferences mSkillInst unchecked, so the item needs a skill; Begin skips null ones.
float HudSkillItem::GaugeRatio(int32_t cost) const
{
    return CalcGaugeRatio(cost, *mSkillInst);
}

// Swaps only mSkillData to the copied skill. mSkillInst stays the copying skill, so the id, the
// cost and the reservation remain those of the skill in the deck.
void HudSkillItem::UpdateCopySkill()
{
    const auto* copy = dynamic_cast<const CmdrSkill_copySkill*>(mSkillInst);
    if (copy == nullptr)
        return;
    const CmdrSkillInst* copied = copy->CopiedSkill();
    // Compares addresses, so the content is rebuilt only when another skill has been copied and
    // not on every tick. With nothing copied, the last data stays.
    if (copied != nullptr && &copied->Data() != mSkillData) {
        mSkillData = &copied->Data();
        SetupSkillContent();
        // What the selection was aimed for has changed.
        HudControl* control = mHudUI != nullptr ? mHudUI->Control() : nullptr;
        if (control != nullptr && control->SelectedItem() == this)
            control->Deselect();
    }
    ShowChild(mItemObj, "CopyEffect", copied != nullptr && &copied->Data() == mSkillData);
}

// ---- HudSkillDeckWidget ----

namespace {

// Passes a null parent on as null, so lookups can be chained: if "Commander_Skill" is missing,
// everything below it is simply none.
Host::SceneObject* FindUnder(Host::SceneObject* parent, std::string_view path)
{
    return parent != nullptr ? parent->Find(path) : nullptr;
}

}  // namespace

// The name box and the gauge are looked up under mSkillObj, which therefore has to stay declared
// before them in the class: members are initialised in declaration order.
HudSkillDeckWidget::HudSkillDeckWidget(Host::SceneObject* parentObj)
    : mCmdrObj(FindUnder(parentObj, "Icon_Commander")), mSkillObj(FindUnder(parentObj, "Commander_Skill")),
      mSkillNameObj(FindUnder(mSkillObj, "Message_Box")),
      mCPGauge(FindUnder(mSkillObj, "Commander_Point"), "Icon/CP_Num", "Max_Label", "Gauge", "Icon")
{
    mSkillAnchors.reserve(kActiveSkillSlots);
}

// Keeps the given pointers without owning them; the buttons must live until Clear or the next
// Init.
void HudSkillDeckWidget::Init(BattleCmdrSkill* cmdrSkill, std::vector<HudSkillButton*> skills,
                              std::size_t skillCount)
{
    mCmdrSkill = cmdrSkill;
    mSkills = std::move(skills);
    if (Host::Sprite* portrait = mCmdrObj != nullptr ? mCmdrObj->GetComponent<Host::Sprite>() : nullptr;
        portrait != nullptr && cmdrSkill != nullptr)
        portrait->SpriteName = "Icon_Commander_" + cmdrSkill->Player().Category();
    mCPGauge.Init();
    SetGauge();
    SetupSkills(skillCount);
    ApplyPlayStyle();
}

void HudSkillDeckWidget::SetupSkills(std::size_t skillCount)
{
    mSkillAnchors.clear();
    for (int32_t n = 1; n <= kActiveSkillSlots; ++n) {
        Host::SceneObject* anchor = FindUnder(mSkillObj, "SkillParent_" + std::to_string(n));
        // A missing anchor is left out of mSkillAnchors, but buttons still go by number: without
        // "SkillParent_1", the second anchor becomes entry 0 and still takes the second button.
        if (anchor == nullptr)
            continue;
        mSkillAnchors.push_back(&anchor->GetTransform());
        // With one skill, anchor 1 tests 1 < 1 and is open, while anchor 2 tests 1 < 2 and shows
        // its lock.
        ShowChild(anchor, "Background/Lock", skillCount < static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) <= mSkills.size())
            mSkills[static_cast<std::size_t>(n) - 1]->SetAnchor(&anchor->GetTransform());
    }
}

// Hides both CP labels when the player has no pool or one whose maximum is 0.
void HudSkillDeckWidget::ApplyPlayStyle()
{
    const bool withCp =
        mCmdrSkill != nullptr && mCmdrSkill->CP() != nullptr && mCmdrSkill->CP()->MaxPoint() > 0;
    ShowChild(mSkillObj, "Commander_Point/Max_Label", withCp);
    ShowChild(mSkillObj, "Commander_Point/Icon/CP_Num", withCp);
}

void HudSkillDeckWidget::SetGauge(float cp, int32_t maxCp)
{
    mCPGauge.SetGauge(cp, maxCp);
}

void HudSkillDeckWidget::SetGauge()
{
    const PointCooltime* cp = mCmdrSkill != nullptr ? mCmdrSkill->CP() : nullptr;
    // A commander without a pool sets the gauge to 0 of 0; without a commander the gauge is left
    // as it is.
    if (cp != nullptr)
        SetGauge(static_cast<float>(cp->PointF()), cp->MaxPoint());
    else if (mCmdrSkill != nullptr)
        SetGauge(0, 0);
}

void HudSkillDeckWidget::Update(float deltaTime)
{
    mCPGauge.Update(deltaTime);
}

// Drops the raw button pointers, so it has to run before their owner destroys the buttons, as
// HudSkill::Finish does.
void HudSkillDeckWidget::Clear()
{
    mCPGauge.Reset();
    if (mSkillNameObj != nullptr)
        mSkillNameObj->SetActive(false);
    mCmdrSkill = nullptr;
    mSkills.clear();
}

void HudSkillDeckWidget::ShowSkillName(const CmdrSkillData* skillData)
{
    if (skillData != nullptr)
        ShowSkillName(mSkillNameObj, CmdrSkillNameOrId(skillData->id));
}

void HudSkillDeckWidget::ShowSkillName(Host::SceneObject* nameObj, const std::string& skillName)
{
    if (nameObj == nullptr)
        return;
    nameObj->SetActive(true);
    if (Host::Label* label = PartOf<Host::Label>(nameObj, "Label"))
        label->Text = skillName;
    OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LTickScaler>(*nameObj).Tick();
    const auto& gameData = GetGameData();
    // Without game data the hold is 0, and the box starts to fade at once.
    const float hold = gameData != nullptr && gameData->ShowUiData != nullptr
                           ? gameData->ShowUiData->showSkillMsgDuration
                           : 0.0f;
    Host::Widget* widget = nameObj->GetComponent<Host::Widget>();
    // Each call adds its own component to run the fade on; the end callback destroys it, so
    // finished fades leave none behind on the box.
    auto& behaviour = nameObj->AddComponent<OstrelLib::Engine::LEmptyComponent>();
    OstrelLib::Engine::LExtenstionScene::FloatLerp(
        &behaviour, {hold, 0.3f},
        [widget](int32_t phase, float t) {
            // Phase 0 holds full opacity; in phase 1 alpha falls with t, so t = 0.25 gives 0.75.
            if (widget != nullptr)
                widget->SetAlpha(phase == 0 ? 1.0f : 1.0f - t);
        },
        [nameObj, &behaviour] {
            nameObj->SetActive(false);
            nameObj->GetScene().Destroy(behaviour);
        });
}

void HudSkillDeckWidget::UpdateRadioJammingEffect()
{
    UpdateRadioJammingEffect(mCmdrObj, mCmdrSkill);
}

void HudSkillDeckWidget::UpdateRadioJammingEffect(Host::SceneObject* cmdrObj,
                                                  const BattleCmdrSkill* cmdrSkill)
{
    if (cmdrObj == nullptr || cmdrSkill == nullptr)
        return;
    // Drives both the grey portrait and the effect, and is read afresh on each call, so the normal
    // look returns once the added cost ends.
    const bool jammed = cmdrSkill->CostAdded();
    if (Host::Sprite* portrait = cmdrObj->GetComponent<Host::Sprite>()) {
        portrait->SpriteName = "Icon_Commander_" + cmdrSkill->Player().Category();
        portrait->Gray = jammed;
    }
    ShowChild(cmdrObj, "BlockEffect", jammed);
}

HudSkillButton* HudSkillDeckWidget::GetSkillItem(const std::string& skillId) const
{
    for (HudSkillButton* item : mSkills)
        if (item->SkillInst() != nullptr && item->SkillInst()->Id() == skillId)
            return item;
    return nullptr;
}

void HudSkillDeckWidget::SwapUsedAndBlindSkill(HudSkillButton* skill)
{
    Host::Transform* skillTm = skill != nullptr ? skill->SkillTm() : nullptr;
    // Counts the items already revealed, which gives the target's index: with none face up the
    // skill goes to entry 0, with one to entry 1. On two anchors a count of 2 is clamped to entry
    // 1, and 3 returns without a move.
    const auto faceUp = static_cast<std::size_t>(std::count_if(
        mSkills.begin(), mSkills.end(), [](const HudSkillButton* item) { return !item->IsBlind(); }));
    if (skillTm == nullptr || mSkillAnchors.empty() || faceUp > mSkillAnchors.size())
        return;
    Host::Transform* target = mSkillAnchors[std::min(faceUp, mSkillAnchors.size() - 1)];
    // Read before either button moves, since the item on the target anchor is sent back here.
    Host::Transform* from = skillTm->Parent();
    if (from == target)
        return;
    for (HudSkillButton* item : mSkills)
        if (item != skill && item->SkillTm() != nullptr && item->SkillTm()->Parent() == target) {
            item->SetAnchor(from);
            break;
        }
    skill->SetAnchor(target);
}

// ---- HudSkill ----

namespace {

void HudNotice(HudUI* hudUI, BattleRenderer::Notify notify, OstrelLib::DVector2 pos = {})
{
    if (ClientBattleRenderer* renderer = hudUI != nullptr ? hudUI->Renderer() : nullptr)
        renderer->OnNotify(notify, pos);
}

}  // namespace

void HudSkill::Init()
{
    // For a HUD of another type this is null; the items then have no owner and refuse every use.
    mHudUI = dynamic_cast<HudUI*>(mHud);
    Host::SceneObject* ally =
        mHudObj != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(*mHudObj, "Ally") : nullptr;
    mDeckWidget = std::make_unique<HudSkillDeckWidget>(ally);
    mDeckWidget->CPGauge().Init();
}

void HudSkill::Begin()
{
    // Reservations and items left from an earlier battle must go first, or they would lower the CP
    // shown in this one.
    mDeductionCosts.Clear();
    for (const auto& item : mItems)
        item->Clear();
    mItems.clear();
    BattlePlayer* player = mHud != nullptr ? mHud->Player() : nullptr;
    mCmdrSkill = player != nullptr ? &player->Skill() : nullptr;
    std::vector<HudSkillButton*> items;
    if (mCmdrSkill != nullptr)
        for (CmdrSkillInst* skill : mCmdrSkill->GetActiveSkills()) {
            if (skill == nullptr)
                continue;
            mItems.push_back(std::make_unique<HudSkillItem>(mHudUI, skill));
            mItems.back()->SetBlind(false);
            // The pointer stays valid as mItems grows, because the vector moves the unique_ptrs
            // and not the items they hold.
            items.push_back(mItems.back().get());
        }
    mDeckWidget->Init(mCmdrSkill, std::move(items),
                      mCmdrSkill != nullptr ? mCmdrSkill->GetActiveSkills().size() : 0);
}

void HudSkill::Update(float deltaTime)
{
    for (const auto& item : mItems)
        item->Update(deltaTime);
    mDeckWidget->Update(deltaTime);
}

void HudSkill::Tick()
{
    for (const auto& item : mItems)
        item->Tick();
    // Shows the CP less what is reserved, so the gauge drops on the first tick after a use, before
    // the command's result arrives.
    if (const PointCooltime* cp = mCmdrSkill != nullptr ? mCmdrSkill->CP() : nullptr)
        mDeckWidget->SetGauge(GetDeducedCP(), cp->MaxPoint());
    mDeckWidget->UpdateRadioJammingEffect();
}

void HudSkill::Finish()
{
    mCmdrSkill = nullptr;
    mDeductionCosts.Clear();
    // Comes before the items are destroyed, because the widget still points at them.
    mDeckWidget->Clear();
    for (const auto& item : mItems)
        item->Clear();
    mItems.clear();
}

OstrelLib::Engine::LTickScaler* HudSkill::CPTickScaler() const
{
    return mDeckWidget != nullptr ? mDeckWidget->CPGauge().TickScaler() : nullptr;
}

void HudSkill::Log(const std::string& line) const
{
    if (mUseLog)
        mUseLog(line);
}

// Tests run from block to cooldown to missing copy, and the first failure returns, so one attempt
// raises at most one notice from here. A cost the CP does not cover is not tested in this method;
// Use does that.
bool HudSkill::IsSelectable(HudSkillItem& item)
{
    CmdrSkillInst* skill = item.SkillInst();
    if (skill == nullptr || mCmdrSkill == nullptr)
        return false;
    const int32_t slot = mCmdrSkill->GetDeckIndex(skill->Id());
    // A skill outside the two slots is refused without a notice.
    if (!InSkillHand(slot))
        return false;
    // A skill switched on may be picked to switch it off, whatever its cooldown.
    if (!skill->IsToggleOn()) {
        if (mCmdrSkill->Blocked().IsEnabled()) {
            Log(fmt::format("refused skill={} SkillBlocked", slot));
            HudNotice(mHudUI, BattleRenderer::Notify::SkillBlocked);
            return false;
        }
        if (mCmdrSkill->GlobalCooldown().Remain() > fixfloat::Zero || skill->IsCoolRemain()) {
            // A spent one-shot skill gets its own notice in place of the cooldown one.
            const bool oneShot = skill->IsOneShotUsed();
            Log(fmt::format("refused skill={} {}", slot, oneShot ? "OneShotSkill" : "SkillCooltime"));
            HudNotice(mHudUI,
                      oneShot ? BattleRenderer::Notify::OneShotSkill : BattleRenderer::Notify::SkillCooltime);
            return false;
        }
    }
    // Stands outside the toggle exemption, so a copying skill with nothing copied is refused even
    // when switched on.
    if (const auto* copy = dynamic_cast<const CmdrSkill_copySkill*>(skill);
        copy != nullptr && copy->CopiedSkill() == nullptr) {
        Log(fmt::format("refused skill={} NoCopySkill", slot));
        HudNotice(mHudUI, BattleRenderer::Notify::NoCopySkill);
        return false;
    }
    return skill->CheckSelectable();
}

bool HudSkill::Use(HudSkillItem& item)
{
    CmdrSkillInst* skill = item.SkillInst();
    if (skill == nullptr || mCmdrSkill == nullptr)
        return false;
    const int32_t cost = skill->GetCpCost();
    // Counts costs still waiting for a result: with 5 points predicted and 3 reserved, 2 remain,
    // and a skill of cost 3 is refused.
    const int32_t available = PredictDeducedCP(Const::CostPredictTick);
    const int32_t deckIndex = mCmdrSkill->GetDeckIndex(skill->Id());
    if (!InSkillHand(deckIndex))
        return false;
    HudControl* control = mHudUI != nullptr ? mHudUI->Control() : nullptr;
    // A tutorial battle lets only the skill its step allows through (an uncovered cost asks with no id).
    if (TutorialBattle* tutorial = TutorialBattle::Active();
        tutorial != nullptr &&
        !tutorial->CheckEnableCardOrSkill(available < cost ? std::string() : skill->Id()) &&
        available >= cost) {
        // Reached only when the cost is covered. An uncovered use the tutorial rejects goes on to
        // the check below, so the player still gets the NotEnoughCP notice.
        Log(fmt::format("refused skill={} Tutorial", deckIndex));
        return false;
    }
    if (available < cost) {
        Log(fmt::format("refused skill={} NotEnoughCP", deckIndex));
        // Placed at the touch position, or at the default position without a control.
        HudNotice(mHudUI, BattleRenderer::Notify::NotEnoughCP,
                  control != nullptr ? OstrelLib::DVector2(control->TouchPos()) : OstrelLib::DVector2());
        return false;
    }
    if (!skill->CheckUsable())
        return false;
    // Without a battle input at this moment the use is refused before anything is reserved.
    IBattleUserInput* input = GetBattleInput();
    if (input == nullptr || control == nullptr) {
        OstrelLib::LDebug::Warn("HudSkill.Use: no battle input for skill slot {}", deckIndex);
        Log(fmt::format("refused skill={} NoBattleInput", deckIndex));
        return false;
    }
    OstrelLib::DVector2 pos;
    OstrelLib::fixangle dir;
    control->GetTouchDragPos(pos, dir);
    // One command argument serves two meanings: lane-effect skills send the lane under the touch,
    // all others the entrance.
    const int32_t entrance = skill->Data().skillType == CmdrSkillType::effectLane ? control->LaneIndex()
                                                                                  : control->EntranceIndex();
    input->UseSkill(deckIndex, pos, dir, control->MarkedUnit(), entrance);
    // Keyed by the same id OnUseResult searches for. The reservation and the pending mark are set
    // together because the result clears them together.
    mDeductionCosts.Add(skill->Id(), cost);
    item.SetPending(true);
    return true;
}

int32_t HudSkill::PredictDeducedCP(int32_t tick) const
{
    const PointCooltime* cp = mCmdrSkill != nullptr ? mCmdrSkill->CP() : nullptr;
    // Without a pool nothing is available, so only a skill of cost 0 can pass the check in Use.
    if (cp == nullptr)
        return 0;
    return mDeductionCosts.Predict(*cp, tick);
}

float HudSkill::GetDeducedCP() const
{
    const PointCooltime* cp = mCmdrSkill != nullptr ? mCmdrSkill->CP() : nullptr;
    if (cp == nullptr)
        return 0.0f;
    return mDeductionCosts.Deduced(*cp);
}

void HudSkill::OnUseResult(const std::string& skillId, bool succeeded)
{
    const auto item = std::find_if(mItems.begin(), mItems.end(), [&](const auto& i) {
        return i->SkillInst() != nullptr && i->SkillInst()->Id() == skillId;
    });
    // A result for a skill that is not in this hand changes nothing and frees no reservation.
    if (item == mItems.end())
        return;
    Log(fmt::format("result skill={} {}", skillId, succeeded ? "succeeded" : "failed"));
    (*item)->SetPending(false);
    // Freed on success as well as on failure; a reservation left behind would keep lowering the
    // shown CP for the rest of the battle. One entry goes per result.
    mDeductionCosts.Release(skillId);
    PlaySkillSound(skillId);
}

void HudSkill::PlaySkillSound(const std::string& skillId)
{
    const auto& gameData = GetGameData();
    if (gameData == nullptr)
        return;
    const auto row = gameData->CmdrSkillSoundData.find(skillId);
    if (row != gameData->CmdrSkillSoundData.end() && row->second != nullptr && !row->second->sound.empty())
        SoundGroup::PlaySound(row->second->sound);
}

void HudSkill::OnUseSkillNetworkFail(int32_t deckIndex)
{
    if (mCmdrSkill == nullptr)
        return;
    CmdrSkillInst* skill = mCmdrSkill->GetActiveSkill(deckIndex);
    if (skill == nullptr)
        return;
    // Handled as a failed result first, so the button and its reserved CP are released before the
    // notice appears.
    OnUseResult(skill->Id(), false);
    HudNotice(mHudUI, BattleRenderer::Notify::NetworkProblem);
}

void HudSkill::ShowSkillName(const CmdrSkillData* skillData)
{
    mDeckWidget->ShowSkillName(skillData);
}

Host::Transform* HudSkill::GetSkillTm(const std::string& skillId) const
{
    for (const auto& item : mItems)
        if (item->SkillInst() != nullptr && item->SkillInst()->Id() == skillId && item->SkillTm() != nullptr)
            return item->SkillTm()->Parent();
    return nullptr;
}

// Once FreeBattleMode is set, only DeployMode can replace it: a later NotAvailable is ignored and
// the buttons stay unmasked.
void HudSkill::SetCardMaskMode(CardMaskMode mode, const std::string& idOrRarity)
{
    // The hands share the tutorial's modes (CardMaskMode); a skill has no rarity, DeployMode keeps the
    // skill of the given id.
    if (mCardMaskMode == CardMaskMode::FreeBattleMode && mode != CardMaskMode::DeployMode &&
        mode != CardMaskMode::FreeBattleMode)
        return;
    mCardMaskMode = mode;
    // Only the three modes tested here change masks; another mode is stored and leaves each
    // button's mask as it was.
    for (const auto& item : mItems) {
        if (mode == CardMaskMode::NotAvailable)
            item->SetMask(true);
        else if (mode == CardMaskMode::FreeBattleMode)
            item->SetMask(false);
        else if (mode == CardMaskMode::DeployMode)
            item->SetMask(item->SkillInst() == nullptr || item->SkillInst()->Id() != idOrRarity);
    }
}

}  // namespace Torka
