#include "Scripts/UI/Reward/RewardBoxResultUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

void RewardBoxResultUI::Init(Nimbra::NimbraDatayard* parent,
                             std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult,
                             std::shared_ptr<std::map<std::string, bool>> /*selectedDraftCards*/)
{
    LobbyShell::Record("RewardBoxResultUI.Init: " +
                       std::to_string(rewardBoxTakeResult != nullptr ? rewardBoxTakeResult->UniqueId : 0));
    Nimbra::NimbraDatayard::Install(Owner(), parent);
    // The next frame, not now: the show that opened this layer is still running its last step.
    Host::Ref<RewardBoxResultUI> self = this;
    mFinishRoutine.PostCall(this, [self, result = std::move(rewardBoxTakeResult)] {
        const std::shared_ptr<RewardBoxTakeResult> shown = result;  // the closing may end this call's owner
        if (RewardBoxResultUI* layer = self.Get())
            layer->Close(true);
        FinishReward(shown, false);
    });
}

void RewardBoxResultUI::FinishReward(const std::shared_ptr<RewardBoxTakeResult>& rewardBoxTakeResult,
                                     bool isReopen)
{
    if (const std::shared_ptr<Account>& account = GetAccount())
        if (std::shared_ptr<RewardBoxTakeResult> first = account->FirstPendingBox())
            if (rewardBoxTakeResult != nullptr && first->IsSame(*rewardBoxTakeResult))
                account->PopPendingBox();
    LobbyMotion* motion = GetLobbyMotion();
    if (motion == nullptr)
        return;
    motion->GetRewardBoxQueue().ClearBoxForReopen();
    motion->GetRewardBoxQueue().CheckPendingBox(isReopen);
}

}  // namespace Torka
