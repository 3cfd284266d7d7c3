// One row of a ranking grid: a player ranker (its profile, pass mark and watch button) or a corps ranker
// (its detail popup). A player ranker's id is its faction's two-letter name, a separator and the account
// id; a corps ranker's id carries the corps id from its fourth character on.
#pragma once

#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/League.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RankingUnit
{
public:
    explicit RankingUnit(Nimbra::NimbraDatayard* datayard);

    // Fills the row's keys from the record; rankNum is its place (1 on).
    void Init(bool isCorpsRank, const RankerItem& rankItem, int32_t rankNum);
    void HaveTorkaPass(bool have);
    // Binds "WatchBattle" and shows its button; nothing for a row without an account id. A confirmed
    // watch that starts runs onBackButton; a refused one hides the button again.
    void ShowWatchIcon(std::function<void()> onBackButton);

    const std::string& AccountId() const { return mAccountId; }
    Faction RowFaction() const { return mFaction; }
    const RankerItem& RankItem() const { return mRankItem; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

    // The id after the ranker id's faction part (from its fourth character on); empty when there is none.
    static std::string IdOfRanker(const std::string& rankerId);
    // The faction named by the ranker id's first two characters; none when they name no faction.
    static Faction FactionOfRanker(const std::string& rankerId);
    // Whether the account's pass end time is above 0 and still ahead of now.
    static bool IsTorkaPassActive(const tsl::ordered_map<std::string, int32_t>& passEndSec,
                                  const std::string& accountId);
    // The league level name of a score ("none" when no league arena fits).
    static std::string LeagueLevelName(int32_t score);

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Faction mFaction = Faction::none;
    std::string mAccountId;
    RankerItem mRankItem;
    std::function<void()> mOnBackButton;
};

}  // namespace Torka
