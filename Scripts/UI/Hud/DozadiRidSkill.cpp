/*
 * Links the ace's skills in the simulation to their buttons on the panel. Begin builds one item
 * per skill and hands them to the deck, Update and Tick keep both current, and Finish takes them
 * down again. A press passes IsSelectable, then Use sends the command and leaves the item pending
 * until OnUseResult releases it. Skills are matched by id throughout, while the command itself
 * carries the index in the simulation's list. Init has to run first, since the battle calls use
 * the deck unchecked.
 */
#include "Scripts/UI/Hud/DozadiRidSkill.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/Battle/IBattleUserInput.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/DozadiRidSkillItem.h"
#include "Scripts/UI/Hud/DozadiRidSpawnInfo.h"
#include "Scripts/UI/Hud/HudDozadiRidSkillDeck.h"
#include "Scripts/UI/Hud/HudGauge.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <algorithm>

namespace Torka {

namespace {

// Every skill command of the mode comes out of entrance 1.
constexpr int32_t UseEntranceIndex = 1;

// Also refuses the -1 that GetDeckIndex returns for an unknown skill. With two slots, 0 and 1 pass
// and 2 does not.
bool InSkillSlots(int32_t index)
{
    return index >= 0 && index < DozadiRidSkill::SkillSlots;
}

}  // namespace

// Defined here and not in the header because the unique_ptr members need the complete deck and
// item types, which the header only declares.
DozadiRidSkill::DozadiRidSkill() = default;
DozadiRidSkill::~DozadiRidSkill() = default;

void DozadiRidSkill::Init()
{
    // Null on a HUD of another kind; notices are then dropped and Use refuses for want of a
    // control.
    mDozadiRidHud = dynamic_cast<DozadiRidHud*>(mHud);
    Host::SceneObject* ally =
        mHudObj != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(*mHudObj, "Ally") : nullptr;
    mDeckWidget = std::make_unique<HudDozadiRidSkillDeck>(ally);
}

void DozadiRidSkill::Begin()
{
    // Items left from an earlier battle are cleared first, so Begin also works without a Finish
    // before it.
    for (const auto& item : mItems)
        item->Clear();
    mItems.clear();
    mDeductionCosts.clear();
    BattlePlayer* player = mHud != nullptr ? mHud->Player() : nullptr;
    mCmdrSkill = player != nullptr ? &player->Skill() : nullptr;
    // Plain pointers for the deck; mItems keeps the ownership. The items are allocated one by one,
    // so their addresses hold while mItems grows.
    std::vector<DozadiRidSkillItem*> items;
    if (mCmdrSkill != nullptr)
        for (CmdrSkillInst* skill : mCmdrSkill->GetDozadiRidSkills()) {
            mItems.push_back(std::make_unique<DozadiRidSkillItem>(mDozadiRidHud, skill));
            mItems.back()->SetBlind(false);
            items.push_back(mItems.back().get());
        }
    // Runs without a player too, with a null skill set and an empty list.
    mDeckWidget->Init(mCmdrSkill, items);
}

void DozadiRidSkill::Update(float deltaTime)
{
    for (const auto& item : mItems)
        item->Update(deltaTime);
    mDeckWidget->Update(deltaTime);
}

void DozadiRidSkill::Tick()
{
    for (const auto& item : mItems)
        item->Tick();
    // Without a CP pool the gauge keeps its last value.
    if (const PointCooltime* cp = mCmdrSkill != nullptr ? mCmdrSkill->CP() : nullptr)
        mDeckWidget->SetGauge(static_cast<float>(cp->Point()), cp->MaxPoint());
    mDeckWidget->UpdateRadioJammingEffect();
}

void DozadiRidSkill::Finish()
{
    mCmdrSkill = nullptr;
    mDeductionCosts.clear();
    // The deck was given plain pointers to the items in Begin, so it is cleared before they are
    // destroyed.
    mDeckWidget->Clear();
    for (const auto& item : mItems)
        item->Clear();
    mItems.clear();
}

OstrelLib::Engine::LTickScaler* DozadiRidSkill::CPTickScaler() const
{
    return mDeckWidget != nullptr ? mDeckWidget->CPGauge().TickScaler() : nullptr;
}

HudGauge* DozadiRidSkill::CPGauge() const
{
    return mDeckWidget != nullptr ? &mDeckWidget->CPGauge() : nullptr;
}

DozadiRidSkillItem* DozadiRidSkill::Item(const std::string& skillId) const
{
    const auto it = std::find_if(mItems.begin(), mItems.end(), [&](const auto& item) {
        return item->SkillInst() != nullptr && item->SkillInst()->Id() == skillId;
    });
    return it != mItems.end() ? it->get() : nullptr;
}

int32_t DozadiRidSkill::GetDeckIndex(const std::string& skillId) const
{
    // Searches the simulation's own list and not mItems, because the result is sent as the slot in
    // the skill command. For a list of skills A and B, B gives 1 and an unknown id gives -1. After
    // Finish there is no list, so each id gives -1.
    if (mCmdrSkill == nullptr)
        return -1;
    const std::vector<CmdrSkillInst*>& list = mCmdrSkill->GetDozadiRidSkills();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] != nullptr && list[i]->Id() == skillId)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t DozadiRidSkill::GetCurrentCP() const
{
    const PointCooltime* cp = mCmdrSkill != nullptr ? mCmdrSkill->CP() : nullptr;
    return cp != nullptr ? cp->Point() : 0;
}

