/*
 * Fills a full-screen faction level-up layer and plays it. Init reads the faction and its level
 * from the current lobby, installs the data node, publishes the unlock lines and the stat rows of
 * both buildings, then starts the clip. When the clip loop ends, by its length or by the shared
 * skip flag, PlayCalcStat counts up the rows gathered in mStatView. The node must therefore exist
 * before any row, and the rows before the animation. OnBackButton stops the count-up and informs
 * the lobby before the layer closes; Close then runs the stored callback.
 */
#include "Scripts/UI/DetailInfo/Upgrade_FactionUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleUtilKey.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/DetailInfo/UpgradeUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

constexpr const char* kFactionUpgradeClip = "Upgrade_Faction";
// Must stay the sound that UpgradeUI::CalcStatRoutine plays, because OnBackButton uses this name
// to silence a count-up it has cut short.
constexpr const char* kFactionStatUpSound = "upgradeStatUp";

}  // namespace

Upgrade_FactionUI::Upgrade_FactionUI() = default;

// Only the base is copied. The members take their default initializers, so a copy has its own skip
// flag and no node, rows, panels or callback.
Upgrade_FactionUI::Upgrade_FactionUI(const Upgrade_FactionUI& other) : Cloneable(other) {}

Upgrade_FactionUI::~Upgrade_FactionUI() = default;

void Upgrade_FactionUI::OnDestroy()
{
    mStatView.clear();
    LUILayerBase::OnDestroy();
}

// The early part resets what an earlier run may have left, so the layer can be set up again.
// Without a lobby the faction is none and the level 0.
void Upgrade_FactionUI::Init(Nimbra::NimbraDatayard* parent, std::function<void()> onClose)
{
    // 1.
    *mSkiped = false;
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    mFaction = lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    mFactionLevel = faction != nullptr ? faction->FactionLevel.Level : 0;
    // Stored before the node check, so the callback still runs on close when no root node is found
    // and Init returns early.
    mOnClose = std::move(onClose);
    mAniRoutine.Stop();
    mStatCalcRoutine.Stop();
    mStatView.clear();

    // 2.
    Nimbra::NimbraDatayard* root = parent != nullptr ? parent : NimbraRoot();
    if (root == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), root);
    mDatayard = &node;
    // The node's actions capture a Ref instead of a raw this, and look the layer up when they are
    // called. An action that outlives the layer then does nothing.
    Host::Ref<Upgrade_FactionUI> self = this;
    const auto bind = [self](auto action) {
        return NimbraValue::Function([self, action] {
            if (Upgrade_FactionUI* layer = self.Get())
                action(*layer);
        });
    };
    node.Set("Close", bind([](Upgrade_FactionUI& l) { l.OnBackButton(); }));
    node.Set("Skip", bind([](Upgrade_FactionUI& l) { l.OnSkipButton(); }));
    node.Set("ShowStat", false);
    node.Set("FactionLevel", mFactionLevel);
    node.Set("SkillUnlock", false);

    // 3.
    ShowSkillInfo();

    // 4.
    if (const std::shared_ptr<const UnitInfoDocument> document = UnitInfoDocument::UnitInfo();
        document != nullptr && document->Root())
        for (const char* building : {"Base", "Side"})
            ShowUpgradeStat(*document, building);

    // 5.
    UpgradeUI::ScaleParticlesForScreen(Owner());
    // Particles and anchors are adjusted after the rows are built, so whatever the rows added
    // below the layer is covered, and before the clip begins to play.
    AdjustResolutionAnchor();
    LobbyUtil::PlayUISound("factionLevelUp");
    StartAnimation();
}

