// The faction choice pop-up of a crate whose faction the player picks: one button per faction, marked
// for the factions the account has reached an arena with. The chosen faction goes to the opener's action.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <functional>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RewardSelectFactionUI : public Host::Cloneable<RewardSelectFactionUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardSelectFactionUI)

    RewardSelectFactionUI();
    // A copy starts unbound: its node and action belong to the layer it is opened as.
    RewardSelectFactionUI(const RewardSelectFactionUI& other);
    ~RewardSelectFactionUI() override;

    // Publishes the choices, its node installed under parent; sendPacketAction runs with the choice.
    void Init(Nimbra::NimbraDatayard* parent, std::function<void(Faction)> sendPacketAction);
    // Closes the pop-up as the back key does, then runs the stored action with faction.
    void BoxClicked(Faction faction);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::function<void(Faction)> mSelectAction;
};

}  // namespace Torka
