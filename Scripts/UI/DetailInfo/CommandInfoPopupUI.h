// The deck tab's command-info popup: the stats of the faction's main base ("Base") and side bunker
// ("Side") buildings from the unit-info document, with the effects of the deck's commander skills
// applied. Built once when opened; the player closes it.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Battle/CmdrCardChange.h"

#include <memory>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class PopupStat;
class UnitInfoDocument;
class UnitPanel;
using EffectIdList = std::shared_ptr<std::vector<std::string>>;

class CommandInfoPopupUI : public Host::Cloneable<CommandInfoPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CommandInfoPopupUI)

    CommandInfoPopupUI();
    // A copy starts unbound: its node and panels belong to the layer it is opened as.
    CommandInfoPopupUI(const CommandInfoPopupUI& other);
    ~CommandInfoPopupUI() override;

    // Opens the layer on the normal stack with its default template.
    static CommandInfoPopupUI* Open();

    // Installs the node under datayard, keeps the table and builds the "Base" block on the object tagged
    // "ProfileBaseInfoStat" and the "Side" block on "ProfileSideInfoStat". Without a document root the
    // blocks stay empty.
    void Init(Nimbra::NimbraDatayard* datayard, const CmdrCardChange& cardChange);
    // The block of the building "{faction}_{buildingName}" of the lobby's faction: its stat rows and its
    // first weapon's rows, with "{buildingName}WeaponName" on the popup's node.
    void CreateBuildingInfo(const UnitInfoDocument& xdoc, const std::string& buildingName,
                            Host::SceneObject* parentObj);
    // The effect ids of the commander's skills that change the unit's rows: the basic skill of the lobby's
    // category when it targets the unit, then the table's skills for the unit's type and for the unit
    // (each effect id once, no "#" chain). Null for a unit missing from the battle data.
    EffectIdList InitAffectBySkill(const std::string& unitId) const;
    // The stat detail sub-popup of a row; a text row fills it.
    void ShowPopupData(PopupStat& popupStat);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const CmdrCardChange& CardChange() const { return mCardChange; }
    // The panel of "Base" (0) or "Side" (1); null when the block has none.
    UnitPanel* BuildingPanel(size_t index) const;

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    CmdrCardChange mCardChange;
    // The panels read their document's elements, so the popup keeps the document they came from.
    std::shared_ptr<const UnitInfoDocument> mDocument;
    std::vector<std::shared_ptr<UnitPanel>> mPanels;
};

}  // namespace Torka
