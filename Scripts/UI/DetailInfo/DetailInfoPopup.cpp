/*
 * Runs a detail popup that shows either a text page or a unit page with stat rows and weapon tabs,
 * whose rows can open further popups of the same kind. OpenFor picks the Init overload from the
 * row's type, and both longer overloads begin with the two-argument Init, which installs the node
 * and resets the page. The unit page collects effect ids, has the row build a UnitPanel with them
 * and lays out that panel's stats and weapons. The static InitAffectBySkill uses no popup state
 * and also serves CommandInfoPopupUI.
 */
#include "Scripts/UI/DetailInfo/DetailInfoPopup.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <utility>

namespace Torka {

namespace {

constexpr const char* kWeaponInfoAnchor = "DetailInfoUnitPopupWeaponInfoAnchor";

const DeckUI* DeckTab()
{
    // The cast gives null both for a missing lobby and for one of another type, so callers have
    // one case to test.
    const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    return lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
}

}  // namespace

DetailInfoPopup::DetailInfoPopup() = default;

// Only the base part is copied. The node, panel, effect list and card-change table are not carried
// over, so a copy needs its own Init.
DetailInfoPopup::DetailInfoPopup(const DetailInfoPopup& other) : Cloneable(other) {}

DetailInfoPopup::~DetailInfoPopup() = default;

DetailInfoPopup* DetailInfoPopup::Open()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->AddLayer<DetailInfoPopup>(TemplateName) : nullptr;
}

void DetailInfoPopup::Init(Nimbra::NimbraDatayard* datayard, bool isShowUpgrade)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction(node, "SelectWeaponTab", *this, &DetailInfoPopup::OnSelectTabButton);
    node.Set("PopupTabIndex", 0);
    Host::Ref<DetailInfoPopup> self = this;
    node.Set("PopupClose", Nimbra::NimbraValue::Function([self] {
                 if (DetailInfoPopup* popup = self.Get())
                     popup->OnBackButton();
             }));
    // Both counts start at 0 because the text page lays out no rows and never sets them.
    node.Set("StatCount", 0);
    node.Set("WeaponStatCount", 0);
    DetailInfoUI::RestartAnchorIndex();
    mUnitPanel = nullptr;
    // A new list rather than a clear of the old one, which was handed to the row's UnitPanel as a
    // shared pointer and may still be held there.
    mAffectSkillEffectId = std::make_shared<std::vector<std::string>>();
    mIsShowUpgrade = isShowUpgrade;
    // A table given beforehand wins; the deck tab's is only the fallback. With neither, the table
    // stays empty and the skill lookup gets a null pointer.
    if (!mCardChange)
        if (const DeckUI* deck = DeckTab())
            mCardChange = deck->CardChanger();
}

void DetailInfoPopup::Init(Nimbra::NimbraDatayard* datayard, PopupStat& popupStat, bool isShowUpgrade)
{
    Init(datayard, isShowUpgrade);
    // PopupIndex 1 selects the text page and 0 the unit page. These keys go on the node that the
    // call above has just installed.
    mDatayard->Set("PopupIndex", 1);
    mDatayard->Set("PopupTitle", popupStat.Display());
    mDatayard->Set("TooltipDescription", popupStat.Desc());
}

void DetailInfoPopup::Init(Nimbra::NimbraDatayard* datayard, PopupStat& popupStat,
                           std::optional<std::string> category, bool isAffectBySkill, bool isShowUpgrade)
{
    Init(datayard, isShowUpgrade);
    mCategory = std::move(category);
    mIsAffectBySkill = isAffectBySkill;
    mDatayard->Set("PopupIndex", 0);
    mDatayard->Set("PopupTitle", popupStat.Display());
    // The ids must be in the list before UnitPanel receives it below. Without skill effects the
    // list is empty but not null, and a missing category becomes an empty string, which skips the
    // basic skill.
    if (isAffectBySkill)
        InitAffectBySkill(*mAffectSkillEffectId, popupStat.UnitId(), mCardChange ? &*mCardChange : nullptr,
                          mCategory.value_or(std::string()), true);
    mUnitPanel = popupStat.UnitPanel(mAffectSkillEffectId);
    ShowUnitStat();
    ShowWeapon();
}

// Call this before Init, which looks for the deck tab's table only while none is set.
void DetailInfoPopup::BeforehandSetCardChange(CmdrCardChange cardChange)
{
    mCardChange = std::move(cardChange);
}

DetailInfoUI::OnShowPopupData DetailInfoPopup::PopupAction()
{
    Host::Ref<DetailInfoPopup> self = this;
    return [self](PopupStat& stat) {
        if (DetailInfoPopup* popup = self.Get())
            popup->ShowPopupData(stat);
    };
}

void DetailInfoPopup::ShowUnitStat()
{
    DetailInfoUI::ShowUnitStats(*mDatayard.Get(),
                                mUnitPanel != nullptr ? mUnitPanel->StatPanelElement() : nullptr,
                                mIsShowUpgrade, nullptr, PopupAction());
}

void DetailInfoPopup::ShowWeapon()
{
    // The first tab is opened only when ShowWeaponTabs reports true, and 0 matches the
    // PopupTabIndex that Init published.
    if (DetailInfoUI::ShowWeaponTabs(*mDatayard.Get(),
                                     mUnitPanel != nullptr ? mUnitPanel->WeaponPanelElement() : nullptr))
        ShowWeaponTab(0);
}

void DetailInfoPopup::OnSelectTabButton(const std::string& index)
{
    // ShowWeaponTab writes through the node without testing it, so a tab action arriving without a
    // node stops here.
    if (mDatayard)
        ShowWeaponTab(DetailInfoUI::TabIndex(index));
}