void Upgrade_FactionUI::AdjustResolutionAnchor()
{
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

void Upgrade_FactionUI::ShowSkillInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& data = GameData();
    if (node == nullptr)
        return;
    int32_t n = 1;
    if (data != nullptr)
        for (const auto& [key, row] : data->CmdrOpenData) {
            if (n > MaxOpenData)
                break;
            if (row == nullptr || row->openLevel != mFactionLevel)
                continue;
            node->Set(fmt::format("ShowOpenData{0}", n), true);
            const std::string& condition = row->condition;
            std::string text;
            // The kinds are told apart by a substring of the condition, and the first match wins,
            // so the order of the tests matters for a condition holding two of the words. A
            // condition with none of them still takes up a line, with an empty text.
            if (condition.find("category") != std::string::npos) {
                text = SystemTextOrId("CmdrUnlock");
            } else if (condition.find("activeSlot") != std::string::npos) {
                text = SystemTextOrId("SkillSlotUnlock");
            } else if (condition.find("activeLine") != std::string::npos) {
                text = SystemTextOrId("SkillUnlock");
                node->Set("SkillUnlock", true);
                ShowLineSkills(condition);
            } else if (condition.find("passiveDepth") != std::string::npos) {
                text = SystemTextOrId("PassiveUnlock");
            }
            node->Set(fmt::format("OpenData{0}", n), text);
            ++n;
        }
    node->Set("UnlockCount", n);
}

void Upgrade_FactionUI::ShowLineSkills(const std::string& condition)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& data = GameData();
    const BattleDatasheet* sheet = data != nullptr ? data->BattleDatasheet.get() : nullptr;
    if (node == nullptr || sheet == nullptr)
        return;
    // SplitIdLv writes the line number into its second argument; the id part it returns is not
    // needed here.
    int32_t line = 0;
    BattleUtil::SplitIdLv(condition, line);
    int32_t i = 0;
    for (const auto& [id, skill] : sheet->CmdrSkillData) {
        // Only matching skills advance i, so the published keys run without gaps: three matches
        // fill the suffixes _0, _1 and _2, whatever rows lie between them in the table.
        if (skill == nullptr || skill->kind != CmdrSkillKind::active || skill->line != line ||
            BattleUtil::GetCmdrFaction(skill->category) != mFaction)
            continue;
        node->Set(fmt::format("ActiveSkillId_{0}", i), skill->id);
        node->Set(fmt::format("ActiveSkillCategory_{0}", i), skill->category);
        node->Set(fmt::format("ActiveSkillIcon_{0}", i), skill->icon);
        node->Set(fmt::format("ActiveSkillCP_{0}", i), skill->cpCost);
        ++i;
    }
}

void Upgrade_FactionUI::ShowUpgradeStat(const UnitInfoDocument& document, const std::string& building)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // 1. The previous level's rows with the gain of the new one.
    const std::string id = fmt::format("{0}_{1}", OstrelLib::LEnum<Faction>::ToString(mFaction), building);
    const pugi::xml_node element = document.FindElement("Card", id);
    // The panel is built for the level before the new one, but not below 1: level 5 builds level
    // 4, while levels 1 and 0 both build level 1. A faction without an element for this building
    // gives no panel, and the building is left out.
    std::unique_ptr<UnitPanel> panel =
        element ? document.BuildUnitPanel(element, id, 0, std::max(mFactionLevel - 1, 1),
                                          std::make_shared<std::vector<std::string>>())
                : nullptr;
    if (panel == nullptr)
        return;
    // 2.
    Host::SceneObject* holder = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "UpgradeStat" + building);
    if (holder == nullptr)
        return;
    Nimbra::NimbraDatayard& buildingNode = Nimbra::NimbraDatayard::Install(*holder, node);
    (building == "Base" ? mBaseDatayard : mSideDatayard) = &buildingNode;

    // 3. The level-up rows; each building keeps its own count beside the layer's.
    DetailInfoUI::RestartAnchorIndex();
    std::vector<StatView*> views;
    if (const StatPanelElement* stats = panel->StatPanelElement()) {
        for (const std::unique_ptr<BaseStat>& stat : stats->StatStorage())
            if (stat->IsLevelUpStat())
                DetailInfoUI::RefreshOneStat(buildingNode, *stat, nullptr, true, &views, {}, false);
        node->Set("StatCount", stats->StatCount());
        buildingNode.Set("StatCount", stats->StatCount());
    }

    // 4. The first weapon.
    const WeaponPanelElement* weapons = panel->WeaponPanelElement();
    Host::SceneObject* anchor =
        Nimbra::NimbraTagFindExt::FindNimbraTag(buildingNode.Owner(), "AnchorWeaponStatInfo");
    if (weapons != nullptr && !weapons->WeaponStorage().empty() && anchor != nullptr) {
        if (Nimbra::NimbraDatayard* atkInfo =
                DetailInfoUI::CreateAtkInfoObj(buildingNode, anchor->GetTransform())) {
            // The anchor index is restarted for the weapon's rows, since the building's rows above
            // have already advanced it.
            DetailInfoUI::InitWeaponStat(&anchor->GetTransform());
            DetailInfoUI::RestartAnchorIndex();
            const Weapon& weapon = *weapons->WeaponStorage().front();
            for (const std::unique_ptr<BaseStat>& stat : weapon.StatStorage()) {
                const auto* common = dynamic_cast<const CommonStat*>(stat.get());
                // A row is shown when the stat gains from the level, and also when it states that
                // the weapon cannot attack, which carries no gain but must still be read.
                if (stat->IsLevelUpStat() || (common != nullptr && common->CantAttack()))
                    DetailInfoUI::RefreshOneStat(*atkInfo, *stat, &weapon, true, &views, {}, false);
            }
            DetailInfoUI::InitAtkPerSec(*atkInfo, weapon);
            buildingNode.Set("WeaponName", weapon.WeaponName());
        }
    }
    for (StatView* view : views)
        mStatView.emplace_back(view);
    // The rows were built from references to stats inside this panel, so it is kept in the layer
    // instead of being freed on return.
    mPanels.push_back(std::move(panel));
}

