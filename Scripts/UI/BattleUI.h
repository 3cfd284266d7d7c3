// The lobby's Battle tab, the player's home screen: the ranked 1v1 and 2v2 start buttons and the
// friendly/training pop-up, the commander panel with its category and preset selectors, the crate area,
// the arena's name and the lobby background of the arena's map, the side menu, the rush, box and token
// event widgets, the pass buttons, the cross-promotion banner and the entry points of the lobby's
// pop-ups. It refreshes its event widgets once per lobby heartbeat while it is the active tab.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Host/Object.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/UI/LobbyUI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CmdrPanel2;
class RewardPanel;

// clang-format off
#define TORKA_EMENU_STATUS_LIST(X) X(Init, 0) X(Show, 1) X(Hide, 2)
OSTREL_ENUM(EMenuStatus, int32_t, TORKA_EMENU_STATUS_LIST)
// clang-format on

class BattleUI : public Host::Cloneable<BattleUI, LobbyTabPage>
{
public:
    L_UI_LAYER(BattleUI)

    // The page cannot be closed.
    void Close(bool /*immediate*/) override {}

    // LobbyTabPage
    void LocalizeDynamic() override;
    void OnAccountUpdated() override;
    void Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent) override;
    void OnTabEnter() override;
    bool HandleBackButton() override;

    // The start buttons, the friendly/training pop-up, the commander selectors and the menu.
    void OnStartBattleButton();
    void OnStartBattle2vs2Button();
    void OnOpenExhibitionButton();
    void OnCmdrCategoryButton(const std::string& category);
    void OnCmdrPresetButton(int32_t presetIndex);
    void OnCancelMatchingButton();
    void OnShowMenuButton();
    void ResetShowMenuButton();

    // Once a second while the tab is active.
    void OnHeartBeat(int32_t beat);
    void RefreshEventInfo();
    void RefreshArenaName();

    // The lobby background and the arena's and map's names.
    void ShowBackground(bool enable);
    void SetLobbyBgArena(ArenaType arena, bool noFade, const std::optional<std::string>& arenaName);
    void SetLobbyBgMap(int32_t mapIndex, bool noFade, const std::optional<std::string>& arenaName);
    void TemporarilyOverrideLobbyBgArena(ArenaType arena, const std::string& arenaName);
    void TemporarilyOverrideLobbyBgMap(int32_t mapIndex, const std::string& arenaName);
    void SetLobbyMapName(const std::string& arenaName);
    void OverrideMapIndex(int32_t mapIndex);

    void ActivateRewardBox(bool active);
    void UpdateVisibilityAttendanceIcon();
    // Sets the medal value of the crate area's medal-crate panel (the medal reward motion's counter).
    std::function<void(int32_t)> GetMedalBoxValueSetter();
    void DailyQuesetBattleStart(EntryBattleMode mode);
    bool HaveBattleAniList() const { return true; }
    bool IsValidLastCard();
    // Sends "AttendanceCheck" when the day changed (true); onFinish runs once the answer is applied, or at
    // once when nothing was sent.
    bool AttendanceDayCheck(std::function<void()> onFinish);
    void InitAnchor();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    LobbyUI* Lobby() const { return mLobby.Get(); }
    // The crate area on the object tagged "RewardBox"; none before Init or without that object.
    RewardPanel* GetRewardPanel() const { return mRewardPanel.Get(); }
    EMenuStatus MenuStatus() const { return mIsShowMenu; }
    ArenaType ArenaNum() const { return mArenaNum; }
    bool PromotionBannerActive() const { return mPromotionBannerActive; }

protected:
    void OnDestroy() override;

private:
    void RefreshCrossPromotion();
    void RefreshAccountEvent();
    void RefreshTorkaPass();
    void RefreshCommanderPass();
    void RefreshFeaturedReplay();
    void RefreshBoxRewardEvent();
    void RefreshCmdrPanel(const Account& account);
    void PublishCorpsInfo();
    // Sets key to value 0.4 s from now while the tab's node still exists.
    void SetLater(std::string key, std::function<bool()> value);

    Host::Ref<LobbyUI> mLobby;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    // Made by Init over the child node "CmdrPanel" (shared, so the page keeps its plain copy).
    std::shared_ptr<CmdrPanel2> mCmdrPanel;
    Host::Ref<RewardPanel> mRewardPanel;
    EMenuStatus mIsShowMenu = EMenuStatus::Init;
    ArenaType mArenaNum = ArenaType::arena_0;
    int32_t mOverrideMapIndex = 0;
    bool mPromotionBannerActive = false;
    OstrelLib::LEvent<int32_t>::Token mHeartBeatToken = 0;
};

}  // namespace Torka
