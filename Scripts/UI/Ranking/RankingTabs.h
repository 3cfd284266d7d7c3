// The two tabs of the rankings: the season ranking of players (with the previous season's top three, the
// time left in the season, the pass marks and the watch buttons of rankers in a battle) and the ranking
// of corps. Each asks the server ("Ranking2") on entry and on every filter change.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/UI/Ranking/RankingTab.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class ScrollArea;
}

namespace Nimbra {
class NimbraDatayard;
class NimbraGrid;
}  // namespace Nimbra

namespace Torka {

class RankingUI;
class RankingUnit;
struct C_Ranking2;
struct S_Ranking2;

class PlayerRankingTab : public RankingTab
{
public:
    PlayerRankingTab();
    ~PlayerRankingTab() override;

    RankingTabType Type() const override { return RankingTabType::player; }
    void Init(RankingUI& rankingUI, Nimbra::NimbraDatayard* datayard) override;
    void OnEnterTab() override;
    void OnLeaveTab() override;
    void Refresh() override;

    void RequestRanking();
    void OnRankingSuccess(const S_Ranking2& reply);
    // The season timer's one step: "RemainTime".
    void RefreshRemainTime();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Faction UserFaction() const { return mUserFaction; }
    const std::vector<std::shared_ptr<RankingUnit>>& RankingUnits() const { return mRankingUnits; }
    // The request last sent, none before the first.
    const std::optional<int32_t>& LastRankType() const { return mLastRankType; }

private:
    Host::Routine SeasonRemainTime();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    RankingUI* mRankingUI = nullptr;
    Host::Ref<Host::ScrollArea> mRankingScrollView;
    Host::Ref<Nimbra::NimbraGrid> mGrid;
    OstrelLib::Engine::LRoutine mSeasonRemainTimeRoutine;
    Faction mUserFaction = Faction::none;
    std::vector<std::shared_ptr<RankingUnit>> mRankingUnits;
    tsl::ordered_map<std::string, int32_t> mTorkaPassEndSec;
    std::optional<int32_t> mLastRankType;
    int32_t mRequestSerial = 0;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

class CorpsRankingTab : public RankingTab
{
public:
    CorpsRankingTab();
    ~CorpsRankingTab() override;

    RankingTabType Type() const override { return RankingTabType::corps; }
    void Init(RankingUI& rankingUI, Nimbra::NimbraDatayard* datayard) override;
    void OnEnterTab() override;
    void Refresh() override;

    void RequestRanking();
    void OnRankingSuccess(const S_Ranking2& reply);
    // The own account's corps id in the faction; none when the account has no record for it.
    static std::optional<std::string> GetAccountCorpsId(Faction faction);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Faction UserFaction() const { return mUserFaction; }
    const std::optional<int32_t>& LastRankType() const { return mLastRankType; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    RankingUI* mRankingUI = nullptr;
    Host::Ref<Host::ScrollArea> mRankingScrollView;
    Host::Ref<Nimbra::NimbraGrid> mGrid;
    Faction mUserFaction = Faction::none;
    std::optional<int32_t> mLastRankType;
    int32_t mRequestSerial = 0;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

// The user faction of a request: the filter, or the lobby's current faction for none.
Faction RankingUserFaction(Faction filter);
// The own corps badge sprite and name in the faction, "Background_Icon_Clan" and "Corps.Text.NoCorps"
// without a corps: "MyCorpsBadge", "MyCorpsName".
void SetMyRankingCorps(Nimbra::NimbraDatayard& node, Faction faction);
// "MyRankNum": the rank, −1 when it is 0 or below (unranked).
int32_t MyRankNumber(int32_t myRank);

}  // namespace Torka
