/*
 * Shows the area that the selected item would affect and gathers the targets inside it. OnSelect()
 * sets the query, touch moves place the area and switch it on or off, and Update() and Tick() do
 * their work only while it is active. Position and direction are read from the touch each time and
 * are not kept here.
 */
#include "Scripts/UI/Hud/DozadiRidTargetArea.h"

#include "Scripts/UI/Hud/HudSkillButton.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;

DozadiRidTargetArea::DozadiRidTargetArea(const HudAimContext& context) : mContext(context) {}

void DozadiRidTargetArea::Init()
{
    Create(mContext.HudObj);
}

TargetQuery DozadiRidTargetArea::QueryOf(BattleMachine* bm, BattlePlayer* player, HudDeckItem& item)
{
    // A deploy unit takes precedence over the skill, so a skill that deploys a unit shows that
    // unit's area.
    if (const UnitData* unit = item.DeployUnit())
        return TargetQuery::OfUnit(bm, player, item, *unit);
    if (const auto* skill = dynamic_cast<const HudSkillButton*>(&item);
        skill != nullptr && skill->SkillData())
        return TargetQuery::OfSkill(bm, player, *skill->SkillData());
    return TargetQuery::Empty;
}

void DozadiRidTargetArea::OnSelect(HudDeckItem& deckItem)
{
    Reset();
    ShowQuery(QueryOf(mContext.BM, mContext.Player, deckItem));
}

void DozadiRidTargetArea::OnTouchMove()
{
    if (mContext.Touch == nullptr)
        return;
    DVector2 pos;
    fixangle dir;
    mContext.Touch->GetTouchDragPos(pos, dir);
    Place(pos, dir);
    // An empty query keeps the area off wherever the touch is. Placing comes first, so the area
    // does not appear at its old position.
    SetActive(!mTargetQuery.IsEmpty() && mContext.Touch->PosIsWithinField());
}

void DozadiRidTargetArea::OnTouchFinish()
{
    const HudDeckItem* item = mContext.Touch != nullptr ? mContext.Touch->SelectedItem() : nullptr;
    // A drag with one point fed still needs its direction, so its area stays up after the release.
    const bool waitsForSecond =
        item != nullptr && item->GetTouchType() == TouchType::Drag && mContext.Touch->FedPoints() == 1;
    if (!waitsForSecond)
        SetActive(false);
}

void DozadiRidTargetArea::Update(float deltaTime)
{
    if (mActive)
        TargetAreaView::Update(deltaTime);
}

void DozadiRidTargetArea::Tick()
{
    if (mActive)
        CheckTargetInstances();
}

void DozadiRidTargetArea::CheckTargetInstances()
{
    if (mContext.Touch == nullptr || mContext.BM == nullptr)
        return;
    DVector2 pos;
    fixangle dir;
    // Asked for again on each tick, so targets are gathered anew even when the finger rests.
    mContext.Touch->GetTouchDragPos(pos, dir);
    GatherTargets(*mContext.BM, pos, dir);
}

}  // namespace Torka
