/*
 * Two skills act at once on the skill sets of the opposing players, and a third mirrors the skill
 * the opposing team used last. Tick keeps the mirror current, while Do and the HUD queries are
 * handed to the held copy, with a fallback for the time before there is one. The copy draws on the
 * cooldown pool of the skill that holds it, so a use is charged in one place whichever skill runs.
 */
#include "Scripts/Battle/CmdrSkillInterfere.h"

#include "Externals/OstrelLib/LMath.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Const.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {
template <class F> void ForEachOpponent(BattlePlayer& player, F&& f)
{
    // Without an opposing team f is not called, yet the skills built on this still return true and
    // so count as used.
    if (const BattlePlayTeam* opponents = player.OpponentPlayTeam())
        for (BattlePlayer* opponent : opponents->Members())
            f(*opponent);
}
}  // namespace

// ---- blockSkill, enemySkillCostUp ------------------------------------------------------------------

bool CmdrSkill_blockSkill::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                              MapEntrance* /*entrance*/)
{
    const fixfloat duration = fixfloat::FromFloat(mData->value1);
    ForEachOpponent(Player(), [&](BattlePlayer& opponent) { opponent.Skill().Block(duration); });
    return true;
}

bool CmdrSkill_enemySkillCostUp::Do(const DVector2& /*pos*/, fixangle /*dir*/, ActorComp* /*target*/,
                                    MapEntrance* /*entrance*/)
{
    const fixfloat duration = fixfloat::FromFloat(mData->value1);
    const int32_t cost = OstrelLib::LMath::Round(mData->value2);
    ForEachOpponent(Player(), [&](BattlePlayer& opponent) { opponent.Skill().AddCost(duration, cost); });
    return true;
}

// ---- copySkill -------------------------------------------------------------------------------------

void CmdrSkill_copySkill::Tick()
{
    const BattlePlayTeam* opponents = Player().OpponentPlayTeam();
    const CmdrSkillData* last = opponents ? opponents->LastUsedSkill() : nullptr;
    // A copySkill used by the opponents leaves the present copy in place. So does a repeat of the
    // same id, which also keeps the used mark.
    if (last && last->skillType != CmdrSkillType::copySkill &&
        (!mCopiedSkill || mCopiedSkill->Id() != last->id)) {
        // Data rows outlive the battle: the copy holds its row without owning it.
        std::shared_ptr<const CmdrSkillData> data(std::shared_ptr<const CmdrSkillData>(), last);
        // Create also runs Init and sets the level from this player, not from the opponent who
        // used the skill.
        mCopies.push_back(CmdrSkillInst::Create(&Parent(), std::move(data)));
        // The raw pointer stays valid when the vector grows, because only the owning pointers
        // move.
        mCopiedSkill = mCopies.back().get();
        mCopiedSkillUsed = false;
        // Create gave the copy a pool of its own; redirecting it here means that a new copy brings
        // no fresh charge.
        mCopiedSkill->OverrideCooldown(Cooldown());
    }
    // A copy taken in this call gets its first tick at once.
    if (mCopiedSkill)
        mCopiedSkill->Tick();
}

bool CmdrSkill_copySkill::Do(const DVector2& pos, fixangle dir, ActorComp* target, MapEntrance* entrance)
{
    if (!mCopiedSkill)
        return false;
    const bool used = mCopiedSkill->Do(pos, dir, target, entrance);
    if (used)
        mCopiedSkillUsed = true;
    return used;
}

bool CmdrSkill_copySkill::CheckUsable()
{
    return mCopiedSkill ? mCopiedSkill->CheckUsable() : CmdrSkillInst::CheckUsable();
}

bool CmdrSkill_copySkill::CheckSelectable()
{
    return mCopiedSkill ? mCopiedSkill->CheckSelectable() : CmdrSkillInst::CheckSelectable();
}

int32_t CmdrSkill_copySkill::GetCpCost() const
{
    // Pressing a running toggle again costs nothing.
    if (mCopiedSkill && mCopiedSkill->IsToggleOn())
        return 0;
    return CmdrSkillInst::GetCpCost();
}

fixfloat CmdrSkill_copySkill::ToggleRemainRatio() const
{
    return mCopiedSkill ? mCopiedSkill->ToggleRemainRatio() : fixfloat::Zero;
}

BattleTeam CmdrSkill_copySkill::TargetBattleTeam() const
{
    if (!mCopiedSkill)
        return Player().Team();
    // The side comes from the copied row's areaLimit, not from the copy's own TargetBattleTeam.
    return static_cast<BattleTeam>(BattleExtension::Target(Player().Team(), mCopiedSkill->Data().areaLimit));
}

bool CmdrSkill_copySkill::IsMultiDeploy() const
{
    return mCopiedSkill && mCopiedSkill->IsMultiDeploy();
}

std::optional<std::vector<MapItemType>> CmdrSkill_copySkill::VisibleEntranceType() const
{
    return mCopiedSkill ? mCopiedSkill->VisibleEntranceType() : std::nullopt;
}

bool CmdrSkill_copySkill::IsShowMarkBaseBuilding() const
{
    return mCopiedSkill && mCopiedSkill->IsShowMarkBaseBuilding();
}

TeamAndType CmdrSkill_copySkill::ShowMarkUnitType() const
{
    return mCopiedSkill ? mCopiedSkill->ShowMarkUnitType() : TeamAndType::Empty();
}

bool CmdrSkill_copySkill::IsOneShotUsed() const
{
    // With no point left, IsCoolRemain is already true by its first condition, so the one-shot
    // answer is not needed.
    if (Cooldown().Point() <= 0 || !mCopiedSkill)
        return false;
    // The cool time is read from the copied row because the shared pool carries this skill's own
    // duration, which the base test would look at.
    return fixfloat::FromFloat(mCopiedSkill->Data().coolTime) >= Const::OneShotSkillCool && mCopiedSkillUsed;
}

}  // namespace Torka
