// The unit detail: the popup layer that shows one card, opened through a DetailInfoUnitUIParam that says
// from where (its access kind) and so what it shows and allows. It holds the card widget with its level
// and upgrade area, the normal and Ace tabs, the stats and weapon tabs laid out from the unit-info
// documents, the key point, the list of the deck's commander skills that change the card, and the use,
// upgrade, skin, shared-faction, Ace choice and Ace remaining-time actions.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class DeckUI;
class PopupStat;
class StatView;
class UnitPanel;
struct CardLevelData;
struct UnitData;

class DetailInfoUnitUI : public Host::Cloneable<DetailInfoUnitUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(DetailInfoUnitUI)

    DetailInfoUnitUI();
    // A copy starts unbound: its node, widget and model belong to the layer it is opened as.
    DetailInfoUnitUI(const DetailInfoUnitUI& other);
    ~DetailInfoUnitUI() override;

    // Opens the layer with its default template, stores cardChange (when given) and calls Init; none
    // without a UI manager or without a record (a builder of another access kind gave null).
    static DetailInfoUnitUI* Open(const DetailInfoUnitUIParam* param,
                                  const CmdrCardChange* cardChange = nullptr);

    // Stores the record and builds the layer.
    void Init(const DetailInfoUnitUIParam& param);
    // A card-change table kept by Init in place of the deck tab's; call between opening and Init.
    void BeforehandSetCardChange(const CmdrCardChange& cardChange);
    // The level and upgrade area, then the Ace bindings.
    void OnAccountUpdated() override;
    void RefreshSkinIcon();

    // Read-only properties for other screens.
    const std::optional<std::string>& mCategory() const { return mParam.Category; }
    bool IsSetStartLevel() const { return mParam.IsSetStartLevel; }
    bool IsAffectBySkill() const { return mParam.IsAffectBySkill; }
    bool IsLendPopupClick() const { return mParam.IsLendleaseUnit; }

    // The actions (the datayard's callables call these).
    void OnUseButton();
    void OnUpgradeButton();
    void ExecuteUpgradeCard(bool useGem);
    void ShowSkillList(bool isShow);
    void ShowSkillInfo(int32_t index);
    void OnSelectWeaponTabButton(int32_t index);
    void OnSelectTabButton(int32_t index);
    void ChangeTab(int32_t index);
    void OnSkinButton();
    void OnSharedDescButton();
    void OnChoiceAce();
    void OnShowRemainedTime();
    void ShowPopupData(PopupStat& popupStat);

    // State for tests and screens.
    const DetailInfoUnitUIParam& Param() const { return mParam; }
    int32_t TabIndex() const { return mTabIndex; }
    int32_t WeaponTabIndex() const { return mWeaponTabIndex; }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    CardItemObj* CardItem() const { return mCardItem.get(); }
    const std::optional<CmdrCardChange>& CardChange() const { return mCardChange; }
    const EffectIdList& AffectSkillEffectId() const { return mAffectSkillEffectId; }
    UnitPanel* GetUnitPanel() const { return mUnitPanel.get(); }
    std::vector<StatView*> StatViews() const;
    // The level-up preview: enough cards for the next level, not the start level, not a lent card.
    bool EnableLevelUpPreview() const;

protected:
    void OnDestroy() override;

private:
    DetailInfoUI::OnShowPopupData PopupAction();
    void InitInternal();
    void RefreshAceInfo();
    void RefreshLevelInfo();
    void ShowUnitInfo(int32_t adjustLevel, bool isAce);
    void InitAffectBySkill();
    void ShowAffectSkillList();
    // False (nothing changes) without the document or its element for the card.
    bool CreateUnitPanel(int32_t adjustLevel, bool isAce);
    // The Ace tab and Ace actions' check: Ace open and the card not banned, else the buzz and the notice.
    bool CheckAceAvailable();
    bool AceOpened() const;
    // The shown unit's id.
    std::string UnitId() const;
    bool IsOwned() const;
    // The row of the next level and the inventory entry the level area reads.
    std::shared_ptr<CardLevelData> NextLevelRow();
    int32_t OwnedCardCount() const;
    bool IsLentCard() const;
    void DestroyStatViews();

    DetailInfoUnitUIParam mParam{DetailInfoUnitUIAccess::DeckContext, std::string(), 0};
    int32_t mTabIndex = 0;
    int32_t mWeaponTabIndex = 0;
    bool mIsShowSkillList = false;
    std::vector<bool> mIsShowSkillInfo;
    Host::Ref<DeckUI> mDeck;
    std::shared_ptr<CardItemObj> mCardItem;
    std::optional<CardItemData> mCardItemData;
    Host::Ref<Host::SceneObject> mInfoObj;
    Host::Ref<Host::SceneObject> mEffectiveAnchor;
    std::shared_ptr<UnitData> mUnitData;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    EffectIdList mAffectSkillEffectId;
    std::unique_ptr<UnitPanel> mUnitPanel;
    std::vector<std::unique_ptr<UnitPanel>> mRetiredPanels;
    std::optional<CmdrCardChange> mCardChange;
    std::vector<Host::Ref<StatView>> mStatView;
    Host::Ref<Host::SceneObject> mAceMarkOnIcon;
};

}  // namespace Torka
