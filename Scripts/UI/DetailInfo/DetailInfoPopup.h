// The stat sub-popup that a row with a sub-info button opens: a text form (title and description) or a
// unit form (the nested unit panel of the row with its stats and weapon tabs, the commander's skill
// effects applied). Sub-popups stack; each lives until "PopupClose" or the back key.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class PopupStat;
class UnitPanel;

class DetailInfoPopup : public Host::Cloneable<DetailInfoPopup, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(DetailInfoPopup)
    static constexpr std::string_view TemplateName = "DetailInfoPopup";

    DetailInfoPopup();
    // A copy starts unbound: its node and model belong to the layer it is opened as.
    DetailInfoPopup(const DetailInfoPopup& other);
    ~DetailInfoPopup() override;

    // Opens a sub-popup layer over the current layers (template "DetailInfoPopup").
    static DetailInfoPopup* Open();

    void Init(Nimbra::NimbraDatayard* datayard, bool isShowUpgrade);
    // The text form.
    void Init(Nimbra::NimbraDatayard* datayard, PopupStat& popupStat, bool isShowUpgrade);
    // The unit form.
    void Init(Nimbra::NimbraDatayard* datayard, PopupStat& popupStat, std::optional<std::string> category,
              bool isAffectBySkill, bool isShowUpgrade);
    // Stores the card-change table; call before Init.
    void BeforehandSetCardChange(CmdrCardChange cardChange);
    // Weapon tab `index` (text, 0 when not a number); an index beyond the weapons is ignored.
    void OnSelectTabButton(const std::string& index);
    // Opens a further sub-popup for the row.
    void ShowPopupData(PopupStat& popupStat);
    // Opens the sub-popup of a row under `datayard`: a unit row gets the card-change table, category,
    // affect flag and isShowUpgrade; a text row the text form with isTextShowUpgrade; a row of no popup
    // type the layer unfilled.
    static DetailInfoPopup* OpenFor(PopupStat& popupStat, Nimbra::NimbraDatayard* datayard,
                                    const CmdrCardChange* cardChange,
                                    const std::optional<std::string>& category, bool isAffectBySkill,
                                    bool isShowUpgrade, bool isTextShowUpgrade);

    // The skill effect ids that change the unit's stats, into `list` (cleared first): the basic skill's
    // effect of `category` when it targets the unit, then the effect ids of the table's skills for the
    // unit (the group entries for its type first). chainEffectIds also adds each effect's "#", "##", ...
    // ids that the battle data holds. unitSkillIds replaces the table's skill list of the unit when given.
    // Nothing without the unit in the battle data.
    static void InitAffectBySkill(std::vector<std::string>& list, const std::string& unitId,
                                  const CmdrCardChange* cardChange, std::string_view category,
                                  bool chainEffectIds,
                                  const std::vector<std::string>* unitSkillIds = nullptr);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const EffectIdList& AffectSkillEffectId() const { return mAffectSkillEffectId; }
    UnitPanel* GetUnitPanel() const { return mUnitPanel; }

private:
    DetailInfoUI::OnShowPopupData PopupAction();
    void ShowUnitStat();
    void ShowWeapon();
    void ShowWeaponTab(int32_t index);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    UnitPanel* mUnitPanel = nullptr;
    EffectIdList mAffectSkillEffectId;
    std::optional<CmdrCardChange> mCardChange;
    bool mIsShowUpgrade = false;
    bool mIsAffectBySkill = false;
    std::optional<std::string> mCategory;
};

}  // namespace Torka
