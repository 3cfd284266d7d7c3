#include "Scripts/UI/BattleUI.h"

namespace Torka {

void BattleUI::LocalizeDynamic() {}
void BattleUI::OnAccountUpdated() {}
void BattleUI::Init(LobbyUI& lobby, Nimbra::NimbraDatayard* /*dataParent*/)
{
    mLobby = &lobby;
}
void BattleUI::OnTabEnter() {}
bool BattleUI::HandleBackButton()
{
    return false;
}
void BattleUI::OnStartBattleButton() {}
void BattleUI::OnStartBattle2vs2Button() {}
void BattleUI::OnOpenExhibitionButton() {}
void BattleUI::OnCmdrCategoryButton(const std::string& /*category*/) {}
void BattleUI::OnCmdrPresetButton(int32_t /*presetIndex*/) {}
void BattleUI::OnCancelMatchingButton() {}
void BattleUI::OnShowMenuButton() {}
void BattleUI::ResetShowMenuButton() {}
void BattleUI::OnHeartBeat(int32_t /*beat*/) {}
void BattleUI::RefreshEventInfo() {}
void BattleUI::RefreshArenaName() {}
void BattleUI::ShowBackground(bool /*enable*/) {}
void BattleUI::SetLobbyBgArena(ArenaType arena, bool /*noFade*/,
                               const std::optional<std::string>& /*arenaName*/)
{
    mArenaNum = arena;
}
void BattleUI::SetLobbyBgMap(int32_t /*mapIndex*/, bool /*noFade*/,
                             const std::optional<std::string>& /*arenaName*/)
{
}
void BattleUI::TemporarilyOverrideLobbyBgArena(ArenaType arena, const std::string& arenaName)
{
    SetLobbyBgArena(arena, true, arenaName);
}
void BattleUI::TemporarilyOverrideLobbyBgMap(int32_t mapIndex, const std::string& arenaName)
{
    SetLobbyBgMap(mapIndex, false, arenaName);
}
void BattleUI::SetLobbyMapName(const std::string& /*arenaName*/) {}
void BattleUI::OverrideMapIndex(int32_t mapIndex)
{
    mOverrideMapIndex = mapIndex;
}
void BattleUI::ActivateRewardBox(bool /*active*/) {}
void BattleUI::UpdateVisibilityAttendanceIcon() {}
std::function<void(int32_t)> BattleUI::GetMedalBoxValueSetter()
{
    return {};
}
void BattleUI::DailyQuesetBattleStart(EntryBattleMode /*mode*/) {}
bool BattleUI::IsValidLastCard()
{
    return true;
}
bool BattleUI::AttendanceDayCheck(std::function<void()> onFinish)
{
    if (onFinish)
        onFinish();
    return false;
}
void BattleUI::InitAnchor() {}
void BattleUI::RefreshCrossPromotion() {}
void BattleUI::RefreshAccountEvent() {}
void BattleUI::RefreshTorkaPass() {}
void BattleUI::RefreshCommanderPass() {}
void BattleUI::RefreshFeaturedReplay() {}
void BattleUI::RefreshBoxRewardEvent() {}

}  // namespace Torka
