/*
 * Works out what a ranked battle pays one player and books it on the account. RankedBattlePayout
 * only computes, PayRankedBattle applies its result to the faction's scores and medal box, and
 * RankedBattlePayouts wraps both as the rule the relay calls for a player. Scores are passed from
 * the view of the player being paid.
 */
#include "Server/RankedBattle.h"

#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace TorkaServer {

using namespace Torka;

BattlePayout RankedBattlePayout(const AccountFaction& part, int32_t myScore, int32_t yourScore)
{
    BattlePayout payout;
    // A draw returns the default payout, without medals for the score reached.
    if (myScore == yourScore)
        return payout;
    const auto& data = GetGameData();
    const MatchCommonData* match = data ? data->MatchCommonData.get() : nullptr;
    // The loser gets medals for its own score too.
    payout.Medal = std::max(0, myScore);
    if (myScore > yourScore) {
        if (data)
            if (const auto arena = data->ArenaData.find(part.ArenaNum);
                arena != data->ArenaData.end() && arena->second)
                payout.Gold = arena->second->winGold;
        payout.MatchPoint = match ? match->winPoint : 0;
    } else {
        const int32_t cap = match ? std::max(0, match->maxLoseRankPoint) : 0;
        // The loss is limited by the cap and by the score held: with a cap of 50, a score of 30
        // loses 30 and a score of 200 loses 50.
        payout.MatchPoint = -std::min(cap, std::max(0, part.SkillScore));
    }
    return payout;
}

bool HasActivePass(const AccountFaction& part)
{
    return part.TorkaPass && !part.TorkaPass->IsExpired();
}

BattlePayout PayRankedBattle(Account& account, AccountFaction& part, int32_t myScore, int32_t yourScore)
{
    const BattlePayout payout = RankedBattlePayout(part, myScore, yourScore);
    account.TotalGold += payout.Gold;
    part.SkillScore = std::max(0, part.SkillScore + payout.MatchPoint);
    // Follows the update of SkillScore, so a win can set a new record while a loss leaves the old
    // one.
    part.HighestScore = std::max(part.HighestScore, part.SkillScore);
    if (payout.Medal > 0) {
        // The box is created with the first medals, so a battle that pays none does not create
        // one.
        if (!part.MedalBoxInfo)
            part.MedalBoxInfo = std::make_shared<MedalBoxInfo>(account.TimeZone);
        part.MedalBoxInfo->AddMedal(payout.Medal, HasActivePass(part));
    }
    return payout;
}

GameRelay::PayoutRule RankedBattlePayouts(AccountStore& accounts)
{
    return [&accounts](const WaitingPlayer& player, int32_t myScore, int32_t yourScore) {
        BattlePayout payout;
        accounts.Update(player.AccountId, [&](Account& account) {
            AccountFaction* part = account.GetFactionData(player.Entry.CmdrCategory);
            // Leaving here books and records nothing, and the relay gets the default payout, as it
            // does when Update does not run the callback.
            if (!part)
                return;
            payout = PayRankedBattle(account, *part, myScore, yourScore);
            accounts.RecordBattle(account.Id,
                                  FinishedBattle{part->Faction, payout.Medal, myScore > yourScore});
        });
        return payout;
    };
}

}  // namespace TorkaServer
