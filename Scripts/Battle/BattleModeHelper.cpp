/*
 * Reduces a battle setting to the script hash of its defence set; the match info form only parses
 * the setting string and passes the result to the form that does the lookup.
 */
#include "Scripts/Battle/BattleModeHelper.h"

#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

int32_t BattleModeHelper::GetModeHash(const MatchInfoData& matchInfo)
{
    if (matchInfo.Setting.empty())
        return 0;
    // Replays are checked before any battle machine exists, against the loaded game data.
    return GetModeHash(BattleRoomSetting(matchInfo.Setting, GetGameData()));
}

int32_t BattleModeHelper::GetModeHash(const BattleRoomSetting& setting)
{
    const auto defense = setting.MapToChallengeDefenseMode();
    if (!defense || defense->SetId.empty())
        return 0;
    const auto& gameData = setting.GameData();
    if (!gameData)
        return 0;
    const auto it = gameData->ChallengeDefenseModeData.find(defense->SetId);
    // The table may hold a null entry, so the pointer is tested before sequenceHash is read.
    return it == gameData->ChallengeDefenseModeData.end() || !it->second ? 0 : it->second->sequenceHash;
}

}  // namespace Torka
