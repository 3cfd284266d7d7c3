/*
 * Turns the answer to a pending ad reward's delivery into account and lobby state: a success goes
 * through Apply, a failure through Fail, which follows up only on codes that IsTransportError
 * accepts.
 */
#include "Scripts/UI/Reward/PendingAdReward.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Reward/RewardPanel.h"

namespace Torka::PendingAdDelivery {

const std::string& SignedInAccountId()
{
    // Static, so the reference returned without an account stays valid after the call.
    static const std::string none;
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->Id : none;
}

void Apply(const std::shared_ptr<Account>& account, const std::shared_ptr<RewardBoxTakeResult>& takeResult)
{
    if (account != nullptr)
        AccountExt::ApplyToTorkaAccount(account);
    if (takeResult == nullptr)
        return;
    // Without a lobby the crate is not queued, yet the confirmation below still goes out.
    if (LobbyMotion* motion = GetLobbyMotion())
        motion->QueueRewardBox(takeResult, true);
    RewardPanel::ConfirmRewardBox(takeResult);
}

void Fail(int32_t code)
{
    if (IsTransportError(code))
        RewardPanel::CheckLastRewardBox();
}

bool IsTransportError(int32_t code)
{
    return code == static_cast<int32_t>(PacketError::ServerError) ||
           code == static_cast<int32_t>(PacketError::NoNetwork) ||
           code == static_cast<int32_t>(PacketError::RequestTimeout);
}

}  // namespace Torka::PendingAdDelivery
