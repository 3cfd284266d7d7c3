// The previous season's player ranking, a popup over the rankings with a faction filter of its own.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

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

class RankingUnit;
struct S_Ranking2;

class ExSeasonRankingInfoUI : public Host::Cloneable<ExSeasonRankingInfoUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ExSeasonRankingInfoUI)

    static constexpr const char* TemplateName = "ExLeague_Popup";

    ExSeasonRankingInfoUI();
    ExSeasonRankingInfoUI(const ExSeasonRankingInfoUI& other);
    ~ExSeasonRankingInfoUI() override;

    // Opens the "ExLeague_Popup" layer and calls Init; none without a layer manager.
    static ExSeasonRankingInfoUI* Show(Nimbra::NimbraDatayard* dataParent);
    void Init(Nimbra::NimbraDatayard* dataParent);

    void OnRankingVisible();
    void RequestRanking();
    void OnRankingSuccess(const S_Ranking2& reply);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Faction SelectedFaction() const { return mSelectedFaction; }
    const std::vector<std::shared_ptr<RankingUnit>>& Rows() const { return mRows; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::ScrollArea> mRankingScrollView;
    Host::Ref<Nimbra::NimbraGrid> mGrid;
    Faction mSelectedFaction = Faction::none;
    Faction mUserFaction = Faction::none;
    tsl::ordered_map<std::string, int32_t> mTorkaPassEndSec;
    std::vector<std::shared_ptr<RankingUnit>> mRows;
    int32_t mRequestSerial = 0;
};

}  // namespace Torka