namespace {

// Does nothing without a HUD or renderer, so callers can refuse first and not care whether the
// notice was shown.
void DozadiRidNotice(DozadiRidHud* hud, BattleRenderer::Notify notify, OstrelLib::DVector2 pos = {})
{
    if (ClientBattleRenderer* renderer = hud != nullptr ? hud->Renderer() : nullptr)
        renderer->OnNotify(notify, pos);
}

}  // namespace

bool DozadiRidSkill::IsSelectable(DozadiRidSkillItem* skillItem)
{
    CmdrSkillInst* skill = skillItem != nullptr ? skillItem->SkillInst() : nullptr;
    // Refused without a notice: no skill, no battle, or a place in the list beyond the buttons.
    if (skill == nullptr || mCmdrSkill == nullptr || !InSkillSlots(GetDeckIndex(skill->Id())))
        return false;
    // A skill switched on may be picked to switch it off, whatever its cooldown.
    if (!skill->IsToggleOn()) {
        // Blocking is tested before the cooldown, so a skill that is both blocked and cooling down
        // reports the block.
        if (mCmdrSkill->Blocked().IsEnabled()) {
            DozadiRidNotice(mDozadiRidHud, BattleRenderer::Notify::SkillBlocked);
            return false;
        }
        // A spent one-shot skill is told apart only within this branch, to pick the fitting
        // notice.
        if (skill->IsCoolRemain()) {
            DozadiRidNotice(mDozadiRidHud, skill->IsOneShotUsed() ? BattleRenderer::Notify::OneShotSkill
                                                                  : BattleRenderer::Notify::SkillCooltime);
            return false;
        }
    }
    // Outside the toggle test above, so this applies to a copy skill that is switched on as well.
    if (const auto* copy = dynamic_cast<const CmdrSkill_copySkill*>(skill);
        copy != nullptr && copy->CopiedSkill() == nullptr) {
        DozadiRidNotice(mDozadiRidHud, BattleRenderer::Notify::NoCopySkill);
        return false;
    }
    // The skill's own condition has the last word, and a refusal here shows no notice.
    return skill->CheckSelectable();
}

bool DozadiRidSkill::Use(DozadiRidSkillItem* skillItem)
{
    // Does not call IsSelectable itself, so blocking and cooldown are not tested here by name. The
    // steps run from cheapest refusal to sending, and nothing is recorded until the command is
    // out.
    CmdrSkillInst* skill = skillItem != nullptr ? skillItem->SkillInst() : nullptr;
    if (skill == nullptr || mCmdrSkill == nullptr)
        return false;
    // 1.
    const int32_t cost = skill->GetCpCost();
    const int32_t deckIndex = GetDeckIndex(skill->Id());
    if (!InSkillSlots(deckIndex))
        return false;
    DozadiRidControl* control = mDozadiRidHud != nullptr ? mDozadiRidHud->Control() : nullptr;
    // 2.
    if (GetCurrentCP() < cost) {
        DozadiRidNotice(mDozadiRidHud, BattleRenderer::Notify::NotEnoughCP,
                        control != nullptr ? OstrelLib::DVector2(control->TouchPos())
                                           : OstrelLib::DVector2());
        return false;
    }
    // 3.
    if (!skill->CheckUsable())
        return false;
    // 4. Without a battle input at this moment the use is refused before anything is recorded.
    IBattleUserInput* input = GetBattleInput();
    if (input == nullptr || control == nullptr) {
        OstrelLib::LDebug::Warn("DozadiRidSkill.Use: no battle input for skill slot {}", deckIndex);
        return false;
    }
    OstrelLib::DVector2 pos;
    OstrelLib::fixangle dir;
    control->GetTouchDragPos(pos, dir);
    // The command is only queued with the input, and no CP is taken here. The cost is noted under
    // the skill's id and the item marked pending, both until OnUseResult; a second use of the same
    // id before then overwrites the noted cost.
    input->UseSkill(deckIndex, pos, dir, control->MarkActor(), UseEntranceIndex);
    mDeductionCosts[skill->Id()] = cost;
    skillItem->SetPending(true);
    return true;
}

void DozadiRidSkill::OnUseResult(const std::string& skillId, bool /*succeeded*/)
{
    DozadiRidSkillItem* item = Item(skillId);
    // An id without an item, such as a result arriving after Finish, is ignored completely, sound
    // included.
    if (item == nullptr)
        return;
    // Done for a failed use too, otherwise the item would stay pending.
    item->SetPending(false);
    if (DozadiRidSpawnInfo* title = item->SpawnTitle())
        title->SetVisible(false);
    mDeductionCosts.erase(skillId);
    HudSkill::PlaySkillSound(skillId);
}

void DozadiRidSkill::ShowSkillName(const CmdrSkillData* skillData)
{
    // May be called before Init has made the deck; the name is then dropped.
    if (mDeckWidget != nullptr)
        mDeckWidget->ShowSkillName(skillData);
}

}  // namespace Torka
