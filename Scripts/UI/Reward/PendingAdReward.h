// An ad reward kept in process memory when the ad ended while the session had expired; the lobby's entry
// checks deliver it at the next lobby entry. It belongs to the account that watched the ad: another
// account's login drops it.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Torka {

struct Account;
struct RewardBoxTakeResult;

namespace PendingAdDelivery {

// The signed-in account's id ("" without one).
const std::string& SignedInAccountId();
// A delivered reward's answer: the account applied, a granted crate queued at the head of the lobby's
// queue and confirmed (unconfirmed, it would stay the account's last result and be shown again by the
// next pending-crate check).
void Apply(const std::shared_ptr<Account>& account, const std::shared_ptr<RewardBoxTakeResult>& takeResult);
// A failed delivery: the reward is not kept again; a transport error reloads the account, so a crate the
// server granted nonetheless is shown.
void Fail(int32_t code);
// No answer came: the server failed, the network is down or the request timed out.
bool IsTransportError(int32_t code);

}  // namespace PendingAdDelivery

// One pending reward: the faction and what the ad was for (`Key`), with the account that watched it.
template <class Key> class PendingAdReward
{
public:
    explicit PendingAdReward(Key none) : mNone(none), mKey(std::move(none)) {}

    // Overwrites the pending reward, for the signed-in account.
    void Set(Faction faction, Key key)
    {
        mFaction = faction;
        mKey = std::move(key);
        mAccountId = PendingAdDelivery::SignedInAccountId();
    }
    // A reward is pending for the signed-in account; one kept for another account is dropped here.
    bool Have()
    {
        if (mFaction == Faction::none)
            return false;
        if (mAccountId != PendingAdDelivery::SignedInAccountId()) {
            Clear();
            return false;
        }
        return true;
    }
    void Clear()
    {
        mFaction = Faction::none;
        mKey = mNone;
        mAccountId.clear();
    }

    Faction PendingFaction() const { return mFaction; }
    const Key& PendingKey() const { return mKey; }
    const std::string& AccountId() const { return mAccountId; }

private:
    Key mNone;
    Faction mFaction = Faction::none;
    Key mKey;
    std::string mAccountId;
};

}  // namespace Torka
