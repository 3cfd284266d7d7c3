// The HUD of a watched battle ("Widgets/Hud_Watch"): the watched player's hand at the bottom and the
// opponents' primary player's at the top, both face down, each card or skill turned face up the first
// time it is used; the time, score, message and spectator-count displays; a menu with a single stop
// control that hides itself after 3 s of unscaled time and comes back with a tap on the HUD.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Component.h"
#include "Host/Object.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/UI/Hud/ReplayHud.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Torka {

class HudWatchingCountWidget;

class WatchingHud : public Host::Cloneable<WatchingHud, HandViewHud>, public Host::TouchReceiver
{
public:
    static constexpr float AutoHideMenuSec = 3;

    WatchingHud();
    WatchingHud(const WatchingHud& other);
    ~WatchingHud() override;

    // The HUD added to its template's object with its components; the object owns it, the returned pointer
    // does not.
    static std::shared_ptr<IHud> Make(Host::SceneObject& hudObject);
    // The components in their order, then the notched screen's edges.
    void CreateComponents();

    void StartBattle(ClientBattleRenderer* renderer) override;
    // Stops the auto-hide and cancels an open stop confirmation.
    void FinishBattle() override;
    // The intro; then the menu counts as shown and hides itself after AutoHideMenuSec.
    void PlayIntroAnim(bool fastEnter, std::function<void()> onFinish) override;
    // The outro, at its end at once while the menu is hidden; the auto-hide stops.
    void PlayOutroAnim() override;
    // Successful uses only: a face-down item takes its place among the revealed and turns face up.
    void OnCardUseResult(BattlePlayer* player, const std::string& cardId, int32_t deckIndex,
                         bool succeeded) override;
    void OnSkillUseResult(BattlePlayer* player, const std::string& skillId, bool succeeded) override;
    void OnCardRotated(BattlePlayer*) override {}
    void OnTimeRefreshAddPoint(EffectType, float, float, float) override {}
    void ShowPointAcquiredEffectFromUI(CostType, int32_t) override {}
    void ShowChallengeStep(int32_t) override {}
    int32_t GetChallengeStep() override { return 0; }
    void OnEffectLane(float, GridArea, BattleTeam) override {}

    // The number of spectators the server reported.
    void ShowWatchingCount(int32_t count);
    // A tap on the HUD's object.
    void OnClick() override;
    // The menu's show or hide clip of the animation tagged "Buttons" (nothing without it), then the
    // flag flips: a hidden menu stops the auto-hide, a shown one restarts it.
    void ToggleMenuAnim();
    // Only while started: the auto-hide restarts and the confirmation opens; yes leaves the spectator
    // room and returns to the lobby.
    void OnStopButton();

    bool IsShowMenu() const { return mIsShowMenu; }
    HudWatchingCountWidget* WatchingCountWidget() const { return mWatchingCountWidget; }

private:
    void StartAutoHide();
    static Host::Routine AutoHideMenu(WatchingHud* hud);

    bool mIsShowMenu = false;
    OstrelLib::Engine::LRoutine mHideMenuRoutine;
    HudWatchingCountWidget* mWatchingCountWidget = nullptr;
};

}  // namespace Torka
