#include "Scripts/UI/DetailInfo/DetailInfoPopup.h"

namespace Torka {

DetailInfoPopup::DetailInfoPopup() = default;

DetailInfoPopup::DetailInfoPopup(const DetailInfoPopup& other) : Cloneable(other) {}

DetailInfoPopup::~DetailInfoPopup() = default;

DetailInfoPopup* DetailInfoPopup::Open()
{
    return nullptr;
}

void DetailInfoPopup::Init(Nimbra::NimbraDatayard* /*datayard*/, bool /*isShowUpgrade*/) {}

void DetailInfoPopup::Init(Nimbra::NimbraDatayard* /*datayard*/, PopupStat& /*popupStat*/,
                           bool /*isShowUpgrade*/)
{
}

void DetailInfoPopup::Init(Nimbra::NimbraDatayard* /*datayard*/, PopupStat& /*popupStat*/,
                           std::optional<std::string> /*category*/, bool /*isAffectBySkill*/,
                           bool /*isShowUpgrade*/)
{
}

void DetailInfoPopup::BeforehandSetCardChange(CmdrCardChange cardChange)
{
    mCardChange = std::move(cardChange);
}

void DetailInfoPopup::OnSelectTabButton(const std::string& /*index*/) {}

void DetailInfoPopup::ShowPopupData(PopupStat& /*popupStat*/) {}

void DetailInfoPopup::InitAffectBySkill(std::vector<std::string>& list, const std::string& /*unitId*/,
                                        const CmdrCardChange* /*cardChange*/, std::string_view /*category*/,
                                        bool /*chainEffectIds*/,
                                        const std::vector<std::string>* /*unitSkillIds*/)
{
    list.clear();
}

void DetailInfoPopup::ShowUnitStat() {}

void DetailInfoPopup::ShowWeapon() {}

void DetailInfoPopup::ShowWeaponTab(int32_t /*index*/) {}

}  // namespace Torka
