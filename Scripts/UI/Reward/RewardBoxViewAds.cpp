/*
 * Keeps one faction and slot index in a process-wide holder and turns it into a single "ViewAds"
 * request. The static methods all work on that holder. ProcessPendingAds copies the pair out,
 * clears the holder and sends, leaving both outcomes to PendingAdDelivery before it tells the
 * caller.
 */
#include "Scripts/UI/Reward/RewardBoxViewAds.h"

#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Reward/PendingAdReward.h"

#include <utility>

namespace Torka {

namespace {

PendingAdReward<int32_t>& PendingAd()
{
    // Built on the first call, so code running during static initialisation cannot reach it before
    // it exists.
    static PendingAdReward<int32_t> pending(-1);
    return pending;
}

}  // namespace

void RewardBoxViewAds::SetPending(Faction faction, int32_t boxIndex)
{
    PendingAd().Set(faction, boxIndex);
}

bool RewardBoxViewAds::HavePendingAds()
{
    return PendingAd().Have();
}

void RewardBoxViewAds::ProcessPendingAds(std::function<void(bool)> callback)
{
    // 1.
    C_ViewAds request;
    request.Faction = PendingAd().PendingFaction();
    request.BoxIndex = PendingAd().PendingKey();
    // Must follow the two reads above, which need the pair. Clearing before the send keeps a
    // second call from sending the same pair while the answer is outstanding.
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
            // Applied before the callback, so the caller continues with the answer already
            // processed.
            PendingAdDelivery::Apply(response.Account, response.TakeResult);
            if (callback)
                callback(true);
        },
        // 4.
        [callback](int32_t code, const std::any&) {
            PendingAdDelivery::Fail(code);
            if (callback)
                callback(false);
        });
}

Faction RewardBoxViewAds::PendingFaction()
{
    return PendingAd().PendingFaction();
}

int32_t RewardBoxViewAds::PendingBoxIndex()
{
    return PendingAd().PendingKey();
}

const std::string& RewardBoxViewAds::PendingAccountId()
{
    return PendingAd().AccountId();
}

void RewardBoxViewAds::Clear()
{
    PendingAd().Clear();
}

}  // namespace Torka
