// The card changes of a deck's commander skills by card id, for the screens (deck, card detail, profile,
// challenge, battle history): which cards the changeCard skills replace, and which skills affect a unit
// (the change skills under the replaced card, spawnEffect skills under the units they name or, by unit
// type, under the types they mark). Each table holds only what was added to it, so a screen that builds
// one for a deck sees that deck's entries alone. The battle keeps its own by card record
// (CmdrCardChange2); a changeCard skill fills both.
#pragma once

#include "Scripts/Share/BattleDatasheet.h"

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

class CmdrCardChange
{
public:
    struct Change
    {
        std::string ChangedTo;
        std::string BySkillId;
    };
    using AffectSkillMap = tsl::ordered_map<std::string, std::vector<std::string>>;
    using AffectGroupMap = tsl::ordered_map<UnitTypeBits, tsl::ordered_map<std::string, std::string>>;

    // The table of a deck's skills in list order (null entries skipped): spawnEffect skills with unit ids
    // mark those units; those without ids but with target types mark the types with their effect and,
    // when game data is loaded, with the effect's "#" parts that its EffectData holds; changeCard skills
    // add their changes.
    static CmdrCardChange CreateFromSkills(const std::vector<std::shared_ptr<CmdrSkillData>>& skills);

    // Reads "from -> to" items (separated by ',' or line feeds; "=>" also accepted; other items ignored):
    // each pair sets the change of `from` by the skill and lists the skill under `from`.
    void AddCardChange(const std::string& skillId, std::string_view text);
    void AddAffectSkill(const std::string& unitId, const std::string& skillId);
    // Keeps the first skill for an effect id within one type-bits group.
    void AddAffectGroupBySkill(UnitTypeBits typeBits, const std::string& effectId,
                               const std::string& skillId);

    // The id at the end of the chain of changes, at most 10 steps; the id itself without a change.
    std::string GetChangedCard(const std::string& cardId) const;
    // The same, adding the skill of every step taken to the set.
    std::string GetChangedCard(const std::string& cardId, tsl::ordered_set<std::string>& skillIds) const;
    // The skills of the change steps from the id (in step order, each once), then the skills listed under
    // the id that are not in the list yet.
    std::vector<std::string> GetAffectSkillForUnit(const std::string& unitId) const;
    // Effect id -> skill id, merged from every group whose type bits hold the type; an effect id held by
    // several groups keeps the first group's skill.
    tsl::ordered_map<std::string, std::string> GetAffectSkillForGroup(UnitType unitType) const;
    // Every replaced and replacing card id.
    tsl::ordered_set<std::string> GetUsedCardIds() const;
    // The unit is named by a spawnEffect skill of the table.
    bool IsAffectedUnit(const std::string& unitId) const { return mAffectedUnitIds.contains(unitId); }

    const tsl::ordered_map<std::string, Change>& CardChanges() const { return mCardChange; }
    const AffectSkillMap& AffectSkill() const { return mAffectSkill; }
    const AffectGroupMap& AffectGroupBySkill() const { return mAffectGroupBySkill; }

private:
    tsl::ordered_map<std::string, Change> mCardChange;
    IdSet mAffectedUnitIds;
    AffectSkillMap mAffectSkill;
    AffectGroupMap mAffectGroupBySkill;
};

}  // namespace Torka
