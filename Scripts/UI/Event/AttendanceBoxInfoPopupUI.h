// What one crate reward holds, for the lobby's current faction's arena: gold range, card count, the
// guaranteed cards by rarity, the crate's name and its model, opened.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RewardBoxUI;
struct RewardBoxData;

class AttendanceBoxInfoPopupUI
    : public Host::Cloneable<AttendanceBoxInfoPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AttendanceBoxInfoPopupUI)
    // The attendance pop-up's template; the daily quests and the box reward event use the other.
    static constexpr const char* TemplateName = "Attendance/AttendanceBoxInfoPopup";
    static constexpr const char* EventTemplateName = "Attendance/AttendanceBoxInfoPopUp";

    AttendanceBoxInfoPopupUI();
    // A copy starts unbound: its node and crate model belong to the layer it is opened as.
    AttendanceBoxInfoPopupUI(const AttendanceBoxInfoPopupUI& other);
    ~AttendanceBoxInfoPopupUI() override;

    // Fills the pop-up for the crate grade boxKeyid in the arena of the lobby's current faction. Without a
    // crate row the contents read empty (no rarity row, no model) and only the close action works.
    void Init(Nimbra::NimbraDatayard* parent, const std::string& boxKeyid);
    // Guaranteed cards of the rarity as the pop-up shows them: for none the sum of fixCountInUI's entries
    // 0 to 2, otherwise the entry rarity - 2 (rare 0, elite 1, epic 2); 0 without that entry.
    static int32_t GetFixCardCount(const RewardBoxData& boxData, CardRarity rarity);
    // Releases the crate model, then closes the layer.
    void Close(bool immediate) override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    RewardBoxUI* BoxModel() const { return mRewardBoxUI.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<RewardBoxUI> mRewardBoxUI;
};

}  // namespace Torka
