// The battle tab's crate area: the four victory-crate slots, the free crate and the medal crate of the
// lobby's current faction. It publishes their state on the "RewardBox" object's node once a second while
// the battle tab is shown and on every account update, answers the taps, sends the take commands, queues
// each take result in the lobby's action queue (which plays the opening show) and confirms it. The take,
// confirm and recovery handlers are static so that the crate pop-up and the reward screens share them.
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class LobbyUI;
class RewardPanel;
class RewardBoxUI;
struct Account;
struct AccountFaction;
struct RewardBoxInfo;
struct RewardBoxTakeResult;
struct S_TakeReward;

// The free crate: ready crates accrue on the basic reward's cool time; at most two are shown.
class FreeBoxPanel
{
public:
    // Publishes "OnClickFreeReward" on the node.
    FreeBoxPanel(RewardPanel& panel, Nimbra::NimbraDatayard* datayard);

    void OnAccountUpdated() { Refresh(); }
    // "FreeBoxCount", "FreeBoxTime" (only while none is ready) and the two free-crate models.
    void Refresh();
    // Takes a ready crate of the panel's faction; else shows the basic crate's contents.
    void OnClickFreeReward();
    void SendPacket(Faction faction);

private:
    RewardPanel* mRewardPanel;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

// The medal crate: medals from battles fill it; earned crates are taken while the daily stack allows.
class MedalBoxPanel
{
public:
    // The value that makes SetMedalValue read the account's collected medals.
    static constexpr int32_t kAccountMedals = -10000;

    // Publishes "OnClickMedalReward" on the node.
    MedalBoxPanel(RewardPanel& panel, Nimbra::NimbraDatayard* datayard);

    void OnAccountUpdated() { SetMedalValue(kAccountMedals); }
    // Publishes the medal keys for medalValue (kAccountMedals: the account's medals; shown never below 0)
    // and sets the medal-crate model.
    void SetMedalValue(int32_t medalValue);
    // Counts the time to the next daily reset down while the stack is full.
    void RefreshRemainTime();
    void OnClickMedalReward();
    void SendPacket(Faction faction);

private:
    RewardPanel* mRewardPanel;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

class RewardPanel : public Host::Cloneable<RewardPanel>
{
public:
    // The result callback of a take command travels as its user data.
    using ResultCallback = std::function<void(bool)>;
    static constexpr int32_t kSlotCount = 4;

    RewardPanel() = default;
    // A copy starts unbound: its node, companions and routines belong to the object it is copied onto.
    RewardPanel(const RewardPanel& other) : Cloneable(other) {}
    ~RewardPanel() override;

    // Binds the panel's node, its companions and the four slot nodes; subscribes to the heartbeat and
    // remembers the crates already in the slots, so they do not count as arrivals.
    void Init(LobbyUI* lobby);
    // Takes the lobby's current faction, refreshes the free and the medal crate, then the slots.
    void OnAccountUpdated();
    // Publishes the four slots; with isCheckEvent it first applies the crate-time event.
    void RefreshBoxList(bool isCheckEvent);
    // With an account, later refreshes show its slots of the panel's faction; null restores the own.
    void OverrideRewardInfo(std::shared_ptr<Account> account);
    // Refreshes the slots, the free and the medal crate while the battle tab is the active tab.
    void OnHeartBeat(int32_t beat);
    // The slot tap: an opened crate is taken, another opens the crate pop-up.
    void OnClickVictoryRewardButton(int32_t index);
    // "TakeVictoryReward" for the slot. onResult gets the outcome; closeAction(true) runs when the
    // request fails, so a caller that hid something for the wait shows it again.
    void TakeVictoryReward(int32_t index, bool useGem, ResultCallback onResult, ResultCallback closeAction);
    // "TakeVictoryRewardCommanderPass" for the slot.
    void TakeVictoryRewardUseKey(int32_t index, ResultCallback onResult);
    // Toggles the contents tooltip of the crate row at the widget just pressed; nothing without a row.
    void ShowRewardBoxTooltip(const std::string& boxKey);
    // Animates the slot's time keys from before an ad's shortening down to the remaining time.
    void ShowDecreaseBoxUnlockTime(int32_t boxIndex);

    // The handlers of every take command; userData holds the ResultCallback when there is one.
    static void OnTakeRewardSuccess(const S_TakeReward& response, const std::any& userData);
    static void OnTakeRewardError(int32_t code, const std::any& userData = {});
    // "ConfirmReward" for the result; its success clears the account's LastBoxResult when it is that one.
    static void ConfirmRewardBox(std::shared_ptr<RewardBoxTakeResult> takeResult);
    // Reloads the account; a LastBoxResult it holds is then shown through the pending-crate check.
    static void CheckLastRewardBox();
    // Raised with each take result the handlers queue for its show, before it is confirmed; for the
    // programs that print what the lobby does.
    static OstrelLib::LEvent<const RewardBoxTakeResult&>& OnTakeResultQueued();

    MedalBoxPanel* GetMedalBoxPanel() const { return mMedalBoxPanel.get(); }
    FreeBoxPanel* GetFreeBoxPanel() const { return mFreeBoxPanel.get(); }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    LobbyUI* Lobby() const { return mLobby.Get(); }
    Faction GetFaction() const { return mFaction; }
    int32_t PreventRefreshBoxIndex() const { return mPreventRefreshBoxIndex; }
    // The slot's node; none for an index outside 0 to 3 or a template without it.
    Nimbra::NimbraDatayard* ItemDatayard(int32_t index) const;

protected:
    void OnDestroy() override;

private:
    void ReduceTimeByEvent();
    // One step a frame from `from` down to `result`, then the slot's keys back to the refresh.
    Host::Routine DecreaseBoxUnlockTime(int32_t index, int32_t result, int32_t from, float duration);
    void UpdateRewardBoxData(const AccountFaction& factionData, int32_t index);
    void Unsubscribe();

    Host::Ref<LobbyUI> mLobby;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Faction mFaction = Faction::none;
    std::shared_ptr<RewardBoxInfo> mRewardInfo;
    std::unique_ptr<FreeBoxPanel> mFreeBoxPanel;
    std::unique_ptr<MedalBoxPanel> mMedalBoxPanel;
    std::array<Host::Ref<Nimbra::NimbraDatayard>, kSlotCount> mItemDatayard;
    std::map<Faction, std::array<std::string, kSlotCount>> mBoxKey;
    int32_t mPreventRefreshBoxIndex = -1;
    std::shared_ptr<RewardBoxInfo> mOverrideRewardInfo;
    uint64_t mHeartBeatToken = 0;
    Host::RoutineId mDecreaseRoutine = 0;
};

}  // namespace Torka
