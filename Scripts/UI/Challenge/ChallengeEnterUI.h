// The entry panel of the challenge tab: offers the one challenge the tab hands it, lets the player step
// through its medal costs (each with its reward table, whose lowest and highest rewards it previews),
// checks the medals and the rotation, and enters: the tank-ace challenge through its ace popup, every
// other through the quick deck chooser and "MatchChallenge", whose reply starts the battle room. The
// component sits on the tab template's object tagged "ChallengeEnter".
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct ChallengeData;
struct S_MatchChallenge;

// A panel the challenge tab hands a challenge and the action to run after a successful entry.
class IChallengeModePopup
{
public:
    virtual ~IChallengeModePopup() = default;
    virtual void Init(Nimbra::NimbraDatayard* parent,
                      std::shared_ptr<const Torka::ChallengeData> challengeData,
                      std::function<void()> onEnter) = 0;
};

class ChallengeEnterUI : public Host::Cloneable<ChallengeEnterUI>, public IChallengeModePopup
{
public:
    ChallengeEnterUI() = default;
    // A copy starts unbound: its node belongs to the object it is added to.
    ChallengeEnterUI(const ChallengeEnterUI& other);
    ~ChallengeEnterUI() override;

    // Starts over on the challenge: the guard cleared, the first cost chosen, every key published on a
    // node installed on the panel's object under parent.
    void Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<const Torka::ChallengeData> challengeData,
              std::function<void()> onEnter) override;
    // "OnChangeCostMedal": steps the chosen cost by addCount within the cost list and previews the
    // rewards of the new cost; a step off the list only refreshes the enable flags.
    void OnChangeCostMedal(int32_t addCount);
    // "OnEnter": the medal and rotation checks, then the ace popup ("dozadiRid") or the deck chooser.
    void OnEnterChallenge();
    // After a challenge battle: applies are taken again and the medal check is published anew.
    void RefreshBattleStart();
    // The deck chooser's apply: sends "MatchChallenge" once until the next Init, RefreshBattleStart or
    // match error.
    void OnApplyDeck(const std::string& category, int32_t presetIndex);

    const std::shared_ptr<const Torka::ChallengeData>& ChallengeData() const { return mChallengeData; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::string& CostMedalCountStr() const { return mCostMedalCountStr; }
    bool IsBattleStart() const { return mIsBattleStart; }

private:
    // The cost list: the entries of enterCostChallengeMedal, empty ones dropped.
    std::vector<std::string> CostList() const;
    // The chosen cost as a number of medals (0 when it is not a number).
    int32_t ChosenCost() const;
    // The faction's challenge medals reach the chosen cost.
    bool HasEnoughMedal() const;
    void PublishEnoughMedal();
    void PreviewReward(const std::string& rewardId);
    void OnMatchSuccess(const S_MatchChallenge& reply);
    void OnMatchError(int32_t code);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<const Torka::ChallengeData> mChallengeData;
    std::function<void()> mOnEnter;
    std::string mCostMedalCountStr;
    bool mIsBattleStart = false;
};

}  // namespace Torka
