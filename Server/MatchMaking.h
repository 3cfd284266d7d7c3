// The match information of a battle the server's relay makes: one player per waiting entry in
// player-index order, each with the deck of the entry's commander category and preset from its account.
// A card's level is the account's, at least 1; the deck's skills are its own, else the category's basic
// skill. The arena is the first player's arena of that faction.
#pragma once

#include "Scripts/Share/MatchInfoData.h"
#include "Server/MatchService.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Torka {
struct Account;
struct AccountFaction;
struct BattleDatasheet;
struct DeckData;
struct TorkaGameData;
}  // namespace Torka

namespace TorkaServer {

class AccountStore;

// The deck a player of the faction brings: the commander, the cards at the account's levels (at least 1),
// the deck's skills or else the category's basic skill.
std::shared_ptr<Torka::RunningDeckData> RunningDeckOf(const Torka::Account& account,
                                                      const Torka::AccountFaction& part,
                                                      const Torka::DeckData& deck,
                                                      const Torka::BattleDatasheet& sheet);

// std::runtime_error naming the account when it is unknown or has no deck of that category and preset.
Torka::MatchInfoData BuildMatchInfo(const std::vector<WaitingPlayer>& players, const AccountStore& accounts,
                                    const Torka::TorkaGameData& data, int32_t randSeed);

}  // namespace TorkaServer
