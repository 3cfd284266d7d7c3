// One row of the battle history: a replay shown from the side of its relevant player (the own account,
// else a member of the own corps, else a player of the given faction or alliance, else a drawn one), with
// the players, the score, the result, the change of ranking score and how long ago the battle ended, and
// the row's actions: watch, share into the corps chat, a player's profile and the replay's details.
// Names and corps names are published as plain text: the labels read no markup.
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ReplayData;
struct ChallengeData;

class BattleHistoryUnitUI : public Host::Cloneable<BattleHistoryUnitUI>
{
public:
    // The index of the first player matching the first rule that any player matches: the own account;
    // (in a corps) the own corps; (relavantFaction not none) the commander faction; its alliance; else a
    // draw of LRandom's shared generator over the players (0 without players).
    static int32_t FindRelavantPlayerIndex(const std::vector<MatchInfoData::Player>& players,
                                           Faction relavantFaction);
    // The players in display order: a 1v1 [relevant, other]; four players relevant, team mate, then the
    // opponents in list order.
    static std::vector<MatchInfoData::Player> SetupRelavantPlayer(const ReplayData& replayData,
                                                                  int32_t relavantPlayerIndex);
    // A 2v2: the room setting says so, or (as the battle machine counts it) more than two players play.
    static bool IsTeamPlayReplay(const ReplayData& replayData);
    // The player card on `datayard`: name, faction level, corps name and badge, commander and faction,
    // skill score.
    static void SetPlayerInfo(Nimbra::NimbraDatayard& datayard, const MatchInfoData::Player& playerMatchInfo);

    // Binds the row to the replay on the row's own node (the object's datayard).
    void Init(std::shared_ptr<const ReplayData> replayData, std::function<void()> onShareComplete);
    // The share cool-down and the share button's state.
    void RefreshRemainTime();

    // The row's actions, as its buttons give them.
    void OnShareButton();
    void OnViewButton();
    void OnShowProfileButton(const std::string& arg);
    void OnShowDetailInfoPopup(bool isDefenseChallenge);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::shared_ptr<const ReplayData>& Replay() const { return mReplayData; }
    int32_t RelavantPlayerIndex() const { return mRelavantPlayerIndex; }
    bool RelavantRedTeam() const { return mRelavantRedTeam; }
    const std::vector<MatchInfoData::Player>& RelavantPlayers() const { return mRelavantPlayers; }
    int32_t RemainTime() const { return mRemainTime; }
    // A replay start of this row is under way (for a second after it).
    bool Playing() const;
    bool IsTeamPlay() const;

private:
    void PublishPlayers();
    void InitBattleResult(const std::string& result, int32_t matchPoint, int32_t battleFinishTime);
    std::string LobbyBgTitle() const;

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<const ReplayData> mReplayData;
    std::shared_ptr<BattleRoomSetting> mBattleRoomSetting;
    std::shared_ptr<const ChallengeData> mChallengeData;
    std::function<void()> mOnShareComplete;
    int32_t mRelavantPlayerIndex = 0;
    bool mRelavantRedTeam = false;
    int32_t mRelavantMyScore = 0;
    int32_t mRelavantYourScore = 0;
    std::vector<MatchInfoData::Player> mRelavantPlayers;
    int32_t mRemainTime = 0;
    double mPlayingUntil = 0;  // LDateTime::PreciseNow seconds
};

}  // namespace Torka
