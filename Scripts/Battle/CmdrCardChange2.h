// A player's card substitutions in battle: changeCard commander skills replace cards of the deck by
// other cards of the battle data table. The card deck builds its cards through it, and a mirror card
// maps a copied ace card back to its normal card through one of its own.
#pragma once

#include "Scripts/Share/BattleDatasheet.h"

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <memory>
#include <string>
#include <string_view>

namespace Torka {

class BattleMachine;

class CmdrCardChange2
{
public:
    struct Change
    {
        std::shared_ptr<CardData> ChangedTo;
        const CmdrSkillData* BySkill = nullptr;
    };

    // Reads "from -> to" items (separated by ',' or line feeds; "=>" also accepted; other items ignored) and
    // records, for each, the change of the table's card `from` to its card `to` by the skill. Items whose
    // replaced card the table lacks are skipped; a missing replacing card is recorded as none.
    void AddCardChange(const CmdrSkillData* skill, std::string_view text, const BattleDatasheet& sheet);

    // The card at the end of the chain of changes, at most 10 steps; the card itself without a change.
    std::shared_ptr<CardData> GetChangedCard(const std::shared_ptr<CardData>& card) const;
    // The same, adding the skill of every step taken to the set.
    std::shared_ptr<CardData> GetChangedCard(const std::shared_ptr<CardData>& card,
                                             tsl::ordered_set<const CmdrSkillData*>& skills) const;
    // The machine's card of the id the play style's cardSkillMappingDic maps the card's id to (none when
    // the machine's datasheet lacks it); the card itself without a mapping entry.
    static std::shared_ptr<CardData> GetChangedSpellCardOnBPS(const BattleMachine& machine,
                                                              const std::shared_ptr<CardData>& card);
    // The card of the machine's datasheet whose id is the ace card's id with every "_Ace" removed, then
    // a spell card through GetChangedSpellCardOnBPS and any other through the change chain; none when
    // that id names no card.
    std::shared_ptr<CardData> GetChangedNormalCardFromAce(const BattleMachine& machine,
                                                          const std::shared_ptr<CardData>& aceCard) const;

    // Every replaced and replacing card id.
    tsl::ordered_set<std::string> GetUsedCardIds() const;
    // Replaced card id -> replacing card id, one step each.
    tsl::ordered_map<std::string, std::string> GetChangeList() const;
    // The id a changed card replaced, or the id itself.
    std::string GetOriginCardId(const std::string& cardId) const;

private:
    tsl::ordered_map<const CardData*, Change> mCardChange;  // keyed by the table's card records
    tsl::ordered_map<std::string, std::string> mOriginCard;
};

}  // namespace Torka
