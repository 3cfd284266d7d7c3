// The commander-skill detail layer: the skill's icon, costs and values, its key point and, for a skill
// that deploys a unit or attacks with a weapon, the stat panel of that unit or weapon from the
// commander-skill document with the commander's other skills applied. It can carry a use or unequip
// button.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CmdrSkillPanel;
class PopupStat;
class Weapon;
struct CmdrSkillData;

class DetailInfoSkillUI : public Host::Cloneable<DetailInfoSkillUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(DetailInfoSkillUI)
    static constexpr std::string_view TemplateName = "DetailInfo_CommanderSkill";
    using Action = std::function<void()>;

    DetailInfoSkillUI();
    // A copy starts unbound: its node and model belong to the layer it is opened as.
    DetailInfoSkillUI(const DetailInfoSkillUI& other);
    ~DetailInfoSkillUI() override;

    // Opens the layer on the normal stack with the template "DetailInfo_CommanderSkill".
    static DetailInfoSkillUI* Open();

    void Init(std::shared_ptr<CmdrSkillData> skillData, int32_t factionLevel, Action onUseAction,
              bool isAlreadyUsed, bool isShowActionBtn, bool isAffectBySkill, bool isConfirm);
    // Stores the card-change table; call before Init.
    void BeforehandSetCardChange(CmdrCardChange cardChange);
    // A panel with only a weapon block.
    bool IsWeaponAtk() const;
    // A panel with a unit panel.
    bool IsDeployUnit() const;
    // Weapon tab `index` of the deployed unit (text, 0 when not a number).
    void OnSelectWeaponTabButton(const std::string& index);
    // The use and unequip press: the action, then the layer closes unless a lobby tutorial phase runs.
    void OnToggleSkillButton(const Action& onUseAction);
    void ShowPopupData(PopupStat& popupStat);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const EffectIdList& AffectSkillEffectId() const { return mAffectSkillEffectId; }
    CmdrSkillPanel* Panel() const { return mCmdrSkillPanel.get(); }

private:
    DetailInfoUI::OnShowPopupData PopupAction();
    void BuildPanel(int32_t factionLevel);
    void ShowUnitStat();
    void ShowWeapon();
    void RefreshWeaponData(Host::SceneObject* anchor, Weapon& weapon);

    std::shared_ptr<CmdrSkillData> mSkillData;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<CmdrSkillPanel> mCmdrSkillPanel;
    EffectIdList mAffectSkillEffectId;
    std::optional<CmdrCardChange> mCardChange;
    bool mIsAffectBySkill = false;
};

}  // namespace Torka
