// The crate result screen over the end of the crate opening show. Until the screen itself lands, this
// layer records its opening and ends at once the way the screen's close does: the lobby's crate queue
// clears the crate and goes on with the pending ones.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <map>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct RewardBoxTakeResult;

class RewardBoxResultUI : public Host::Cloneable<RewardBoxResultUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardBoxResultUI)

    RewardBoxResultUI() = default;
    RewardBoxResultUI(const RewardBoxResultUI& other) : Cloneable(other) {}

    void OnBackButton() override {}

    // Records "RewardBoxResultUI.Init: <UniqueId>" and, in the next frame, closes the layer and ends the
    // crate (FinishReward without re-opening).
    void Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult,
              std::shared_ptr<std::map<std::string, bool>> selectedDraftCards);
    // The crate's show is over: the crate queue clears it and checks the pending crates. A crate opened
    // without a request (a draft or a choice) leaves the pending list as its pick would.
    static void FinishReward(const std::shared_ptr<RewardBoxTakeResult>& rewardBoxTakeResult, bool isReopen);

private:
    OstrelLib::Engine::LRoutine mFinishRoutine;
};

}  // namespace Torka
