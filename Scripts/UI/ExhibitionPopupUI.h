// The friendly battle entry pop-up (template "Friendly_Training_Popup"), opened from the battle tab:
// create a new friendly room, or join one by typing its five-digit key. Entering goes through the friendly
// match room, which opens the room screen; the pop-up closes once the entry succeeded.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/SocialRecords.h"

#include <cstdint>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ExhibitionPopupUI : public Host::Cloneable<ExhibitionPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ExhibitionPopupUI)

    static constexpr std::size_t EnterKeyLength = 5;

    ExhibitionPopupUI();
    ExhibitionPopupUI(const ExhibitionPopupUI& other);
    ~ExhibitionPopupUI() override;

    bool FullScreenUI() const override { return true; }

    // Opens the pop-up under parent (the UI root without one); none without a layer manager.
    static ExhibitionPopupUI* Open(Nimbra::NimbraDatayard* parent);
    // The open pop-up that is not closing, or none.
    static ExhibitionPopupUI* Current();

    // Publishes "PopupClose", "CreateFriendlyBattle" and "JoinFriendlyBattle".
    void Init(Nimbra::NimbraDatayard* parent);
    // The enter request of the player on the lobby's faction, with the corps of the lobby's cached info.
    static C_EnterFriendlyMatch MakeEnterPacket(bool isNew, int32_t enterKey);
    void OnCreateFriendlyBattle();
    // The text tagged "FrendlyBattleEnterKey", trimmed: other than 5 characters gives the key error; five
    // that read as a number enter; five others do nothing.
    void OnJoinFriendlyBattle();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    void TryEnter(C_EnterFriendlyMatch request);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
