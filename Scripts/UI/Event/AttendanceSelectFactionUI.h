// The faction whose arena decides what a crate reward holds: one action per faction, and per faction the
// account holds whether it can take the crate (an arena above 0 with that crate). The template decides
// whether a flagged-off faction can be pressed; the layer passes any choice on.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <functional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class AttendanceItem;

class AttendanceSelectFactionUI
    : public Host::Cloneable<AttendanceSelectFactionUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AttendanceSelectFactionUI)
    static constexpr const char* TemplateName = "Attendance/AttendanceSelectFaction";

    AttendanceSelectFactionUI();
    // A copy starts unbound: its node, cell and callback belong to the layer it is opened as.
    AttendanceSelectFactionUI(const AttendanceSelectFactionUI& other);
    ~AttendanceSelectFactionUI() override;

    // Publishes the four choices and "NoFaction_{faction}" per faction the account holds for the crate
    // grade boxId; sendPacket receives the faction chosen. item is the asking cell, kept, never used here.
    void Init(AttendanceItem* item, Nimbra::NimbraDatayard* dataParent, const std::string& boxId,
              std::function<void(Faction)> sendPacket);
    // Closes as the back key does, then hands the faction to the callback.
    void BoxClicked(Faction faction);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    AttendanceItem* Item() const { return mAttendanceItem; }

private:
    AttendanceItem* mAttendanceItem = nullptr;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::function<void(Faction)> SendPacket;
};

}  // namespace Torka
