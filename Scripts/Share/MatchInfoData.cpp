/*
 * Turns an AI deck row into the deck form that players bring into a battle, looking up its ids in
 * the datasheet's tables.
 */
#include "Scripts/Share/MatchInfoData.h"

#include "Scripts/Share/GameDataTables.h"

namespace Torka {

std::shared_ptr<RunningDeckData> DeckFromAIData(const AIDeckData& ai, const BattleDatasheet& sheet)
{
    auto deck = std::make_shared<RunningDeckData>();
    if (const auto found = sheet.CmdrCategoryData.find(ai.category); found != sheet.CmdrCategoryData.end())
        deck->CmdrData = found->second;
    for (const std::string& id : ai.card) {
        const auto found = sheet.CardData.find(id);
        // An unknown card id leaves a null entry instead of being skipped, so each later card
        // keeps the index of its level.
        deck->Cards.push_back(found == sheet.CardData.end() ? nullptr : found->second);
    }
    deck->CardLevels = ai.level;
    // The order is basic, active, passive; empty ids are dropped here, while unknown ids become
    // null entries below.
    std::vector<std::string> skills;
    if (!ai.cmdrBasic.empty())
        skills.push_back(ai.cmdrBasic);
    for (const auto* list : {&ai.cmdrActive, &ai.cmdrPassive})
        for (const std::string& id : *list)
            if (!id.empty())
                skills.push_back(id);
    for (const std::string& id : skills) {
        const auto found = sheet.CmdrSkillData.find(id);
        deck->Skills.push_back(found == sheet.CmdrSkillData.end() ? nullptr : found->second);
    }
    return deck;
}

}  // namespace Torka
