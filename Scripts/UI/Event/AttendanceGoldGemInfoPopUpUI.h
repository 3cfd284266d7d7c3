// One layout with three fillers explaining a reward that is not a crate: an amount of gold or gems, a
// pass for some days, or the cards of a card crate.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <string>

namespace Host {
class Sprite;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class AttendanceGoldGemInfoPopUpUI
    : public Host::Cloneable<AttendanceGoldGemInfoPopUpUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AttendanceGoldGemInfoPopUpUI)
    static constexpr const char* TemplateName = "Attendance/AttendanceGoldGemInfoPopUp";
    // The card form's icon is drawn at this width and height.
    static constexpr float CardIconSize = 160;

    AttendanceGoldGemInfoPopUpUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    AttendanceGoldGemInfoPopUpUI(const AttendanceGoldGemInfoPopUpUI& other);
    ~AttendanceGoldGemInfoPopUpUI() override;

    // Gold or gems: icon, amount, colour and title; any other kind shows the icon and amount only.
    void Init(Nimbra::NimbraDatayard* parent, const std::string& icon, int32_t amount, RewardType rewardType);
    // A pass of passDay days; the title names the pass that passType contains (none: no title).
    void InitPass(Nimbra::NimbraDatayard* parent, const std::string& icon, int32_t passDay,
                  const std::string& passType);
    // The cards of a card crate of grade rewardRealId: the title names the rarity the grade contains.
    void InitCard(Nimbra::NimbraDatayard* parent, const std::string& cardIcon, int32_t amount,
                  const std::string& rewardRealId);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Host::Sprite* IconSprite() const { return mUISprite.Get(); }

private:
    // Installs the node and publishes the close action and the icon; false without a parent.
    bool Install(Nimbra::NimbraDatayard* parent, const std::string& icon);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::Sprite> mUISprite;
};

}  // namespace Torka
