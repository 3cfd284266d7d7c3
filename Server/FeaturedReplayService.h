// The featured replays: the latest ranked 1v1 battles the relay played to a decision, newest first, each
// with its winner (the player of the higher score) and a view counter per replay key, and the commands
// "FeaturedReplay" (a page of them) and "ReplayFeaturedIncrementViews" (one more view of a key). A seed
// file can put entries in front at start-up. Like the replays, they live in memory only.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Server/GameRelay.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TorkaServer {

class GameServer;

// One entry of a seed file: a replay blob as standard Base64 and what the list shows of it.
struct FeaturedReplaySeed
{
    std::string Replay;
    std::string WinnerAccountId;
    int32_t WinnerRanking = 0;
    int32_t LoserRanking = 0;
    int32_t ViewsCount = 0;
    int32_t TotalFeaturedScore = 0;
    std::string Tag;
    OSTREL_RECORD(FeaturedReplaySeed,
                  (Replay)(WinnerAccountId)(WinnerRanking)(LoserRanking)(ViewsCount)(TotalFeaturedScore)(Tag))
};

class FeaturedReplayService
{
public:
    // Entries kept; the oldest beyond go.
    static constexpr std::size_t MaxKept = 100;
    // The most entries one request may ask for.
    static constexpr int32_t MaxCount = 100;

    explicit FeaturedReplayService(std::shared_ptr<const Torka::TorkaGameData> gameData);

    // A battle the relay played to its end: a ranked 1v1 (no room setting, two players) with a winner
    // joins the front of the list as its replay (ReplayStore::WriteReplay); a draw or any other battle
    // does not.
    void Record(const RelayedBattle& battle, int32_t finishedAt);
    // A JSON list of FeaturedReplaySeed, checked whole before any is kept (in file order, the first one
    // newest): each Replay must decode and read as a replay whose players include WinnerAccountId.
    // std::runtime_error naming `name`, the entry and what is wrong.
    void Seed(const std::string& json, const std::string& name);

    // "FeaturedReplay": up to Count entries from Start on; NextStart is the index after the last one
    // given, NoMore whether the list ends there. Each entry's ViewsCount adds the views counted here.
    // RequestError 400 with E_Replay::Invalid for a negative Start or a Count not 1 to MaxCount.
    Torka::S_FeaturedReplay Page(const Torka::C_FeaturedReplay& request) const;
    // "ReplayFeaturedIncrementViews": one more view of the key (FeaturedReplayUtil::GetViewsFieldHash);
    // RequestError 400 with E_Replay::Invalid for a key that is not a decimal 64-bit number.
    void IncrementViews(const Torka::C_FeaturedReplayViewCount& request);
    int32_t Views(const std::string& viewsFieldHash) const;
    std::size_t Count() const;

    // Registers both commands for signed-in sessions.
    void Register(GameServer& server);

private:
    Torka::ReplayFeaturedInfo MakeEntry(std::vector<uint8_t> blob, const std::string& winner) const;

    std::shared_ptr<const Torka::TorkaGameData> mGameData;
    mutable std::mutex mMutex;
    std::deque<Torka::ReplayFeaturedInfo> mEntries;
    std::map<std::string, int32_t> mViews;
};

}  // namespace TorkaServer
