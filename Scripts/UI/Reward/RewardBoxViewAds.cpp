#include "Scripts/UI/Reward/RewardBoxViewAds.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <utility>

namespace Torka {

namespace {

struct Pending
{
    Faction faction = Faction::none;
    int32_t boxIndex = -1;
    std::string accountId;
};

Pending& State()
{
    static Pending pending;
    return pending;
}

const std::string& CurrentAccountId()
{
    static const std::string none;
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->Id : none;
}

}  // namespace

void RewardBoxViewAds::SetPending(Faction faction, int32_t boxIndex)
{
    State() = Pending{faction, boxIndex, CurrentAccountId()};
}

bool RewardBoxViewAds::HavePendingAds()
{
    Pending& pending = State();
    if (pending.faction == Faction::none)
        return false;
    // The reward belongs to the account that watched the ad; another account must not receive it.
    if (pending.accountId != CurrentAccountId()) {
        Clear();
        return false;
    }
    return true;
}

void RewardBoxViewAds::ProcessPendingAds(std::function<void(bool)> callback)
{
    // 1.
    C_ViewAds request;
    request.Faction = State().faction;
    request.BoxIndex = State().boxIndex;
    Clear();
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        if (callback)
            callback(false);
        return;
    }
    // 2. No input block and no finally callback: it runs among the lobby's entry actions.
    comm->Send<S_ViewAds>(
        "ViewAds", request,
        // 3.
        [callback](const S_ViewAds& response, const std::any&) {
            if (response.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(response.Account);
            if (response.TakeResult != nullptr) {
                if (LobbyMotion* motion = GetLobbyMotion())
                    motion->QueueRewardBox(response.TakeResult, true);
                // Unconfirmed, the crate would stay the account's last result and be shown again by the
                // next pending-crate check.
                RewardPanel::ConfirmRewardBox(response.TakeResult);
            }
            if (callback)
                callback(true);
        },
        // 4. The reward is not kept again; a transport error reloads the account, so a crate the server
        // granted nonetheless is shown.
        [callback](int32_t code, const std::any&) {
            if (code == static_cast<int32_t>(PacketError::ServerError) ||
                code == static_cast<int32_t>(PacketError::NoNetwork) ||
                code == static_cast<int32_t>(PacketError::RequestTimeout))
                RewardPanel::CheckLastRewardBox();
            if (callback)
                callback(false);
        });
}

Faction RewardBoxViewAds::PendingFaction()
{
    return State().faction;
}

int32_t RewardBoxViewAds::PendingBoxIndex()
{
    return State().boxIndex;
}

const std::string& RewardBoxViewAds::PendingAccountId()
{
    return State().accountId;
}

void RewardBoxViewAds::Clear()
{
    State() = Pending{};
}

}  // namespace Torka
