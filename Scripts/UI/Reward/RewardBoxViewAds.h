// One crate-slot ad reward kept in process memory when the ad ended while the session had expired; the
// lobby's entry checks deliver it with "ViewAds" at the next lobby entry. The pair belongs to the
// account that watched the ad: another account's login drops it.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Torka {

class RewardBoxViewAds
{
public:
    RewardBoxViewAds() = delete;

    // Overwrites the one pending pair, for the current account.
    static void SetPending(Faction faction, int32_t boxIndex);
    // A pair is pending for the current account; one kept for another account is dropped here.
    static bool HavePendingAds();
    // Sends the pair as "ViewAds" (clearing it first), applies the answer, queues a granted crate at the
    // head of the lobby's queue and confirms it; callback(true) on success, callback(false) on error
    // (a transport error also reloads the account, so a crate granted anyway is shown).
    static void ProcessPendingAds(std::function<void(bool)> callback);

    // The pending pair (none and -1 when nothing is pending) and its account, for tests and dumps.
    static Faction PendingFaction();
    static int32_t PendingBoxIndex();
    static const std::string& PendingAccountId();
    // Forgets the pair.
    static void Clear();
};

}  // namespace Torka
