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
#include "Scripts/UI/Tutorial.h"

#include <charconv>
#include <utility>

namespace Torka {

namespace {

constexpr const char* kKeyPointAnchor = "DetailInfoActiveSkillEffectiveAnchor";
constexpr const char* kWeaponAtkAnchor = "DetailInfoWeaponAtkSkillWeaponInfo";
constexpr const char* kDeployUnitWeaponAnchor = "DetailInfoDeployUnitSkillWeaponInfo";

int32_t TabIndex(const std::string& text)
{
    int32_t index = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    return ec == std::errc() && end == text.data() + text.size() ? index : 0;
}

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
    DetailInfoUI::RestartAnchorIndex();
    mIsAffectBySkill = isAffectBySkill;
    mSkillData = std::move(skillData);
    mAffectSkillEffectId = std::make_shared<std::vector<std::string>>();
    const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    const DeckUI* deck = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    if (!mCardChange && deck != nullptr)
        mCardChange = deck->CardChanger();

    Nimbra::NimbraDatayard* parent =
        deck != nullptr && deck->Datayard() != nullptr ? deck->Datayard() : NimbraRoot();
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parent);
    mDatayard = &node;
    if (mSkillData == nullptr)
        return;
    const CmdrSkillData& skill = *mSkillData;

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
    if (skill.detailInfoException)
        return;

    BuildPanel(factionLevel);
    node.Set("IsWeaponAttack", IsWeaponAtk());
    node.Set("IsDeployUnit", IsDeployUnit());
    if (IsDeployUnit()) {
        if (mIsAffectBySkill)
            DetailInfoPopup::InitAffectBySkill(*mAffectSkillEffectId, mCmdrSkillPanel->UnitPanel()->UnitId(),
                                               mCardChange ? &*mCardChange : nullptr, skill.category, false);
        ShowUnitStat();
        ShowWeapon();
    } else if (IsWeaponAtk()) {
        node.Set("HasUnitStat", false);
        node.Set("StatCount", 0);
        node.Set("HasWeapon", true);
        const auto& weapons = mCmdrSkillPanel->WeaponPanelElement()->WeaponStorage();
        if (!weapons.empty())
            RefreshWeaponData(Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), kWeaponAtkAnchor),
                              *weapons.front());
    }
}

void DetailInfoSkillUI::BeforehandSetCardChange(CmdrCardChange cardChange)
{
    mCardChange = std::move(cardChange);
}

bool DetailInfoSkillUI::IsWeaponAtk() const
{
    return mCmdrSkillPanel != nullptr && mCmdrSkillPanel->UnitPanel() == nullptr &&
           mCmdrSkillPanel->WeaponPanelElement() != nullptr;
}

bool DetailInfoSkillUI::IsDeployUnit() const
{
    return mCmdrSkillPanel != nullptr && mCmdrSkillPanel->UnitPanel() != nullptr;
}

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

void DetailInfoSkillUI::ShowUnitStat()
{
    StatPanelElement* stats = mCmdrSkillPanel->UnitPanel()->StatPanelElement();
    if (stats == nullptr) {
        mDatayard->Set("HasUnitStat", false);
        mDatayard->Set("StatCount", 0);
        return;
    }
    mDatayard->Set("HasUnitStat", true);
    mDatayard->Set("StatCount", stats->StatCount());
    Host::Ref<DetailInfoSkillUI> self = this;
    DetailInfoUI::RefreshStat(
        *mDatayard.Get(), stats->StatStorage(), nullptr, false, nullptr,
        [self](PopupStat& stat) {
            if (DetailInfoSkillUI* layer = self.Get())
                layer->ShowPopupData(stat);
        },
        false);
}

void DetailInfoSkillUI::ShowWeapon()
{
    WeaponPanelElement* weapons = mCmdrSkillPanel->UnitPanel()->WeaponPanelElement();
    if (weapons == nullptr) {
        mDatayard->Set("HasWeapon", false);
        mDatayard->Set("HasWeaponCount", 0);
        return;
    }
    const auto& storage = weapons->WeaponStorage();
    mDatayard->Set("HasWeapon", true);
    mDatayard->Set("HasWeaponCount", static_cast<int32_t>(storage.size()));
    for (std::size_t i = 0; i < storage.size(); ++i)
        mDatayard->Set("WeaponType_" + std::to_string(i), storage[i]->TabName());
    OnSelectWeaponTabButton("0");
}

void DetailInfoSkillUI::OnSelectWeaponTabButton(const std::string& index)
{
    if (!IsDeployUnit() || !mDatayard)
        return;
    WeaponPanelElement* weapons = mCmdrSkillPanel->UnitPanel()->WeaponPanelElement();
    if (weapons == nullptr)
        return;
    const int32_t tab = TabIndex(index);
    const auto& storage = weapons->WeaponStorage();
    if (tab < 0 || static_cast<std::size_t>(tab) >= storage.size())
        return;
    mDatayard->Set("WeaponTabIndex", tab);
    RefreshWeaponData(Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), kDeployUnitWeaponAnchor),
                      *storage[static_cast<std::size_t>(tab)]);
}

void DetailInfoSkillUI::RefreshWeaponData(Host::SceneObject* anchor, Weapon& weapon)
{
    if (anchor == nullptr)
        return;
    Nimbra::NimbraDatayard* atkInfo =
        DetailInfoUI::CreateAtkInfoObj(*mDatayard.Get(), anchor->GetTransform());
    if (atkInfo == nullptr)
        return;
    DetailInfoUI::InitWeaponStat(&anchor->GetTransform());
    DetailInfoUI::RestartAnchorIndex();
    Host::Ref<DetailInfoSkillUI> self = this;
    DetailInfoUI::RefreshStat(
        *atkInfo, weapon.StatStorage(), &weapon, false, nullptr,
        [self](PopupStat& stat) {
            if (DetailInfoSkillUI* layer = self.Get())
                layer->ShowPopupData(stat);
        },
        false);
    DetailInfoUI::InitAtkPerSec(*atkInfo, weapon);
    mDatayard->Set("WeaponStatCount", weapon.StatCount());
    mDatayard->Set("WeaponName", weapon.WeaponName());
    mDatayard->PropagateChanges(true);
}

void DetailInfoSkillUI::OnToggleSkillButton(const Action& onUseAction)
{
    PlayUISound2();
    const Tutorial* tutorial = GetTutorial();
    const bool lobbyTutorial = tutorial != nullptr && tutorial->ActiveLobby() != nullptr;
    Host::Ref<DetailInfoSkillUI> self = this;
    if (onUseAction)
        onUseAction();
    if (!lobbyTutorial)
        if (DetailInfoSkillUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
            layer->Close(false);
}

void DetailInfoSkillUI::ShowPopupData(PopupStat& popupStat)
{
    DetailInfoPopup* popup = DetailInfoPopup::Open();
    if (popup == nullptr || mSkillData == nullptr)
        return;
    switch (popupStat.PopupStatType()) {
    case EPopupStatType::Unit:
        if (mCardChange)
            popup->BeforehandSetCardChange(*mCardChange);
        popup->Init(mDatayard.Get(), popupStat, mSkillData->category, mIsAffectBySkill, false);
        break;
    case EPopupStatType::String:
        popup->Init(mDatayard.Get(), popupStat, false);
        break;
    default:
        break;
    }
}

}  // namespace Torka
