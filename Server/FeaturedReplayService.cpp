/*
 * Keeps a bounded list of won battles with their replays and serves it in pages, along with view
 * counts. Entries arrive through `Record`, from finished battles, or through `Seed`, from JSON;
 * both build them with `MakeEntry`, which proves that the replay can be read and holds the winner.
 * View counts live in a separate map under a key derived from the replay's bytes and are added
 * when a page is made. One mutex guards the list and the map, and the costly replay work is done
 * before it is taken.
 */
#include "Server/FeaturedReplayService.h"

#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/StateHash.h"
#include "Server/GameServer.h"
#include "Server/ReplayStore.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace TorkaServer {

namespace {

[[noreturn]] void RefuseFeatured(const std::string& why)
{
    throw RequestError(400, why, static_cast<int32_t>(Torka::E_Replay::Invalid));
}

}  // namespace

FeaturedReplayService::FeaturedReplayService(std::shared_ptr<const Torka::TorkaGameData> gameData)
    : mGameData(std::move(gameData))
{
    // Checked once here, because `MakeEntry` and `Record` dereference the battle tables without
    // looking again.
    if (!mGameData || !mGameData->BattleDatasheet)
        throw std::invalid_argument("featured replays: the game data holds no battle tables");
}

// Failures leave as exceptions, which the callers treat differently: `Record` drops the battle,
// `Seed` passes the message on with the entry's position.
Torka::ReplayFeaturedInfo FeaturedReplayService::MakeEntry(std::vector<uint8_t> blob,
                                                           const std::string& winner) const
{
    const std::shared_ptr<Torka::ReplayData> replay =
        Torka::PacketStream::ReadReplayData(blob, *mGameData->BattleDatasheet);
    if (replay == nullptr)
        throw std::runtime_error("the replay's version is not read");
    const auto& players = replay->MatchInfo.Players;
    const auto found = std::find_if(players.begin(), players.end(), [&winner](const auto& player) {
        // An empty winner matches nobody, even if a player's own account id is empty.
        return !winner.empty() && player.AccountId == winner;
    });
    if (found == players.end())
        throw std::runtime_error("the winner \"" + winner + "\" is none of the replay's players");
    Torka::ReplayFeaturedInfo entry;
    entry.Faction = found->CmdrFaction();
    entry.WinnerAccountId = winner;
    // Moved only after the blob has been parsed, since reading it needs the bytes.
    entry.ReplayData.Data = std::move(blob);
    return entry;
}

void FeaturedReplayService::Record(const RelayedBattle& battle, int32_t finishedAt)
{
    if (!battle.Info.Setting.empty() || battle.Info.Players.size() != 2)
        return;
    // The final score is taken from the battle's last state hash, which carries both sides'
    // scores.
    const auto parts = Torka::StateHash::Decode(battle.FinalHash);
    if (parts.score1 == parts.score2)
        return;
    // score1 belongs to the first player and score2 to the second: 2 to 1 picks index 0, 0 to 1
    // picks index 1.
    const std::string& winner = battle.Info.Players[parts.score1 > parts.score2 ? 0 : 1].AccountId;
    if (winner.empty())
        return;
    Torka::ReplayFeaturedInfo entry;
    try {
        entry = MakeEntry(ReplayStore::WriteReplay(*mGameData->BattleDatasheet, battle, finishedAt), winner);
    } catch (const std::exception&) {
        return;  // a battle whose replay does not read back is not featured
    }
    std::lock_guard lock(mMutex);
    mEntries.push_front(std::move(entry));
    while (mEntries.size() > MaxKept)
        mEntries.pop_back();
}

