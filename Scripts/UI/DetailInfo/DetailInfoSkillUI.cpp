/*
 * Fills the commander-skill layer by writing values to the datayard node that Init installs on the
 * layer's owner. Init first sets the skill's own values and key point, then builds the panel from
 * the document and lays out either the deployed unit with its weapon tabs or a single weapon. The
 * panel decides which branch runs, and the tab handler reads it again on later presses. Button,
 * tab and sub-info presses come back into the layer's methods. BeforehandSetCardChange has to run
 * before Init, which otherwise takes the deck's table.
 */
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoPopup.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <utility>

namespace Torka {

namespace {

constexpr const char* kKeyPointAnchor = "DetailInfoActiveSkillEffectiveAnchor";
constexpr const char* kWeaponAtkAnchor = "DetailInfoWeaponAtkSkillWeaponInfo";
constexpr const char* kDeployUnitWeaponAnchor = "DetailInfoDeployUnitSkillWeaponInfo";

}  // namespace

DetailInfoSkillUI::DetailInfoSkillUI() = default;

DetailInfoSkillUI::DetailInfoSkillUI(const DetailInfoSkillUI& other) : Cloneable(other) {}

DetailInfoSkillUI::~DetailInfoSkillUI() = default;

DetailInfoSkillUI* DetailInfoSkillUI::Open()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->AddLayer<DetailInfoSkillUI>(TemplateName) : nullptr;
}

void DetailInfoSkillUI::Init(std::shared_ptr<CmdrSkillData> skillData, int32_t factionLevel,
                             Action onUseAction, bool isAlreadyUsed, bool isShowActionBtn,
                             bool isAffectBySkill, bool isConfirm)
{
    // The anchor counter is static and shared with the other stat layouts, so without this the
    // unit stats would continue from whatever number the last layout reached.
    DetailInfoUI::RestartAnchorIndex();
    mIsAffectBySkill = isAffectBySkill;
    mSkillData = std::move(skillData);
    // BuildPanel hands this pointer on while the list is still empty; the ids are written into the
    // same list afterwards.
    mAffectSkillEffectId = std::make_shared<std::vector<std::string>>();
    const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    const DeckUI* deck = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    // A table stored beforehand wins over the deck's. With neither, later calls get a null table.
    if (!mCardChange && deck != nullptr)
        mCardChange = deck->CardChanger();

    Nimbra::NimbraDatayard* parent =
        deck != nullptr && deck->Datayard() != nullptr ? deck->Datayard() : NimbraRoot();
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parent);
    mDatayard = &node;
    // The node is already installed at this point, but no values or button functions are set for a
    // null skill.
    if (mSkillData == nullptr)
        return;
    const CmdrSkillData& skill = *mSkillData;

    // The node's functions can outlive the layer, so they hold a Ref and test it on each call
    // instead of capturing this.
    Host::Ref<DetailInfoSkillUI> self = this;
    auto toggle = Nimbra::NimbraValue::Function([self, onUseAction] {
        if (DetailInfoSkillUI* layer = self.Get())
            layer->OnToggleSkillButton(onUseAction);
    });
    node.Set("FactionLevel", factionLevel);
    node.Set("HaveAccountInfo", true);
    node.Set("Close", Nimbra::NimbraValue::Function([self] {
                 if (DetailInfoSkillUI* layer = self.Get())
                     layer->OnBackButton();
             }));
    node.Set("SkillId", skill.id);
    node.Set("SkillIcon", skill.icon);
    node.Set("IsActive", skill.kind == CmdrSkillKind::active);
    node.Set("value1", skill.value1);
    node.Set("value2", skill.value2);
    node.Set("value3", skill.value3);
    node.Set("Depth", skill.depth);
    node.Set("Line", skill.line);
    node.Set("Category", skill.category);
    node.Set("CpCost", std::to_string(skill.cpCost));
    Nimbra::BindAction(node, "SelectTab", *this, &DetailInfoSkillUI::OnSelectWeaponTabButton);
    node.Set("IsAlreadyUsed", isAlreadyUsed);
    node.Set("IsShowActionBtn", isShowActionBtn);
    node.Set("Use", toggle);
    node.Set("Unequip", toggle);
    node.Set("IsConfirm", isConfirm);

    Host::SceneObject* keyPointAnchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), kKeyPointAnchor);
    DetailInfoUI::ShowKeyPoint(node, keyPointAnchor != nullptr ? &keyPointAnchor->GetTransform() : nullptr,
                               skill.keyPoint, true);
    // Such a skill keeps its values and key point but gets no panel, so the unit and weapon flags
    // below are not set by this call.
    if (skill.detailInfoException)
        return;

    BuildPanel(factionLevel);
    node.Set("IsWeaponAttack", IsWeaponAtk());
    node.Set("IsDeployUnit", IsDeployUnit());
    if (IsDeployUnit()) {
        // The unit id comes from the panel, so this follows BuildPanel; it precedes ShowUnitStat
        // so that the ids are in the list when the stats are laid out. The false leaves out the
        // chained "#" ids.
        if (mIsAffectBySkill)
            DetailInfoPopup::InitAffectBySkill(*mAffectSkillEffectId, mCmdrSkillPanel->UnitPanel()->UnitId(),
                                               mCardChange ? &*mCardChange : nullptr, skill.category, false);
        ShowUnitStat();
        ShowWeapon();
    } else if (IsWeaponAtk()) {
        // ShowUnitStats and ShowWeaponTabs do not run for a weapon skill, so the flags they would
        // set are written here.
        node.Set("HasUnitStat", false);
        node.Set("StatCount", 0);
        node.Set("HasWeapon", true);
        const auto& weapons = mCmdrSkillPanel->WeaponPanelElement()->WeaponStorage();
        // There are no tabs in this form: the first weapon is shown, and an empty storage lays out
        // nothing.
        if (!weapons.empty())
            RefreshWeaponData(Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), kWeaponAtkAnchor),
                              *weapons.front());
    }
}

