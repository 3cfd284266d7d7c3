// The match information of a battle the server's relay makes: one player per waiting entry in
// player-index order, each with the deck of the entry's commander category and preset from its account.
// A card's level is the account's, at least 1; the deck's skills are its own, else the category's basic
// skill. The arena is the first player's arena of that faction.
#pragma once

#include "Scripts/Share/MatchInfoData.h"
#include "Server/MatchService.h"

#include <cstdint>
#include <vector>

namespace Torka {
struct TorkaGameData;
}

namespace TorkaServer {

class AccountStore;

// std::runtime_error naming the account when it is unknown or has no deck of that category and preset.
Torka::MatchInfoData BuildMatchInfo(const std::vector<WaitingPlayer>& players, const AccountStore& accounts,
                                    const Torka::TorkaGameData& data, int32_t randSeed);

}  // namespace TorkaServer
