// One reward place of a special-deal layout: it shows one kind of reward of the deal (a crate, gold,
// gems, ace tickets, a pass, event tokens; a key shows nothing) and opens its description.
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct AccountFaction;
struct SpecialDealData;
class SpecialDealLayout;

class SpecialDealSlot : public Host::Cloneable<SpecialDealSlot>
{
public:
    SpecialDealSlot() = default;
    // A copy starts unbound: Init installs its node.
    SpecialDealSlot(const SpecialDealSlot& other) : Cloneable(other) {}

    // Installs the place's node under the layout's node.
    void Init(Nimbra::NimbraDatayard* dataParent);
    // "HaveSlot" + slotNum, then the filler of the reward type (exact; an unknown type shows nothing).
    void SetData(int32_t slotNum, SpecialDealLayout& layout, const std::string& rewardType,
                 const SpecialDealData& dealData);
    void ClearData() { ResetVisibility(); }
    // Every reward flag false.
    void ResetVisibility();

    void SetBox(const SpecialDealData& dealData);
    void SetGold(const SpecialDealData& dealData);
    void SetGem(const SpecialDealData& dealData);
    void SetTicket(const SpecialDealData& dealData);
    void SetTorkaPass(const SpecialDealData& dealData);
    void SetCmderPass(const SpecialDealData& dealData);
    void SetKey(const SpecialDealData& dealData);
    void SetToken(const SpecialDealData& dealData);

    // The second "*"-separated part of a pass gain; 0 when it does not parse.
    static int32_t PassDays(const std::string& gain);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::string& RewardType() const { return mRewardType; }
    ArenaType DealArena() const { return mDealArena; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mRewardType;
    std::shared_ptr<AccountFaction> mFactData;
    ArenaType mDealArena = ArenaType::none;
};

}  // namespace Torka