void DetailInfoPopup::ShowWeaponTab(int32_t index)
{
    WeaponPanelElement* weapons = mUnitPanel != nullptr ? mUnitPanel->WeaponPanelElement() : nullptr;
    if (weapons == nullptr) {
        mDatayard->Set("HasWeapon", false);
        return;
    }
    const auto& storage = weapons->WeaponStorage();
    // With two weapons, indexes 0 and 1 pass while -1 and 2 return. This return and the two below
    // come before any key is set, so PopupTabIndex and WeaponName keep their earlier values.
    if (index < 0 || static_cast<std::size_t>(index) >= storage.size())
        return;
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), kWeaponInfoAnchor);
    if (anchor == nullptr)
        return;
    const Weapon& weapon = *storage[static_cast<std::size_t>(index)];
    if (DetailInfoUI::LayOutWeapon(*mDatayard.Get(), anchor->GetTransform(), weapon, mIsShowUpgrade,
                                   PopupAction()) == nullptr)
        return;
    mDatayard->Set("HasWeapon", true);
    mDatayard->Set("WeaponStatCount", weapon.StatCount());
    mDatayard->Set("PopupTabIndex", index);
    mDatayard->Set("WeaponName", weapon.WeaponName());
    // Comes last so that the keys set above are all in place when the changes are propagated.
    mDatayard->PropagateChanges(true);
}

void DetailInfoPopup::ShowPopupData(PopupStat& popupStat)
{
    // The new popup hangs under this one's node and inherits its table, category and flags, so a
    // unit opened from a row is shown under the same skills. The final false is the upgrade flag
    // for text rows.
    OpenFor(popupStat, mDatayard.Get(), mCardChange ? &*mCardChange : nullptr, mCategory, mIsAffectBySkill,
            mIsShowUpgrade, false);
}

DetailInfoPopup* DetailInfoPopup::OpenFor(PopupStat& popupStat, Nimbra::NimbraDatayard* datayard,
                                          const CmdrCardChange* cardChange,
                                          const std::optional<std::string>& category, bool isAffectBySkill,
                                          bool isShowUpgrade, bool isTextShowUpgrade)
{
    DetailInfoPopup* popup = Open();
    if (popup == nullptr)
        return nullptr;
    switch (popupStat.PopupStatType()) {
    case EPopupStatType::Unit:
        // Must precede Init, or Init would take the deck tab's table first. With a null table that
        // fallback is what applies.
        if (cardChange != nullptr)
            popup->BeforehandSetCardChange(*cardChange);
        popup->Init(datayard, popupStat, category, isAffectBySkill, isShowUpgrade);
        break;
    case EPopupStatType::String:
        popup->Init(datayard, popupStat, isTextShowUpgrade);
        break;
    default:
        break;
    }
    return popup;
}

// Gathers the effect ids that change a unit: the basic skill's first, then those for the unit's
// type, then those for the unit itself. The list is cleared up front, so an unknown unit or
// missing battle data leaves it empty.
void DetailInfoPopup::InitAffectBySkill(std::vector<std::string>& list, const std::string& unitId,
                                        const CmdrCardChange* cardChange, std::string_view category,
                                        bool chainEffectIds, const std::vector<std::string>* unitSkillIds)
{
    list.clear();
    const std::shared_ptr<TorkaGameData>& data = GameData();
    const std::shared_ptr<BattleDatasheet> sheet = data != nullptr ? data->BattleDatasheet : nullptr;
    if (sheet == nullptr)
        return;
    const auto unit = sheet->UnitData.find(unitId);
    if (unit == sheet->UnitData.end() || unit->second == nullptr)
        return;
    const UnitType unitType = unit->second->type;

    tsl::ordered_map<std::string, std::string> effects;
    if (cardChange != nullptr)
        effects = cardChange->GetAffectSkillForGroup(unitType);
    // A given unitSkillIds replaces the table's skills for this unit, even when it is empty; the
    // effects for the unit's type still come from the table.
    const std::vector<std::string> tableSkills = unitSkillIds == nullptr && cardChange != nullptr
                                                     ? cardChange->GetAffectSkillForUnit(unitId)
                                                     : std::vector<std::string>();
    for (const std::string& skillId : unitSkillIds != nullptr ? *unitSkillIds : tableSkills) {
        const auto skill = sheet->CmdrSkillData.find(skillId);
        const bool hasEffect = skill != sheet->CmdrSkillData.end() && skill->second != nullptr &&
                               !skill->second->effectId.empty();
        // A skill without data or without an effect id is entered under its own skill id.
        const std::string key = hasEffect ? skill->second->effectId : skillId;
        // The first entry for a key stays; a later skill with the same key is skipped along with
        // its chain.
        if (!effects.emplace(key, skillId).second)
            continue;
        // Follows "#" suffixes until one is missing. For key "E1" with "E1#" and "E1##" in
        // EffectData, all three are entered and the walk stops at "E1###"; a gap would hide
        // whatever lies beyond it.
        if (chainEffectIds)
            for (std::string chained = key + "#"; sheet->EffectData.contains(chained); chained += "#")
                effects.emplace(chained, skillId);
    }

    if (!category.empty())
        if (const std::shared_ptr<CmdrSkillData> basic = BattleUtil::GetBasicSkill(*sheet, category))
            if (BattleExtension::Contains(basic->target, unitType) ||
                basic->value3.find(unitId) != std::string::npos)
                list.push_back(basic->effectId);
    // Only the keys leave the map. It keeps insertion order, so the type's effects stay ahead of
    // the unit's.
    for (const auto& [effectId, skillId] : effects)
        list.push_back(effectId);
}

}  // namespace Torka
