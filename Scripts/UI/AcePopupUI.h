// The Ace popup, opened from the deck tab's Ace button: the lobby faction's Ace cards of the season in two
// tabs (the normal tab: rotation and chosen cards, additional slots, reselect; the choice tab: the owned
// cards that can be chosen), the time left in the season, and a refresh from the server ("AceRefresh")
// when the season has moved on. Its static gate brings a stale Ace state up to date for the deck tab, the
// battle tab and the lobby action queue. The small remaining-time popup of the unit detail lives here too.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class AcePopupNormalTab;
class AcePopupChoiceTab;

class AcePopupUI : public Host::Cloneable<AcePopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AcePopupUI)
    using Action = std::function<void()>;
    static constexpr float TimerIntervalSec = 1.0f;

    AcePopupUI();
    // A copy starts unbound: its node, tabs and timer belong to the layer it is opened as.
    AcePopupUI(const AcePopupUI& other);
    ~AcePopupUI() override;

    // Installs the node under parent, builds both tabs on tab 0, refreshes (first from the server when the
    // faction's stored season is behind) and starts the season timer.
    AcePopupUI* Init(Nimbra::NimbraDatayard* parent);
    // Publishes the popup's values and rebuilds the shown tab.
    void Refresh();
    // "OnTabButton": switches to the tab; the first switch to the choice tab is remembered on the device.
    void OnTabButton(int32_t index);
    void OnAccountUpdated() override;
    // Opens the unit detail of the card as the Ace popup opens it.
    static void OnDetailButton(const std::string& cardId, int32_t cardLv);

    int32_t TabIndex() const { return mTabIndex; }
    int32_t CurSeason() const { return mCurSeason; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    AcePopupNormalTab* NormalTab() const { return mNormalTab.get(); }
    AcePopupChoiceTab* ChoiceTab() const { return mChoiceTab.get(); }

    // Sends "AceRefresh" for the lobby's current faction with input blocked: the answer's account becomes
    // current and onSuccess runs, or the generic error and onError; then onFinish and the input unblocked.
    static void SendAceRefreshPacket(Action onSuccess, Action onError, Action onFinish);
    // Sends the refresh (true) when Ace is open for the lobby's faction and its season is stale or its Ace
    // cards hold a banned card; otherwise runs onFinish and returns false.
    // A refresh that answers with a banned card still held is not sent again for it in that season (the
    // server decides), so the gate lets the start go on.
    static bool CheckAceRefresh(Action onSuccess = {}, Action onError = {}, Action onFinish = {});
    // Forgets the seasons refreshed for a banned card (a new process, for tests).
    static void Reset();

protected:
    void OnDestroy() override;

private:
    // One step of the season timer: the remaining time, and a refresh when the season changed.
    void OnSeasonTimer();
    // Sends the refresh; on success refreshes and resets the normal tab's scroll (then runs onRefreshed),
    // on failure closes the popup.
    void RefreshFromServer(Action onRefreshed);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mTabIndex = 0;
    std::unique_ptr<AcePopupNormalTab> mNormalTab;
    std::unique_ptr<AcePopupChoiceTab> mChoiceTab;
    int32_t mCurSeason = 0;
    OstrelLib::Engine::LRoutine mTimeRoutine;
};

// The unit detail's popup of the time left in the Ace season, published once a second.
class AceRemainTimePopupUI : public Host::Cloneable<AceRemainTimePopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AceRemainTimePopupUI)

    AceRemainTimePopupUI();
    AceRemainTimePopupUI(const AceRemainTimePopupUI& other);
    ~AceRemainTimePopupUI() override;

    // Installs the node under parent, binds "Close" and starts the timer.
    void Init(Nimbra::NimbraDatayard* parent);
    // Stops the timer, then closes as every layer does.
    void Close(bool immediate) override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    void Publish();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    OstrelLib::Engine::LRoutine mTimeRoutine;
};

}  // namespace Torka
