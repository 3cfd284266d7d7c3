/*
 * Runs the rankings layer: it owns the tabs, the active tab and the faction filter. Show adds the
 * layer and calls Init, which installs the data node, creates the tabs and enters the first one.
 * The tabs hold a pointer back to the layer and read SelectedFaction when they build a request, so
 * a new filter must be stored before a tab is refreshed.
 */
#include "Scripts/UI/Ranking/RankingUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Ranking/RankingTabs.h"
#include "Scripts/UI/UIHighlight.h"

namespace Torka {

RankingUI::RankingUI() = default;
RankingUI::RankingUI(const RankingUI& other) : Cloneable(other) {}
RankingUI::~RankingUI() = default;

RankingUI* RankingUI::Show(Nimbra::NimbraDatayard* dataParent)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    RankingUI* layer = manager->AddLayer<RankingUI>(TemplateName);
    if (layer != nullptr)
        layer->Init(dataParent);
    return layer;
}

// A layer that is already closing counts as not open, so callers do not act on one that is about
// to go.
RankingUI* RankingUI::Find()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    RankingUI* layer = manager != nullptr ? manager->GetLayer<RankingUI>() : nullptr;
    return layer != nullptr && !layer->IsClosing() ? layer : nullptr;
}

void RankingUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    if (const std::shared_ptr<Analytics>& analytics = GetAnalytics())
        analytics->LogScreen("Ranking");
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    // Set before the tabs are made: GetOrCreateTab passes this node to the tab's Init, which
    // throws when it gets null.
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    Nimbra::BindAction(node, "SelectTab", *this, &RankingUI::OnSelectTabButton);
    Nimbra::BindAction(node, "RankingVisible", *this, &RankingUI::OnRankingVisible);
    node.Set("VisibleFaction", FilterText(Faction::none));
    // The order of creation fixes the tab numbers: the players are 0 and the corps 1, the values
    // that "SelectTab" and "TabIndex" use.
    GetOrCreateTab<PlayerRankingTab>();
    GetOrCreateTab<CorpsRankingTab>();
    // Entering the tab also sends the first ranking request.
    ChangeTab(0);
    CheckMyRankHighlight();
}

// The login marks the badge when the day changed since the last check and the rank differs: the first
// opening clears it and stores today.
void RankingUI::CheckMyRankHighlight()
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr)
        return;
    // The mark belongs to the lobby's faction, whatever the filter shows.
    PerFactionData* data = local->CurrFactData(LobbyUtil::LobbyFaction());
    if (data == nullptr || !data->IsShowMyRankHighlight)
        return;
    data->IsShowMyRankHighlight = false;
    data->LastCheckMyRankDateNum = OstrelLib::LDateTime::DateNum();
    local->Save();
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (UIHighlight* highlight = lobby->GetUIHighlight())
            highlight->Refresh();
}

void RankingUI::Close(bool immediate)
{
    // The tabs are cleared but stay in mAllTabs, so they live on until the layer itself is
    // destroyed.
    for (const auto& tab : mAllTabs)
        tab->Clear();
    LUILayerBase::Close(immediate);
}

// The node holds finished text, so after a language change it has to be looked up again from the
// stored filter.
void RankingUI::LocalizeDynamic()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("VisibleFaction", FilterText(mSelectedFaction));
    for (const auto& tab : mAllTabs)
        tab->LocalizeDynamic();
}

// Ignores an index without a created tab. Choosing the tab that is already active runs its leave
// and enter steps again and so reloads the list.
void RankingUI::ChangeTab(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(mAllTabs.size()))
        return;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("TabIndex", index);
    RankingTab* previous = mActiveTab;
    mActiveTab = mAllTabs[static_cast<std::size_t>(index)].get();
    // The first call has no previous tab to leave.
    if (previous != nullptr)
        previous->OnLeaveTab();
    mActiveTab->OnEnterTab();
}

void RankingUI::OnSelectTabButton(int32_t index)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // Tested here as well as in ChangeTab, so that a bad index gets the buzz and not the click
    // sound.
    if (index < 0 || index >= TotalTabCount) {
        if (manager != nullptr)
            manager->PlayBuzzSound();
        return;
    }
    if (manager != nullptr)
        manager->PlayUISound1();
    ChangeTab(index);
}

void RankingUI::OnRankingVisible()
{
    PlayUISound2();
    mSelectedFaction = NextFilter(mSelectedFaction);
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("VisibleFaction", FilterText(mSelectedFaction));
    if (mActiveTab != nullptr)
        mActiveTab->Refresh();
}

// Steps through the enum's numeric values: anything past GO, or below 0, falls back to none, which
// closes the cycle.
Faction RankingUI::NextFilter(Faction faction)
{
    const int32_t next = static_cast<int32_t>(faction) + 1;
    return next > static_cast<int32_t>(Faction::GO) || next < 0 ? Faction::none : static_cast<Faction>(next);
}

std::string RankingUI::FilterText(Faction faction)
{
    if (faction == Faction::none)
        return TextOrId("Rank.Button.allRank");
    // The faction name is part of the text key: US gives "Rank.Button.onlyUSRank".
    return TextOrId("Rank.Button.only" + OstrelLib::LEnum<Faction>::ToString(faction) + "Rank");
}

}  // namespace Torka
