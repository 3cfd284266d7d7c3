/*
 * Turns one RankerItem into the values and click handlers of a grid row. Init has to run first: it
 * clears the node, splits the ranker id and sets the keys for a player or a corps. HaveTorkaPass
 * and ShowWatchIcon then add to a player's row what the rest of the reply tells. The handlers
 * capture copies and Refs instead of the unit, so they keep working after it is gone.
 */
#include "Scripts/UI/Ranking/RankingUnit.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Social/CorpsDetailInfoPopupUI.h"
#include "Scripts/UI/Social/CorpsUtil.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The own account's corps id in the faction, empty without one.
std::string RankingOwnCorpsId(Faction faction)
{
    const auto& account = GetAccount();
    const AccountFaction* part = account != nullptr ? account->GetFactionData(faction) : nullptr;
    return part != nullptr ? part->CorpsId : std::string();
}

void PlayRankingRowSound()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
}

}  // namespace

RankingUnit::RankingUnit(Nimbra::NimbraDatayard* datayard) : mDatayard(datayard) {}

// Cuts off the first three characters: an id of eight characters returns its last five, and one of
// three or fewer returns an empty string.
std::string RankingUnit::IdOfRanker(const std::string& rankerId)
{
    return rankerId.size() > 3 ? rankerId.substr(3) : std::string();
}

Faction RankingUnit::FactionOfRanker(const std::string& rankerId)
{
    // A shorter id cannot hold a faction name; two characters that match no name also end as none.
    if (rankerId.size() < 2)
        return Faction::none;
    return OstrelLib::LEnum<Faction>::FromName(std::string_view(rankerId).substr(0, 2))
        .value_or(Faction::none);
}

bool RankingUnit::IsTorkaPassActive(const tsl::ordered_map<std::string, int32_t>& passEndSec,
                                    const std::string& accountId)
{
    // An account missing from the map has no pass. The comparison is strict, so the pass has ended
    // in the very second of its end time.
    const auto found = passEndSec.find(accountId);
    return found != passEndSec.end() && found->second > 0 && OstrelLib::LDateTime::Now() < found->second;
}

std::string RankingUnit::LeagueLevelName(int32_t score)
{
    const std::shared_ptr<ArenaData> arena = LeagueUtil::FindLeagueArena(score);
    return OstrelLib::LEnum<LeagueLevel>::ToString(arena != nullptr ? arena->leagueLevel : LeagueLevel::none);
}

void RankingUnit::Init(bool isCorpsRank, const RankerItem& rankItem, int32_t rankNum)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // Clearing comes first, as it would otherwise wipe the keys set below.
    node->ClearData();
    mRankItem = rankItem;
    const std::string id = IdOfRanker(rankItem.Id);
    // Escaped for the labels; the unescaped name stays in mRankItem for later use.
    const std::string name = Host::Label::EscapeMarkup(rankItem.Info.Name);
    node->Set("RankNum", rankNum);
    node->Set("UserName", name);
    node->Set("CorpsBadge", CorpsUtil::GetBadgeImage(rankItem.Info.BadgeId));
    node->Set("RankingPoint", rankItem.Score);
    node->Set("ChangedRank", rankItem.ChangedRank);
    node->Set("ShowWatchButton", false);
    if (isCorpsRank) {
        // An empty account id marks the row as a corps: ShowWatchIcon then does nothing.
        mAccountId.clear();
        mFaction = id.empty() ? Faction::none : Corps::FactionFromId(id);
        node->Set("Faction", OstrelLib::LEnum<Faction>::ToString(mFaction));
        // Without the test for an empty id, a ranker with no id would count as one's own whenever
        // the account has no corps, since both strings would be empty.
        node->Set("Mine", !id.empty() && id == RankingOwnCorpsId(mFaction));
        node->Set("CorpsName", name);
        node->Set("LeagueLevel", OstrelLib::LEnum<LeagueLevel>::ToString(LeagueLevel::none));
        node->Set("ShowProfileButton", NimbraValue::Function([id] {
                      if (id.empty())
                          return;
                      PlayRankingRowSound();
                      CorpsDetailInfoPopupUI::Show(nullptr, id);
                  }));
        return;
    }
    // From here on the row is a player's.
    mAccountId = id;
    mFaction = FactionOfRanker(rankItem.Id);
    const auto& account = GetAccount();
    // Compares account ids alone, so the player's rows in every faction are marked.
    node->Set("Mine", account != nullptr && !id.empty() && id == account->Id);
    // Shows the id's first two characters as they are, even where mFaction became none because
    // they name no faction.
    node->Set("Faction", rankItem.Id.substr(0, std::min<std::size_t>(2, rankItem.Id.size())));
    node->Set("CorpsName", rankItem.Info.CorpsName.empty()
                               ? TextOrId("Corps.Text.NoCorps")
                               : Host::Label::EscapeMarkup(rankItem.Info.CorpsName));
    // For a player the ranking score also decides the league level.
    node->Set("LeagueLevel", LeagueLevelName(rankItem.Score));
    // Off until the tab calls HaveTorkaPass, because the pass times are not part of the ranker's
    // record.
    node->Set("HaveTorkaPass", false);
    const Faction faction = mFaction;
    // The profile gets the plain name, not the escaped one made for labels.
    const std::string userName = rankItem.Info.Name;
    node->Set("ShowProfileButton", NimbraValue::Function([id, userName, faction] {
                  if (id.empty())
                      return;
                  PlayRankingRowSound();
                  ProfileUI::Show(nullptr, id, userName, faction, true, true);
              }));
}

void RankingUnit::HaveTorkaPass(bool have)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("HaveTorkaPass", have);
}

// Must follow a player Init, which supplies the account id and the name.
void RankingUnit::ShowWatchIcon(std::function<void()> onBackButton)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || mAccountId.empty())
        return;
    mOnBackButton = std::move(onBackButton);
    // The tab drops its units on leaving and on the next reply, while the popup or the watch
    // request may still be open. The handlers therefore take the row as a Ref and the id, name and
    // callback as copies.
    Host::Ref<Nimbra::NimbraDatayard> row = node;
    const std::string id = mAccountId;
    const std::string userName = mRankItem.Info.Name;
    std::function<void()> after = mOnBackButton;
    node->Set("WatchBattle", NimbraValue::Function([row, id, userName, after] {
                  // The name is put into the popup's question, so it is escaped like the labels.
                  const OstrelLib::LStringParam param("UserName", Host::Label::EscapeMarkup(userName));
                  YesNoPopupUI::Show(TextOrId("Watch.ReturnMenu.Title"),
                                     TextOrId("Watch.Text.WatchRequest", &param), [row, id, after] {
                                         ClientWatchRoom::EnterWatch(
                                             id,
                                             [after] {
                                                 // The callback is optional; an empty std::function
                                                 // would throw when called.
                                                 if (after)
                                                     after();
                                             },
                                             [row] {
                                                 if (Nimbra::NimbraDatayard* shown = row.Get())
                                                     shown->Set("ShowWatchButton", false);
                                             });
                                     });
              }));
    // Shown last, so the button never appears without its action.
    node->Set("ShowWatchButton", true);
}

}  // namespace Torka