void DetailInfoSkillUI::BeforehandSetCardChange(CmdrCardChange cardChange)
{
    mCardChange = std::move(cardChange);
}

// The unit panel takes precedence: a panel holding both counts as a deployed unit, so this and
// IsDeployUnit are never true together. Without a panel both are false.
bool DetailInfoSkillUI::IsWeaponAtk() const
{
    return mCmdrSkillPanel != nullptr && mCmdrSkillPanel->UnitPanel() == nullptr &&
           mCmdrSkillPanel->WeaponPanelElement() != nullptr;
}

bool DetailInfoSkillUI::IsDeployUnit() const
{
    return mCmdrSkillPanel != nullptr && mCmdrSkillPanel->UnitPanel() != nullptr;
}

// Leaves the panel null when the document or the skill's element is missing; Init then shows
// neither a unit nor a weapon.
void DetailInfoSkillUI::BuildPanel(int32_t factionLevel)
{
    mCmdrSkillPanel.reset();
    const std::shared_ptr<const UnitInfoDocument> document = UnitInfoDocument::CmdrSkillInfo();
    if (document == nullptr || !document->Root())
        return;
    const pugi::xml_node element = document->FindElement("CmdrSkill", mSkillData->id);
    if (!element)
        return;
    mCmdrSkillPanel = document->BuildCmdrSkillPanel(element, 0, factionLevel, mAffectSkillEffectId);
}

DetailInfoUI::OnShowPopupData DetailInfoSkillUI::PopupAction()
{
    Host::Ref<DetailInfoSkillUI> self = this;
    return [self](PopupStat& stat) {
        if (DetailInfoSkillUI* layer = self.Get())
            layer->ShowPopupData(stat);
    };
}

void DetailInfoSkillUI::ShowUnitStat()
{
    DetailInfoUI::ShowUnitStats(*mDatayard.Get(), mCmdrSkillPanel->UnitPanel()->StatPanelElement(), false,
                                nullptr, PopupAction());
}

// The first tab opens through the same handler as a press. ShowWeaponTabs also returns true for an
// element with no weapons, and the handler's range check then rejects tab 0.
void DetailInfoSkillUI::ShowWeapon()
{
    if (DetailInfoUI::ShowWeaponTabs(*mDatayard.Get(), mCmdrSkillPanel->UnitPanel()->WeaponPanelElement()))
        OnSelectWeaponTabButton("0");
}

void DetailInfoSkillUI::OnSelectWeaponTabButton(const std::string& index)
{
    if (!IsDeployUnit() || !mDatayard)
        return;
    WeaponPanelElement* weapons = mCmdrSkillPanel->UnitPanel()->WeaponPanelElement();
    if (weapons == nullptr)
        return;
    // Text that is not a number opens the first tab, while "-1" parses as a number and is stopped
    // by the range check below.
    const int32_t tab = DetailInfoUI::TabIndex(index);
    const auto& storage = weapons->WeaponStorage();
    if (tab < 0 || static_cast<std::size_t>(tab) >= storage.size())
        return;
    mDatayard->Set("WeaponTabIndex", tab);
    RefreshWeaponData(Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), kDeployUnitWeaponAnchor),
                      *storage[static_cast<std::size_t>(tab)]);
}

// A missing anchor or a failed layout returns early, so the node keeps its previous weapon name
// and stat count.
void DetailInfoSkillUI::RefreshWeaponData(Host::SceneObject* anchor, Weapon& weapon)
{
    if (anchor == nullptr || DetailInfoUI::LayOutWeapon(*mDatayard.Get(), anchor->GetTransform(), weapon,
                                                        false, PopupAction()) == nullptr)
        return;
    mDatayard->Set("WeaponStatCount", weapon.StatCount());
    mDatayard->Set("WeaponName", weapon.WeaponName());
    mDatayard->PropagateChanges(true);
}

void DetailInfoSkillUI::OnToggleSkillButton(const Action& onUseAction)
{
    PlayUISound2();
    const Tutorial* tutorial = GetTutorial();
    // Read before the action runs, so a tutorial step that the action starts or ends does not
    // change whether this press closes the layer.
    const bool lobbyTutorial = tutorial != nullptr && tutorial->ActiveLobby() != nullptr;
    Host::Ref<DetailInfoSkillUI> self = this;
    if (onUseAction)
        onUseAction();
    // The action may already have closed or destroyed the layer, so from here it is reached only
    // through the Ref.
    if (!lobbyTutorial)
        if (DetailInfoSkillUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
            layer->Close(false);
}

void DetailInfoSkillUI::ShowPopupData(PopupStat& popupStat)
{
    // The skill supplies the category for the sub-popup, so nothing opens before Init has stored
    // one.
    if (mSkillData != nullptr)
        DetailInfoPopup::OpenFor(popupStat, mDatayard.Get(), mCardChange ? &*mCardChange : nullptr,
                                 mSkillData->category, mIsAffectBySkill, false, false);
}

}  // namespace Torka
