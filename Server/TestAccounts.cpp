#include "Server/TestAccounts.h"

#include "Externals/OstrelLib/LJson.h"
#include "Server/AccountStore.h"
#include "Server/LoginService.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace TorkaServer {

namespace {

bool IsSkillOf(const Torka::TorkaGameData& data, const std::string& skill, const std::string& category)
{
    if (!data.BattleDatasheet)
        return false;
    const auto row = data.BattleDatasheet->CmdrSkillData.find(skill);
    return row != data.BattleDatasheet->CmdrSkillData.end() && row->second &&
           row->second->category == category;
}

}  // namespace

int32_t SeedAccounts(const std::string& json, const std::string& name, const Torka::TorkaGameData& data,
                     LoginService& logins, AccountStore& accounts)
{
    std::vector<TestAccount> seeds;
    try {
        seeds =
            OstrelLib::LJson::FromJson<std::vector<TestAccount>>(json, true, OstrelLib::LJsonRead::Strict);
    } catch (const std::exception& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
    // The whole file is checked before any account is stored: ids, levels and friends.
    const int32_t maxLevel = static_cast<int32_t>(data.FactionLevelData.size());
    std::unordered_map<std::string, std::size_t> ids;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const TestAccount& seed = seeds[i];
        const std::string where = name + ": account " + std::to_string(i);
        if (seed.Id.empty() || seed.Id.find_first_of("/\\.") != std::string::npos)
            throw std::runtime_error(where + " needs a plain Id, not \"" + seed.Id + "\"");
        if (const auto [at, fresh] = ids.emplace(seed.Id, i); !fresh)
            throw std::runtime_error(where + " repeats the Id \"" + seed.Id + "\" of account " +
                                     std::to_string(at->second));
        if (seed.FactionLevel < 1 || (maxLevel > 0 && seed.FactionLevel > maxLevel))
            throw std::runtime_error(where + " (" + seed.Id + "): FactionLevel " +
                                     std::to_string(seed.FactionLevel) + " is outside 1 to " +
                                     std::to_string(maxLevel));
        for (const auto& [category, presets] : seed.Skills) {
            const auto deck = seed.Decks.find(category);
            if (deck == seed.Decks.end() || presets.size() > deck->second.size())
                throw std::runtime_error(where + " (" + seed.Id + "): Skills of \"" + category +
                                         "\" name a preset without a deck");
            for (const auto& skills : presets)
                for (const std::string& skill : skills)
                    if (!IsSkillOf(data, skill, category))
                        throw std::runtime_error(where + " (" + seed.Id + "): \"" + skill +
                                                 "\" is no commander skill of \"" + category + "\"");
        }
    }
    for (std::size_t i = 0; i < seeds.size(); ++i)
        for (const std::string& id : seeds[i].Friends)
            if (!id.empty() && id != seeds[i].Id && !ids.contains(id) && !accounts.Find(id))
                throw std::runtime_error(name + ": account " + std::to_string(i) + " (" + seeds[i].Id +
                                         "): friend \"" + id + "\" is no account");
    int32_t stored = 0;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const TestAccount& seed = seeds[i];
        const std::string where = name + ": account " + std::to_string(i);
        auto account = logins.NewAccount(0);
        account->Id = seed.Id;
        account->UserName = seed.Name;
        for (auto& [faction, part] : account->Factions) {
            part->FactionLevel.Level = seed.FactionLevel;
            part->SkillScore = seed.SkillScore;
        }
        for (const auto& [category, presets] : seed.Decks) {
            Torka::Faction faction = Torka::Faction::none;
            if (data.BattleDatasheet)
                for (const auto& [key, row] : data.BattleDatasheet->CmdrCategoryData)
                    if (row && row->category == category)
                        faction = row->faction;
            const auto part = account->Factions.find(faction);
            if (part == account->Factions.end())
                throw std::runtime_error(where + " (" + seed.Id + "): \"" + category +
                                         "\" names no commander");
            auto cmdr = part->second->GetCmdr(category);
            if (!cmdr) {
                cmdr = std::make_shared<Torka::CmdrData>();
                part->second->CmdrData.emplace(category, cmdr);
            }
            cmdr->DeckData.resize(std::max(cmdr->DeckData.size(), presets.size()));
            for (std::size_t preset = 0; preset < presets.size(); ++preset) {
                auto deck = std::make_shared<Torka::DeckData>();
                deck->Category = category;
                deck->Cards = presets[preset];
                if (const auto skills = seed.Skills.find(category);
                    skills != seed.Skills.end() && preset < skills->second.size())
                    deck->Skills = skills->second[preset];
                cmdr->DeckData[preset] = deck;
            }
        }
        for (const std::string& id : seed.Friends) {
            if (id.empty() || id == seed.Id)
                throw std::runtime_error(where + " (" + seed.Id + "): friend \"" + id +
                                         "\" must be another account");
            if (!account->FriendsManager)
                account->FriendsManager = Torka::FriendsManager::New();
            auto& friends = account->FriendsManager->MyFriends;
            if (std::find(friends.begin(), friends.end(), id) == friends.end())
                friends.push_back(id);
        }
        accounts.Save(*account);
        logins.MarkDeveloper(seed.Id, seed.Developer);
        logins.SetBanTag(seed.Id, seed.BanTag);
        ++stored;
    }
    return stored;
}

}  // namespace TorkaServer
