/*
 * Copies the public part of an account into a profile and turns one faction of it back into an
 * AccountFaction. GatherProfile calls GatherFactData for each faction part, which in turn uses
 * GatherCardInven for the cards in its decks. ExtractFactData goes the other way but restores only
 * what FactData carries, so its result is no full account part. The lookups return null instead of
 * failing when something is missing. Commander records are passed on as shared pointers, so
 * editing one through a profile edits the source as well.
 */
#include "Scripts/Share/ProfileInfo.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/TorkaGameData.h"

#include <utility>

namespace Torka {

ProfileInfo ProfileInfo::GatherProfile(const Account& account)
{
    ProfileInfo profile;
    profile.AccountId = account.Id;
    profile.UserName = account.UserName;
    profile.Ribbons = account.Ribbons;
    // Null parts get no entry, since GatherFactData needs a real part to read.
    for (const auto& [faction, part] : account.Factions)
        if (part)
            profile.Factions[faction] = GatherFactData(*part, account.GetAllyFactionData(faction),
                                                       account.GetSharedCardUnitFactions(part->Faction));
    return profile;
}

std::shared_ptr<ProfileInfo::FactData>
ProfileInfo::GatherFactData(const AccountFaction& factData, const AccountFaction* allyFact,
                            std::vector<SharedCardUnitFaction> sharedCardUnitFactions)
{
    auto out = std::make_shared<FactData>();
    out->Faction = factData.Faction;
    out->Arena = factData.ArenaNum;
    out->Level = factData.FactionLevel.Level;
    out->SkillScore = factData.SkillScore;
    out->HighestScore = factData.HighestScore;
    out->TotalSupportAmount = factData.TotalSupportAmount;
    // Counts the entries of the full inventory, while CardInven below keeps only cards used in
    // decks, so the two sizes usually differ.
    out->FoundCardCount = static_cast<int32_t>(factData.CardInven.size());
    out->CmdrData = factData.CmdrData;
    out->LeagueInfo = factData.LeagueInfo;
    out->LendLeaseInfo = factData.LendLeaseInfo;
    out->CardInven = GatherCardInven(factData, allyFact);
    out->HaveTorkaPass = factData.HaveTorkaPass();
    out->sharedCardUnitFactions = std::move(sharedCardUnitFactions);
    // Without battle statistics the counts stay 0 and both commander names stay empty.
    if (const BattleStat* stat = factData.BattleStat.get()) {
        out->WinCount = stat->WinCount;
        out->PerfectCount = stat->PerfectCount;
        if (!stat->RecentCmdrCategory.empty())
            out->RecentCmdr = stat->RecentCmdrCategory[0];
        // Stored entries end in "_" and the one-digit preset; empty entries hold no battle.
        std::vector<std::string> categories;
        // Cutting the suffix lets the presets of one commander count together: "abc_1", "abc_2"
        // and "xyz_1" become "abc" twice and "xyz" once, so "abc" is the favourite.
        for (const std::string& entry : stat->RecentCmdrCategory)
            if (entry.size() > 2)
                categories.push_back(entry.substr(0, entry.size() - 2));
        out->FavoriteCmdr = OstrelLib::LExtenstion::FindMostFrequentItem(categories);
    }
    return out;
}

// Walks every deck of every commander. A card used in several decks is simply written again with
// the same value, so it appears once, at the place where it was first met.
tsl::ordered_map<std::string, uint32_t> ProfileInfo::GatherCardInven(const AccountFaction& factData,
                                                                     const AccountFaction* allyFact)
{
    tsl::ordered_map<std::string, uint32_t> cards;
    for (const auto& [category, cmdr] : factData.CmdrData) {
        if (!cmdr)
            continue;
        for (const auto& deck : cmdr->DeckData) {
            if (!deck || !deck->Cards)
                continue;
            for (const std::string& cardId : *deck->Cards) {
                const auto own = factData.CardInven.find(cardId);
                // An entry of 0 counts as not owned and falls through to the ally's inventory.
                if (own != factData.CardInven.end() && own->second != 0) {
                    cards[cardId] = own->second;
                    continue;
                }
                uint32_t ally = 0;
                if (allyFact)
                    if (const auto found = allyFact->CardInven.find(cardId);
                        found != allyFact->CardInven.end())
                        ally = found->second;
                // Stored even when it is 0, so each card of a deck has an entry.
                cards[cardId] = ally;
            }
        }
    }
    return cards;
}

std::shared_ptr<AccountFaction> ProfileInfo::ExtractFactData(const FactData& data)
{
    auto part = std::make_shared<AccountFaction>();
    part->Faction = data.Faction;
    part->ArenaNum = data.Arena;
    part->FactionLevel = Torka::FactionLevel{};
    part->FactionLevel.Level = data.Level;
    part->FactionLevel.CurrentExp = 0;
    part->SkillScore = data.SkillScore;
    part->HighestScore = data.HighestScore;
    part->TotalSupportAmount = data.TotalSupportAmount;
    // Holds only the deck cards, so its size must not be taken for the number of cards found.
    part->CardInven = data.CardInven;
    part->CmdrData = data.CmdrData;
    part->LeagueInfo = data.LeagueInfo;
    part->LendLeaseInfo = data.LendLeaseInfo;
    part->BattleStat = std::make_shared<BattleStat>();
    part->BattleStat->WinCount = data.WinCount;
    part->BattleStat->PerfectCount = data.PerfectCount;
    // The recent commander goes first because GatherFactData reads it from index 0, and the
    // favourite goes in twice to outnumber it: recent "xyz_1" with favourite "abc" gives "xyz_1",
    // "abc", "abc". When both strings are equal, one entry serves for both.
    if (data.RecentCmdr == data.FavoriteCmdr)
        part->BattleStat->RecentCmdrCategory = {data.FavoriteCmdr};
    else
        part->BattleStat->RecentCmdrCategory = {data.RecentCmdr, data.FavoriteCmdr, data.FavoriteCmdr};
    return part;
}

std::shared_ptr<ProfileInfo::FactData> ProfileInfo::GetFactionData(Torka::Faction faction) const
{
    const auto found = Factions.find(faction);
    // Null for a faction without an entry; callers must check before use.
    return found == Factions.end() ? nullptr : found->second;
}

std::shared_ptr<ProfileInfo::FactData> ProfileInfo::GetFactionData(std::string_view cmdrCategory) const
{
    // An empty category names no commander, so it is answered before the faction lookup.
    if (cmdrCategory.empty())
        return nullptr;
    return GetFactionData(BattleUtil::GetCmdrFaction(cmdrCategory));
}

std::shared_ptr<CmdrData> ProfileInfo::GetCmdrData(std::string_view cmdrCategory) const
{
    const auto& data = GetGameData();
    if (!data || !data->BattleDatasheet)
        return nullptr;
    const auto& rows = data->BattleDatasheet->CmdrCategoryData;
    const auto row = rows.find(std::string(cmdrCategory));
    if (row == rows.end() || !row->second)
        return nullptr;
    // The datasheet row decides the faction to search, so a category without a row gives null even
    // if the profile holds a commander under that name.
    const auto fact = GetFactionData(row->second->faction);
    if (!fact)
        return nullptr;
    const auto cmdr = fact->CmdrData.find(std::string(cmdrCategory));
    return cmdr == fact->CmdrData.end() ? nullptr : cmdr->second;
}

bool ProfileInfo::HaveRibbon(Ribbon r) const
{
    const auto want = static_cast<uint32_t>(r);
    // Every requested bit must be set: asking for bits 2 and 4 when only 2 is held gives false.
    // Ribbon::None, being 0, would ask for nothing and pass.
    return (static_cast<uint32_t>(Ribbons) & want) == want;
}

}  // namespace Torka
