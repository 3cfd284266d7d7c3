/*
 * Keeps card substitutions by card record and resolves a card to what it becomes in battle.
 * AddCardChange looks both ids up in the datasheet and stores single steps, which GetChangedCard
 * follows as a chain. Ace cards are first reduced to their normal card, after which spells take
 * the play style's mapping and other cards take the chain. A null result means that the card to
 * use is not in the datasheet.
 */
#include "Scripts/Battle/CmdrCardChange2.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtil.h"

namespace Torka {

namespace {
// Bounds the walk so that changes forming a loop still end.
constexpr int32_t kMaxChainSteps = 10;

std::shared_ptr<CardData> FindCard(const BattleDatasheet& sheet, const std::string& id)
{
    const auto it = sheet.CardData.find(id);
    return it == sheet.CardData.end() ? nullptr : it->second;
}

std::string RemoveAll(std::string text, std::string_view what)
{
    // The search resumes where the text was cut, so suffixes in a row all go: "X_Ace_Ace" becomes
    // "X".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}
}  // namespace

void CmdrCardChange2::AddCardChange(const CmdrSkillData* skill, std::string_view text,
                                    const BattleDatasheet& sheet)
{
    // The item and arrow rules are those of every mapping expression of the data.
    for (const auto& [from, to] : BattleUtil::ParseMappingExpr(text)) {
        const auto fromCard = FindCard(sheet, from);
        if (!fromCard)
            continue;
        // The key is the record's address, so a later query must pass the same record and not
        // another one with an equal id. Key and skill are plain pointers, so the datasheet and the
        // skill must outlive this table.
        mCardChange[fromCard.get()] = Change{FindCard(sheet, to), skill};
        // Kept by id even when the replacing card was not found. If two cards change to the same
        // id, the later one is the origin.
        mOriginCard[to] = from;
    }
}

std::shared_ptr<CardData> CmdrCardChange2::GetChangedCard(const std::shared_ptr<CardData>& card) const
{
    tsl::ordered_set<const CmdrSkillData*> unused;
    return GetChangedCard(card, unused);
}

std::shared_ptr<CardData>
CmdrCardChange2::GetChangedCard(const std::shared_ptr<CardData>& card,
                                tsl::ordered_set<const CmdrSkillData*>& skills) const
{
    std::shared_ptr<CardData> current = card;
    for (int32_t step = 0; step < kMaxChainSteps; ++step) {
        // A step to a missing card makes current null. Null is never a key, so the walk ends there
        // and returns null.
        const auto it = mCardChange.find(current.get());
        if (it == mCardChange.end())
            break;
        skills.insert(it->second.BySkill);
        current = it->second.ChangedTo;
    }
    return current;
}

std::shared_ptr<CardData> CmdrCardChange2::GetChangedSpellCardOnBPS(const BattleMachine& machine,
                                                                    const std::shared_ptr<CardData>& card)
{
    const BattlePlayStyle* style = machine.StyleData();
    if (!card || !style || !style->cardSkillMappingDic)
        return card;
    const auto mapped = style->cardSkillMappingDic->find(card->id);
    if (mapped == style->cardSkillMappingDic->end())
        return card;
    return FindCard(machine.Datasheet(), mapped->second);
}

std::shared_ptr<CardData>
CmdrCardChange2::GetChangedNormalCardFromAce(const BattleMachine& machine,
                                             const std::shared_ptr<CardData>& aceCard) const
{
    if (!aceCard)
        return nullptr;
    const auto normal = FindCard(machine.Datasheet(), RemoveAll(aceCard->id, "_Ace"));
    if (!normal)
        return nullptr;
    // Spells skip the change chain altogether; only the play style can replace them here.
    if (normal->cardType2 == CardType2::spell)
        return GetChangedSpellCardOnBPS(machine, normal);
    return GetChangedCard(normal);
}

tsl::ordered_set<std::string> CmdrCardChange2::GetUsedCardIds() const
{
    tsl::ordered_set<std::string> ids;
    for (const auto& [from, change] : mCardChange) {
        ids.insert(from->id);
        if (change.ChangedTo)
            ids.insert(change.ChangedTo->id);
    }
    return ids;
}

tsl::ordered_map<std::string, std::string> CmdrCardChange2::GetChangeList() const
{
    tsl::ordered_map<std::string, std::string> list;
    // A replaced card whose replacement is missing stays in the list with an empty id.
    for (const auto& [from, change] : mCardChange)
        list[from->id] = change.ChangedTo ? change.ChangedTo->id : std::string();
    return list;
}

std::string CmdrCardChange2::GetOriginCardId(const std::string& cardId) const
{
    // Goes back a single step: with a -> b and b -> c, the origin of c is b and not a.
    const auto it = mOriginCard.find(cardId);
    return it == mOriginCard.end() ? cardId : it->second;
}

}  // namespace Torka