void Upgrade_FactionUI::StartAnimation()
{
    auto* animation = Owner().GetComponent<Host::ClipPlayer>();
    if (animation == nullptr)
        return;
    animation->Play(kFactionUpgradeClip);
    // mSkiped is shared with the loop: OnSkipButton sets the bool, the loop sees it and ends, and
    // its end callback starts the count-up. Skipping thus shortens the clip but not the count.
    mAniRoutine.Start(this, UpgradeUI::AniLoop(
                                animation, kFactionUpgradeClip, {}, [this] { PlayCalcStat(); }, mSkiped));
}

void Upgrade_FactionUI::PlayCalcStat()
{
    // The clip can end while the layer is already fading out; starting the count-up then would
    // play its sound over a closing screen.
    if (IsClosing() && SmoothClosing())
        return;
    mCalcDone = false;
    Host::Ref<Upgrade_FactionUI> self = this;
    // The routine receives its own copy of the row list, so clearing mStatView does not change the
    // list it works on.
    mStatCalcRoutine.Start(this, UpgradeUI::CalcStatRoutine(mStatView, [self] {
                               if (Upgrade_FactionUI* layer = self.Get())
                                   layer->mCalcDone = true;
                           }));
}

void Upgrade_FactionUI::OnSkipButton()
{
    *mSkiped = true;
}

void Upgrade_FactionUI::OnBackButton()
{
    // The routine silences its sound only at its own end. Stopped early it never gets there, so
    // the sound is faded out here.
    mStatCalcRoutine.Stop();
    LobbyUtil::StopUISound(kFactionStatUpSound, UpgradeUI::StatUpFadeSec);
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        lobby->OnCompleteFactionLevelUp();
    LUILayerBase::OnBackButton();
}

void Upgrade_FactionUI::Close(bool immediate)
{
    // A second call during a running close returns here, so the callback is not run twice for one
    // close.
    if (IsClosing())
        return;
    LUILayerBase::Close(immediate);
    // A local copy is called, so the function being run stays alive even if the callback replaces
    // mOnClose or destroys the layer.
    if (std::function<void()> onClose = mOnClose)
        onClose();
}

Nimbra::NimbraDatayard* Upgrade_FactionUI::BuildingDatayard(const std::string& building) const
{
    // Any other name gives null, as does a building whose holder was not found.
    return building == "Base" ? mBaseDatayard.Get() : building == "Side" ? mSideDatayard.Get() : nullptr;
}

std::vector<StatView*> Upgrade_FactionUI::StatViews() const
{
    std::vector<StatView*> views;
    for (const Host::Ref<StatView>& view : mStatView)
        if (StatView* v = view.Get())
            views.push_back(v);
    return views;
}

}  // namespace Torka
