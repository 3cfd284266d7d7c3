// The league levels of the arena table, in table order.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class LeagueNotificationPopupUI
    : public Host::Cloneable<LeagueNotificationPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(LeagueNotificationPopupUI)
    static constexpr const char* TemplateName = "League_Notification_Popup";

    LeagueNotificationPopupUI() = default;
    LeagueNotificationPopupUI(const LeagueNotificationPopupUI& other) : Cloneable(other) {}

    // Binds "Close"; "LeagueLevel_" + n (n from 1) = the n-th league's level name.
    void Init(Nimbra::NimbraDatayard* parent);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
