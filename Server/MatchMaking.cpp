/*
 * Turns the waiting entries of a battle into the match information its players share.
 * BuildMatchInfo looks up each entry's account, finds the faction that owns the entry's commander
 * category, and lets RunningDeckOf resolve the deck's ids against the battle data sheet. An
 * unknown account or a missing deck throws, so no partly filled result is returned. Ids the sheet
 * lacks do not throw; they become null entries in the deck.
 */
#include "Server/MatchMaking.h"

#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/AccountStore.h"

#include <stdexcept>

namespace TorkaServer {

std::shared_ptr<Torka::RunningDeckData> RunningDeckOf(const Torka::Account& account,
                                                      const Torka::AccountFaction& part,
                                                      const Torka::DeckData& deck,
                                                      const Torka::BattleDatasheet& sheet)
{
    auto running = std::make_shared<Torka::RunningDeckData>();
    if (const auto found = sheet.CmdrCategoryData.find(deck.Category); found != sheet.CmdrCategoryData.end())
        running->CmdrData = found->second;
    const auto shared = account.GetSharedCardUnitFactions(part.Faction);
    // Each id adds one entry to both Cards and CardLevels, a null card included, so the two lists
    // stay aligned by index. A stored level of 0 is raised to 1.
    for (const std::string& id : deck.Cards.value_or(std::vector<std::string>{})) {
        const auto found = sheet.CardData.find(id);
        running->Cards.push_back(found == sheet.CardData.end() ? nullptr : found->second);
        running->CardLevels.push_back(std::max(1, part.GetCardInvenInfo(id, shared).Level));
    }
    // The fallback depends on the list being absent or empty, not on its ids being known: a list
    // with one unknown id gives one null skill and no basic skill.
    if (deck.Skills && !deck.Skills->empty()) {
        for (const std::string& id : *deck.Skills) {
            const auto found = sheet.CmdrSkillData.find(id);
            running->Skills.push_back(found == sheet.CmdrSkillData.end() ? nullptr : found->second);
        }
    } else {
        // Takes the first basic skill of the category in the table's order; when there is none,
        // Skills stays empty.
        for (const auto& [id, skill] : sheet.CmdrSkillData)
            if (skill && skill->category == deck.Category && skill->kind == Torka::CmdrSkillKind::basic) {
                running->Skills.push_back(skill);
                break;
            }
    }
    return running;
}

Torka::MatchInfoData BuildMatchInfo(const std::vector<WaitingPlayer>& players, const AccountStore& accounts,
                                    const Torka::TorkaGameData& data, int32_t randSeed)
{
    if (!data.BattleDatasheet)
        throw std::runtime_error("the server has no battle data sheet");
    const Torka::BattleDatasheet& sheet = *data.BattleDatasheet;
    Torka::MatchInfoData info;
    info.RandSeed = randSeed;
    for (const WaitingPlayer& waiting : players) {
        const auto account = accounts.Find(waiting.AccountId);
        if (!account)
            throw std::runtime_error("account " + waiting.AccountId + " is unknown");
        const std::string& category = waiting.Entry.CmdrCategory;
        std::shared_ptr<Torka::AccountFaction> part;
        std::shared_ptr<Torka::DeckData> deck;
        // The search stops at the first faction that has a commander of this category, even if
        // that commander lacks the preset; the check after the loop then throws.
        for (const auto& [faction, candidate] : account->Factions)
            if (const auto cmdr = candidate ? candidate->GetCmdr(category) : nullptr) {
                part = candidate;
                deck = cmdr->GetDeckData(waiting.Entry.PresetIndex);
                break;
            }
        if (!part || !deck)
            throw std::runtime_error("account " + waiting.AccountId + " has no deck " + category +
                                     " preset " + std::to_string(waiting.Entry.PresetIndex));
        // No player has been added yet only on the first pass, so the first entry fixes the arena
        // for the whole match.
        if (info.Players.empty())
            info.ArenaNum = part->ArenaNum;
        Torka::MatchInfoData::Player player;
        player.AccountId = account->Id;
        player.UserName = account->UserName;
        player.CorpsName = waiting.Entry.CorpsName;
        player.CorpsBadge = waiting.Entry.CorpsBadge;
        player.FactionLevel = part->FactionLevel.Level;
        player.SkillScore = part->SkillScore;
        player.HaveTorkaPass = part->HaveTorkaPass();
        player.DeckData = RunningDeckOf(*account, *part, *deck, sheet);
        info.Players.push_back(std::move(player));
    }
    // Two players keep the default setting; three or more get the team play one.
    if (players.size() > 2)
        info.Setting = Torka::BattleRoomSetting::MakeTeamPlay();
    return info;
}

}  // namespace TorkaServer
