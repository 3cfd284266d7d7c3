#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"

namespace Torka {

DetailInfoSkillUI::DetailInfoSkillUI() = default;

DetailInfoSkillUI::DetailInfoSkillUI(const DetailInfoSkillUI& other) : Cloneable(other) {}

DetailInfoSkillUI::~DetailInfoSkillUI() = default;

DetailInfoSkillUI* DetailInfoSkillUI::Open()
{
    return nullptr;
}

void DetailInfoSkillUI::Init(std::shared_ptr<CmdrSkillData> skillData, int32_t /*factionLevel*/,
                             Action /*onUseAction*/, bool /*isAlreadyUsed*/, bool /*isShowActionBtn*/,
                             bool isAffectBySkill, bool /*isConfirm*/)
{
    mSkillData = std::move(skillData);
    mIsAffectBySkill = isAffectBySkill;
}

void DetailInfoSkillUI::BeforehandSetCardChange(CmdrCardChange cardChange)
{
    mCardChange = std::move(cardChange);
}

bool DetailInfoSkillUI::IsWeaponAtk() const
{
    return false;
}

bool DetailInfoSkillUI::IsDeployUnit() const
{
    return false;
}

void DetailInfoSkillUI::OnSelectWeaponTabButton(const std::string& /*index*/) {}

void DetailInfoSkillUI::OnToggleSkillButton(const Action& /*onUseAction*/) {}

void DetailInfoSkillUI::ShowPopupData(PopupStat& /*popupStat*/) {}

void DetailInfoSkillUI::BuildPanel() {}

void DetailInfoSkillUI::ShowUnitStat() {}

void DetailInfoSkillUI::ShowWeapon() {}

void DetailInfoSkillUI::RefreshWeaponData(Host::SceneObject* /*anchor*/, Weapon& /*weapon*/) {}

}  // namespace Torka
