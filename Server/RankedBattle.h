// What a finished ranked battle pays, by the rule of Server/README.md: a win pays the arena's
// ArenaData.winGold and MatchCommonData.winPoint rank points; a loss takes at most
// MatchCommonData.maxLoseRankPoint, never below a skill score of 0; a draw pays nothing. A win or a loss
// pays the player's own score as medals, which the faction's medal box collects as far as its stacks take
// them.
#pragma once

#include "Scripts/Share/AccountModel.h"
#include "Server/AccountStore.h"
#include "Server/BattlePayout.h"
#include "Server/GameRelay.h"

#include <cstdint>

namespace TorkaServer {

// The payout of the faction part's battle; changes nothing.
BattlePayout RankedBattlePayout(const Torka::AccountFaction& part, int32_t myScore, int32_t yourScore);
// Pays it: the gold to the account, the rank points to the skill score (and the highest score), the
// medals to the medal box. The payout.
BattlePayout PayRankedBattle(Torka::Account& account, Torka::AccountFaction& part, int32_t myScore,
                             int32_t yourScore);
// Whether the faction's Torka pass is active (the medal box's stacks depend on it).
bool HasActivePass(const Torka::AccountFaction& part);

// The relay's rule over the stored accounts: the player's account pays for the faction of the commander
// category it entered with, and the battle is recorded for the advertisement after it. An account or
// faction the store does not hold is paid nothing.
GameRelay::PayoutRule RankedBattlePayouts(AccountStore& accounts);

}  // namespace TorkaServer
