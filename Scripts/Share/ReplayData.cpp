/*
 * Turns a shared replay text into a ReplayData and judges whether that replay fits the current
 * data and whether its records are whole. Reading goes from Base64 to bytes to PacketStream, which
 * needs a battle datasheet, either passed in or taken from the loaded game data. Playable and
 * PlayableFailures compare stored hashes and version with the current ones, while EndsEarly looks
 * only at the replay's own fields.
 */
#include "Scripts/Share/ReplayData.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtilHash.h"
#include "Scripts/Battle/BattleModeHelper.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

namespace Torka {

namespace {

// The reference points into the loaded game data, so it is good only while that object lives.
const BattleDatasheet& GameDatasheet()
{
    const auto& gameData = GetGameData();
    if (!gameData || !gameData->BattleDatasheet)
        throw OstrelLib::InvalidOperationError("replay: no battle datasheet is loaded");
    return *gameData->BattleDatasheet;
}

}  // namespace

std::string ReplayData::ToBase64() const
{
    return OstrelLib::LUtil::ToBase64(OriginalData);
}

std::shared_ptr<ReplayData> ReplayData::FromBase64(std::string_view base64)
{
    // The datasheet is fetched before the text is decoded, so without game data the
    // InvalidOperationError comes first even for malformed text.
    return FromBase64(base64, GameDatasheet());
}

std::shared_ptr<ReplayData> ReplayData::FromBase64(std::string_view base64, const BattleDatasheet& datasheet)
{
    return PacketStream::ReadReplayData(OstrelLib::LUtil::FromBase64(base64), datasheet);
}

bool ReplayData::Playable() const
{
    const auto& gameData = GetGameData();
    return gameData && gameData->BattleDatasheet && PlayableFailures(*gameData->BattleDatasheet).empty();
}

std::vector<std::string> ReplayData::PlayableFailures(const BattleDatasheet& datasheet) const
{
    std::vector<std::string> failures;
    // No test returns early, so one call reports every mismatch. The hashes are cast to unsigned
    // because a negative value would otherwise print as a minus sign and its magnitude.
    if (DataHash != datasheet.Hash)
        failures.push_back(fmt::format("data hash 0x{:016x} differs from this data's 0x{:016x}",
                                       static_cast<uint64_t>(DataHash),
                                       static_cast<uint64_t>(datasheet.Hash)));
    if (BMCompat != Const::BMCompatVersion)
        failures.push_back(fmt::format("battle machine compatibility {} differs from this program's {}",
                                       BMCompat, Const::BMCompatVersion));
    const int32_t modeHash = BattleModeHelper::GetModeHash(MatchInfo);
    if (ModeHash != modeHash)
        failures.push_back(fmt::format("mode hash 0x{:08x} differs from this match's 0x{:08x}",
                                       static_cast<uint32_t>(ModeHash), static_cast<uint32_t>(modeHash)));
    return failures;
}

std::string ReplayData::EndsEarly() const
{
    // Integer division drops the rest: a finish time of 12345 is tick 123, and anything below 100
    // counts as no finish time.
    const int32_t finalTick = ReplayResult.BattleFinishTime / 100;
    if (finalTick <= 0)
        return {};
    const int32_t finalFrame = finalTick / Const::TickPerFrame;
    // A finish time past the last frame a record can name is the clock time of the end (the game
    // server's replays): the end record alone closes such a replay.
    if (RecordsEnded && (RecordsEndFrame >= finalFrame || finalFrame > MaxRecordFrame))
        return {};
    // The text tells apart no records at all, records that stop too soon and records that lack an
    // end record.
    const std::string end = RecordsEndFrame < 0
                                ? std::string("it holds no frame records")
                                : fmt::format("its frame records end at frame {} (ticks {} to {}){}",
                                              RecordsEndFrame, RecordsEndFrame * Const::TickPerFrame,
                                              RecordsEndFrame * Const::TickPerFrame + Const::TickPerFrame - 1,
                                              RecordsEnded ? "" : " without an end record");
    return fmt::format(
        "the replay ends early: {}, but its result block's finish time {} is tick {} (frame {})", end,
        ReplayResult.BattleFinishTime, finalTick, finalFrame);
}

}  // namespace Torka
