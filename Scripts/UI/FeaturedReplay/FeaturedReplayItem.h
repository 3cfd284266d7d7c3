// One featured replay: the top replay (index 0, every player shown) or a grid row (the winner and the
// loser, with the winner's skills and cards), always shown from the winner's side, with its view count
// and the actions watch, details, the winner's profile and share into the corps chat.
#pragma once

#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/SystemRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class FeaturedReplayPopupUI;
class ReplayData;

class FeaturedReplayItem : public std::enable_shared_from_this<FeaturedReplayItem>
{
public:
    // The deck average divides the MP sum by the full deck size, whatever the deck holds.
    static constexpr float AverageMpDivisor = 8.0f;

    // The index of the first player whose account is `winnerAccountId`; -1 when none is.
    static int32_t FindWinnerIndex(const ReplayData& replayData, const std::string& winnerAccountId);
    // The players in display order around the winner (as the battle history orders them).
    static std::vector<MatchInfoData::Player> SetupPlayer(const ReplayData& replayData,
                                                          int32_t relavantPlayerIndex);
    // The replay's key on the device and, as decimal text, on the server.
    static int64_t ViewedHash(const ReplayData& replayData);

    // Binds the item to `datayard`; returns the faction of the first displayed player's commander. The
    // replay's winner must be one of its players (FindWinnerIndex).
    Faction Init(FeaturedReplayPopupUI* featuredReplayUI, Nimbra::NimbraDatayard* datayard,
                 const ReplayFeaturedInfo& replayInfo, std::shared_ptr<const ReplayData> replayData,
                 int32_t index);

    void RefreshViewCount();
    void OnViewButton();
    void OnShowProfileButton();
    void OnShowDetailInfoPopup();
    void OnShareFeaturedReplay();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::shared_ptr<const ReplayData>& Replay() const { return mReplayData; }
    const ReplayFeaturedInfo& Info() const { return mReplayInfo; }
    const std::vector<MatchInfoData::Player>& Players() const { return mPlayers; }
    int32_t WinnerPlayerIndex() const { return mWinnerPlayerIndex; }
    int64_t Hash() const { return mViewedHash; }
    Faction ItemFaction() const { return mFaction; }

private:
    void SetTopReplay();
    void SetGridReplay();
    void SetPlayerInfo(Nimbra::NimbraDatayard& datayard, const MatchInfoData::Player& player,
                       const std::string& prefix);
    void SkillInfo(const MatchInfoData::Player& player);
    void CardInfo(const MatchInfoData::Player& player);
    std::string LobbyBgTitle() const;

    Host::Ref<FeaturedReplayPopupUI> mMother;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    ReplayFeaturedInfo mReplayInfo;
    std::shared_ptr<const ReplayData> mReplayData;
    std::vector<MatchInfoData::Player> mPlayers;
    int32_t mWinnerPlayerIndex = 0;
    bool mIsWinnerPlayerRedTeam = false;
    int32_t mWinnerPlayerScore = 0;
    int32_t mLoserPlayerScore = 0;
    int64_t mViewedHash = 0;
    Faction mFaction = Faction::none;
};

}  // namespace Torka