void FeaturedReplayService::Seed(const std::string& json, const std::string& name)
{
    std::vector<FeaturedReplaySeed> seeds;
    try {
        seeds = OstrelLib::LJson::FromJson<std::vector<FeaturedReplaySeed>>(json, true,
                                                                            OstrelLib::LJsonRead::Strict);
    } catch (const std::exception& e) {
        throw std::runtime_error(name + ": " + e.what());
    }
    // Collected apart from `mEntries`, so a bad entry throws while the list is still untouched.
    std::vector<Torka::ReplayFeaturedInfo> entries;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const FeaturedReplaySeed& seed = seeds[i];
        try {
            Torka::ReplayFeaturedInfo entry =
                MakeEntry(OstrelLib::LUtil::FromBase64(seed.Replay), seed.WinnerAccountId);
            entry.WinnerRanking = seed.WinnerRanking;
            entry.LoserRanking = seed.LoserRanking;
            entry.ViewsCount = seed.ViewsCount;
            entry.TotalFeaturedScore = seed.TotalFeaturedScore;
            entry.Tag = seed.Tag;
            entries.push_back(std::move(entry));
        } catch (const std::exception& e) {
            // The position counts from 0: "entry 2" is the third in the file.
            throw std::runtime_error(name + ": entry " + std::to_string(i) + ": " + e.what());
        }
    }
    std::lock_guard lock(mMutex);
    // Pushed from last to first, because each push goes in front: A, B, C are pushed as C, B, A
    // and end up in file order.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        mEntries.push_front(std::move(*it));
    // Trimming takes from the back, so entries already present go first. Of a file with 120
    // entries the first 100 stay.
    while (mEntries.size() > MaxKept)
        mEntries.pop_back();
}

Torka::S_FeaturedReplay FeaturedReplayService::Page(const Torka::C_FeaturedReplay& request) const
{
    if (request.Start < 0)
        RefuseFeatured("FeaturedReplay: Start " + std::to_string(request.Start) + " is negative");
    if (request.Count < 1 || request.Count > MaxCount)
        RefuseFeatured("FeaturedReplay: Count " + std::to_string(request.Count) + " is not 1 to " +
                       std::to_string(MaxCount));
    Torka::S_FeaturedReplay reply;
    reply.NextStart = request.Start;
    std::lock_guard lock(mMutex);
    const auto start = static_cast<std::size_t>(request.Start);
    // With 98 entries, Start 95 and Count 10 give three entries, NextStart 98 and NoMore true. A
    // Start past the end gives an empty list, leaves NextStart at Start and also sets NoMore.
    for (std::size_t i = start; i < mEntries.size() && i < start + static_cast<std::size_t>(request.Count);
         ++i) {
        // A copy, so that the counted views are added to the reply alone. Adding them to the
        // stored entry would count them again with every page.
        Torka::ReplayFeaturedInfo entry = mEntries[i];
        const auto views = mViews.find(Torka::FeaturedReplayUtil::GetViewsFieldHash(entry.ReplayData.Data));
        if (views != mViews.end())
            entry.ViewsCount += views->second;
        reply.ReplayList.push_back(std::move(entry));
        ++reply.NextStart;
    }
    reply.NoMore = static_cast<std::size_t>(reply.NextStart) >= mEntries.size();
    return reply;
}

void FeaturedReplayService::IncrementViews(const Torka::C_FeaturedReplayViewCount& request)
{
    const std::string& key = request.ViewsFieldHash;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // The number is printed back and compared so that each key has one spelling: "007" parses as 7
    // but prints as "7" and is refused. The map compares text, so a second spelling would split
    // the count.
    if (key.empty() || error != std::errc() || end != key.data() + key.size() || std::to_string(value) != key)
        RefuseFeatured("ReplayFeaturedIncrementViews: ViewsFieldHash \"" + key +
                       "\" is not a decimal 64-bit number");
    std::lock_guard lock(mMutex);
    // The first view creates the counter at 0 and makes it 1. The key is not matched against the
    // list.
    ++mViews[key];
}

// Gives only the views counted by `IncrementViews`, without the ViewsCount a seed brought along; a
// key never counted gives 0.
int32_t FeaturedReplayService::Views(const std::string& viewsFieldHash) const
{
    std::lock_guard lock(mMutex);
    const auto found = mViews.find(viewsFieldHash);
    return found != mViews.end() ? found->second : 0;
}

std::size_t FeaturedReplayService::Count() const
{
    std::lock_guard lock(mMutex);
    return mEntries.size();
}

// Both handlers hold `this`, so the service must stay alive as long as the server can call them.
void FeaturedReplayService::Register(GameServer& server)
{
    server.On<Torka::C_FeaturedReplay>(
        "FeaturedReplay", Access::SignedIn,
        [this](const Torka::C_FeaturedReplay& request, const Caller&) { return Page(request); });
    server.On<Torka::C_FeaturedReplayViewCount>(
        "ReplayFeaturedIncrementViews", Access::SignedIn,
        [this](const Torka::C_FeaturedReplayViewCount& request, const Caller&) {
            IncrementViews(request);
            // The reply has no content of its own; getting it rather than a refusal tells the
            // client that the view was counted.
            return Torka::S_FeaturedReplayViewCount{};
        });
}

}  // namespace TorkaServer
