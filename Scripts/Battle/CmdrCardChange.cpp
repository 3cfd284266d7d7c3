/*
 * Builds and queries the tables that link a deck's commander skills to the card and unit ids they
 * touch. CreateFromSkills sorts each skill into the tables by its type, and the queries then only
 * read them. Card changes are stored as single steps and followed as a chain on each query, so the
 * order in which the links were added does not matter.
 */
#include "Scripts/Battle/CmdrCardChange.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

namespace {
// Ends the walk when changes form a loop. With a -> b and b -> a, a query for a stops after ten
// steps and returns a.
constexpr int32_t kMaxChangeSteps = 10;
}  // namespace

CmdrCardChange CmdrCardChange::CreateFromSkills(const std::vector<std::shared_ptr<CmdrSkillData>>& skills)
{
    CmdrCardChange table;
    const auto& gameData = GetGameData();
    // The sheet is needed only to find follow-on effect rows, so a null one leaves the rest of the
    // table complete.
    const BattleDatasheet* sheet =
        gameData && gameData->BattleDatasheet ? gameData->BattleDatasheet.get() : nullptr;
    for (const auto& skill : skills) {
        if (!skill)
            continue;
        if (skill->skillType == CmdrSkillType::spawnEffect) {
            // Unit ids take precedence: a skill with both ids and target types marks only the
            // units.
            if (!skill->value3.empty()) {
                for (const std::string& unitId : OstrelLib::LExtenstion::ParseCSV(skill->value3)) {
                    table.mAffectedUnitIds.insert(unitId);
                    table.AddAffectSkill(unitId, skill->id);
                }
            } else if (skill->target != UnitTypeBits::none) {
                table.AddAffectGroupBySkill(skill->target, skill->effectId, skill->id);
                // The effect's follow-on rows: the id with "#", "##" ... as far as the data holds them.
                if (sheet)
                    for (std::string part = skill->effectId + "#"; sheet->EffectData.contains(part);
                         part += "#")
                        table.AddAffectGroupBySkill(skill->target, part, skill->id);
            }
        } else if (skill->skillType == CmdrSkillType::changeCard) {
            table.AddCardChange(skill->id, skill->value3);
        }
    }
    return table;
}

void CmdrCardChange::AddCardChange(const std::string& skillId, std::string_view text)
{
    for (const auto& [from, to] : BattleUtil::ParseMappingExpr(text)) {
        // A later pair for the same card replaces its change, but the list below grows, so the
        // earlier skill is still reported as affecting that card.
        mCardChange[from] = Change{to, skillId};
        mAffectSkill[from].push_back(skillId);
    }
}

void CmdrCardChange::AddAffectSkill(const std::string& unitId, const std::string& skillId)
{
    mAffectSkill[unitId].push_back(skillId);
}

void CmdrCardChange::AddAffectGroupBySkill(UnitTypeBits typeBits, const std::string& effectId,
                                           const std::string& skillId)
{
    mAffectGroupBySkill[typeBits].emplace(effectId, skillId);
}

std::string CmdrCardChange::GetChangedCard(const std::string& cardId) const
{
    tsl::ordered_set<std::string> unused;
    return GetChangedCard(cardId, unused);
}

std::string CmdrCardChange::GetChangedCard(const std::string& cardId,
                                           tsl::ordered_set<std::string>& skillIds) const
{
    std::string current = cardId;
    for (int32_t step = 0; step < kMaxChangeSteps; ++step) {
        // With a -> b by s1 and b -> c by s2, a query for a returns c and collects s1 and s2.
        const auto it = mCardChange.find(current);
        if (it == mCardChange.end())
            break;
        skillIds.insert(it->second.BySkillId);
        current = it->second.ChangedTo;
    }
    return current;
}

std::vector<std::string> CmdrCardChange::GetAffectSkillForUnit(const std::string& unitId) const
{
    tsl::ordered_set<std::string> steps;
    // Called for the skills it collects; the resulting card id is not needed. If the steps give s1
    // and s2 and the unit lists s1 and s3, the result is s1, s2, s3.
    GetChangedCard(unitId, steps);
    std::vector<std::string> skills(steps.begin(), steps.end());
    const auto listed = mAffectSkill.find(unitId);
    if (listed != mAffectSkill.end())
        for (const std::string& skillId : listed->second)
            if (std::find(skills.begin(), skills.end(), skillId) == skills.end())
                skills.push_back(skillId);
    return skills;
}

tsl::ordered_map<std::string, std::string> CmdrCardChange::GetAffectSkillForGroup(UnitType unitType) const
{
    tsl::ordered_map<std::string, std::string> merged;
    const auto type = static_cast<uint32_t>(unitType);
    for (const auto& [bits, effects] : mAffectGroupBySkill) {
        // The type's value is the number of its bit, so type 3 tests mask 8. The range test must
        // come first, since shifting a 32-bit value by 32 or more is undefined.
        if (type >= 32 || (static_cast<uint32_t>(bits) & (1u << type)) == 0)
            continue;
        for (const auto& [effectId, skillId] : effects)
            merged.emplace(effectId, skillId);
    }
    return merged;
}

tsl::ordered_set<std::string> CmdrCardChange::GetUsedCardIds() const
{
    tsl::ordered_set<std::string> ids;
    for (const auto& [from, change] : mCardChange) {
        // The set drops repeats, so a card in the middle of a chain, which is both replaced and
        // replacing, appears once.
        ids.insert(from);
        ids.insert(change.ChangedTo);
    }
    return ids;
}

}  // namespace Torka
