/*
 * Fills in the parts of the result screen that differ for this mode: player keys come from the
 * intro's own writer, and the mode, round and outcome sound come from the room setting and battle
 * result.
 */
#include "Scripts/UI/Challenge/DozadiRid_ResultUI.h"

#include "Scripts/Battle/BattleRoomSetting.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Challenge/DozadiRidIntroUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

void DozadiRid_ResultUI::PublishScreenKeys(Nimbra::NimbraDatayard& node, const BattlePlayer* player)
{
    DozadiRidIntroUI::SetPlayerInfo(node, player, {});
}

void DozadiRid_ResultUI::InitModeResult(const BattlePlayer* /*player*/)
{
    const BattleRoomSetting* setting = MatchScreenUtil::RoomSettingOf(mRenderer);
    if (setting == nullptr)
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    mChallengeData = setting->ChallengeData();
    node.Set("ChallengeMode",
             static_cast<int32_t>(mChallengeData ? mChallengeData->mode : setting->ChallengeMode()));
    node.Set("Round", mBattleResult.MyScore);
    // An opposing score of 0 gives "victory", 1 or more gives "defeat"; MyScore plays no part in
    // the choice.
    const char* sound = mBattleResult.YourScore <= 0 ? "victory" : "defeat";
    LobbyUtil::PlayUISound(sound, sound);
}

}  // namespace Torka
